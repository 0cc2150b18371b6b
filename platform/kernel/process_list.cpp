/*
 * Answers the Toolhelp calls from /proc. CreateToolhelp32Snapshot reads the wanted lists in full,
 * stores them in a Snapshot and hands out a handle to it; the First and Next calls only walk those
 * stored copies through FetchEntry, so processes that start or end later do not change a walk. Two
 * helpers for other code stand beside this: one compares executable names, the other works out
 * from a process's environment which system root it uses.
 */
#include "platform/kernel/process_list.h"

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/files/system_root.h"
#include "platform/kernel/program_folder.h"

namespace dvr {
namespace {

// Each list has its own cursor, so a walk over the modules does not move a walk over the
// processes. A list that was not asked for stays empty, and its First call ends at once with
// ERROR_NO_MORE_FILES.
class Snapshot : public HandleObject {
 public:
  std::vector<PROCESSENTRY32> entries;
  std::size_t next = 0;
  std::vector<MODULEENTRY32> modules;
  std::size_t nextModule = 0;
};

// Reads up to the first NUL and then cuts at the first newline, so it serves both cmdline, whose
// arguments end in NUL, and comm, which ends in a newline. A file that cannot be opened gives an
// empty string.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line, '\0');
  if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
  return line;
}

// A path the kernel marks as deleted (the file was replaced while mapped),
// without the mark.
std::string WithoutDeletedMark(std::string path) {
  constexpr std::string_view kDeleted = " (deleted)";
  // The mark is 10 characters long: "/opt/app (deleted)" shrinks from 18 to 8, "/opt/app".
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

// Tries the exe link, then the first argument, then comm, going on only while the name is still
// empty. ".exe" is added last, whatever the source, so the result is never empty.
std::string ExecutableName(const std::filesystem::path& dir) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink(dir / "exe", ec);
  std::string name;
  if (!ec) {
    name = WithoutDeletedMark(exe.filename().string());
  }
  if (name.empty()) {
    std::string arg0 = ReadFirstLine(dir / "cmdline");  // up to the first NUL
    name = std::filesystem::path(arg0).filename().string();
  }
  if (name.empty()) name = ReadFirstLine(dir / "comm");
  if (!EndsWithNoCase(name, ".exe")) name += ".exe";
  return name;
}

// Parent pid and thread count from /proc/<pid>/status; false when gone.
bool ReadStatus(const std::filesystem::path& dir, DWORD* parent, DWORD* threads) {
  std::ifstream in(dir / "status");
  // A process may end between the listing of /proc and this open; the caller then drops its entry.
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // 5 is the length of "PPid:", and strtoul skips the tab after it. A missing line leaves the
    // caller's value as it was, which is 0 in ListProcesses.
    if (line.starts_with("PPid:")) *parent = static_cast<DWORD>(std::strtoul(line.c_str() + 5, nullptr, 10));
    if (line.starts_with("Threads:")) *threads = static_cast<DWORD>(std::strtoul(line.c_str() + 8, nullptr, 10));
  }
  return true;
}

std::vector<PROCESSENTRY32> ListProcesses() {
  std::vector<PROCESSENTRY32> entries;
  std::error_code ec;
  for (const auto& dirEntry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string pid = dirEntry.path().filename().string();
    // Only the all-digit names in /proc are processes; this passes over entries such as "self" and
    // "meminfo".
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    e.th32ProcessID = static_cast<DWORD>(std::strtoul(pid.c_str(), nullptr, 10));
    e.pcPriClassBase = 8;  // normal priority
    if (!ReadStatus(dirEntry.path(), &e.th32ParentProcessID, &e.cntThreads)) continue;
    std::string name = ExecutableName(dirEntry.path());
    // strncpy writes no terminator when the name fills the space. The last byte is left out and is
    // still 0 from the initialisation, so a long name is cut but stays terminated.
    std::strncpy(e.szExeFile, name.c_str(), MAX_PATH - 1);
    entries.push_back(e);
  }
  return entries;
}

// A shared object's file name: "libc.so.6", "libDvrPlatform.so".
bool IsSharedObject(const std::string& fileName) {
  // What follows ".so" decides: in "libc.so.6" it starts at 4 and character 7 is a dot, which is
  // accepted; "a.sock" has a 'c' there and is refused.
  const auto at = fileName.find(".so");
  return at != std::string::npos && (at + 3 == fileName.size() || fileName[at + 3] == '.');
}

struct Mapped {
  std::string path;
  std::uintptr_t start = 0;
  std::uintptr_t end = 0;
};

