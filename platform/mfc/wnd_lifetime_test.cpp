// CWnd lifetime: destruction order, PostNcDestroy, the handle maps,
// subclassing and creation failures.
#include <stdexcept>
#include <thread>

#include "platform/mfc/mfc_test_support.h"

// Named after the file: its file-local names stay its own when a unity
// build compiles it together with the other tests of its binary.
namespace wnd_lifetime_test {
namespace {

using dvr::mfc::testing::HwndParam;
using dvr::mfc::testing::MakePlainWindow;
using dvr::mfc::testing::MfcTest;

// Checks how windows and their CWnd objects end, bind to handles and fail to be created. Traced
// windows append a line to this shared log from their end handlers, PostNcDestroy and destructor,
// and tests compare the log with the expected order. Other window classes count messages, change
// creation data, refuse creation or throw, and their message maps route each message to the
// handler under test. Objects that delete themselves are allocated with new, so tests copy the
// handles they need before the window is destroyed.
std::vector<std::string> g_log;

// Logs its end; allocated with new, it deletes itself after its window.
class CTracedWnd : public CWnd {
 public:
  // Pass false for an object on the stack: PostNcDestroy would otherwise run delete on memory that
  // did not come from new.
  explicit CTracedWnd(std::string name, bool selfDeleting = true) : name_(std::move(name)), self_(selfDeleting) {}
  ~CTracedWnd() override { g_log.push_back(name_ + " deleted"); }

 protected:
  afx_msg void OnDestroy() {
    g_log.push_back(name_ + " destroy");
    // The base is called after logging, so the entry is in place before default handling goes on.
    CWnd::OnDestroy();
  }
  afx_msg void OnNcDestroy() {
    g_log.push_back(name_ + " ncdestroy");
    // The base call leads to PostNcDestroy, which may delete this object. Nothing may touch a
    // member once it returns.
    CWnd::OnNcDestroy();
  }
  void PostNcDestroy() override {
    g_log.push_back(name_ + " post");
    // Must stay the last statement: name_ is read above, and the object is gone afterwards.
    if (self_) delete this;
  }
  DECLARE_MESSAGE_MAP()

 private:
  std::string name_;
  bool self_;
};

BEGIN_MESSAGE_MAP(CTracedWnd, CWnd)
  ON_WM_DESTROY()
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

class Lifetime : public MfcTest {
 protected:
  // The log is global to the process, so entries left by an earlier test would spoil the
  // comparisons.
  void SetUp() override { g_log.clear(); }
};

// Builds three levels of windows and destroys only the top one. WM_DESTROY travels down from the
// parent, while WM_NCDESTROY travels up from the deepest child, and each object is deleted before
// its parent gets its own WM_NCDESTROY.
TEST_F(Lifetime, ChildrenEndBeforeTheirParentAndObjectsDeleteThemselves) {
  auto* parent = new CTracedWnd("parent");
  ASSERT_TRUE(parent->CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 100, 100, HWND(), nullptr));
  auto* child = new CTracedWnd("child");
  ASSERT_TRUE(child->Create(nullptr, "child", 0, CRect(0, 0, 10, 10), parent, 1));
  auto* grandchild = new CTracedWnd("grandchild");
  ASSERT_TRUE(grandchild->Create(nullptr, "grandchild", 0, CRect(0, 0, 5, 5), child, 2));
  // Copied now because both objects have deleted themselves by the time the handles are checked.
  HWND parentHwnd = parent->m_hWnd, childHwnd = child->m_hWnd;

  EXPECT_TRUE(parent->DestroyWindow());
  EXPECT_EQ(g_log, (std::vector<std::string>{
                       "parent destroy", "child destroy", "grandchild destroy",                   // parent first
                       "grandchild ncdestroy", "grandchild post", "grandchild deleted",          // then bottom up
                       "child ncdestroy", "child post", "child deleted",                         //
                       "parent ncdestroy", "parent post", "parent deleted"}));
  EXPECT_FALSE(::IsWindow(parentHwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(parentHwnd), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(childHwnd), nullptr);
}

// The reverse case: the object goes out of scope while its window still exists, and the window has
// to go with it.
TEST_F(Lifetime, AnObjectDestroyedFirstTakesItsWindowWithIt) {
  HWND hwnd;
  {
    CTracedWnd wnd("stack", /*selfDeleting=*/false);
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "stack", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
    hwnd = wnd.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // The derived destructor logs before the CWnd base destructor runs. With "stack deleted" as the
  // first entry, no end message reached the traced handlers while the object was still whole.
  EXPECT_EQ(g_log.front(), "stack deleted");
}

TEST_F(Lifetime, TemporaryAndPermanentObjects) {
  HWND hwnd = MakePlainWindow();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(CWnd::FromHandle(HWND()), nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // With no permanent object bound, FromHandle makes a wrapper in the calling thread's temporary
  // map and returns that same one on later calls.
  CWnd* temp = CWnd::FromHandle(hwnd);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), temp);  // one temporary per handle and thread
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);

