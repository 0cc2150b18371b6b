// Reflection of notifications to the child control that sent them.
#include "platform/mfc/mfc_test_support.h"

namespace {

using dvr::mfc::testing::HwndParam;
using dvr::mfc::testing::MakePlainWindow;
using dvr::mfc::testing::MfcTest;

// The three ids are consecutive because the parent's ON_NOTIFY_RANGE runs from IDC_EATER to
// IDC_PLAIN, 10 to 12; an id outside it would not reach OnNotifyAny.
constexpr int IDC_EATER = 10;
constexpr int IDC_SHARER = 11;
constexpr int IDC_PLAIN = 12;
// The cast wraps -2 to 4294967294, because NMHDR carries its code unsigned.
constexpr UINT NM_REFLECT_TEST_CLICK = static_cast<UINT>(-2);

// The handlers of the parent and of the controls append here, so one comparison checks both who
// was called and in what order.
std::vector<std::string> g_log;
// A made-up handle that is compared and never drawn with; it just has to differ from the system
// brushes that the default answers give.
HBRUSH const kControlBrush = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(0xB0B0));

// A control that takes its own notifications.
class CEaterControl : public CWnd {
 protected:
  afx_msg void OnClicked() { g_log.push_back("eater clicked"); }
  // Answers 5 where the parent's OnNotifyAny answers 9, so the value that comes back from
  // SendMessage tells which of them settled it.
  afx_msg void OnClickNotify(NMHDR*, LRESULT* pResult) {
    g_log.push_back("eater notify");
    *pResult = 5;
  }
  afx_msg HBRUSH CtlColor(CDC*, UINT nCtlColor) {
    g_log.push_back("eater ctlcolor " + std::to_string(nCtlColor));
    return kControlBrush;
  }
  afx_msg void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    g_log.push_back("eater draw " + std::to_string(lpDrawItemStruct->itemID));
  }
  // Leaves no log entry; the test sees the call through the height of 33 written into the record.
  afx_msg void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) { lpMeasureItemStruct->itemHeight = 33; }
  afx_msg void HScroll(UINT nSBCode, UINT nPos) {
    g_log.push_back("eater hscroll " + std::to_string(nSBCode) + " " + std::to_string(nPos));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CEaterControl, CWnd)
  ON_CONTROL_REFLECT(BN_CLICKED, &CEaterControl::OnClicked)
  ON_NOTIFY_REFLECT(NM_REFLECT_TEST_CLICK, &CEaterControl::OnClickNotify)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_HSCROLL_REFLECT()
END_MESSAGE_MAP()

// A control that looks at its notifications and lets the parent have them.
class CSharerControl : public CWnd {
 protected:
  // FALSE from an _EX reflection handler lets the message go on to the parent; TRUE would end it
  // at the control. The plain ON_CONTROL_REFLECT form, as CEaterControl uses it, has no answer and
  // ends the message there.
  afx_msg BOOL OnClicked() {
    g_log.push_back("sharer clicked");
    return FALSE;
  }
  afx_msg BOOL OnClickNotify(NMHDR*, LRESULT*) {
    g_log.push_back("sharer notify");
    return FALSE;
  }
  afx_msg HBRUSH CtlColor(CDC*, UINT) {
    g_log.push_back("sharer ctlcolor");
    return nullptr;  // no brush: the parent decides
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSharerControl, CWnd)
  ON_CONTROL_REFLECT_EX(BN_CLICKED, &CSharerControl::OnClicked)
  ON_NOTIFY_REFLECT_EX(NM_REFLECT_TEST_CLICK, &CSharerControl::OnClickNotify)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class CParentWnd : public CWnd {
 protected:
  afx_msg void OnEater() { g_log.push_back("parent eater"); }
  afx_msg void OnSharer() { g_log.push_back("parent sharer"); }
  afx_msg void OnPlain() { g_log.push_back("parent plain"); }
  afx_msg void OnNotifyAny(UINT nID, NMHDR*, LRESULT* pResult) {
    g_log.push_back("parent notify " + std::to_string(nID));
    *pResult = 9;
  }
  // The usual shape: the base's answer (the control's, else the default).
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) { return CWnd::OnCtlColor(pDC, pWnd, nCtlColor); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
  ON_BN_CLICKED(IDC_EATER, &CParentWnd::OnEater)
  ON_BN_CLICKED(IDC_SHARER, &CParentWnd::OnSharer)
  ON_BN_CLICKED(IDC_PLAIN, &CParentWnd::OnPlain)
  ON_NOTIFY_RANGE(NM_REFLECT_TEST_CLICK, IDC_EATER, IDC_PLAIN, &CParentWnd::OnNotifyAny)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class Reflection : public MfcTest {
 protected:
  // The log is global, so it is emptied before each test. The parent comes first because the three
  // children are created in it.
  void SetUp() override {
    g_log.clear();
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, HWND(), nullptr));
    ASSERT_TRUE(eater.Create(nullptr, "eater", WS_VISIBLE, CRect(0, 0, 50, 20), &parent, IDC_EATER));
    ASSERT_TRUE(sharer.Create(nullptr, "sharer", WS_VISIBLE, CRect(0, 30, 50, 50), &parent, IDC_SHARER));
    plain = MakePlainWindow(parent.m_hWnd, IDC_PLAIN);  // no object: nothing to reflect to
  }
  void TearDown() override {
    g_log.clear();
    MfcTest::TearDown();
  }
  LRESULT Command(HWND control, WORD code) {
    // WM_COMMAND carries the id in the low word and the notification code in the high word; the
    // window in lParam names the control that sent it.
    return parent.SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), code), HwndParam(control));
  }
  LRESULT Notify(HWND control) {
    // The header may live on this stack because SendMessage returns only after the handlers have
    // run.
    NMHDR header{control, static_cast<UINT_PTR>(::GetDlgCtrlID(control)), NM_REFLECT_TEST_CLICK};
    return parent.SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  }

  CParentWnd parent;
  CEaterControl eater;
  CSharerControl sharer;
  HWND plain;
};

