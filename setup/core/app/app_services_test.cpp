#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/net_users.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/test_support.h"
#include "platform/testing/child_process.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_test_support.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/wide_to_ansi.h"
#include "platform/testing/eventually.h"

extern char** environ;

namespace corvane::core::testing {
namespace {

std::string Me() {
  char name[UNLEN + 1];
  DWORD size = sizeof name;
  return GetUserName(name, &size) ? name : "";
}

// The host's accounts again after a test replaced them.
struct Accounts {
  explicit Accounts(std::vector<dvr::LocalAccount> list) { dvr::ReplaceLocalAccounts(std::move(list)); }
  ~Accounts() { dvr::ReplaceLocalAccounts(std::nullopt); }
};

// A copy of /bin/sleep under a name no other process has, running.
struct NamedSleeper {
  explicit NamedSleeper(const std::string& name) {
    path = dvr::SystemRoot() / name;
    std::filesystem::copy_file("/bin/sleep", path);
    std::string file = path.string();
    char* argv[] = {file.data(), const_cast<char*>("30"), nullptr};
    if (posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv, environ) != 0) pid = -1;
  }
  void Stop() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~NamedSleeper() { Stop(); }
  std::filesystem::path path;
  pid_t pid = -1;
};

std::vector<UINT> g_seen;

LRESULT Remember(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_USER) g_seen.push_back(message);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindow(WNDPROC proc, const char* title = "") {
  std::string cls = dvr::testing::RegisterTestClass("Services", proc);
  return CreateWindowEx(0, cls.c_str(), title, WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
}

// What a test's thread works with: a window of this thread that remembers
// the messages it gets, and an event the test sets to let the thread go on.
struct ThreadWork {
  ThreadWork() = default;
  ThreadWork(const ThreadWork&) = delete;
  ThreadWork& operator=(const ThreadWork&) = delete;
  ~ThreadWork() {
    CloseHandle(release);
    DestroyWindow(hwnd);
  }
  HWND hwnd = MakeWindow(Remember);
  HANDLE release = CreateEvent(nullptr, TRUE, FALSE, nullptr);
};

// Advances the virtual clock by `ms` once the test's thread is blocked on
// its deadline, which a wait that spins never is. `sawBlocked` tells
// whether it was; after a long real-time bound it advances anyway, so a
// spinning wait fails the test instead of hanging it.
class AdvanceWhenBlocked {
 public:
  explicit AdvanceWhenBlocked(std::uint64_t ms)
      : thread_([this, ms] {
          sawBlocked = dvr::testing::Eventually([] { return dvr::clock::NextDeadline() != dvr::clock::kNever; }, 20);
          dvr::clock::Advance(ms);
        }) {}
  ~AdvanceWhenBlocked() { Join(); }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  std::atomic<bool> sawBlocked{false};

 private:
  std::thread thread_;
};

DWORD_PTR AffinityOf(DWORD pid) {
  HANDLE process = pid ? OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, pid) : GetCurrentProcess();
  DWORD_PTR mask = 0, system = 0;
  GetProcessAffinityMask(process, &mask, &system);
  if (pid) CloseHandle(process);
  return mask;
}

}  // namespace

// Shows a window titled args[0] until it is closed (or 20 s pass).
DVR_TEST_CHILD(WindowHolder) {
  HWND hwnd = MakeWindow(DefWindowProc, args.at(0).c_str());
  if (!hwnd) return 10;
  dvr::PumpUntil([&] { return !IsWindow(hwnd); }, dvr::clock::DeadlineAfter(20000));
  return 0;
}

TEST(AppServices, IsProcessRunningFindsAChildByNameWithoutRegardToCase) {
  const std::string name = "CorvaneProbe" + std::to_string(getpid());
  EXPECT_FALSE(IsProcessRunning((name + ".exe").c_str()));
  NamedSleeper sleeper(name);
  ASSERT_GT(sleeper.pid, 0);
  EXPECT_TRUE(dvr::testing::Eventually([&] { return IsProcessRunning(("CORVANEPROBE" + std::to_string(getpid()) + ".EXE").c_str()); }));
  EXPECT_TRUE(IsProcessRunning(name.c_str()));
  sleeper.Stop();
  EXPECT_FALSE(IsProcessRunning((name + ".exe").c_str()));
  EXPECT_FALSE(IsProcessRunning(""));
  EXPECT_FALSE(IsProcessRunning(nullptr));
}