  CWnd permanent;
  EXPECT_TRUE(permanent.Attach(hwnd));
  // FromHandle searches the permanent map before the temporaries, so the attached object now hides
  // the wrapper made above.
  EXPECT_EQ(CWnd::FromHandle(hwnd), &permanent);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &permanent);

  CWnd second;
  EXPECT_FALSE(second.Attach(hwnd));  // one permanent object per window
  EXPECT_FALSE(second.Attach(HWND()));
  EXPECT_FALSE(permanent.Attach(MakePlainWindow()));  // already bound

  // The permanent map is the process's: other threads find the object.
  CWnd* seenElsewhere = nullptr;
  // The join comes before the result is read, so the captured local is never used by two threads
  // at once.
  std::thread([&] { seenElsewhere = CWnd::FromHandlePermanent(hwnd); }).join();
  EXPECT_EQ(seenElsewhere, &permanent);

  EXPECT_EQ(permanent.Detach(), hwnd);
  EXPECT_EQ(permanent.m_hWnd, HWND());
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_TRUE(::IsWindow(hwnd));  // Detach leaves the window alone

  // Attached without routing: DestroyWindow still unbinds the object.
  ASSERT_TRUE(permanent.Attach(hwnd));
  EXPECT_TRUE(permanent.DestroyWindow());
  EXPECT_EQ(permanent.m_hWnd, HWND());
  EXPECT_FALSE(::IsWindow(hwnd));
}

// --- subclassing ---

std::vector<UINT> g_oldProcSaw;
// Stands in for a window's original procedure. It records only messages from WM_APP up, which
// keeps creation and system traffic out of the list, and gives two of them recognisable answers.
LRESULT OldProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message >= WM_APP) g_oldProcSaw.push_back(message);
  if (message == WM_APP + 5) return 55;
  if (message == WM_APP + 2) return 22;
  return ::DefWindowProc(hwnd, message, wParam, lParam);
}

class CHookedWnd : public CWnd {
 public:
  bool preSubclassed = false;

 protected:
  void PreSubclassWindow() override { preSubclassed = true; }
  // Does not call Default(), so the old procedure never sees this message.
  afx_msg LRESULT OnOne(WPARAM, LPARAM) { return 11; }
  afx_msg LRESULT OnTwo(WPARAM, LPARAM) { return Default() + 100; }  // the old procedure's answer, changed
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHookedWnd, CWnd)
  ON_MESSAGE(WM_APP + 1, &CHookedWnd::OnOne)
  ON_MESSAGE(WM_APP + 2, &CHookedWnd::OnTwo)
END_MESSAGE_MAP()

TEST_F(Lifetime, SubclassWindowRoutesThroughTheMapThenTheOldProcedure) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &OldProc;
  wc.lpszClassName = "DvrMfcTestOldProc";
  ASSERT_TRUE(RegisterClass(&wc));
  HWND hwnd = ::CreateWindowEx(0, "DvrMfcTestOldProc", "old", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr,
                               nullptr);
  ASSERT_TRUE(hwnd);
  // Starts an empty list, so the comparison below covers only the messages sent by this test.
  g_oldProcSaw.clear();

  CHookedWnd wnd;
  ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  EXPECT_TRUE(wnd.preSubclassed);
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 1, 0, 0), 11);   // the map
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 2, 0, 0), 122);  // the map, through Default() to the old one
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 5, 0, 0), 55);   // no entry: the old procedure
  // WM_APP + 1 is absent because OnOne answered it alone. WM_APP + 2 is present because OnTwo
  // called Default(), which got 22 and made it 122.
  EXPECT_EQ(g_oldProcSaw, (std::vector<UINT>{WM_APP + 2, WM_APP + 5}));

  EXPECT_EQ(wnd.UnsubclassWindow(), hwnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // OldProc has no answer of its own for this message and passes it to DefWindowProc, which
  // returns 0.
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 1, 0, 0), 0);  // the old procedure alone again
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 2, 0, 0), 22);
  ::DestroyWindow(hwnd);
  // A class can be unregistered only when no window of it is left, so the window is destroyed
  // first.
  UnregisterClass("DvrMfcTestOldProc", nullptr);
}