TEST_F(Reflection, CommandNotificationsGoToTheControlFirst) {
  EXPECT_EQ(Command(eater.m_hWnd, BN_CLICKED), 1);
  EXPECT_EQ(Command(sharer.m_hWnd, BN_CLICKED), 1);
  EXPECT_EQ(Command(plain, BN_CLICKED), 1);
  // There is no "parent eater" entry because the eater's handler ends the message. The sharer logs
  // first and its parent after it, and the plain window, having no object, goes straight to the
  // parent.
  EXPECT_EQ(g_log, (std::vector<std::string>{"eater clicked", "sharer clicked", "parent sharer", "parent plain"}));
}

TEST_F(Reflection, NotificationsGoToTheControlFirst) {
  EXPECT_EQ(Notify(eater.m_hWnd), 5);
  // The sharer leaves the result alone and answers FALSE, so the parent's 9 comes back.
  EXPECT_EQ(Notify(sharer.m_hWnd), 9);
  EXPECT_EQ(Notify(plain), 9);
  EXPECT_EQ(g_log, (std::vector<std::string>{"eater notify", "sharer notify", "parent notify 11",
                                             "parent notify 12"}));
}

TEST_F(Reflection, CtlColorIsAnsweredByTheControlOrElseTheParent) {
  auto brush = [&](UINT message, HWND control) {
    return reinterpret_cast<HBRUSH>(parent.SendMessage(message, 0, HwndParam(control)));
  };
  EXPECT_EQ(brush(WM_CTLCOLORBTN, eater.m_hWnd), kControlBrush);
  EXPECT_EQ(brush(WM_CTLCOLORSTATIC, eater.m_hWnd), kControlBrush);
  // A control that leaves the colour open gets the default of its kind.
  EXPECT_EQ(brush(WM_CTLCOLOREDIT, sharer.m_hWnd), GetSysColorBrush(COLOR_WINDOW));
  EXPECT_EQ(brush(WM_CTLCOLORBTN, plain), GetSysColorBrush(COLOR_BTNFACE));
  // The numbers are the CTLCOLOR_ kinds, each the distance of its message from WM_CTLCOLORMSGBOX:
  // 3 for a button, 6 for a static. The parent's OnCtlColor logs nothing, so its part shows only
  // in the brush.
  EXPECT_EQ(g_log, (std::vector<std::string>{"eater ctlcolor 3", "eater ctlcolor 6", "sharer ctlcolor"}));
}

TEST_F(Reflection, OwnerDrawAndScrollMessagesReachTheControl) {
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.CtlID = IDC_EATER;
  draw.itemID = 4;
  draw.hwndItem = eater.m_hWnd;
  EXPECT_EQ(parent.SendMessage(WM_DRAWITEM, IDC_EATER, reinterpret_cast<LPARAM>(&draw)), TRUE);

  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_LISTBOX;
  measure.CtlID = IDC_EATER;  // found by id: the record has no window
  parent.SendMessage(WM_MEASUREITEM, IDC_EATER, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemHeight, 33u);

  // Scroll code 5 sits in the low word and position 60 in the high word; the control's handler
  // gets them as nSBCode and nPos.
  parent.SendMessage(WM_HSCROLL, MAKEWPARAM(5, 60), HwndParam(eater.m_hWnd));
  EXPECT_EQ(g_log, (std::vector<std::string>{"eater draw 4", "eater hscroll 5 60"}));
}

}  // namespace
