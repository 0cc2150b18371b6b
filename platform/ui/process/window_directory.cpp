/*
 * Keeps one file per window, named by its handle, and reads back the files of other processes.
 * PublishWindow and UnpublishWindow change a single file; EachEntry walks the folder for
 * ForeignEntries and RemoveEntriesOf. A dead owner met in ForeignEntries is cleaned through
 * InstanceAlive, which reaches RemoveEntriesOf by way of the gone hook registered here.
 */
#include "platform/ui/process/window_directory.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <system_error>

#include "platform/ui/process/process_instance.h"
#include "platform/ui/process/run_files.h"
#include "platform/ui/process/wire.h"

namespace dvr::ui {
namespace {

std::filesystem::path EntryPath(HWND hwnd) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x", hwnd.value);
  return UiRunDir("windows") / name;
}

bool ParseHandle(const std::string& name, HWND* hwnd) {
  // Handle 0x00020001 is the file "00020001"; a temporary name such as ".00020001.4120.1" fails
  // the length test and is passed over.
  if (name.size() != 8) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(name.c_str(), &end, 16);
  if (*end) return false;
  *hwnd = HWND(static_cast<std::uint32_t>(v));
  return true;
}

template <typename Visit>
void EachEntry(Visit visit) {
  std::error_code ec;
  for (auto& file : std::filesystem::directory_iterator(UiRunDir("windows"), ec)) {
    DirectoryEntry entry;
    if (!ParseHandle(file.path().filename().string(), &entry.hwnd)) continue;
    auto bytes = ReadWholeFile(file.path());
    // A file can vanish between listing and reading, for instance when the visitor's own liveness
    // check cleaned its owner away; it is then skipped.
    if (bytes && DecodeEntry(*bytes, &entry)) visit(file.path(), entry);
  }
}

}  // namespace

std::string EncodeEntry(const DirectoryEntry& e) {
  // The handle is not part of the record: EachEntry takes it from the file name.
  std::string out;
  PutU32(&out, e.processId);
  PutU32(&out, e.threadId);
  PutString(&out, e.instance);
  PutString(&out, e.className);
  PutString(&out, e.title);
  return out;
}

bool DecodeEntry(const std::string& bytes, DirectoryEntry* e) {
  Reader r(bytes);
  return r.U32(&e->processId) && r.U32(&e->threadId) && r.String(&e->instance) && r.String(&e->className) &&
         r.String(&e->title) && r.AtEnd();
}

void PublishWindow(HWND hwnd, DWORD threadId, const std::string& className, const std::string& title) {
  DirectoryEntry entry{hwnd, CurrentInstance()->name, static_cast<DWORD>(getpid()), threadId, className, title};
  WriteFileAtomic(EntryPath(hwnd), EncodeEntry(entry));
}

void UnpublishWindow(HWND hwnd) {
  std::error_code ec;
  std::filesystem::remove(EntryPath(hwnd), ec);
}

std::vector<DirectoryEntry> ForeignEntries() {
  std::string self = CurrentInstance()->name;
  // Liveness is asked once per instance and call, so five windows of one process cost one lock
  // probe.
  std::map<std::string, bool> alive;
  std::vector<DirectoryEntry> found;
  EachEntry([&](const std::filesystem::path&, const DirectoryEntry& e) {
    if (e.instance == self) return;
    auto it = alive.find(e.instance);
    if (it == alive.end()) it = alive.emplace(e.instance, InstanceAlive(e.instance)).first;
    if (it->second) found.push_back(e);
  });
  return found;
}

void RemoveEntriesOf(const std::string& instance) {
  EachEntry([&](const std::filesystem::path& path, const DirectoryEntry& e) {
    std::error_code ec;
    if (e.instance == instance) std::filesystem::remove(path, ec);
  });
}

namespace {
// The windows of an instance found gone are gone too.
[[maybe_unused]] const bool kEntriesGoWithTheirInstance = (WhenInstanceGone(&RemoveEntriesOf), true);
}  // namespace

}  // namespace dvr::ui
