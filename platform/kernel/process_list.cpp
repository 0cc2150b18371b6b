#include "platform/kernel/process_list.h"

#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/program_folder.h"

namespace dvr {
namespace {

class Snapshot : public HandleObject {
 public:
  std::vector<PROCESSENTRY32> entries;
  std::size_t next = 0;
};

std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line, '\0');
  if (auto nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
  return line;
}

std::string ExecutableName(const std::filesystem::path& dir) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink(dir / "exe", ec);
  std::string name;
  if (!ec) {
    name = exe.filename().string();
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.ends_with(kDeleted)) name.resize(name.size() - kDeleted.size());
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
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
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
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    PROCESSENTRY32 e{};
    e.dwSize = sizeof e;
    e.th32ProcessID = static_cast<DWORD>(std::strtoul(pid.c_str(), nullptr, 10));
    e.pcPriClassBase = 8;  // normal priority
    if (!ReadStatus(dirEntry.path(), &e.th32ParentProcessID, &e.cntThreads)) continue;
    std::string name = ExecutableName(dirEntry.path());
    std::strncpy(e.szExeFile, name.c_str(), MAX_PATH - 1);
    entries.push_back(e);
  }
  return entries;
}

BOOL Fetch(HANDLE handle, LPPROCESSENTRY32 entry, bool first) {
  auto snapshot = LookupHandleAs<Snapshot>(handle);
  if (!snapshot) return FALSE;
  if (!entry || entry->dwSize < sizeof(PROCESSENTRY32)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  if (first) snapshot->next = 0;
  if (snapshot->next >= snapshot->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  DWORD size = entry->dwSize;
  *entry = snapshot->entries[snapshot->next++];
  entry->dwSize = size;
  return TRUE;
}

std::string_view WithoutExe(const char* name) {
  std::string_view v = name ? name : "";
  return EndsWithNoCase(v, ".exe") ? v.substr(0, v.size() - 4) : v;
}

}  // namespace

bool SameExecutableName(const char* a, const char* b) {
  auto x = WithoutExe(a), y = WithoutExe(b);
  return x.size() == y.size() && strncasecmp(x.data(), y.data(), x.size()) == 0;
}

}  // namespace dvr

HANDLE CreateToolhelp32Snapshot(DWORD flags, DWORD) {
  if (!(flags & TH32CS_SNAPPROCESS)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  auto snapshot = std::make_shared<dvr::Snapshot>();
  snapshot->entries = dvr::ListProcesses();
  return dvr::RegisterHandle(std::move(snapshot));
}

BOOL Process32First(HANDLE snapshot, LPPROCESSENTRY32 entry) { return dvr::Fetch(snapshot, entry, true); }
BOOL Process32Next(HANDLE snapshot, LPPROCESSENTRY32 entry) { return dvr::Fetch(snapshot, entry, false); }
