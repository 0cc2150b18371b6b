#include "setup/system/sibling_programs.h"

#include <cstring>

#include "platform/kernel/kernel_time.h"
#include "platform/kernel/process.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/message_queue.h"

namespace corvane::system {
namespace {

constexpr DWORD kWaitRoundMs = 100;

bool HasModule(DWORD pid, const char* moduleName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, pid);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  MODULEENTRY32 module{};
  module.dwSize = sizeof module;
  bool found = false;
  for (BOOL ok = Module32First(snapshot, &module); ok && !found; ok = Module32Next(snapshot, &module)) {
    found = std::strcmp(module.szModule, moduleName) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

}  // namespace

BOOL RunAndWait(const char* path, const char* parameters, const std::function<bool()>& keepWaiting) {
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = "open";
  info.lpFile = path;
  info.lpParameters = parameters;
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info) || !info.hProcess) return FALSE;
  DWORD code = STILL_ACTIVE;
  while (GetExitCodeProcess(info.hProcess, &code) && code == STILL_ACTIVE) {
    if (keepWaiting && !keepWaiting()) break;
    MSG msg;
    bool quit = false;
    while (!quit && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The program is ending: the quit goes back for the outer loop.
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        quit = true;
        break;
      }
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
    if (quit || (keepWaiting && !keepWaiting())) break;
    Sleep(kWaitRoundMs);
  }
  CloseHandle(info.hProcess);
  return TRUE;
}

int EndProcessesWithModule(const char* moduleName) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  int ended = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL ok = Process32First(snapshot, &entry); ok; ok = Process32Next(snapshot, &entry)) {
    if (!dvr::IsProcessOfThisSystemRoot(entry.th32ProcessID) || !HasModule(entry.th32ProcessID, moduleName)) continue;
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, entry.th32ProcessID);
    if (!process) continue;
    ended += TerminateProcess(process, 0) ? 1 : 0;
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return ended;
}

}  // namespace corvane::system
