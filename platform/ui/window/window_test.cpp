/*
 * Drives the window layer through its public calls and compares what the window procedures saw
 * with what should have happened. The procedures write to file-level variables such as g_log and
 * g_events, and the tests read those after the calls return. Tests that compare a whole log empty
 * it just before the step they measure, so earlier messages stay out of it. Because the variables
 * are shared and not locked, windows and checks stay on one thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/kernel/kernel.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"

using dvr::testing::RegisterTestClass;

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace window_test {
namespace {

// Which window got which destruction message, in order.
std::vector<std::string> g_log;
// Reads the title through the window's own procedure, so calling it from inside that procedure
// re-enters it with WM_GETTEXT. That is harmless as long as the caller does not log WM_GETTEXT.
// Titles longer than 31 characters are cut.
std::string NameOf(HWND hwnd) {
  char text[32] = {};
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// Logs before handing the message on, so an entry marks when a message arrived and not when its
// handling finished. The title must still be readable during WM_NCDESTROY for the second entry to
// carry a name.
LRESULT LoggingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) g_log.push_back(NameOf(hwnd) + ":destroy");
  if (message == WM_NCDESTROY) {
    g_log.push_back(NameOf(hwnd) + ":ncdestroy");
    EXPECT_TRUE(IsWindow(hwnd)) << "the handle stays valid through WM_NCDESTROY";
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Windows, DestructionRunsInWindowsOrder) {
  std::string cls = RegisterTestClass("Logging", LoggingProc);
  // The tree is P owning the popup O, with children C1 and C2, and G inside C1. One branch is
  // deeper than the other so that the order across levels shows in the log.
  HWND top = CreateWindowEx(0, cls.c_str(), "P", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), nullptr, nullptr, nullptr);
  HWND owned = CreateWindowEx(0, cls.c_str(), "O", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  HWND c1 = CreateWindowEx(0, cls.c_str(), "C1", WS_CHILD, 0, 0, 10, 10, top, HMENU(1), nullptr, nullptr);
  HWND g = CreateWindowEx(0, cls.c_str(), "G", WS_CHILD, 0, 0, 5, 5, c1, HMENU(3), nullptr, nullptr);
  HWND c2 = CreateWindowEx(0, cls.c_str(), "C2", WS_CHILD, 0, 0, 10, 10, top, HMENU(2), nullptr, nullptr);
  ASSERT_TRUE(top && owned && c1 && g && c2);
  g_log.clear();

  ASSERT_TRUE(DestroyWindow(top));

  // The owned popup goes completely before its owner starts. WM_DESTROY then runs from parent to
  // child (P, C1, G, C2), and WM_NCDESTROY runs from child to parent (G, C1, C2, P).
  std::vector<std::string> expected = {"O:destroy",  "O:ncdestroy",  "P:destroy",    "C1:destroy",   "G:destroy",
                                       "C2:destroy", "G:ncdestroy",  "C1:ncdestroy", "C2:ncdestroy", "P:ncdestroy"};
  EXPECT_EQ(g_log, expected);
  for (HWND h : {top, owned, c1, g, c2}) EXPECT_FALSE(IsWindow(h));
}

// A window that owns a heap object through GWLP_USERDATA and frees it at
// WM_NCDESTROY, the way class libraries keep their per-window objects.
struct Counter {
  // Points at the test's own int, which must outlive the window because the destructor still
  // writes to it.
  int* alive;
  int messages = 0;
  explicit Counter(int* a) : alive(a) { ++*alive; }
  ~Counter() { --*alive; }
};

// Creates the Counter at WM_NCCREATE, finds it again through GWLP_USERDATA for later messages and
// deletes it at WM_NCDESTROY. A message that comes without a Counter gets -1 for WM_USER and
// default handling otherwise.
LRESULT SelfDeletingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Counter(static_cast<int*>(cs->lpCreateParams))));
  }
  // Fetched after the WM_NCCREATE branch, so the creating message itself is already counted as
  // number 1.
  auto* state = reinterpret_cast<Counter*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (state) ++state->messages;
  if (message == WM_USER) return state ? state->messages : -1;
  if (message == WM_NCDESTROY) {
    // The slot is cleared before the delete, so a message arriving later finds null instead of a
    // freed object.
    SetWindowLongPtr(hwnd, GWLP_USERDATA, 0);
    delete state;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Windows, StateFreedAtNcDestroyAndTheHandleDiesWithIt) {
  std::string cls = RegisterTestClass("SelfDeleting", SelfDeletingProc);
  int alive = 0;
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "w", 0, 0, 0, 10, 10, HWND(), nullptr, nullptr, &alive);
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(alive, 1);
  // The count includes the WM_USER being answered: WM_NCCREATE, WM_CREATE and WM_USER alone would
  // already give 3.
  EXPECT_GT(SendMessage(hwnd, WM_USER, 0, 0), 2) << "WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE came first";
  PostMessage(hwnd, WM_USER, 0, 0);  // still queued when the window dies

  // SelfDeletingProc has no case for WM_CLOSE, so DefWindowProc destroys the window from inside
  // DispatchMessage. The Counter is therefore freed while the loop below is running.
  PostMessage(hwnd, WM_CLOSE, 0, 0);
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  EXPECT_EQ(alive, 0);
  EXPECT_FALSE(IsWindow(hwnd));

  // Every form of message to the dead handle fails cleanly.
  SetLastError(0);
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  DWORD_PTR result = 99;
  EXPECT_FALSE(SendMessageTimeout(hwnd, WM_USER, 0, 0, SMTO_NORMAL, 100, &result));
  EXPECT_FALSE(DestroyWindow(hwnd));
  EXPECT_FALSE(SetWindowText(hwnd, "x"));
  // Zero could also be a stored value, but here the handle no longer leads to any window.
  EXPECT_EQ(GetWindowLongPtr(hwnd, GWLP_USERDATA), 0);
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), 0u);
}

TEST(Windows, UnknownHandlesFail) {
  for (std::uint32_t value : {0x00000002u, 0x00020005u, 0x7FFFFF00u, 0xFFFFFF00u}) {
    HWND bogus(value);
    SCOPED_TRACE(value);
    EXPECT_FALSE(IsWindow(bogus));
    SetLastError(0);
    EXPECT_FALSE(PostMessage(bogus, WM_USER, 1, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    EXPECT_EQ(SendMessage(bogus, WM_USER, 1, 2), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    MSG msg;
    // GetMessage reports an error as -1, which is nonzero: a loop that tests only for truth would
    // keep running on it.
    EXPECT_EQ(GetMessage(&msg, bogus, 0, 0), -1);
  }
}

LRESULT ThrowingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) throw std::runtime_error("camera list is corrupt");
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// An exception leaving a window procedure must turn into result 0 plus its text on stderr, for a
// sent message and for a dispatched one. The window has to keep working afterwards.
TEST(Windows, ThrowingProcedureIsContainedAndReported) {
  std::string cls = RegisterTestClass("Throwing", ThrowingProc);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "t", 0, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(hwnd);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  PostMessage(hwnd, WM_USER, 0, 0);
  // The posted message is dispatched here, before the capture ends, so its report does not leak
  // into the test output.
  dvr::testing::PumpPending();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("camera list is corrupt"), std::string::npos) << err;
  EXPECT_TRUE(IsWindow(hwnd));
  // The title "t" has length 1, which shows that the procedure still answers after throwing twice.
  EXPECT_EQ(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0), 1);
  DestroyWindow(hwnd);
}

// A class library meets each window in the WH_CBT hook, before its first
// message, and subclasses it there.
std::vector<UINT> g_subclassSaw;
// The procedure that CbtHook replaced. SubclassProc forwards to it, so it must be set before the
// first message reaches SubclassProc.
WNDPROC g_previous = nullptr;
HWND g_hooked;
void* g_hookedParams = nullptr;
// Records each message first, then answers WM_USER with 7 and passes the rest on. The 7 tells the
// test whether the subclass is still in place.
LRESULT SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  g_subclassSaw.push_back(message);
  if (message == WM_USER) return 7;
  return CallWindowProc(g_previous, hwnd, message, wParam, lParam);
}
// For HCBT_CREATEWND, wParam carries the new window's handle and lParam a CBT_CREATEWND whose lpcs
// holds the creation arguments. Swapping the procedure here puts SubclassProc in front of
// WM_NCCREATE. The hook chain is continued for each code.
LRESULT CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    HWND hwnd(static_cast<std::uint32_t>(wParam));
    g_hooked = hwnd;
    g_hookedParams = reinterpret_cast<CBT_CREATEWND*>(lParam)->lpcs->lpCreateParams;
    g_previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(Windows, CbtHookSubclassesBeforeTheFirstMessage) {
  std::string cls = RegisterTestClass("Hooked", DefWindowProc);
  int params = 0;
  g_subclassSaw.clear();
  HHOOK hook = SetWindowsHookEx(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
  ASSERT_TRUE(hook);
  HWND hwnd = CreateWindowEx(0, cls.c_str(), "Hooked title", 0, 0, 0, 10, 10, HWND(), nullptr, nullptr, &params);
  // The hook is removed before the assertions that can leave the test early, so a failure does not
  // leave it on the thread for later tests.
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(g_hooked, hwnd);
  EXPECT_EQ(g_hookedParams, &params);
  ASSERT_FALSE(g_subclassSaw.empty());
  EXPECT_EQ(g_subclassSaw.front(), static_cast<UINT>(WM_NCCREATE));
  char title[32];
  // "Hooked title" has 12 characters, and the terminator is not counted.
  EXPECT_EQ(GetWindowText(hwnd, title, sizeof title), 12) << "the class procedure still took the title";
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 7);
  // Unsubclassing gives the class procedure back.
  SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
  // DefWindowProc answers WM_USER with 0, so the change from 7 to 0 proves that SubclassProc is
  // out of the path.
  EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
  DestroyWindow(hwnd);
  EXPECT_EQ(SetWindowsHookEx(12345, CbtHook, nullptr, 0), nullptr);
}

std::vector<std::string> g_events;
// Turns geometry, focus and state messages into short strings. LOWORD and HIWORD are unsigned, so
// a coordinate of -5 would be logged as 65531; the test keeps its coordinates positive.
LRESULT GeometryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      g_events.push_back("size " + std::to_string(LOWORD(lParam)) + "x" + std::to_string(HIWORD(lParam)));
      break;
    case WM_MOVE:
      g_events.push_back("move " + std::to_string(LOWORD(lParam)) + "," + std::to_string(HIWORD(lParam)));
      break;
    case WM_SETFOCUS:
      g_events.push_back("setfocus " + NameOf(hwnd));
      break;
    case WM_KILLFOCUS:
      g_events.push_back("killfocus " + NameOf(hwnd));
      break;
    case WM_SHOWWINDOW:
      g_events.push_back(std::string(wParam ? "show " : "hide ") + NameOf(hwnd));
      break;
    case WM_ENABLE:
      g_events.push_back(std::string(wParam ? "enable " : "disable ") + NameOf(hwnd));
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(Windows, TreeGeometryFocusAndState) {
  std::string cls = RegisterTestClass("Geometry", GeometryProc);
  HWND dlg = CreateWindowEx(0, cls.c_str(), "dlg", WS_POPUP, 100, 50, 300, 200, HWND(), nullptr, nullptr, nullptr);
  HWND a = CreateWindowEx(0, cls.c_str(), "a", WS_CHILD | WS_VISIBLE, 10, 20, 50, 30, dlg, HMENU(1001), nullptr, nullptr);
  HWND b = CreateWindowEx(0, cls.c_str(), "b", WS_CHILD | WS_VISIBLE, 70, 20, 50, 30, dlg, HMENU(1002), nullptr, nullptr);
  ASSERT_TRUE(dlg && a && b);

  EXPECT_EQ(GetDlgItem(dlg, 1002), b);
  EXPECT_EQ(GetDlgCtrlID(a), 1001);
  EXPECT_EQ(GetParent(a), dlg);
  EXPECT_TRUE(IsChild(dlg, a));
  EXPECT_FALSE(IsChild(a, dlg));
  EXPECT_EQ(GetWindow(dlg, GW_CHILD), a) << "siblings in creation order";
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetDlgItem(dlg, 42), HWND());

  RECT r;
  ASSERT_TRUE(GetWindowRect(b, &r));
  // The parent's origin plus the child's offset: 100 + 70 = 170 across and 50 + 20 = 70 down. The
  // popup has no frame that would shift its client area.
  EXPECT_EQ(r.left, 170);
  EXPECT_EQ(r.top, 70);
  POINT p{5, 5};
  MapWindowPoints(b, a, &p, 1);
  // From b to a, x becomes 5 + 70 - 10 = 65, and y stays 5 because both children sit at 20.
  EXPECT_EQ(p.x, 65);
  EXPECT_EQ(p.y, 5);

  EXPECT_FALSE(IsWindowVisible(a)) << "its parent is hidden";
  // Drops what creating the three windows logged.
  g_events.clear();
  ShowWindow(dlg, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(a));
  MoveWindow(a, 15, 25, 60, 40, TRUE);
  EXPECT_TRUE(GetClientRect(a, &r));
  EXPECT_EQ(r.right, 60);
  SetFocus(a);
  SetFocus(b);
  EXPECT_EQ(GetFocus(), b);
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), HWND()) << "a disabled window loses the focus";
  // NULL is also what an empty focus returns, so the event list below gives the real proof: no
  // "setfocus b" follows "disable b".
  EXPECT_EQ(SetFocus(b), HWND()) << "and cannot take it";
  // Showing the popup activates it, which brings "setfocus dlg". MoveWindow reports the new
  // position before the new size. Disabling b takes its focus away before WM_ENABLE arrives.
  std::vector<std::string> expected = {"show dlg",  "setfocus dlg", "move 15,25",   "size 60x40", "killfocus dlg",
                                       "setfocus a", "killfocus a",  "setfocus b",  "killfocus b", "disable b"};
  EXPECT_EQ(g_events, expected);
  EXPECT_EQ(GetActiveWindow(), dlg);
  DestroyWindow(dlg);
  EXPECT_EQ(GetActiveWindow(), HWND());
}

TEST(Windows, ClassesAndExtraBytes) {
  // Room for two LONG_PTR slots, at offsets 0 and sizeof(LONG_PTR).
  std::string cls = RegisterTestClass("Extra", DefWindowProc, 2 * sizeof(LONG_PTR));
  WNDCLASS again{};
  again.lpfnWndProc = DefWindowProc;
  again.lpszClassName = cls.c_str();
  EXPECT_EQ(RegisterClass(&again), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  EXPECT_FALSE(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

  HWND hwnd = CreateWindowEx(0, cls.c_str(), "", 0, 0, 0, 1, 1, HWND(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(hwnd);
  SetWindowLongPtr(hwnd, sizeof(LONG_PTR), 1234);
  EXPECT_EQ(GetWindowLongPtr(hwnd, sizeof(LONG_PTR)), 1234);
  // This offset is the first one past the extra bytes. The returned 0 could be a stored value, so
  // the error code tells the two cases apart.
  EXPECT_EQ(GetWindowLongPtr(hwnd, 2 * sizeof(LONG_PTR)), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  char name[64];
  EXPECT_EQ(GetClassName(hwnd, name, sizeof name), static_cast<int>(cls.size()));
  // Unregistering succeeds only once the last window of the class is gone, hence the second
  // attempt after DestroyWindow.
  EXPECT_FALSE(UnregisterClass(cls.c_str(), nullptr)) << "a window still uses it";
  DestroyWindow(hwnd);
  EXPECT_TRUE(UnregisterClass(cls.c_str(), nullptr));
}

}  // namespace
}  // namespace window_test
