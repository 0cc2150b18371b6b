#include "platform/kernel/system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/errors.h"

namespace {

std::string LoginName() {
  struct passwd entry;
  struct passwd* found = nullptr;
  char buffer[4096];
  if (getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name) {
    return found->pw_name;
  }
  const char* user = std::getenv("USER");
  return user && *user ? user : std::to_string(geteuid());
}

std::string ComputerName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0 || !*host) std::strcpy(host, "LOCALHOST");
  std::string name(host, std::strcspn(host, "."));
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Both names are copied with their terminating zero. A size too small gets
// the size needed and `tooSmall`; a copy reports its length with the zero
// (`countZero`) or without it, each as its own function does.
BOOL CopyName(const std::string& name, LPSTR buffer, LPDWORD size, DWORD tooSmall, bool countZero) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(tooSmall);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), needed);
  *size = countZero ? needed : needed - 1;
  return TRUE;
}

}  // namespace

BOOL GetUserName(LPSTR buffer, LPDWORD size) {
  return CopyName(LoginName(), buffer, size, ERROR_INSUFFICIENT_BUFFER, true);
}

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
  return CopyName(ComputerName(), buffer, size, ERROR_BUFFER_OVERFLOW, false);
}
