/*
 * Starts other programs, either through the shell from the program's own folder or directly with a
 * command line, and tests by a named mutex whether one is already running.
 */
#include "setup/core/app/program_start.h"

#include <string>

#include "platform/files/file_api.h"
#include "platform/kernel/kernel.h"
#include "platform/shell/shell_open.h"
#include "setup/core/app/small_utils.h"

void RunProgramFromAppFolder(const char* fileName) {
  CString folder;
  if (!GetProgramFolder(folder)) return;
  ::SetCurrentDirectory(folder.GetString());
  const std::string path = std::string(folder.GetString()) + "\\" + (fileName ? fileName : "");
  ::ShellExecute(HWND(), "open", path.c_str(), nullptr, folder.GetString(), SW_SHOWNORMAL);
}

DWORD StartProgramWithArgs(const char* path, const char* args) {
  // The path is quoted: the program folder's own name has a blank in it.
  std::string line = std::string("\"") + (path ? path : "") + "\" " + (args ? args : "");
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNOACTIVATE;
  PROCESS_INFORMATION process{};
  // CreateProcess may write into the command line, so it gets the string's own writable buffer.
  if (!::CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                       &startup, &process)) {
    return ::GetLastError();
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return 0;
}

BOOL IsProgramMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

BOOL ProbeProgramMarker(const char* markerName) {
  HANDLE probe = ::CreateMutex(nullptr, TRUE, markerName);
  // Read straight after CreateMutex, before another call can replace the error code.
  const BOOL existed = ::GetLastError() == ERROR_ALREADY_EXISTS;
  if (!probe) return FALSE;
  // When the mutex already existed, the request for ownership was ignored, so there is nothing to
  // release.
  if (!existed) ::ReleaseMutex(probe);
  ::CloseHandle(probe);
  return existed;
}