TEST_F(Lifetime, SubclassedWindowDyingUnbindsTheObject) {
  HWND hwnd = MakePlainWindow();
  CHookedWnd wnd;
  ASSERT_TRUE(wnd.SubclassWindow(hwnd));
  // The unnamed object ends with this statement, and its destructor must not disturb the binding
  // held by wnd. RemovePermanent erases an entry only if it belongs to the object passed in.
  EXPECT_FALSE(CHookedWnd().SubclassWindow(hwnd));  // already bound
  ::DestroyWindow(hwnd);
  EXPECT_EQ(wnd.m_hWnd, HWND());
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}


// --- creation ---

class CRefusingWnd : public CTracedWnd {
 public:
  using CTracedWnd::CTracedWnd;

 protected:
  // Returning -1 from WM_CREATE makes the system destroy the new window and the creation call
  // fail.
  afx_msg int OnCreate(LPCREATESTRUCT) { return -1; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRefusingWnd, CTracedWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

class CStyledWnd : public CWnd {
 public:
  int created = 0;

 protected:
  // Runs before the window exists, so the changes to cs become the real style and title.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    cs.style |= WS_DISABLED;
    cs.lpszName = "renamed by PreCreateWindow";
    return CWnd::PreCreateWindow(cs);
  }
  afx_msg int OnCreate(LPCREATESTRUCT cs) {
    // Keeps the requested width, so a value of 40 shows both that the handler ran and that it got
    // the creation data.
    created = cs->cx;
    return CWnd::OnCreate(cs);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStyledWnd, CWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

TEST_F(Lifetime, CreationSeesPreCreateWindowAndCanBeRefused) {
  CStyledWnd styled;
  ASSERT_TRUE(styled.CreateEx(0, nullptr, "asked", WS_POPUP, 0, 0, 40, 30, HWND(), nullptr));
  EXPECT_EQ(styled.created, 40);  // WM_CREATE already went through the map
  EXPECT_TRUE(styled.GetStyle() & WS_DISABLED);
  CString title;
  styled.GetWindowText(title);
  EXPECT_STREQ(title, "renamed by PreCreateWindow");

  // The object deletes itself inside the failing CreateEx, so the pointer must not be used after
  // that call.
  auto* refused = new CRefusingWnd("refused");
  EXPECT_FALSE(refused->CreateEx(0, nullptr, "refused", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  // The window ran its end messages; the object deleted itself.
  EXPECT_EQ(g_log, (std::vector<std::string>{"refused destroy", "refused ncdestroy", "refused post",
                                             "refused deleted"}));

  g_log.clear();
  auto* unknownClass = new CTracedWnd("noclass");
  // No window was ever made, so there are no destroy messages to log. PostNcDestroy is still
  // called, which lets an object made with new free itself.
  EXPECT_FALSE(unknownClass->CreateEx(0, "NoSuchClass", "x", WS_POPUP, 0, 0, 1, 1, HWND(), nullptr));
  EXPECT_EQ(g_log, (std::vector<std::string>{"noclass post", "noclass deleted"}));
}

TEST_F(Lifetime, WrappersAnswerForTheWindow) {
  CWnd top;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 100, 50, 300, 200, HWND(), nullptr));
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, "child", WS_VISIBLE, CRect(10, 20, 60, 40), &top, 7));
  // Made with new because it deletes itself when its window goes, which happens when its parent's
  // window is destroyed.
  CWnd* grandchild = new CTracedWnd("grandchild");
  ASSERT_TRUE(grandchild->Create(nullptr, "gc", 0, CRect(1, 2, 3, 4), &child, 8));

  EXPECT_EQ(child.GetParent(), &top);
  EXPECT_EQ(grandchild->GetTopLevelParent(), &top);
  EXPECT_EQ(top.GetDlgItem(7), &child);
  EXPECT_EQ(child.GetDlgCtrlID(), 7);
  // Returns the previous ID, 7, and the next lookup finds the child under 9.
  EXPECT_EQ(child.SetDlgCtrlID(9), 7);
  EXPECT_EQ(top.GetDlgItem(9), &child);
  EXPECT_TRUE(top.IsChild(grandchild));
  EXPECT_FALSE(child.IsChild(&top));
  EXPECT_EQ(top.GetWindow(GW_CHILD), &child);
  // Without an owner of its own, a window reports its parent. SetOwner then overrides that.
  EXPECT_EQ(child.GetOwner(), &top);
  child.SetOwner(grandchild);
  EXPECT_EQ(child.GetOwner(), grandchild);

  CRect rect;
  child.GetWindowRect(&rect);
  // The popup has no frame, so its client origin is (100, 50). Adding the child's (10, 20) gives
  // (110, 70), and its size of 50 by 20 gives (160, 90).
  EXPECT_EQ(rect, CRect(110, 70, 160, 90));
  child.GetClientRect(&rect);
  EXPECT_EQ(rect, CRect(0, 0, 50, 20));
  child.ClientToScreen(&rect);
  EXPECT_EQ(rect, CRect(110, 70, 160, 90));
  top.ScreenToClient(&rect);
  EXPECT_EQ(rect, CRect(10, 20, 60, 40));
  CPoint point(1, 1);
  child.MapWindowPoints(&top, &point, 1);
  // The child sits at (10, 20) in its parent, so its point (1, 1) becomes (11, 21).
  EXPECT_EQ(point, CPoint(11, 21));
  child.MoveWindow(CRect(0, 0, 5, 6));
  child.GetWindowRect(&rect);
  EXPECT_EQ(rect, CRect(100, 50, 105, 56));

  EXPECT_TRUE(child.ModifyStyle(0, WS_TABSTOP));
  EXPECT_FALSE(child.ModifyStyle(0, WS_TABSTOP));  // nothing changed
  EXPECT_TRUE(child.GetStyle() & WS_TABSTOP);
  EXPECT_TRUE(child.ModifyStyleEx(0, WS_EX_CLIENTEDGE));
  EXPECT_TRUE(child.GetExStyle() & WS_EX_CLIENTEDGE);
  // EnableWindow returns whether the window was disabled before, so FALSE here means it had been
  // enabled.
  EXPECT_FALSE(child.EnableWindow(FALSE));
  EXPECT_FALSE(child.IsWindowEnabled());
  top.ShowWindow(SW_SHOW);
  // The child had WS_VISIBLE from the start, but a window counts as visible only when its
  // ancestors are visible too.
  EXPECT_TRUE(child.IsWindowVisible());

  char buffer[4];
  child.SetWindowText("longer");
  // Four bytes hold three characters and the terminator, so "longer" is cut to "lon" and the count
  // leaves out the terminator.
  EXPECT_EQ(child.GetWindowText(buffer, sizeof buffer), 3);
  EXPECT_STREQ(buffer, "lon");
  EXPECT_EQ(top.GetSafeHwnd(), top.m_hWnd);

  // Scroll positions of any window: the limit is where the thumb stops.
  struct {
    int min, max;
    UINT page;
    // The limit is max less (page - 1): 99 - 9 = 90 for the first row. A page of 0 takes nothing
    // off, leaving 99. A page of 20 over the range 5..8 is cut to the 4 positions there are,
    // giving 8 - 3 = 5.
    int pos, limit;
  } bars[] = {{0, 99, 10, 95, 90}, {0, 99, 0, 40, 99}, {5, 8, 20, 5, 5}, {-10, 10, 1, -3, 10}};
  for (const auto& b : bars) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, b.min, b.max, b.page, b.pos, 0};
    ::SetScrollInfo(child.m_hWnd, SB_VERT, &info, FALSE);
    EXPECT_EQ(child.GetScrollLimit(SB_VERT), b.limit) << b.min << ".." << b.max << " page " << b.page;
    // A position past the limit is pulled back to it: 95 becomes 90 in the first row, while the
    // other rows keep theirs.
    EXPECT_EQ(child.GetScrollPos(SB_VERT), std::min(b.pos, b.limit));
  }
  EXPECT_EQ(child.GetScrollLimit(SB_CTL), 0);  // not a bar of this window
}

