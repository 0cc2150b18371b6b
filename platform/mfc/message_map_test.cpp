// Message maps: base chaining, argument cracking, commands and WM_NOTIFY.
#include <cstring>

#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::HwndParam;
using dvr::mfc::testing::MakePlainWindow;
using dvr::mfc::testing::MfcTest;

// Only kAppPing is mapped in both classes below; kAppBaseOnly stands in the base map alone, so a
// reply to it proves the chain was followed.
constexpr UINT kAppPing = WM_APP + 1;
constexpr UINT kAppBaseOnly = WM_APP + 2;
// The system picks this number at run time, so it can't be a constant like the two above and goes
// into the map with ON_REGISTERED_MESSAGE instead of ON_MESSAGE.
UINT g_registered = ::RegisterWindowMessage("DvrMfcTestMessage");

class CBaseWnd : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  afx_msg void OnTimer(UINT_PTR nIDEvent) { log.push_back("base timer " + std::to_string(nIDEvent)); }
  afx_msg void OnSize(UINT nType, int cx, int cy) {
    log.push_back("size " + std::to_string(nType) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }
  // The added amount marks who answered: wParam 5 comes back as 1005 from here and as 2005 from
  // CDerivedWnd.
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 1000; }
  afx_msg LRESULT OnBaseOnly(WPARAM, LPARAM) { return 77; }
  DECLARE_MESSAGE_MAP()
};

// The second argument names the class whose map is searched next when no entry here matches.
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
  ON_WM_TIMER()
  ON_WM_SIZE()
  ON_MESSAGE(kAppPing, &CBaseWnd::OnPing)
  ON_MESSAGE(kAppBaseOnly, &CBaseWnd::OnBaseOnly)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
 protected:
  // Overrides the base's entry for WM_TIMER, and passes id 2 on to it.
  afx_msg void OnTimer(UINT_PTR nIDEvent) {
    log.push_back("derived timer " + std::to_string(nIDEvent));
    // The search stops at the derived entry, so the base handler runs only through this explicit
    // call: id 1 logs one line, id 2 logs two.
    if (nIDEvent == 2) CBaseWnd::OnTimer(nIDEvent);
  }
  afx_msg LRESULT OnPing(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam) + 2000; }
  afx_msg LRESULT OnRegistered(WPARAM, LPARAM lParam) { return lParam * 2; }
  afx_msg void OnMove(int x, int y) { log.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    log.push_back("ldown " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
  }
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    log.push_back("key " + std::to_string(nChar) + " " + std::to_string(nRepCnt) + " " + std::to_string(nFlags));
  }
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    log.push_back("wheel " + std::to_string(nFlags) + " " + std::to_string(zDelta) + " " + std::to_string(pt.x) +
                  "," + std::to_string(pt.y));
    return TRUE;
  }
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    log.push_back("activate " + std::to_string(nState) + " " + (pWndOther ? "other" : "none") + " " +
                  std::to_string(bMinimized));
  }
  afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* cds) {
    // The length comes from cbData, so the payload needs no terminating zero; pWnd is null when
    // the message names no sender.
    log.push_back(std::string("copydata ") + (pWnd ? "from" : "anon") + " " +
                  std::string(static_cast<const char*>(cds->lpData), cds->cbData));
    // Only a dwData of 9 is accepted, which lets the test see both replies come back through
    // SendMessage.
    return cds->dwData == 9 ? TRUE : FALSE;
  }
  DECLARE_MESSAGE_MAP()
};

// Messages without an entry here, such as WM_SIZE and kAppBaseOnly, are looked up in CBaseWnd's
// map, then in CWnd's.
BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
  ON_WM_TIMER()
  ON_WM_MOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_MOUSEWHEEL()
  ON_WM_ACTIVATE()
  ON_WM_COPYDATA()
  ON_MESSAGE(kAppPing, &CDerivedWnd::OnPing)
  ON_REGISTERED_MESSAGE(g_registered, &CDerivedWnd::OnRegistered)