TEST(AppServices, WideToAnsiSizesMultibyteNamesByALengthQuery) {
  struct Case {
    std::u16string name;
    std::string ansi;
  };
  const Case cases[] = {{u"admin", "admin"},
                        {u"Zo\u00eb", "Zo\xc3\xab"},                 // 3 characters, 4 bytes
                        {u"\u7ba1\u7406\u8005", "\xe7\xae\xa1\xe7\x90\x86\xe8\x80\x85"}};  // 3 characters, 9 bytes
  for (const Case& c : cases) {
    const int length = WideToAnsi(nullptr, c.name.c_str(), -1, 0);
    ASSERT_EQ(length, static_cast<int>(c.ansi.size()));
    std::vector<char> target(static_cast<std::size_t>(length) + 1, '#');
    EXPECT_EQ(WideToAnsi(target.data(), c.name.c_str(), -1, length + 1), length);
    EXPECT_EQ(std::string(target.data()), c.ansi);
    // A target of one byte per character is too small for these names.
    std::vector<char> small(c.name.size() + 1);
    if (c.ansi.size() > c.name.size()) {
      EXPECT_EQ(WideToAnsi(small.data(), c.name.c_str(), -1, static_cast<int>(small.size())), -1);
    }
    // A count without the zero gives the bytes, unterminated.
    EXPECT_EQ(WideToAnsi(nullptr, c.name.c_str(), static_cast<int>(c.name.size()), 0), length);
  }
  std::u16string broken = u"a";
  broken += static_cast<char16_t>(0xDC00);
  EXPECT_EQ(WideToAnsi(nullptr, broken.c_str(), -1, 0), -1);  // no ANSI form
}

TEST(AppServices, AdministratorIsTheLoggedOnAccountWithTheAdminPrivilege) {
  const std::string me = Me();
  ASSERT_FALSE(me.empty());
  {
    Accounts accounts({{"Zo\xc3\xab", "", "", true}, {me, "", "", false}});
    EXPECT_FALSE(IsCurrentUserAdministrator());
  }
  {
    Accounts accounts({{"Zo\xc3\xab", "", "", true}, {me, "", "", true}});
    EXPECT_TRUE(IsCurrentUserAdministrator());
  }
  {
    // Many accounts, with the administrator far down the list: every page
    // of the enumeration is read.
    std::vector<dvr::LocalAccount> many;
    for (int i = 0; i < 300; ++i) many.push_back({"J\xc3\xbcrgen" + std::to_string(i), "", "", i % 2 == 0});
    many.push_back({me, "", "", true});
    Accounts accounts(many);
    EXPECT_TRUE(IsCurrentUserAdministrator());
  }
  {
    Accounts accounts({{me + "x", "", "", true}});  // names compare exactly
    EXPECT_FALSE(IsCurrentUserAdministrator());
  }
  // The host's own answer: root is an administrator.
  if (geteuid() == 0) {
    EXPECT_TRUE(IsCurrentUserAdministrator());
  }
}

TEST(AppServices, SetWindowProcessAffinityReachesTheWindowsProcess) {
  const DWORD_PTR mine = AffinityOf(0);
  ASSERT_NE(mine, 0u);
  const DWORD_PTR one = mine & (~mine + 1);
  pid_t child = dvr::testing::SpawnChild("WindowHolder", {"Affinity target"});
  HWND target;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return static_cast<bool>(target = FindWindowByTitle("Affinity target")); }));
  EXPECT_TRUE(SetWindowProcessAffinity(target, one));
  EXPECT_EQ(AffinityOf(static_cast<DWORD>(child)), one);
  EXPECT_EQ(AffinityOf(0), mine);  // this process is left alone
  PostMessage(target, WM_CLOSE, 0, 0);
  EXPECT_EQ(dvr::testing::WaitChild(child), 0);

  EXPECT_TRUE(SetWindowProcessAffinity(HWND(), one));
  EXPECT_EQ(AffinityOf(0), one);
  EXPECT_TRUE(SetWindowProcessAffinity(HWND(), mine));
  EXPECT_FALSE(SetWindowProcessAffinity(HWND(0x7ffffff0u), one));  // no such window
}

TEST(AppServices, PumpMessagesForDispatchesUntilTheTimeIsUpWithoutSpinning) {
  dvr::testing::VirtualClock virtualClock;
  g_seen.clear();
  HWND hwnd = MakeWindow(Remember);
  PostMessage(hwnd, WM_USER + 1, 0, 0);
  const DWORD start = GetTickCount();
  {
    AdvanceWhenBlocked driver(300);
    PumpMessagesFor(300);
    driver.Join();
    EXPECT_TRUE(driver.sawBlocked) << "the pump waited without blocking";
  }
  EXPECT_EQ(GetTickCount() - start, 300u);
  EXPECT_EQ(g_seen, std::vector<UINT>{WM_USER + 1});

  // WM_QUIT ends the wait early (the clock stands still) and stays for the
  // outer loop.
  PostQuitMessage(5);
  PumpMessagesFor(5000);
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, HWND(), 0, 0), 0);
  EXPECT_EQ(msg.wParam, 5u);
  DestroyWindow(hwnd);
}