// --- messages that reach every descendant ---

class CCounter : public CWnd {
 public:
  int pings = 0;

 protected:
  afx_msg LRESULT OnPing(WPARAM, LPARAM) {
    ++pings;
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCounter, CWnd)
  ON_MESSAGE(WM_APP + 7, &CCounter::OnPing)
END_MESSAGE_MAP()

// A page that deletes its controls while it handles WM_DESTROY, as MFC
// pages commonly do. The control windows are already being destroyed with
// the page, so they outlive their objects for a moment.
class CPageDeletingControls : public CWnd {
 public:
  CWnd* edit = nullptr;  // a real control class with a procedure of its own
  CCounter* counter = nullptr;
  // Starts at -1, so a 0 afterwards shows that OnDestroy ran and its SendMessage returned.
  LRESULT afterDelete = -1;

 protected:
  afx_msg void OnDestroy() {
    // Read before the delete, since the handle is needed once the object is gone.
    HWND counterHwnd = counter->m_hWnd;
    delete edit;
    delete counter;
    edit = nullptr;
    counter = nullptr;
    EXPECT_EQ(CWnd::FromHandlePermanent(counterHwnd), nullptr);
    // The window still exists here but has no object bound to it, so the message must be answered
    // without going through the deleted counter.
    afterDelete = ::SendMessage(counterHwnd, WM_APP + 7, 0, 0);
    CWnd::OnDestroy();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPageDeletingControls, CWnd)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(Lifetime, ControlsDeletedWhileTheirParentIsDestroyedGetNoMoreMessages) {
  CPageDeletingControls page;
  ASSERT_TRUE(page.CreateEx(0, nullptr, "page", WS_POPUP, 0, 0, 100, 100, HWND(), nullptr));
  page.edit = new CWnd;
  ASSERT_TRUE(page.edit->Create("EDIT", "text", WS_VISIBLE, CRect(0, 0, 50, 20), &page, 1));
  page.counter = new CCounter;
  ASSERT_TRUE(page.counter->Create(nullptr, "c", 0, CRect(0, 20, 50, 40), &page, 2));
  // Saved now because OnDestroy deletes both controls and sets the pointers to null.
  HWND editHwnd = page.edit->m_hWnd, counterHwnd = page.counter->m_hWnd;

  // Before the fix the control windows still reached their deleted objects
  // here (WM_DESTROY, WM_NCDESTROY and the message sent in OnDestroy).
  EXPECT_TRUE(page.DestroyWindow());
  EXPECT_EQ(page.afterDelete, 0);  // the default procedure answered
  EXPECT_FALSE(::IsWindow(editHwnd));
  EXPECT_FALSE(::IsWindow(counterHwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(editHwnd), nullptr);
}

// The first and third calls go deep and reach both descendants. The second passes FALSE for depth
// and stops at the direct child, hence 3 and 2. The sender is not its own descendant and stays at
// 0. Asking for permanent objects only changes nothing, as these all are.
TEST_F(Lifetime, SendMessageToDescendantsReachesEveryLevel) {
  CCounter top, child, grandchild;
  ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, 0, 0, 100, 100, HWND(), nullptr));
  ASSERT_TRUE(child.Create(nullptr, "c", 0, CRect(0, 0, 1, 1), &top, 1));
  ASSERT_TRUE(grandchild.Create(nullptr, "gc", 0, CRect(0, 0, 1, 1), &child, 2));
  top.SendMessageToDescendants(WM_APP + 7);
  top.SendMessageToDescendants(WM_APP + 7, 0, 0, FALSE);
  top.SendMessageToDescendants(WM_APP + 7, 0, 0, TRUE, TRUE);
  EXPECT_EQ(top.pings, 0);
  EXPECT_EQ(child.pings, 3);
  EXPECT_EQ(grandchild.pings, 2);
}

// --- a handler that throws ---

class CThrowingWnd : public CTracedWnd {
 public:
  using CTracedWnd::CTracedWnd;