END_MESSAGE_MAP()

using MessageMap = MfcTest;

TEST_F(MessageMap, DerivedEntriesWinAndBaseEntriesStillServe) {
  CDerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "derived", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  // Creating the window can itself send messages that the handlers log, such as WM_SIZE or
  // WM_MOVE; clearing leaves just what the test sends.
  wnd.log.clear();

  EXPECT_EQ(wnd.SendMessage(kAppPing, 5), 2005);      // the derived map's entry
  EXPECT_EQ(wnd.SendMessage(kAppBaseOnly), 77);       // only the base map has it
  EXPECT_EQ(wnd.SendMessage(g_registered, 0, 21), 42);  // registered number
  wnd.SendMessage(WM_TIMER, 1);
  wnd.SendMessage(WM_TIMER, 2);
  wnd.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(640, 480));  // base handler through the chain
  EXPECT_EQ(wnd.log, (std::vector<std::string>{"derived timer 1", "derived timer 2", "base timer 2",
                                               "size 2 640x480"}));

  // No entry anywhere: the default procedure answers.
  wnd.SetWindowText("renamed");
  CString text;
  wnd.GetWindowText(text);
  EXPECT_STREQ(text, "renamed");
  EXPECT_EQ(wnd.GetWindowTextLength(), 7);
  EXPECT_EQ(wnd.SendMessage(WM_APP + 99), 0);
}

TEST_F(MessageMap, HandlersGetTheirArgumentsCracked) {
  CDerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "cracking", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr));
  HWND other = MakePlainWindow();
  wnd.log.clear();

  // Coordinates are signed 16-bit halves of lParam: -20 travels as 0xFFEC, and without sign
  // extension the handler would log 65516.
  wnd.SendMessage(WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(-20), 30));
  wnd.SendMessage(WM_LBUTTONDOWN, 0x0001, MAKELPARAM(static_cast<WORD>(-3), 7));
  // The low word is the repeat count, 3, and the high word the flags, 0x1E or 30; the key 0x41
  // logs as 65.
  wnd.SendMessage(WM_KEYDOWN, 0x41, MAKELPARAM(3, 0x1E));
  // wParam holds the key flags, 8, in its low word and the signed turn in its high word, so -120
  // has to survive as a short.
  wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0x0008, static_cast<WORD>(-120)), MAKELPARAM(100, 200));
  // WA_CLICKACTIVE is 2 and the high word, 1, is the minimized flag; lParam names the other
  // window, which the handler gets as a CWnd pointer.
  wnd.SendMessage(WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 1), HwndParam(other));
  wnd.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
  char payload[] = "hello";
  COPYDATASTRUCT cds{9, 5, payload};
  EXPECT_EQ(::SendMessage(wnd.m_hWnd, WM_COPYDATA, static_cast<WPARAM>(static_cast<std::uint32_t>(other)),
                          reinterpret_cast<LPARAM>(&cds)),
            TRUE);
  // Same payload, but a refused dwData and no sender: the reply turns to FALSE and the log says
  // anon.
  cds.dwData = 1;
  EXPECT_EQ(wnd.SendMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), FALSE);

  EXPECT_EQ(wnd.log, (std::vector<std::string>{"move -20,30", "ldown 1 -3,7", "key 65 3 30", "wheel 8 -120 100,200",
                                               "activate 2 other 1", "activate 0 none 0", "copydata from hello",
                                               "copydata anon hello"}));
  ::DestroyWindow(other);
}

// --- commands and notifications ---

constexpr int IDC_START = 100;
constexpr int IDC_NAME = 101;
constexpr int IDC_CHANNEL_FIRST = 200;
constexpr int IDC_CHANNEL_LAST = 215;
constexpr int IDC_LIST = 300;
constexpr int IDC_GRID_FIRST = 400;
constexpr int ID_FILE_SAVE = 500;
constexpr int ID_FILE_PRINT = 501;
constexpr int ID_NOBODY = 502;
// NMHDR codes are unsigned, so -2 is stored as 0xFFFFFFFE; OnGridClick casts back to int to log
// -2.
constexpr UINT NM_TEST_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_TEST_DBLCLK = static_cast<UINT>(-3);