TEST(AppServices, WaitThreadWithMessagesEndsWithTheThreadOrTheTimeOut) {
  g_seen.clear();
  ThreadWork work;
  auto body = [](LPVOID p) -> DWORD {
    auto* w = static_cast<ThreadWork*>(p);
    PostMessage(w->hwnd, WM_USER + 2, 0, 0);
    WaitForSingleObject(w->release, INFINITE);
    PostMessage(w->hwnd, WM_USER + 3, 0, 0);
    return 7;
  };
  dvr::testing::VirtualClock virtualClock;
  HANDLE thread = CreateThread(nullptr, 0, body, &work, 0, nullptr);
  ASSERT_TRUE(thread);
  // Once the thread's message is waiting, the wait runs out (the thread
  // waits for the release) having handled it.
  MSG waiting{};
  ASSERT_TRUE(dvr::testing::Eventually([&] { return PeekMessage(&waiting, work.hwnd, WM_USER + 2, WM_USER + 2, PM_NOREMOVE); }));
  {
    AdvanceWhenBlocked driver(100);
    EXPECT_FALSE(WaitThreadWithMessages(thread, 100));
    driver.Join();
    EXPECT_TRUE(driver.sawBlocked);
  }
  EXPECT_EQ(g_seen, std::vector<UINT>{WM_USER + 2});

  SetEvent(work.release);
  EXPECT_TRUE(WaitThreadWithMessages(thread, 10000));
  PumpMessagesFor(0);
  dvr::testing::PumpPending();
  EXPECT_EQ(g_seen, (std::vector<UINT>{WM_USER + 2, WM_USER + 3}));
  EXPECT_TRUE(WaitThreadWithMessages(thread, 0));  // ended stays ended
  CloseHandle(thread);
  EXPECT_FALSE(WaitThreadWithMessages(reinterpret_cast<HANDLE>(0x7777), 10));

  // A thread whose result reads like "still active" has ended all the same.
  HANDLE odd = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return STILL_ACTIVE; }, nullptr, 0, nullptr);
  EXPECT_TRUE(WaitThreadWithMessages(odd, 10000));
  CloseHandle(odd);
}

TEST(AppServices, JoinThreadWithMessagesBlocksPastAWaitingQuitAndAnswersTheThread) {
  dvr::testing::VirtualClock virtualClock;
  g_seen.clear();
  ThreadWork work;
  // A thread asked to end that still tells its owner something on its way
  // out and waits for the answer.
  auto body = [](LPVOID p) -> DWORD {
    auto* w = static_cast<ThreadWork*>(p);
    WaitForSingleObject(w->release, INFINITE);
    SendMessage(w->hwnd, WM_USER + 4, 0, 0);
    return 0;
  };
  HANDLE thread = CreateThread(nullptr, 0, body, &work, 0, nullptr);
  ASSERT_TRUE(thread);
  PostQuitMessage(6);
  // Not ended within the limit: the join blocks until then, though the
  // quit waits in the queue, and says so.
  {
    AdvanceWhenBlocked driver(1000);
    EXPECT_FALSE(JoinThreadWithMessages(thread, 1000));
    driver.Join();
    EXPECT_TRUE(driver.sawBlocked) << "the join spun on the waiting quit";
  }
  SetEvent(work.release);
  EXPECT_TRUE(JoinThreadWithMessages(thread, 10000));
  EXPECT_EQ(g_seen, std::vector<UINT>{WM_USER + 4});
  MSG msg{};
  EXPECT_EQ(GetMessage(&msg, HWND(), 0, 0), 0) << "the quit stays for the outer loop";
  EXPECT_EQ(msg.wParam, 6u);
  EXPECT_TRUE(JoinThreadWithMessages(thread, 0));  // ended stays ended
  CloseHandle(thread);
  EXPECT_FALSE(JoinThreadWithMessages(reinterpret_cast<HANDLE>(0x7777), 10));
}

namespace {
std::string g_status;
LPARAM g_enabled = -1;
LRESULT BrowserStandIn(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BFFM_SETSTATUSTEXT) g_status = reinterpret_cast<const char*>(lParam);
  if (message == WM_USER + 101) g_enabled = lParam;  // BFFM_ENABLEOK
  return DefWindowProc(hwnd, message, wParam, lParam);
}
}  // namespace

TEST(AppServices, BrowseFolderCallbackStartsAtCAndShowsTheSelection) {
  dvr::script::AnswerFile(dvr::script::Kind::kFolder, "D:\\Backup");
  BROWSEINFO info{};
  info.lpszTitle = "Backup folder";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = &BrowseFolderCallback;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  ASSERT_TRUE(chosen);
  ASSERT_FALSE(dvr::script::Asked().empty());
  EXPECT_EQ(dvr::script::Asked().back().text, "c:\\");
  FreeItemIdList(chosen);

  // The status text and the OK button, seen by a window standing in for
  // the browser.
  HWND browser = MakeWindow(BrowserStandIn);
  dvr::script::AnswerFile(dvr::script::Kind::kFolder, "E:\\Clips");
  info.lpfn = nullptr;
  LPITEMIDLIST clips = SHBrowseForFolder(&info);
  ASSERT_TRUE(clips);
  EXPECT_EQ(BrowseFolderCallback(browser, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(clips), 0), 1);
  EXPECT_EQ(g_status, "E:\\Clips");
  EXPECT_EQ(g_enabled, TRUE);
  FreeItemIdList(clips);
  FreeItemIdList(nullptr);
  DestroyWindow(browser);
}
}  // namespace corvane::core::testing