 protected:
  afx_msg LRESULT OnBoom(WPARAM, LPARAM) { throw std::runtime_error("boom"); }
  afx_msg LRESULT OnFine(WPARAM, LPARAM) { return 1; }
  // Neither logs nor calls the base, so the usual path to PostNcDestroy is cut off. The test
  // expects the object to be unbound and deleted all the same.
  afx_msg void OnNcDestroy() { throw std::runtime_error("forgot the base and threw"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CThrowingWnd, CTracedWnd)
  ON_MESSAGE(WM_APP + 1, &CThrowingWnd::OnBoom)
  ON_MESSAGE(WM_APP + 2, &CThrowingWnd::OnFine)
  ON_WM_NCDESTROY()
END_MESSAGE_MAP()

TEST_F(Lifetime, AThrowingHandlerIsContainedAndTheObjectStillEnds) {
  auto* wnd = new CThrowingWnd("thrower");
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, "t", WS_POPUP, 0, 0, 1, 1, HWND(), nullptr));
  HWND hwnd = wnd->m_hWnd;
  // The exception must not reach the sender, who gets 0 as the answer.
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 1, 0, 0), 0);
  EXPECT_EQ(::SendMessage(hwnd, WM_APP + 2, 0, 0), 1);  // the next message works
  ::DestroyWindow(hwnd);
  // The object was unbound and deleted although its OnNcDestroy threw.
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  // The deletion has to be the last entry, which shows that the cleanup ran to its end after the
  // throw.
  EXPECT_EQ(g_log.back(), "thrower deleted");
}

}  // namespace
}  // namespace wnd_lifetime_test
