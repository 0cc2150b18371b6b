// ShellExecute over the kernel's program start and the desktop's opener.
#include "platform/shell/shell_open.h"

#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"

namespace dvr::shell {
namespace {

// Sorts what ShellExecute is given into addresses, programs and documents. An address goes
// straight to the opener; the rest is tried as a program by ShellExecuteEx, and only a "no
// association" error sends it on to OpenDocument. Documents and addresses meet in Open, which
// copies the opener's name under its lock, finds the executable and starts it detached. Failures
// found here go through Fail, which sets the last error and returns the old-style code with it.
constexpr const char* kDesktopOpener = "xdg-open";

struct Opener {
  std::mutex lock;
  std::string program = kDesktopOpener;
};

Opener& O() {
  static auto* opener = new Opener;
  return *opener;
}

// The handle only carries a number for the caller to compare; it points at nothing.
HINSTANCE Code(std::intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

HINSTANCE Fail(DWORD error, std::intptr_t oldCode) {
  SetLastError(error);
  return Code(oldCode);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  return strncasecmp(text.c_str(), prefix, std::char_traits<char>::length(prefix)) == 0;
}

// "scheme://…" (letters, digits, + - . before the colon), "mailto:…", "www.…".
bool IsAddress(const std::string& text) {
  if (StartsWithNoCase(text, "mailto:") || StartsWithNoCase(text, "www.")) return true;
  auto colon = text.find("://");
  if (colon == std::string::npos || colon < 2) return false;  // "C://x" is a drive
  for (size_t i = 0; i < colon; ++i) {
    char c = text[i];
    bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

// The opener on PATH or as given; empty when it cannot be run.
std::string FindOpener(const std::string& program) {
  // A name with a slash is taken as a path and PATH is not searched.
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    // Empty entries, as in "/usr/bin::/bin", are skipped and not read as the current folder. After
    // the last entry, start becomes size + 1, which ends the loop.
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// Runs `opener target` detached: a middle child starts the opener and
// leaves at once, so the opener never becomes our zombie.
bool RunDetached(const std::string& opener, const std::string& target) {
  pid_t middle = fork();
  if (middle < 0) return false;
  if (middle == 0) {
    if (fork() == 0) {
      // A session of its own keeps the opener away from our terminal and its signals.
      setsid();
      const char* argv[] = {opener.c_str(), target.c_str(), nullptr};
      execv(opener.c_str(), const_cast<char* const*>(argv));
      // Leaves without running the exit handlers or flushing the stdio buffers inherited from the
      // parent.
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  // Reaps the middle child, which exits at once, so the wait is short; a signal arriving meanwhile
  // only restarts it.
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

HINSTANCE Open(const std::string& target) {
  std::string program;
  {
    // Only the copy is made under the lock; the PATH search and the fork run without it.
    std::lock_guard guard(O().lock);
    program = O().program;
  }
  std::string opener = FindOpener(program);
  if (opener.empty()) return Fail(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
  if (!RunDetached(opener, target)) return Fail(ERROR_NOT_ENOUGH_MEMORY, 0);
  SetLastError(ERROR_SUCCESS);
  // Any value above 32 means success to callers of ShellExecute.
  return Code(42);
}

HINSTANCE OpenDocument(const std::string& file) {
  std::filesystem::path host;
  if (!HostPath(file.c_str(), &host)) return Fail(GetLastError(), SE_ERR_PNF);
  std::error_code error;
  auto status = std::filesystem::status(host, error);
  if (!std::filesystem::exists(status)) {
    // The parent folder tells the two failures apart: a missing file in an existing folder gives
    // SE_ERR_FNF, a missing folder SE_ERR_PNF.
    bool folderThere = std::filesystem::is_directory(host.parent_path(), error);
    return folderThere ? Fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF) : Fail(ERROR_PATH_NOT_FOUND, SE_ERR_PNF);
  }
  return Open(host.string());
}

}  // namespace

HINSTANCE OpenAddress(const std::string& address) {
  if (address.empty()) return Fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
  return Open(StartsWithNoCase(address, "www.") ? "http://" + address : address);
}

std::string SetOpener(const std::string& program) {
  std::lock_guard guard(O().lock);
  // Handed back so that a caller can restore it later, as RecordingOpener does in its destructor.
  std::string previous = O().program;
  O().program = program.empty() ? kDesktopOpener : program;
  return previous;
}

}  // namespace dvr::shell

HINSTANCE ShellExecute(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                       INT nShowCmd) {
  using namespace dvr::shell;
  if (!lpFile || !*lpFile) return Fail(ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
  // A null or empty verb counts as "open", and case is ignored, so "OPEN" passes too.
  if (lpOperation && *lpOperation && strcasecmp(lpOperation, "open") != 0) return Fail(ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
  std::string file = lpFile;
  // Tested first, so an address is never tried as a program.
  if (IsAddress(file)) return OpenAddress(file);
  // Programs go the kernel's way; what it cannot start as a program and is
  // a file is a document.
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.hwnd = hwnd;
  info.lpVerb = lpOperation;
  info.lpFile = lpFile;
  info.lpParameters = lpParameters;
  info.lpDirectory = lpDirectory;
  info.nShow = nShowCmd;
  if (ShellExecuteEx(&info)) return info.hInstApp;
  // Any other error is final, such as the one for a missing "Missing.exe"; its code is returned as
  // the kernel gave it.
  if (GetLastError() != ERROR_NO_ASSOCIATION) return info.hInstApp;
  return OpenDocument(file);
}
