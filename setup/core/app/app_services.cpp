/*
 * Gathers helpers that query processes and accounts, set processor affinity, wait for threads
 * while messages are handled, and serve the folder dialog. They are independent functions with no
 * shared state; most report failure as FALSE, so that answer can also mean the question could not
 * be settled. The account check is layered: IsCurrentUserAdministrator supplies a test for one
 * page, and VisitAccountPages fetches the pages and frees them.
 */
#include "setup/core/app/app_services.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/kernel/net_users.h"
#include "platform/kernel/process.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/system_info.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/window/find_window.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/window/window.h"
#include "setup/core/app/wide_to_ansi.h"

#ifndef BFFM_ENABLEOK
#define BFFM_ENABLEOK (WM_USER + 101)
#endif

namespace {

// Pages of the account list asked for at a time.
constexpr DWORD kAccountPageBytes = 4096;

std::string AnsiName(LPCWSTR name) {
  if (!name) return {};
  // The first call only measures. The second converts into a buffer with room for the terminator
  // and must report the same length; otherwise the name comes back empty.
  const int length = WideToAnsi(nullptr, name, -1, 0);
  if (length < 0) return {};
  std::vector<char> text(static_cast<std::size_t>(length) + 1);
  if (WideToAnsi(text.data(), name, -1, length + 1) != length) return {};
  return std::string(text.data(), static_cast<std::size_t>(length));
}

// Whether one page of accounts holds `user` as an administrator.
bool PageHasAdministrator(const USER_INFO_1* users, DWORD count, const std::string& user) {
  for (DWORD i = 0; i < count; ++i) {
    if (users[i].usri1_priv == USER_PRIV_ADMIN && AnsiName(users[i].usri1_name) == user) return true;
  }
  return false;
}

}  // namespace

BOOL IsProcessRunning(const char* exeName) {
  if (!exeName || !*exeName) return FALSE;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE || !snapshot) return FALSE;
  PROCESSENTRY32 entry{};
  // Process32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof entry;
  BOOL found = FALSE;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
    // The name alone is not enough: a process of the same name that fails the system root check is
    // passed over and the search goes on.
    found = dvr::SameExecutableName(entry.szExeFile, exeName) && dvr::IsProcessOfThisSystemRoot(entry.th32ProcessID)
                ? TRUE
                : FALSE;
  }
  CloseHandle(snapshot);
  return found;
}

BOOL IsCurrentUserAdministrator() {
  char user[UNLEN + 1] = {};
  DWORD size = sizeof user;
  if (!GetUserName(user, &size)) return FALSE;
  return VisitAccountPages(kAccountPageBytes, [&user](const USER_INFO_1* accounts, DWORD count) {
    return PageHasAdministrator(accounts, count, user);
  });
}

BOOL VisitAccountPages(DWORD pageBytes, const std::function<bool(const USER_INFO_1* accounts, DWORD count)>& visit) {
  // NetUserEnum keeps its place here between calls, so it starts at 0 and must live outside the
  // loop.
  DWORD resume = 0;
  NET_API_STATUS status;
  do {
    LPBYTE buffer = nullptr;
    DWORD read = 0;
    DWORD total = 0;
    status = NetUserEnum(nullptr, 1, FILTER_NORMAL_ACCOUNT, &buffer, pageBytes, &read, &total, &resume);
    const bool ended = buffer && (status == NERR_Success || status == ERROR_MORE_DATA) &&
                       visit(reinterpret_cast<const USER_INFO_1*>(buffer), read);
    // Each page is freed before the next is fetched, even when the visitor has stopped, so a
    // visitor must not keep pointers into it.
    if (buffer) NetApiBufferFree(buffer);
    if (ended) return TRUE;
  } while (status == ERROR_MORE_DATA);
  // TRUE means the visitor stopped the walk; reaching the end and a failed call both give FALSE.
  return FALSE;
}

BOOL SetWindowProcessAffinity(HWND hwnd, DWORD_PTR mask) {
  // No window means the calling process. Each mask bit is one processor: 5 allows processors 0 and
  // 2.
  if (!hwnd) return SetProcessAffinityMask(GetCurrentProcess(), mask);
  DWORD pid = 0;
  if (GetWindowThreadProcessId(hwnd, &pid) == 0 || pid == 0) return FALSE;
  HANDLE process = OpenProcess(PROCESS_SET_INFORMATION | PROCESS_QUERY_INFORMATION, FALSE, pid);
  if (!process) return FALSE;
  const BOOL result = SetProcessAffinityMask(process, mask);
  CloseHandle(process);
  return result;
}

void PumpMessagesFor(DWORD milliseconds) { dvr::PumpFor(milliseconds); }

BOOL WaitThreadWithMessages(HANDLE thread, DWORD milliseconds) {
  switch (dvr::PumpUntilSignalled(thread, milliseconds)) {
    case dvr::PumpResult::kDone: return TRUE;
    case dvr::PumpResult::kFailed: return FALSE;
    // The thread may have ended in the meantime, so its state is checked once more without
    // waiting. After WM_QUIT this can return FALSE before the time is up.
    default: return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;  // WM_QUIT or time-out
  }
}

// Unlike WaitThreadWithMessages, this goes on waiting after WM_QUIT, until the thread ends, the
// limit passes or a wait fails.
BOOL JoinThreadWithMessages(HANDLE thread, DWORD limitMs) {
  // Fixed before pumping, so the loop gets only the remainder: with a limit of 5000 and a quit
  // after 1200 ms, 3800 are left.
  const std::uint64_t deadline = dvr::clock::DeadlineAfter(limitMs);
  switch (dvr::PumpUntilSignalled(thread, limitMs)) {
    case dvr::PumpResult::kDone: return TRUE;
    case dvr::PumpResult::kFailed: return FALSE;
    case dvr::PumpResult::kTimedOut: return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    case dvr::PumpResult::kQuit: break;
  }
  // The quit is left in the queue: pumping again would return at once for
  // it, so only sent messages are answered from here on.
  for (;;) {
    const std::uint64_t now = dvr::clock::MonotonicMs();
    if (now >= deadline) return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
    const DWORD left = deadline == dvr::clock::kNever ? INFINITE : static_cast<DWORD>(deadline - now);
    // Wakes for the thread or for sent messages; posted ones stay queued. A time-out goes round
    // again and ends at the deadline check.
    const DWORD woken = MsgWaitForMultipleObjects(1, &thread, FALSE, left, QS_SENDMESSAGE);
    if (woken == WAIT_OBJECT_0) return TRUE;
    if (woken == WAIT_FAILED) return FALSE;
    MSG msg;
    ::PeekMessage(&msg, HWND(), WM_NULL, WM_NULL, PM_NOREMOVE);  // answers what was sent
  }
}

// A null title would make FindWindow match any window, so it is refused.
HWND FindWindowByTitle(const char* title) { return title ? FindWindow(nullptr, title) : HWND(); }

int BrowseFolderCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM /*data*/) {
  if (message == BFFM_INITIALIZED) {
    // TRUE says that the selection is given as a path string, not as an item list.
    SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>("c:\\"));
  } else if (message == BFFM_SELCHANGED) {
    char path[MAX_PATH] = {};
    // Fails for items outside the file system; OK is then disabled.
    const BOOL isFolder = SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
    SendMessage(hwnd, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
    SendMessage(hwnd, BFFM_ENABLEOK, 0, isFolder);
  }
  return 1;
}

void FreeItemIdList(LPITEMIDLIST list) {
  // Shell item lists belong to the COM task allocator, so they must be freed through it.
  if (list) CoTaskMemFree(list);
}
