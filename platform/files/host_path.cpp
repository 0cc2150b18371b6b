/*
 * Translates Windows paths to host paths in two stages and maps host paths back. The first stage
 * works on text alone: it completes the path from the current directory, resolves dots and refuses
 * bad names. The second walks the components through the real folders to find their spelling on
 * disk. HostPath chains both, while callers that already hold a full path enter at the second. The
 * current directory is one string behind a mutex and must stay a full Windows path, because
 * normalization takes its first character as the drive and cuts off three.
 */
#include "platform/files/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <mutex>
#include <set>
#include <system_error>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/system_root.h"

namespace dvr {
namespace {

constexpr size_t kMaxComponent = 255;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The mutex and the value are function-local statics, so they are constructed at first use, even
// when that comes from another static initializer.
std::mutex& CurrentDirectoryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& CurrentDirectoryValue() {
  static std::string value = kProgramFolderWindows;
  return value;
}

// Names that Windows takes for devices in any folder, with or without an
// extension; they have no file behind them here.
bool IsDeviceName(std::string_view component) {
  // Cuts at the first dot and drops blanks before it, so "nul.tar.gz" and "com1 .txt" are both
  // recognized as devices.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  static constexpr std::string_view kPlain[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (auto name : kPlain) {
    if (EqualsNoCase(base, name)) return true;
  }
  // The digits 1 to 9 count: "COM1" is a device, while "COM0" and the longer "COM10" are ordinary
  // names.
  if (base.size() == 4 && (EqualsNoCase(base.substr(0, 3), "COM") || EqualsNoCase(base.substr(0, 3), "LPT")))
    return base[3] >= '1' && base[3] <= '9';
  return false;
}

DWORD CheckComponent(std::string_view component, bool wildcardsAllowed) {
  if (component.size() > kMaxComponent) return ERROR_FILENAME_EXCED_RANGE;
  for (char c : component) {
    auto u = static_cast<unsigned char>(c);
    // The comparison uses the unsigned value: where char is signed, a UTF-8 byte such as 0xC3
    // would be negative and be refused as a control character.
    if (u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|') return ERROR_INVALID_NAME;
    if ((c == '*' || c == '?') && !wildcardsAllowed) return ERROR_INVALID_NAME;
  }
  if (IsDeviceName(component)) return ERROR_INVALID_NAME;
  return ERROR_SUCCESS;
}

// Splits `text` at separators onto `parts`, resolving "." and ".." without
// ever leaving the drive root, and dropping the trailing dots and blanks
// Windows ignores in names.
void AppendComponents(std::string_view text, std::vector<std::string>* parts) {
  size_t pos = 0;
  // A trailing or doubled separator yields an empty part, which is dropped below: "a\\b\" gives
  // "a" and "b".
  while (pos <= text.size()) {
    size_t end = pos;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    std::string_view part = text.substr(pos, end - pos);
    // ".." is tested before trailing dots are stripped, since stripping would leave nothing of it.
    // With `parts` empty it has no effect: "a\..\..\b" pushes "a", pops it, ignores the second
    // ".." and ends as "b".
    if (part == "..") {
      if (!parts->empty()) parts->pop_back();
    } else if (part != ".") {
      while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
      if (!part.empty()) parts->emplace_back(part);
    }
    pos = end + 1;
  }
}

// Finds `name` in `folder`: the exact name, else the first entry equal
// without regard to case. Empty when nothing matches.
std::string FindEntry(const std::filesystem::path& folder, const std::string& name) {
  struct stat st;
  // lstat does not follow links, so a dangling link still counts as an existing name.
  if (::lstat((folder / name).c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    // When several entries differ only in case, the one readdir returns first is taken.
    if (EqualsNoCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The folders of drive C: and of the Windows directory exist from the first
// use of a system root on.
void EnsureDriveC(const std::filesystem::path& root) {
  static std::mutex mutex;
  static std::set<std::string> made;
  // The lock is held while the folders are made, so a second caller goes on only when they are
  // there.
  std::lock_guard lock(mutex);
  if (made.count(root.native())) return;
  std::error_code ec;
  std::filesystem::create_directories(root / "drives" / "c" / "windows", ec);
  // A root is remembered only after success, so a failed creation is tried again at the next use.
  // Keying by root makes a different system root get its own folders.
  if (!ec) made.insert(root.native());
}

bool StartsWithFolder(const std::filesystem::path& path, const std::filesystem::path& folder,
                      std::filesystem::path* rest) {
  // Compares whole components, not characters, so "/r/drives2" is not taken to lie in "/r/drives".
  // For "/r/drives/d/x" the rest is "d/x".
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // trailing separator of the folder
    if (p == path.end() || *p != *f) return false;
  }
  std::filesystem::path tail;
  for (; p != path.end(); ++p) tail /= *p;
  *rest = tail;
  return true;
}

std::string JoinWindows(std::string prefix, const std::filesystem::path& rest) {
  for (const auto& part : rest) {
    if (part.empty()) continue;
    // A drive root such as "D:\" already ends in a separator, the program folder does not.
    // `prefix` must not be empty.
    if (prefix.back() != '\\') prefix += '\\';
    prefix += part.string();
  }
  return prefix;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool NormalizeWindowsPath(std::string_view path, std::string* out, bool allowWildcards) {
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (path.find('\0') != std::string_view::npos) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  // Tests the length as given, before dots are resolved, so a long path is refused even if ".."
  // would shorten it. The test at the end is needed too, because the current directory can make a
  // short path long.
  if (path.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    SetLastError(ERROR_INVALID_NAME);  // UNC and device namespaces
    return false;
  }
  // Separates "C:\x" (full), "C:x" (relative to a drive), "\x" (root of the current drive) and "x"
  // (relative to the current directory).
  const bool hasDrive = path.size() >= 2 && path[1] == ':' && IsLetter(path[0]);
  const bool fullPath = hasDrive && path.size() >= 3 && IsSeparator(path[2]);
  // Most paths are full; only the others need the current directory.
  const std::string current = fullPath ? std::string() : CurrentWindowsDirectory();
  char drive = fullPath ? Upper(path[0]) : current[0];
  std::vector<std::string> parts;
  std::string_view rest = path;
  if (hasDrive) {
    drive = Upper(path[0]);
    rest = path.substr(2);
    // One current directory is kept, not one per drive. With C: current, "C:x.txt" starts in that
    // directory, but "E:x.txt" starts at the root of E:.
    if (!fullPath && drive == current[0]) AppendComponents(std::string_view(current).substr(3), &parts);
  } else if (!IsSeparator(path[0])) {
    AppendComponents(std::string_view(current).substr(3), &parts);
  }
  AppendComponents(rest, &parts);

  std::string full{drive, ':', '\\'};
  for (size_t i = 0; i < parts.size(); ++i) {
    // Checks what is left after dots are resolved: a component removed by ".." is not examined,
    // and the wildcard exception applies to the final component alone.
    if (DWORD error = CheckComponent(parts[i], allowWildcards && i + 1 == parts.size())) {
      SetLastError(error);
      return false;
    }
    if (i) full += '\\';
    full += parts[i];
  }
  if (full.size() >= MAX_PATH) {
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return false;
  }
  *out = std::move(full);
  return true;
}

std::filesystem::path HostPathOfNormalized(const std::string& full) {
  std::vector<std::string> parts;
  // `full` must come from NormalizeWindowsPath: the code relies on an upper-case drive letter and
  // on "X:\" filling the first three characters.
  AppendComponents(std::string_view(full).substr(3), &parts);
  const char drive = full[0];
  std::filesystem::path host;
  size_t first = 0;
  bool inProgramFolder = false;
  // The program folder has a host location of its own and is recognized before any lookup under
  // drive C:.
  if (drive == 'C' && parts.size() >= 2 && EqualsNoCase(parts[0], "Program Files") && EqualsNoCase(parts[1], "DVR")) {
    host = ProgramFolderHost();
    first = 2;
    inProgramFolder = true;
  } else {
    const auto root = SystemRoot();
    if (drive == 'C') EnsureDriveC(root);
    host = DriveFolder(drive);
  }
  bool parentExists = true;
  for (size_t i = first; i < parts.size(); ++i) {
    // After the first missing component the rest are taken as given, with no further search on
    // disk.
    std::string name = parentExists ? FindEntry(host, parts[i]) : std::string();
    const bool last = i + 1 == parts.size();
    // The name without ".exe" is tried only after the full name was not found, so a real
    // "Name.exe" wins. The length test keeps a bare ".exe" from becoming an empty name.
    if (name.empty() && parentExists && last && inProgramFolder && parts[i].size() > 4 &&
        EqualsNoCase(std::string_view(parts[i]).substr(parts[i].size() - 4), ".exe")) {
      name = FindEntry(host, parts[i].substr(0, parts[i].size() - 4));
    }
    if (name.empty()) {
      parentExists = false;
      name = parts[i];
    }
    host /= name;
  }
  return host;
}

bool HostPath(const char* windowsPath, std::filesystem::path* out) {
  if (!windowsPath || !out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  std::string full;
  if (!NormalizeWindowsPath(windowsPath, &full)) return false;
  *out = HostPathOfNormalized(full);
  return true;
}

std::string WindowsPath(const std::filesystem::path& hostPath) {
  const auto path = std::filesystem::absolute(hostPath).lexically_normal();
  std::filesystem::path rest;
  // The program folder is tested first, so it gets its "C:\Program Files\DVR" form even if it lies
  // below the drives folder.
  if (StartsWithFolder(path, ProgramFolderHost().lexically_normal(), &rest))
    return JoinWindows(kProgramFolderWindows, rest);
  if (!StartsWithFolder(path, (SystemRoot() / "drives").lexically_normal(), &rest)) return {};
  auto it = rest.begin();
  if (it == rest.end()) return {};
  const std::string letter = it->string();
  // Drive folders are named by one lower-case letter, as DriveFolder builds them. "drives/C" or
  // "drives/cd" is reached by no drive letter, so it has no Windows path.
  if (letter.size() != 1 || !IsLetter(letter[0]) || letter[0] != Lower(letter[0])) return {};
  std::filesystem::path tail;
  for (++it; it != rest.end(); ++it) tail /= *it;
  return JoinWindows(std::string{Upper(letter[0]), ':', '\\'}, tail);
}

std::filesystem::path DriveFolder(char letter) {
  return SystemRoot() / "drives" / std::string(1, Lower(letter));
}

std::string CurrentWindowsDirectory() {
  std::lock_guard lock(CurrentDirectoryMutex());
  return CurrentDirectoryValue();
}

void SetCurrentWindowsDirectory(const std::string& fullWindowsPath) {
  // Nothing is checked here; the caller passes a full path, as SetCurrentDirectory does after
  // normalizing it.
  std::lock_guard lock(CurrentDirectoryMutex());
  CurrentDirectoryValue() = fullWindowsPath;
}

}  // namespace dvr
