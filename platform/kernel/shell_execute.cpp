/*
 * Starts a program the way Windows code asks for it through ShellExecuteEx. The request is checked
 * in order, verb, directory, then program, and the first failure goes through Fail, so a caller
 * can read it from the last error or from the older code in hInstApp.
 */
#include "platform/kernel/shell_execute.h"

#include <strings.h>

#include <string>

#include "platform/base/errors.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/command_line.h"
#include "platform/kernel/create_process.h"
#include "platform/kernel/process.h"
#include "platform/kernel/program_folder.h"

namespace {

BOOL Fail(LPSHELLEXECUTEINFO info, DWORD error, int oldCode) {
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(oldCode));
  SetLastError(error);
  return FALSE;
}

bool LooksLikeProgram(const std::string& file) {
  // Only the last path part counts: "C:\a.b\tool" has no dot there and passes, "notes.txt" does
  // not.
  auto slash = file.find_last_of("\\/");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  return dvr::EndsWithNoCase(name, ".exe") || name.find('.') == std::string::npos;
}

}  // namespace

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info) {
  using namespace dvr;
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Cleared before the checks, so hProcess is null after every failure below.
  info->hProcess = nullptr;
  if (!info->lpFile || !*info->lpFile) return Fail(info, ERROR_FILE_NOT_FOUND, SE_ERR_FNF);
  // A null or empty verb counts as "open".
  if (info->lpVerb && *info->lpVerb && strcasecmp(info->lpVerb, "open") != 0) {
    return Fail(info, ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC);
  }
  std::string directory;
  if (!HostDirectoryFor(info->lpDirectory, &directory)) return Fail(info, ERROR_PATH_NOT_FOUND, SE_ERR_PNF);
  auto program = ResolveProgram(info->lpFile);
  if (!program) {
    bool program = LooksLikeProgram(info->lpFile);
    return Fail(info, program ? ERROR_FILE_NOT_FOUND : ERROR_NO_ASSOCIATION, program ? SE_ERR_FNF : SE_ERR_NOASSOC);
  }
  auto args = info->lpParameters ? SplitArguments(info->lpParameters) : std::vector<std::string>{};
  pid_t pid = StartProgram(*program, args, directory.c_str(), nullptr);
  if (pid < 0) return Fail(info, GetLastError(), SE_ERR_OOM);
  HANDLE process = RegisterChildProcess(pid);
  // Without the flag the caller gets no handle to close, so it is closed here.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) {
    info->hProcess = process;
  } else {
    CloseHandle(process);
  }
  // Windows callers take a value above 32 as success.
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(42));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
