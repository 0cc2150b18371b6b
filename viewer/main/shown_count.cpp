#include "viewer/main/shown_count.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "viewer/live/video_tile_wnd.h"

namespace {

std::atomic<uint64_t>* g_shownCounter = nullptr;

// On the window thread, once per picture shown.
void CountShownPicture(int, unsigned) { g_shownCounter->fetch_add(1, std::memory_order_relaxed); }

}  // namespace

bool InstallShownCount() {
  const char* path = std::getenv("DVR_SHOWN_COUNT");
  if (!path || !*path) return true;
  static_assert(sizeof(std::atomic<uint64_t>) == sizeof(uint64_t) && std::atomic<uint64_t>::is_always_lock_free);
  const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path);
    return false;
  }
  void* at = MAP_FAILED;
  if (::ftruncate(fd, sizeof(uint64_t)) == 0)
    at = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  ::close(fd);
  if (at == MAP_FAILED) {
    std::perror(path);
    return false;
  }
  // The mapping lives as long as the process: the reader may look at any time.
  g_shownCounter = new (at) std::atomic<uint64_t>(0);
  CVideoTileWnd::SetPresentHook(&CountShownPicture);
  return true;
}