// The file-backed objects of /proc/<pid>/maps in address order, each once
// with the span of all its mappings; nothing when the file cannot be read.
std::optional<std::vector<Mapped>> ReadMappedFiles(const std::filesystem::path& dir) {
  std::ifstream in(dir / "maps");
  if (!in) return std::nullopt;
  std::vector<Mapped> files;
  std::string line;
  while (std::getline(in, line)) {
    char* rest = nullptr;
    // A line starts with "start-end" in hex. For "1000-3000 r--p" strtoull stops at the dash with
    // 0x1000, and reading on behind the dash gives 0x3000.
    const auto start = static_cast<std::uintptr_t>(std::strtoull(line.c_str(), &rest, 16));
    if (!rest || *rest != '-') continue;
    const auto end = static_cast<std::uintptr_t>(std::strtoull(rest + 1, nullptr, 16));
    // The fields before the path hold no slash, so the first one starts the path. Taking the rest
    // of the line keeps paths with spaces whole.
    const auto slash = line.find('/');
    if (slash == std::string::npos) continue;  // anonymous, [heap], [vdso], ...
    const std::string path = WithoutDeletedMark(line.substr(slash));
    auto same = std::find_if(files.begin(), files.end(), [&](const Mapped& m) { return m.path == path; });
    if (same == files.end()) {
      files.push_back({path, start, end});
    } else {
      // Mappings of 0x1000-0x3000 and 0x5000-0x6000 become one span 0x1000-0x6000, gap included.
      // The entry keeps the place of its first mapping, which preserves the address order.
      same->start = std::min(same->start, start);
      same->end = std::max(same->end, end);
    }
  }
  return files;
}

MODULEENTRY32 ModuleEntry(DWORD pid, const std::string& name, const Mapped& mapped) {
  MODULEENTRY32 e{};
  e.dwSize = sizeof e;
  e.th32ModuleID = 1;
  e.th32ProcessID = pid;
  e.GlblcntUsage = 0xFFFF;
  e.ProccntUsage = 0xFFFF;
  // The base address and hModule are the same value, the lowest mapped address of the object.
  e.modBaseAddr = reinterpret_cast<BYTE*>(mapped.start);
  e.modBaseSize = static_cast<DWORD>(mapped.end - mapped.start);
  e.hModule = reinterpret_cast<HMODULE>(mapped.start);
  std::strncpy(e.szModule, name.c_str(), sizeof e.szModule - 1);
  std::strncpy(e.szExePath, mapped.path.c_str(), sizeof e.szExePath - 1);
  return e;
}

// The executable first, then the shared objects; nothing when the process
// is gone or its mappings cannot be read.
std::optional<std::vector<MODULEENTRY32>> ListModules(DWORD pid) {
  const std::filesystem::path dir = "/proc/" + std::to_string(pid);
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink(dir / "exe", ec);
  auto files = ReadMappedFiles(dir);
  // Either failure refuses the whole list, so a caller does not get modules without their
  // executable.
  if (ec || !files) return std::nullopt;
  const std::string exePath = WithoutDeletedMark(exe.string());
  std::vector<MODULEENTRY32> modules;
  auto own = std::find_if(files->begin(), files->end(), [&](const Mapped& m) { return m.path == exePath; });
  // Pushed before the loop, so the executable leads whatever its address. If its path is not among
  // the mappings, the entry still appears, with base and size 0.
  modules.push_back(ModuleEntry(pid, ExecutableName(dir), own != files->end() ? *own : Mapped{exePath}));
  for (const Mapped& m : *files) {
    const std::string name = std::filesystem::path(m.path).filename().string();
    // Leaves out the executable, already listed, and mapped files that are not shared objects,
    // such as data files.
    if (m.path != exePath && IsSharedObject(name)) modules.push_back(ModuleEntry(pid, name, m));
  }
  return modules;
}

