// The login window: skin drawing, the mouse over its skin elements, the
// on-screen keyboard's keys.
#include "setup/core/windows/dlg_login.h"

#include "outside/vizedod/ordinals.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr int kPressedState = 0;
constexpr int kNormalState = 1;
constexpr UINT kTimerMs = 500;
constexpr int kTimerTicks = 3;
// The login is centred in this area whatever the screen's size.
constexpr int kAreaWidth = 1024;
constexpr int kAreaHeight = 768;
constexpr int kKeyboardGap = 10;
// Hit-test order of the active elements.
constexpr int kElements[] = {kLoginButton, kLoginKeyboardButton, kLoginCancelButton, kLoginIdField};

enum FocusedField { kNoField = 0, kIdField = 1, kPasswordField = 2 };
// Which edit had the focus last, for the on-screen keyboard's keys.
int g_nFocusedField = kNoField;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgLogin, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_CONTROL(EN_SETFOCUS, kLoginIdEdit, &CDlgLogin::OnIdFocus)
  ON_CONTROL(EN_SETFOCUS, kLoginPasswordEdit, &CDlgLogin::OnPasswordFocus)
  ON_MESSAGE(kKeypadMessage, &CDlgLogin::OnKeypadKey)
END_MESSAGE_MAP()

CDlgLogin::CDlgLogin(CWnd* pParent) : CDialog(kLoginTemplate, pParent) { RegisterCorvaneDialogs(); }

CDlgLogin::~CDlgLogin() = default;

// UpdateData(FALSE) in OnInitDialog fills the edits from the members; UpdateData(TRUE) in
// CheckLogin goes the other way.
void CDlgLogin::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kLoginIdEdit, m_strUserId);
  DDX_Text(pDX, kLoginPasswordEdit, m_strPassword);
}

BOOL CDlgLogin::OnInitDialog() {
  CDialog::OnInitDialog();
  m_pIdEdit = GetDlgItem(kLoginIdEdit);
  m_pPasswordEdit = GetDlgItem(kLoginPasswordEdit);
  {
    CClientDC dc(this);
    Vizedod_5(kLoginWindow, dc.GetSafeHdc(), kNormalState, kSkinSet);
  }
  CRect window;
  Vizedod_9(kLoginWindow, &window, kSkinSet);
  // The skin's rectangle supplies only the size here. A 400 by 300 window would go to x = (1024 -
  // 400) / 2 = 312 and y = (768 - 300) / 2 = 234.
  SetWindowPos(nullptr, (kAreaWidth - window.Width()) / 2, (kAreaHeight - window.Height()) / 2, window.Width(),
               window.Height(), SWP_NOZORDER);
  CRect field;
  Vizedod_9(kLoginIdField, &field, kSkinSet);
  // The skin's field replaces the position and size from the template.
  if (m_pIdEdit) m_pIdEdit->MoveWindow(&field);
  Vizedod_9(kLoginPasswordField, &field, kSkinSet);
  if (m_pPasswordEdit) m_pPasswordEdit->MoveWindow(&field);
  UpdateData(FALSE);
  Vizedod_13(kLoginWindow, m_hWnd, 1, kSkinSet);
  SetTimer(kLoginSkinTimer, kTimerMs, nullptr);
  return TRUE;
}

void CDlgLogin::OnPaint() {
  CPaintDC dc(this);
  Vizedod_5(kLoginWindow, dc.GetSafeHdc(), kNormalState, kSkinSet);
}

void CDlgLogin::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kLoginSkinTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  Vizedod_13(kLoginWindow, m_hWnd, 0, kSkinSet);
  // At 500 ms a tick the skin is applied again after about 0.5, 1.0 and 1.5 seconds, then the
  // timer ends.
  if (++m_nTimerTicks >= kTimerTicks) KillTimer(kLoginSkinTimer);
}

// The first hit in the order of kElements wins where areas overlap. 0 means no element, so no
// element may have that number.
int CDlgLogin::ElementAt(CPoint point) const {
  for (int element : kElements) {
    if (Vizedod_12(element, point.x, point.y, kSkinSet)) return element;
  }
  return 0;
}

void CDlgLogin::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
  const int element = ElementAt(point);
  if (!element) {
    // WM_NCLBUTTONDOWN carries screen coordinates, while the point here is relative to the client
    // area. The message is posted, so this handler returns before the move begins.
    CPoint screen = point;
    ClientToScreen(&screen);
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
    return;
  }
  CClientDC dc(this);
  Vizedod_5(element, dc.GetSafeHdc(), kPressedState, kSkinSet);
  // Kept so that the release can restore this element even when the mouse has moved off it.
  m_nPressed = element;
}

void CDlgLogin::OnLButtonUp(UINT /*nFlags*/, CPoint point) {
  const int element = ElementAt(point);
  if (element) {
    // Restored before ActOn, which may show a message box or end the dialog.
    Vizedod_13(element, m_hWnd, 0, kSkinSet);
    ActOn(element);
  }
  // ActOn may have ended the dialog, so the handle is checked before it is used again.
  if (m_nPressed && GetSafeHwnd()) {
    Vizedod_13(m_nPressed, m_hWnd, 0, kSkinSet);
  }
  m_nPressed = 0;
}

void CDlgLogin::ActOn(int element) {
  switch (element) {
    case kLoginButton: CheckLogin(); break;
    case kLoginKeyboardButton: {
      CRect window;
      GetWindowRect(&window);
      // GetWindowRect gives screen coordinates, so the keyboard appears 10 pixels below the
      // window, aligned with its left edge.
      ShowOnScreenKeyboard(window.left, window.bottom + kKeyboardGap, 0);
      // Taking the focus also fires OnIdFocus, so the first keypad key goes to the ID.
      if (m_pIdEdit) m_pIdEdit->SetFocus();
      m_bKeyboardShown = 1;
      break;
    }
    case kLoginCancelButton: OnCancel(); break;
    default: break;  // the ID field: nothing
  }
}

// Enter arrives here. The base OnOK is not called because it would close the dialog even after a
// typing error.
void CDlgLogin::OnOK() { CheckLogin(); }

void CDlgLogin::OnIdFocus() { g_nFocusedField = kIdField; }

void CDlgLogin::OnPasswordFocus() { g_nFocusedField = kPasswordField; }

LRESULT CDlgLogin::OnKeypadKey(WPARAM wParam, LPARAM /*lParam*/) {
  CWnd* target = m_pIdEdit;
  // Anything but the ID field counts as the password, including the state before either edit has
  // had the focus.
  if (g_nFocusedField != kIdField) {
    g_nFocusedField = kPasswordField;
    target = m_pPasswordEdit;
  }
  // keybd_event sends to whichever window has the focus, so the edit must have it first.
  if (target) target->SetFocus();
  const UINT key = static_cast<UINT>(wParam);
  if (key == VK_RETURN) {
    CheckLogin();
  } else if (key == 0) {
    // Key code 0 empties the whole edit.
    if (target) target->SetWindowText("");
  } else if (target) {
    // The key as if pressed on the keyboard, into the focused edit; it is
    // let go at once so that no key stays held.
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  }
  return 0;
}

