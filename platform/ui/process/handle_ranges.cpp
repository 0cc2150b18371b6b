#include "platform/ui/process/handle_ranges.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "platform/ui/process/process_instance.h"
#include "platform/ui/process/run_files.h"
#include "platform/ui/core/ui_state.h"

namespace dvr::ui {
namespace {

std::string BlockFileName(std::uint32_t start) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x", start);
  return name;
}

// Reserves the next block for `instance`; 0 on failure.
std::uint32_t ReserveBlock(const std::string& instance) {
  RunLock lock("handles");
  if (!lock.held()) return 0;
  auto counterPath = UiRunDir() / "handles.next";
  std::uint32_t start = kFirstHandle;
  if (auto text = ReadWholeFile(counterPath)) {
    start = static_cast<std::uint32_t>(std::strtoul(text->c_str(), nullptr, 16));
    if (start < kFirstHandle) start = kFirstHandle;
  }
  if (start > 0xFFFFFFFFu - 2 * kHandleBlock) return 0;  // the space is used up
  if (!WriteFileAtomic(UiRunDir("ranges") / BlockFileName(start), instance)) return 0;
  if (!WriteFileAtomic(counterPath, BlockFileName(start + kHandleBlock))) return 0;
  return start;
}

struct Allocator {
  std::mutex mutex;
  std::shared_ptr<ProcessInstance> instance;
  std::uint32_t next = 0;
  std::uint32_t end = 0;
};

}  // namespace

HWND AllocateHandle() {
  static Allocator* a = new Allocator;
  auto instance = CurrentInstance();
  std::lock_guard lock(a->mutex);
  if (a->instance != instance) {
    a->instance = instance;
    a->next = a->end = 0;
  }
  for (;;) {
    if (a->next == a->end) {
      std::uint32_t start = ReserveBlock(instance->name);
      if (!start) return HWND();
      a->next = start;
      a->end = start + kHandleBlock;
    }
    HWND hwnd(a->next++);
    // A previous system root of this process (tests switch roots) may have
    // handed out the same number to a window that still lives.
    std::lock_guard ui(UiLock());
    if (!FindLocked(hwnd)) return hwnd;
  }
}

std::optional<std::string> OwnerOfHandle(HWND hwnd) {
  if (hwnd.value < kFirstHandle) return std::nullopt;
  std::uint32_t start = hwnd.value - (hwnd.value - kFirstHandle) % kHandleBlock;
  auto owner = ReadWholeFile(UiRunDir("ranges") / BlockFileName(start));
  if (!owner || !InstanceAlive(*owner)) return std::nullopt;
  return owner;
}

void RemoveRangesOf(const std::string& instance) {
  std::error_code ec;
  for (auto& entry : std::filesystem::directory_iterator(UiRunDir("ranges"), ec)) {
    if (entry.path().filename().string()[0] == '.') continue;
    if (ReadWholeFile(entry.path()) == instance) std::filesystem::remove(entry.path(), ec);
  }
}

namespace {
// The blocks of an instance found gone are free of owners.
[[maybe_unused]] const bool kRangesGoWithTheirInstance = (WhenInstanceGone(&RemoveRangesOf), true);
}  // namespace

}  // namespace dvr::ui
