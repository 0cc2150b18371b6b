// CDialog: modal runs from the resource table, data exchange, keys through
// the dialog manager, nested DoModal, AfxMessageBox by string id.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/mfc/dialog.h"
#include "platform/mfc/message_box_owner.h"
#include "platform/mfc/win_thread.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/question_dialogs.h"
#include "platform/ui/dialog/probe_control_test_support.h"
#include "platform/ui/queue/timer.h"
#include "platform/ui/ui_test_support.h"

namespace {

constexpr int kIdd = 140;
constexpr int kName = 1010, kCount = 1011, kEnabled = 1012, kRadioA = 1013, kRadioB = 1014;

using dvr::testing::kRadio;
using dvr::testing::kTextField;
using dvr::testing::ProbeClass;

void RegisterTemplate() {
  dvr::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.title = "Settings";
  t.cx = 180;
  t.cy = 90;
  const DWORD v = WS_VISIBLE | WS_TABSTOP;
  t.items = {
      {ProbeClass(), kName, "", v | WS_GROUP | kTextField, 0, 10, 10, 80, 12},
      {ProbeClass(), kCount, "", v | kTextField, 0, 10, 26, 80, 12},
      {ProbeClass(), kEnabled, "", v, 0, 10, 42, 80, 12},
      {ProbeClass(), kRadioA, "", v | WS_GROUP | kRadio, 0, 100, 10, 60, 12},
      {ProbeClass(), kRadioB, "", WS_VISIBLE | kRadio, 0, 100, 26, 60, 12},
  };
  dvr::ResourceTable table;
  table.dialogs = {{kIdd, t}};
  table.strings = {{501, "Save the settings?"}};
  dvr::RegisterResources(table);
}

class CSettingsDlg : public CDialog {
 public:
  explicit CSettingsDlg(CWnd* parent = nullptr) : CDialog(kIdd, parent) {}
  CString m_name = "cam01";
  int m_count = 4;
  int m_enabled = 1;
  int m_mode = 1;
  // What the operator does once the dialog is up: keys for its focus.
  std::function<void(CSettingsDlg&)> m_script;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, kName, m_name);
    DDX_Text(pDX, kCount, m_count);
    DDX_Check(pDX, kEnabled, m_enabled);
    DDX_Radio(pDX, kRadioA, m_mode);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (m_script) m_script(*this);
    return TRUE;
  }
};

// The key goes to the dialog's focus as the keyboard would send it.
void PostKey(CDialog& d, WPARAM vk) {
  HWND focus = GetFocus();
  if (!focus || !IsChild(d.GetSafeHwnd(), focus)) focus = ::GetDlgItem(d.GetSafeHwnd(), kName);
  PostMessage(focus, WM_KEYDOWN, vk, 1);
}

class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTemplate();
    dvr::script::Reset();
  }
  void TearDown() override { dvr::ClearResources(); }
};

TEST_F(Dialogs, EnterSavesTheFieldsAndEndsWithOk) {
  CSettingsDlg dlg;
  dlg.m_script = [](CSettingsDlg& d) {
    EXPECT_EQ(d.GetDlgItemInt(kCount), 4u);                   // filled before it shows
    EXPECT_EQ(d.IsDlgButtonChecked(kRadioB), BST_CHECKED);
    d.SetDlgItemText(kName, "gate");
    d.SetDlgItemText(kCount, "16");
    d.CheckDlgButton(kEnabled, BST_UNCHECKED);
    d.CheckRadioButton(kRadioA, kRadioB, kRadioA);
    PostKey(d, VK_RETURN);
  };
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_name, "gate");
  EXPECT_EQ(dlg.m_count, 16);
  EXPECT_EQ(dlg.m_enabled, 0);
  EXPECT_EQ(dlg.m_mode, 0);
  EXPECT_FALSE(dlg.GetSafeHwnd());
}

// A dialog that ends itself while it initialises never enters its loop
// and answers what it ended with.
TEST_F(Dialogs, EndDialogDuringInitialisationEndsTheModalRun) {
  CSettingsDlg d;
  d.m_script = [](CSettingsDlg& self) { self.EndDialog(7); };
  EXPECT_EQ(d.DoModal(), 7);
  EXPECT_FALSE(::IsWindow(d.GetSafeHwnd()));
}

TEST_F(Dialogs, EscapeCancelsAndKeepsTheMembers) {
  CSettingsDlg dlg;
  dlg.m_script = [](CSettingsDlg& d) {
    d.SetDlgItemText(kName, "changed");
    PostKey(d, VK_ESCAPE);
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.m_name, "cam01");
}

