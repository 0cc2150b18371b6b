/*
 * Passes one picture from an owner window to its viewer through a named shared-memory object.
 * Writer, reader, creation and removal all derive the name with SharedMemoryName, so they meet
 * only for equal system root, owner and position. Ambrel_WriteShareMemory lays down four
 * size-prefixed blocks, and ReadSharedMemory walks them back in the same order. The object
 * outlives both calls and their mappings, until RemoveSharedMemory unlinks its name.
 */
#include "outside/ambrix/ambrix.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/files/system_root.h"

namespace ambrix {

std::string SharedMemoryName(HWND owner, int position) {
  const std::size_t root = std::hash<std::string>{}(dvr::SystemRootText());
  char name[96];
  std::snprintf(name, sizeof name, "/dvr-ambrix-%zx-%u-%d", root, static_cast<unsigned>(owner.value), position);
  return name;
}

// Helpers of this file (the C entry points below use them too).
static void PutU32(std::uint8_t* at, std::uint32_t value) {
  // Shifting byte by byte fixes the stored order whatever the machine's own: 248 becomes F8 00 00
  // 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}
static std::uint32_t GetU32(const std::uint8_t* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The mapped object, unmapped and closed when it goes.
struct Mapping {
  int fd = -1;
  std::uint8_t* data = nullptr;
  std::size_t size = 0;
  ~Mapping() {
    if (data) munmap(data, size);
    if (fd >= 0) close(fd);
  }
};

bool CreateSharedMemory(HWND owner, int position) {
  const int fd = shm_open(SharedMemoryName(owner, position).c_str(), O_RDWR | O_CREAT, 0600);
  if (fd < 0) return false;
  // The object stays under its name after the descriptor closes. A new one has length zero; an
  // existing one keeps its contents, as O_TRUNC is not given.
  close(fd);
  return true;
}

void RemoveSharedMemory(HWND owner, int position) { shm_unlink(SharedMemoryName(owner, position).c_str()); }

bool ReadSharedMemory(HWND owner, int position, SharedPicture* picture) {
  Mapping m;
  m.fd = shm_open(SharedMemoryName(owner, position).c_str(), O_RDONLY, 0);
  struct stat st {};
  if (m.fd < 0 || fstat(m.fd, &st) != 0 || st.st_size <= 0) return false;
  m.size = static_cast<std::size_t>(st.st_size);
  void* data = mmap(nullptr, m.size, PROT_READ, MAP_SHARED, m.fd, 0);
  if (data == MAP_FAILED) return false;
  // Set only after the MAP_FAILED check, so the destructor never unmaps a failed mapping.
  m.data = static_cast<std::uint8_t*>(data);
  std::size_t at = 0;
  for (auto* block : {&picture->header, &picture->block, &picture->pixels, &picture->trailer}) {
    // `at` never passes m.size, so the subtraction cannot wrap. A failure here leaves the blocks
    // read so far in `picture`.
    if (m.size - at < 4) return false;
    const std::uint32_t size = GetU32(m.data + at);
    at += 4;
    if (m.size - at < size) return false;
    block->assign(m.data + at, m.data + at + size);
    at += size;
  }
  return true;
}

}  // namespace ambrix

BOOL Ambrel_MakeProgramCaption(char* caption, HWND owner, int position) {
  if (!caption || !owner) return FALSE;
  // Window handles are unique within the system root, so the pair is too.
  std::snprintf(caption, kAmbrelCaptionSize, "Sarrowen %u.%d", static_cast<unsigned>(owner.value), position);
  return TRUE;
}

int Ambrel_WriteShareMemory(HWND owner, int position, const void* header, const void* block, const void* pixels,
                            DWORD pixelSize, const void* trailer, int) {
  if (!owner || position < 0 || !header || !block || !trailer || (!pixels && pixelSize)) return 0;
  const std::uint32_t sizes[4] = {kAmbrelHeaderSize, kAmbrelBlockSize, pixelSize, kAmbrelTrailerSize};
  const void* blocks[4] = {header, block, pixels, trailer};
  std::size_t total = 0;
  for (std::uint32_t size : sizes) total += 4 + size;
  ambrix::Mapping m;
  m.fd = shm_open(ambrix::SharedMemoryName(owner, position).c_str(), O_RDWR | O_CREAT, 0600);
  // Sizing comes before mapping, because touching pages past the object's end raises SIGBUS. With
  // 72 pixel bytes the total is 4 * 4 + 248 + 80 + 72 + 5120 = 5536.
  if (m.fd < 0 || ftruncate(m.fd, static_cast<off_t>(total)) != 0) return 0;
  void* data = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, m.fd, 0);
  if (data == MAP_FAILED) return 0;
  m.data = static_cast<std::uint8_t*>(data);
  m.size = total;
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    ambrix::PutU32(m.data + at, sizes[i]);
    at += 4;
    // `pixels` may be null when its size is 0, and memcpy must not be given a null pointer.
    if (sizes[i]) std::memcpy(m.data + at, blocks[i], sizes[i]);
    at += sizes[i];
  }
  return 1;
}
