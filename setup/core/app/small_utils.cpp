/*
 * Supplies the program's folder in three forms that rest on GetProgramFolderPath, and wraps a
 * message-pumping wait, a drive test and the on-screen keyboard.
 */
#include "setup/core/app/small_utils.h"

#include <cstring>

#include "outside/murrik/murrik.h"
#include "platform/files/file_api.h"
#include "platform/kernel/debug_output.h"
#include "platform/kernel/module.h"
#include "platform/ui/queue/pump.h"

namespace corvane::detail {

BOOL ProgramFolderOfPath(const char* programPath, char* out) {
  if (!programPath || !out) return FALSE;
  const char* last = std::strrchr(programPath, '\\');
  // A path whose sole backslash is its first character would leave an empty folder, so it is
  // refused like one without a backslash.
  if (!last || last == programPath) return FALSE;
  // The count stops before the backslash: "D:\DVR\Setup.exe" has its last one at index 6, so
  // "D:\DVR" is copied.
  const size_t n = static_cast<size_t>(last - programPath);
  std::memcpy(out, programPath, n);
  out[n] = '\0';
  return TRUE;
}

}  // namespace corvane::detail

BOOL GetProgramFolderPath(char* out) {
  char path[256] = {};
  if (GetModuleFileName(nullptr, path, sizeof path) == 0) return FALSE;
  return corvane::detail::ProgramFolderOfPath(path, out);
}

BOOL GetProgramFolder(CString& out) {
  char folder[256];
  if (!GetProgramFolderPath(folder)) return FALSE;
  out = folder;
  return TRUE;
}

BOOL SetCurrentDirToProgramFolder() {
  char folder[256];
  return GetProgramFolderPath(folder) && SetCurrentDirectory(folder);
}

void WaitWithMessages(DWORD milliseconds) {
  if (milliseconds == 0) return;
  dvr::PumpFor(milliseconds);
}

BOOL PathHasDrive(const char* path) {
  char drive[_MAX_DRIVE];
  _splitpath(path, drive, nullptr, nullptr, nullptr);
  return drive[0] != '\0';
}

void ShowOnScreenKeyboard(int x, int y, int mode) {
  auto* keyboard = new CMurrikModule();
  const int result = keyboard->RunOSK(x, y, mode);
  OutputDebugString(result ? "[QevSearch] RunOSK Success.. \n" : "[QevSearch] RunOSK Failed.. \n");
  // Deleting the module does not close the keyboard; a later call with mode 1 does.
  delete keyboard;
}