TEST_F(Dialogs, RefusedNumberKeepsTheDialogOpenAndTellsTheOperator) {
  dvr::script::AnswerMessageBox(IDOK);
  CSettingsDlg dlg;
  dlg.m_script = [](CSettingsDlg& d) {
    d.SetDlgItemText(kCount, "many");
    PostKey(d, VK_RETURN);          // refused: a message box, the dialog stays
    PostMessage(d.GetSafeHwnd(), WM_APP, 0, 0);
  };
  // The second step runs once the refusal is handled.
  struct Second : CSettingsDlg {
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
      if (message == WM_APP) {
        EXPECT_EQ(::GetFocus(), ::GetDlgItem(m_hWnd, kCount));
        SetDlgItemText(kCount, "8");
        PostKey(*this, VK_RETURN);
        return 0;
      }
      return CSettingsDlg::WindowProc(message, wParam, lParam);
    }
  } second;
  second.m_script = dlg.m_script;
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(second.m_count, 8);
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].text, "Please enter an integer.");
}

TEST_F(Dialogs, NestedDoModalDisablesTheOuterDialogAndParent) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(), nullptr));
  bool outerEnabledInInner = true, ownerEnabledInInner = true;
  INT_PTR innerResult = 0;
  CSettingsDlg outer(&owner);
  outer.m_script = [&](CSettingsDlg& o) {
    CSettingsDlg inner(&o);
    inner.m_script = [&](CSettingsDlg& i) {
      outerEnabledInInner = o.IsWindowEnabled() != FALSE;
      ownerEnabledInInner = owner.IsWindowEnabled() != FALSE;
      PostKey(i, VK_ESCAPE);
    };
    innerResult = inner.DoModal();
    PostKey(o, VK_RETURN);
  };
  EXPECT_EQ(outer.DoModal(), IDOK);
  EXPECT_EQ(innerResult, IDCANCEL);
  EXPECT_FALSE(outerEnabledInInner);
  EXPECT_FALSE(ownerEnabledInInner);
  EXPECT_TRUE(owner.IsWindowEnabled());
  owner.DestroyWindow();
}

TEST_F(Dialogs, AfxMessageBoxByStringId) {
  dvr::script::AnswerMessageBox(IDYES);
  EXPECT_EQ(AfxMessageBox(501, MB_YESNO), IDYES);
  ASSERT_EQ(dvr::script::Asked().size(), 1u);
  EXPECT_EQ(dvr::script::Asked()[0].text, "Save the settings?");
  EXPECT_EQ(dvr::script::Asked()[0].flags, MB_YESNO);
}

TEST_F(Dialogs, ModelessCreateAndMissingTemplate) {
  CSettingsDlg dlg;
  ASSERT_TRUE(dlg.Create(kIdd));
  EXPECT_EQ(CWnd::FromHandlePermanent(dlg.GetSafeHwnd()), &dlg);
  EXPECT_TRUE(dlg.GetDlgItem(kName));
  EXPECT_EQ(dlg.GetDlgItemInt(kCount), 4u);  // OnInitDialog filled it
  dlg.DestroyWindow();
  CDialog missing(999);
  EXPECT_EQ(missing.DoModal(), -1);
}