class CPanel : public CWnd {
 public:
  std::vector<std::string> log;

 protected:
  afx_msg void OnStart() { log.push_back("start"); }
  afx_msg void OnNameChange() { log.push_back("name changed"); }
  afx_msg void OnChannel(UINT nID) { log.push_back("channel " + std::to_string(nID)); }
  afx_msg void OnSave() { log.push_back("save"); }
  afx_msg void OnUpdateSave(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
  // Leaves the enabled state alone, so the test can tell it apart from OnUpdateSave.
  afx_msg void OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
  afx_msg void OnPrint() {}
  // What goes into *pResult becomes the return value of the WM_NOTIFY send, here 7.
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
    log.push_back("list click from " + std::to_string(pNMHDR->idFrom));
    *pResult = 7;
  }
  // The range form also passes the id, so one handler can tell its ten controls apart.
  afx_msg void OnGridClick(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) {
    log.push_back("grid " + std::to_string(nID) + " code " + std::to_string(static_cast<int>(pNMHDR->code)));
    *pResult = 8;
  }
  // Unlike a plain ON_NOTIFY handler, this kind returns whether it took the notification; FALSE
  // lets the search go on, and with no other entry the send yields 0.
  afx_msg BOOL OnListDblClk(UINT nID, NMHDR*, LRESULT*) {
    log.push_back("list dblclk " + std::to_string(nID));
    return FALSE;  // not taken
  }
  DECLARE_MESSAGE_MAP()
};

// The two IDC_LIST entries differ by code alone, and the grid range ends at 409, so 410 finds
// nothing.
BEGIN_MESSAGE_MAP(CPanel, CWnd)
  ON_BN_CLICKED(IDC_START, &CPanel::OnStart)
  ON_EN_CHANGE(IDC_NAME, &CPanel::OnNameChange)
  ON_CONTROL_RANGE(BN_CLICKED, IDC_CHANNEL_FIRST, IDC_CHANNEL_LAST, &CPanel::OnChannel)
  ON_COMMAND(ID_FILE_SAVE, &CPanel::OnSave)
  ON_COMMAND(ID_FILE_PRINT, &CPanel::OnPrint)
  ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CPanel::OnUpdateSave)
  ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, &CPanel::OnUpdatePrint)
  ON_NOTIFY(NM_TEST_CLICK, IDC_LIST, &CPanel::OnListClick)
  ON_NOTIFY_EX(NM_TEST_DBLCLK, IDC_LIST, &CPanel::OnListDblClk)
  ON_NOTIFY_RANGE(NM_TEST_CLICK, IDC_GRID_FIRST, IDC_GRID_FIRST + 9, &CPanel::OnGridClick)
END_MESSAGE_MAP()

class Commands : public MfcTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(panel.CreateEx(0, nullptr, "panel", WS_POPUP, 0, 0, 300, 200, HWND(), nullptr));
    start = MakePlainWindow(panel.m_hWnd, IDC_START);
    name = MakePlainWindow(panel.m_hWnd, IDC_NAME);
    channel = MakePlainWindow(panel.m_hWnd, IDC_CHANNEL_FIRST + 3);
    list = MakePlainWindow(panel.m_hWnd, IDC_LIST);
    panel.log.clear();
  }
  // What a control sends its parent.
  LRESULT Notify(HWND control, WORD code) {
    // The low word of wParam carries the control's id and the high word its code; the entries
    // match on that pair.
    return ::SendMessage(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code), HwndParam(control));
  }
  LRESULT SendNotify(HWND from, UINT_PTR id, UINT code) {
    NMHDR header{from, id, code};
    return panel.SendMessage(WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
  }

  CPanel panel;
  HWND start, name, channel, list;
};

