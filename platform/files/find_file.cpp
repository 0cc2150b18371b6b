// FindFirstFile / FindNextFile over a snapshot of one folder.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/file_api.h"
#include "platform/files/host_path.h"
#include "platform/files/win_errno.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Walks pattern `p` and name `n` side by side. "*.txt" against "a.txt.txt" first settles on the
// inner ".txt", finds name left over, and goes back to the star until the last ".txt" fits.
bool Match(const char* p, const char* n) {
  // Iterative glob with one backtrack point: linear in practice, never
  // exponential on patterns full of stars.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '*') {
      star = p++;
      // The star first stands for nothing; `resume` marks where in the name it may begin to grow.
      resume = n;
    } else if (*p == '?' || (*p && LowerAscii(*p) == LowerAscii(*n))) {
      ++p;
      ++n;
    } else if (star) {
      // A mismatch after a star lets that star swallow one more character and retries the pattern
      // behind it. Keeping the latest star is enough, because whatever an earlier one could
      // absorb, the later one can too.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  // With the name used up, trailing stars match nothing; other pattern text left over means no
  // match.
  return *p == '\0';
}

struct Entry {
  std::string name;
  WIN32_FIND_DATA data;
};

// One search: the entries taken by FindFirstFile and the index of the next one to hand out.
// FindFirstFile delivers entry 0 itself, so `next` is already 1 when the caller gets the handle.
class FindObject : public dvr::HandleObject {
 public:
  std::vector<Entry> entries;
  size_t next = 0;
};

WIN32_FIND_DATA DataOf(const std::string& name, const struct stat& st) {
  WIN32_FIND_DATA data{};
  data.dwFileAttributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Read-only means that no write bit is set for owner, group or others: mode 0444 counts, 0644
  // does not.
  if (!(st.st_mode & 0222)) data.dwFileAttributes |= FILE_ATTRIBUTE_READONLY;
  // FILE_ATTRIBUTE_NORMAL is valid only when it stands alone, so it is set when no other attribute
  // is.
  if (!data.dwFileAttributes) data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
  data.ftCreationTime = data.ftLastWriteTime = dvr::FileTimeOf(st.st_mtim);
  data.ftLastAccessTime = dvr::FileTimeOf(st.st_atim);
  // Folders report size 0. A file of 5 GiB (0x140000000) is split into high 1 and low 0x40000000.
  const auto size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
  data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  data.nFileSizeLow = static_cast<DWORD>(size);
  // Copying at most MAX_PATH - 1 bytes into the zeroed structure keeps the terminator even for a
  // name that has to be cut.
  std::strncpy(data.cFileName, name.c_str(), MAX_PATH - 1);
  return data;
}

bool NameLess(const Entry& a, const Entry& b) {
  return std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

}  // namespace

namespace dvr {
bool MatchesWildcard(const char* pattern, const char* name) {
  if (Match(pattern, name)) return true;
  // "name.*" also finds "name": Windows treats a missing extension as an
  // empty one.
  const size_t length = std::strlen(pattern);
  // "readme.*" fails on "readme" at the dot, so the last two characters are dropped and "readme"
  // is tried. In the same way "*.*" becomes "*" and finds names without a dot.
  if (length >= 2 && pattern[length - 2] == '.' && pattern[length - 1] == '*' && !std::strchr(name, '.')) {
    return Match(std::string(pattern, length - 2).c_str(), name);
  }
  return false;
}
}  // namespace dvr

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
  std::string full;
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (!dvr::NormalizeWindowsPath(pattern, &full, true)) return INVALID_HANDLE_VALUE;
  const size_t cut = full.find_last_of('\\');
  // A cut at 2 is the separator of the drive root, which must stay: "D:\a.txt" gives "D:\", while
  // "D:\Data\*.txt" is cut at 7 and gives "D:\Data".
  const std::string folder = full.substr(0, cut == 2 ? 3 : cut);
  const std::string mask = full.substr(cut + 1);
  if (mask.empty()) {  // "C:\" alone names no file
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  const auto host = dvr::HostPathOfNormalized(folder);
  DIR* dir = ::opendir(host.c_str());
  if (!dir) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto find = std::make_shared<FindObject>();
  const bool driveRoot = folder.size() == 3;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    // A drive root has no "." and ".." entries in Windows; in other folders they are listed when
    // the mask matches them.
    if (driveRoot && (name == "." || name == "..")) continue;
    if (!dvr::MatchesWildcard(mask.c_str(), name.c_str())) continue;
    struct stat st;
    if (::stat((host / name).c_str(), &st) != 0) continue;  // vanished or dangling
    find->entries.push_back({name, DataOf(name, st)});
  }
  ::closedir(dir);
  if (find->entries.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  // readdir promises no order, so sorting gives callers a stable sequence by name.
  std::sort(find->entries.begin(), find->entries.end(), NameLess);
  *data = find->entries[find->next++].data;
  SetLastError(ERROR_SUCCESS);
  return dvr::RegisterHandle(std::move(find));
}

BOOL FindNextFile(HANDLE handle, LPWIN32_FIND_DATA data) {
  auto find = dvr::LookupHandleAs<FindObject>(handle);
  if (!find) return FALSE;
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (find->next >= find->entries.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = find->entries[find->next++].data;
  return TRUE;
}

BOOL FindClose(HANDLE handle) {
  // The typed lookup comes first, so a handle that does not resolve to a FindObject is refused
  // instead of released.
  if (!dvr::LookupHandleAs<FindObject>(handle)) return FALSE;
  return dvr::ReleaseHandle(handle);
}