// Runs `step` from the message loop of the modal run on screen once
// `window` (if given) shows: a modal dialog shows when its loop first idles.
struct Step {
  HWND window;
  std::function<void()> run;
};
Step g_step;
void RunStep(HWND, UINT, UINT_PTR id, DWORD) {
  if (g_step.window && !::IsWindowVisible(g_step.window)) return;
  KillTimer(HWND(), id);
  std::exchange(g_step, Step{}).run();
}
void WhenShown(HWND window, std::function<void()> step) {
  g_step = Step{window, std::move(step)};
  SetTimer(HWND(), 0, 10, &RunStep);
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A dialog given no parent belongs to the window the main window's
// operator works in: the page the main window runs modally, and over that
// the popup the page opened. It opens at its template's place in that
// window, not in the main window's corner far from the page.
TEST_F(Dialogs, ADialogWithoutParentOpensOverTheMainWindowsActivePopup) {
  ASSERT_EQ(AfxGetMainWnd(), nullptr);
  CWinThread thread;
  dvr::mfc::SetCurrentThreadObject(&thread);
  CWnd launcher;
  ASSERT_TRUE(launcher.CreateEx(0, nullptr, "Launcher", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, HWND(), nullptr));
  thread.m_pMainWnd = &launcher;
  HWND page = HWND(), popupWindow = HWND(), popupOwner = HWND(), innerOwner = HWND();
  POINT pageOrigin{}, popupAt{}, innerAt{}, popupOrigin{};
  bool pageEnabledInPopup = true;
  CSettingsDlg dlg(&launcher);
  dlg.m_script = [&](CSettingsDlg& d) {
    page = d.GetSafeHwnd();
    WhenShown(page, [&] {
      ::SetWindowPos(page, HWND(), 40, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // below the launcher's top
      ::ClientToScreen(page, &pageOrigin);
      CSettingsDlg popup;  // no parent, as the pages make their popups
      popup.m_script = [&](CSettingsDlg& p) {
        WhenShown(p.GetSafeHwnd(), [&] {
          popupWindow = p.GetSafeHwnd();
          popupOwner = ::GetWindow(popupWindow, GW_OWNER);
          pageEnabledInPopup = ::IsWindowEnabled(page) != FALSE;
          RECT r{};
          ::GetWindowRect(p.GetSafeHwnd(), &r);
          popupAt = {r.left, r.top};
          ::ClientToScreen(p.GetSafeHwnd(), &popupOrigin);
          CSettingsDlg inner;
          inner.m_script = [&](CSettingsDlg& i) {
            WhenShown(i.GetSafeHwnd(), [&] {
              innerOwner = ::GetWindow(i.GetSafeHwnd(), GW_OWNER);
              RECT ir{};
              ::GetWindowRect(i.GetSafeHwnd(), &ir);
              innerAt = {ir.left, ir.top};
              PostKey(i, VK_ESCAPE);
            });
          };
          inner.DoModal();
          PostKey(p, VK_ESCAPE);
        });
      };
      popup.DoModal();
      PostKey(d, VK_ESCAPE);
    });
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(popupOwner, page);
  EXPECT_FALSE(pageEnabledInPopup);
  EXPECT_EQ(popupAt.x, pageOrigin.x);
  EXPECT_EQ(popupAt.y, pageOrigin.y);
  EXPECT_EQ(innerOwner, popupWindow) << "the popup the page opened owns the next one";
  EXPECT_EQ(innerAt.x, popupOrigin.x);
  EXPECT_EQ(innerAt.y, popupOrigin.y);
  thread.m_pMainWnd = nullptr;
  dvr::mfc::SetCurrentThreadObject(nullptr);
  launcher.DestroyWindow();
}

// Corvane's launcher runs its pages modally without a main window, and a
// display can leave the thread with no active window: the box still belongs
// to the page that asks and opens centred on it, not on the whole screen.
TEST_F(Dialogs, AMessageBoxWithoutActiveOrMainWindowOpensCentredOnThePageThatAsks) {
  ASSERT_EQ(AfxGetMainWnd(), nullptr);
  CWnd launcher;
  ASSERT_TRUE(launcher.CreateEx(0, nullptr, "Launcher", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(), nullptr));
  HWND page = HWND(), owner = HWND();
  RECT pageRect{}, boxRect{};
  CSettingsDlg dlg(&launcher);
  dlg.m_script = [&](CSettingsDlg& d) {
    page = d.GetSafeHwnd();
    WhenShown(page, [&] {
      ::SetWindowPos(page, HWND(), 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);  // away from the screen's centre
      ::GetWindowRect(page, &pageRect);
      ::SetActiveWindow(HWND());
      owner = AfxMessageBoxOwner();
      // The box itself, as the operator would see it, with that owner.
      WhenShown(HWND(), [&] {
        HWND box = ::GetActiveWindow();
        ::GetWindowRect(box, &boxRect);
        ::PostMessage(box, WM_COMMAND, IDOK, 0);
      });
      dvr::ui::AskButtons(owner, "Corvane", "The disk is full.", {{IDOK, "OK"}}, IDOK, IDOK);
      PostKey(d, VK_ESCAPE);
    });
  };
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(owner, page);
  ASSERT_GT(boxRect.right - boxRect.left, 0);
  EXPECT_NEAR(Centre(boxRect).x, Centre(pageRect).x, 1);
  EXPECT_NEAR(Centre(boxRect).y, Centre(pageRect).y, 1);
  launcher.DestroyWindow();
}

}  // namespace