TEST_F(Commands, ControlNotificationsReachTheParentsEntries) {
  // A 1 means an entry took the command, a 0 that none did.
  EXPECT_EQ(Notify(start, BN_CLICKED), 1);
  EXPECT_EQ(Notify(name, EN_CHANGE), 1);
  EXPECT_EQ(Notify(channel, BN_CLICKED), 1);
  EXPECT_EQ(Notify(start, BN_DOUBLECLICKED), 0);  // no entry for that code
  EXPECT_EQ(Notify(name, EN_KILLFOCUS), 0);
  // A menu command (no control) with the id of a command entry.
  EXPECT_EQ(panel.SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_SAVE, 0), 0), 1);
  EXPECT_EQ(panel.log, (std::vector<std::string>{"start", "name changed", "channel 203", "save"}));
}

TEST_F(Commands, UpdateCommandUiAsksTheHandlers) {
  CCmdUI save;
  save.m_nID = ID_FILE_SAVE;
  // The TRUE asks for the item to be disabled when no handler exists; here the handler disables it
  // itself.
  EXPECT_TRUE(save.DoUpdate(&panel, TRUE));
  EXPECT_FALSE(save.m_bEnabled);

  CCmdUI print;  // a handler that only checks: stays enabled
  print.m_nID = ID_FILE_PRINT;
  EXPECT_TRUE(print.DoUpdate(&panel, TRUE));
  EXPECT_TRUE(print.m_bEnabled);
  EXPECT_EQ(print.m_nCheck, 1);

  CCmdUI nobody;  // no update handler and no command handler: disabled
  nobody.m_nID = ID_NOBODY;
  EXPECT_FALSE(nobody.DoUpdate(&panel, TRUE));
  EXPECT_FALSE(nobody.m_bEnabled);

  // With a control standing for the command, the control is disabled.
  CWnd control;
  ASSERT_TRUE(control.Attach(MakePlainWindow(panel.m_hWnd, 600)));
  CCmdUI viaControl;
  viaControl.m_nID = ID_FILE_SAVE;
  viaControl.m_pOther = &control;
  // FALSE switches off the automatic disabling, so only OnUpdateSave can have disabled the
  // control.
  viaControl.DoUpdate(&panel, FALSE);
  EXPECT_FALSE(control.IsWindowEnabled());
  // Lets go of the handle before the CWnd is destroyed, since its destructor would otherwise
  // destroy the window as well.
  control.Detach();
  EXPECT_TRUE(panel.log.empty());  // updates never run the commands
}

TEST_F(Commands, NotifyEntriesGetTheHeaderAndSetTheResult) {
  EXPECT_EQ(SendNotify(list, IDC_LIST, NM_TEST_CLICK), 7);
  // A null sender is enough, since the entry is picked by id and code: 400 + 4 gives grid 404.
  EXPECT_EQ(SendNotify(HWND(), IDC_GRID_FIRST + 4, NM_TEST_CLICK), 8);
  EXPECT_EQ(SendNotify(HWND(), IDC_GRID_FIRST + 10, NM_TEST_CLICK), 0);  // outside the range
  EXPECT_EQ(SendNotify(list, IDC_LIST, NM_TEST_DBLCLK), 0);              // _EX said FALSE
  EXPECT_EQ(panel.SendMessage(WM_NOTIFY, IDC_LIST, 0), 0);               // no header: nothing happens
  EXPECT_EQ(panel.log, (std::vector<std::string>{"list click from 300", "grid 404 code -2", "list dblclk 300"}));
}

TEST_F(Commands, HandlerInfoReportsWithoutCalling) {
  // Passing a non-null info turns the call into a query: OnCmdMsg fills it in and leaves OnSave
  // alone.
  AFX_CMDHANDLERINFO info{nullptr, nullptr};
  EXPECT_TRUE(panel.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, &info));
  EXPECT_EQ(info.pTarget, &panel);
  EXPECT_FALSE(panel.OnCmdMsg(ID_NOBODY, CN_COMMAND, nullptr, &info));
  EXPECT_TRUE(panel.log.empty());
}

}  // namespace