// The next entry of one of the snapshot's lists (`list` and `next` are
// the snapshot's members for that kind).
template <class Entry>
BOOL FetchEntry(HANDLE handle, Entry* entry, bool first, std::vector<Entry> Snapshot::*list,
                std::size_t Snapshot::*next) {
  // No error is set here when the lookup fails; the last error is what LookupHandleAs left.
  auto snapshot = LookupHandleAs<Snapshot>(handle);
  if (!snapshot) return FALSE;
  // A larger dwSize is accepted, but no more than sizeof(Entry) bytes are written.
  if (!entry || entry->dwSize < sizeof(Entry)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  // A reference, so the increment below moves the cursor kept in the snapshot. At the end it stays
  // put, and Next keeps failing until First sets it back to 0.
  std::size_t& at = (*snapshot).*next;
  const auto& entries = (*snapshot).*list;
  if (first) at = 0;
  if (at >= entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  // The copy overwrites dwSize with the stored one, so the caller's own value is put back after
  // it.
  DWORD size = entry->dwSize;
  *entry = entries[at++];
  entry->dwSize = size;
  return TRUE;
}

// Null counts as an empty name. Only one ending is taken off, and the view points into the
// caller's string, which must outlive it.
std::string_view WithoutExe(const char* name) {
  std::string_view v = name ? name : "";
  return EndsWithNoCase(v, ".exe") ? v.substr(0, v.size() - 4) : v;
}

// A process's environment as /proc shows it, one entry each; empty for a
// kernel thread, a zombie, and for a moment while a program is started
// (a new image, or the sanitizer's runtime starting its program again).
std::vector<std::string> EnvironmentOf(DWORD pid) {
  const std::string folder = "/proc/" + std::to_string(pid);
  std::vector<std::string> entries;
  std::error_code ec;
  // Up to 50 tries with a pause of 1 ms after each, so a process whose environment stays empty
  // costs at least 50 ms. The file is opened anew each time to see the current state.
  for (int attempt = 0; attempt < 50; ++attempt) {
    std::ifstream in(folder + "/environ", std::ios::binary);
    if (!in) return entries;
    for (std::string entry; std::getline(in, entry, '\0');) entries.push_back(entry);
    // Only a process with a program image is worth waiting for.
    if (!entries.empty() || std::filesystem::read_symlink(folder + "/exe", ec).empty()) return entries;
    usleep(1000);
  }
  return entries;
}

}  // namespace

bool IsProcessOfThisSystemRoot(DWORD pid) {
  const std::vector<std::string> environment = EnvironmentOf(pid);
  if (environment.empty()) return false;
  std::string root, data, home;
  // The number in each substr is the length of its prefix. starts_with keeps "XDG_DATA_HOME=" from
  // being taken for "HOME=", and of duplicates the last one counts.
  for (const std::string& entry : environment) {
    if (entry.starts_with("DVR_ROOT=")) root = entry.substr(9);
    if (entry.starts_with("XDG_DATA_HOME=")) data = entry.substr(14);
    if (entry.starts_with("HOME=")) home = entry.substr(5);
  }
  // The rule of SystemRootText, applied to that environment.
  if (root.empty()) root = !data.empty() ? data + "/dvr-suite" : (home.empty() ? "/tmp" : home) + "/.local/share/dvr-suite";
  // Normalising makes "/srv/a/../dvr" equal to "/srv/dvr". It works on the text alone and follows
  // no symbolic links.
  return std::filesystem::path(root).lexically_normal() == std::filesystem::path(SystemRootText()).lexically_normal();
}

bool SameExecutableName(const char* a, const char* b) {
  auto x = WithoutExe(a), y = WithoutExe(b);
  // The lengths must be compared first: a view cut before ".exe" has no terminator there, so
  // strncasecmp needs the common length as its bound. "Halbrek.exe" and "HALBREK" both come to 7
  // characters.
  return x.size() == y.size() && strncasecmp(x.data(), y.data(), x.size()) == 0;
}

}  // namespace dvr

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD processId) {
  if (!(flags & (TH32CS_SNAPPROCESS | TH32CS_SNAPMODULE))) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<dvr::Snapshot>();
  // Modules come first because only they can fail; nothing has been registered by then. When both
  // kinds are asked for, this failure refuses the process list too.
  if (flags & TH32CS_SNAPMODULE) {
    auto modules = dvr::ListModules(processId != 0 ? processId : static_cast<DWORD>(getpid()));
    if (!modules) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    snapshot->modules = std::move(*modules);
  }
  if (flags & TH32CS_SNAPPROCESS) snapshot->entries = dvr::ListProcesses();
  // The handle table takes over the snapshot; no other reference to it remains here.
  return dvr::RegisterHandle(std::move(snapshot));
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  return dvr::FetchEntry(snapshot, entry, true, &dvr::Snapshot::entries, &dvr::Snapshot::next);
}
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) {
  return dvr::FetchEntry(snapshot, entry, false, &dvr::Snapshot::entries, &dvr::Snapshot::next);
}
BOOL Module32First(HANDLE snapshot, LPMODULEENTRY32 entry) {
  return dvr::FetchEntry(snapshot, entry, true, &dvr::Snapshot::modules, &dvr::Snapshot::nextModule);
}
BOOL Module32Next(HANDLE snapshot, LPMODULEENTRY32 entry) {
  return dvr::FetchEntry(snapshot, entry, false, &dvr::Snapshot::modules, &dvr::Snapshot::nextModule);
}
