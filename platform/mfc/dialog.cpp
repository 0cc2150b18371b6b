/*
 * Runs dialogs made from templates, modal and modeless, moves data between their controls and
 * members, and picks the owner for message boxes. A hook ties the C++ object to its window while
 * the window is being created, so the object's own message map already handles WM_INITDIALOG.
 * DoModal disables the owner, creates the dialog hidden, runs the modal loop, and enables the
 * owner again before it destroys the dialog. m_nFlags and m_nModalResult carry the outcome of
 * EndDialog back to DoModal, even when the dialog ends during creation. UpdateData drives the data
 * exchange, and a refused field leaves it by an exception.
 */
#include "platform/mfc/dialog.h"

#include "platform/mfc/creation_hook.h"
#include "platform/mfc/message_box_owner.h"
#include "platform/mfc/win_app.h"
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd_map.h"
#include "platform/ui/queue/hooks.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
  ON_COMMAND(IDOK, &CDialog::OnOKCommand)
  ON_COMMAND(IDCANCEL, &CDialog::OnCancelCommand)
END_MESSAGE_MAP()

namespace {

// The dialog object the next window made on this thread is bound to: the
// dialog window is the first window CreateDialogIndirectParam makes.
thread_local CDialog* t_binding = nullptr;
// The hook's own handle, kept so that the procedure can pass each event on to the next hook.
thread_local HHOOK t_bindHook = nullptr;

LRESULT BindDialogOnCreate(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && t_binding) {
    // The slot is emptied before anything else, so the controls created after the dialog window by
    // the same call are not bound to the dialog object.
    CDialog* dialog = std::exchange(t_binding, nullptr);
    HWND hwnd = dvr::mfc::HwndOf(wParam);
    // A nonzero result from HCBT_CREATEWND makes the system refuse the window, so a failed Attach
    // turns into a failed creation.
    if (!dialog->Attach(hwnd)) return 1;
    dialog->PreSubclassWindow();
    auto old = reinterpret_cast<WNDPROC>(::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // The replaced procedure is kept for default handling. If AfxWndProc was already in place,
    // storing it would make it its own predecessor.
    if (old != &AfxWndProc) dialog->m_pfnSuper = old;
  }
  return CallNextHookEx(t_bindHook, code, wParam, lParam);
}

class BindScope : public dvr::mfc::CreationHookScope<CDialog> {
 public:
  explicit BindScope(CDialog* dialog) : CreationHookScope(t_binding, t_bindHook, dialog, &BindDialogOnCreate) {}
};

// Thrown by CDataExchange::Fail, caught by UpdateData.
struct ExchangeRefused {};

// The walk starts at the window itself, so top counts as owned by top.
bool IsOwnedBy(HWND window, HWND top) {
  for (HWND w = window; w; w = ::GetWindow(w, GW_OWNER)) {
    if (w == top) return true;
  }
  return false;
}

bool ShownAndEnabledHere(HWND hwnd) {
  return ::GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId() && ::IsWindowVisible(hwnd) &&
         ::IsWindowEnabled(hwnd);
}

// The window among `top` and the popups it owns that the operator works in
// (MFC's last active popup): the active window when it is one of them, else
// the topmost shown and enabled one of them on this thread (a display may
// leave the thread with no active window), else `top` itself.
HWND LastActivePopupOf(HWND top) {
  if (HWND active = ::GetActiveWindow(); active && IsOwnedBy(active, top)) return active;
  // The walk goes from the top of the z-order downwards, so the first match is the topmost one.
  for (HWND w = ::GetTopWindow(HWND()); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
    if (ShownAndEnabledHere(w) && IsOwnedBy(w, top)) return w;
  }
  return top;
}

}  // namespace

CDialog::CDialog() = default;
// MAKEINTRESOURCE packs the number into the pointer, so the name must not be read as text here;
// ResolveTemplate gets the number back through ResourceNumber.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}
CDialog::~CDialog() {
  // The derived part of the object is already gone, so its virtual overrides no longer run for
  // messages sent here. A derived class that needs them must destroy the window earlier.
  if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

const dvr::DialogTemplate* CDialog::ResolveTemplate() const {
  // A template given to InitModalIndirect takes precedence over the name or number.
  if (m_lpDialogTemplate) return m_lpDialogTemplate;
  const int id = ResourceNumber(m_lpszTemplateName);
  // The table keeps every template for the life of the process.
  auto t = id < 0 ? nullptr : dvr::FindDialogTemplate(id);
  if (!t) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return t.get();
}

BOOL CDialog::CreateFromTemplate(const dvr::DialogTemplate* t, CWnd* pParentWnd) {
  // An object holds one window at a time. Only that case sets an error here; for a template it
  // could not find, ResolveTemplate has already set its own.
  if (!t || m_hWnd) {
    if (t) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  HWND parent = pParentWnd ? pParentWnd->GetSafeHwnd() : HWND();
  if (!parent && !(t->style & WS_CHILD)) {
    // A top-level dialog without a parent is owned by the main window, unless the dialog is itself
    // the main window. A WS_CHILD template gets no such substitute.
    if (CWnd* main = AfxGetMainWnd(); main && main != this) parent = main->GetSafeHwnd();
  }
  HWND hwnd;
  {
    // The inner block limits the hook to the create call; windows made afterwards must not meet
    // it.
    BindScope scope(this);
    hwnd = ::CreateDialogIndirectParam(AfxGetInstanceHandle(), t, parent, nullptr, 0);
  }
  // Creation can still fail after the hook has attached the object. Detach clears the handle, so
  // that a later Create is not turned away as a second window.
  if (!hwnd && m_hWnd) Detach();
  return hwnd ? TRUE : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A null parent keeps the one given to the constructor.
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return CreateFromTemplate(ResolveTemplate(), m_pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return CreateFromTemplate(lpDialogTemplate, m_pParentWnd);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // Only the pointer is stored, so the caller's template must stay alive until DoModal has read
  // it.
  m_lpDialogTemplate = lpDialogTemplate;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  const dvr::DialogTemplate* t = ResolveTemplate();
  // Nothing has been disabled yet, so this exit has nothing to undo.
  if (!t) return -1;
  CWnd* parentObject = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  if (parentObject == this) parentObject = nullptr;
  // The handle may be a child window; the loop below climbs to the top-level window, the one that
  // has to be disabled and can own a dialog.
  HWND owner = parentObject ? parentObject->GetSafeHwnd() : HWND();
  while (owner && (::GetWindowLong(owner, GWL_STYLE) & WS_CHILD)) owner = ::GetParent(owner);
  // Without a parent of its own the dialog belongs to the window the main
  // window's operator works in, a page the main window runs modally or the
  // popup that page opened, and so opens over it, not over the main window.
  if (!m_pParentWnd && owner) owner = LastActivePopupOf(owner);
  // Remembers whether this call did the disabling. An owner that was already disabled, say by an
  // outer modal dialog, must stay so afterwards.
  const bool disabled = owner && ::IsWindowEnabled(owner);
  if (disabled) ::EnableWindow(owner, FALSE);
  // Clears the result of an earlier run of the same object.
  m_nModalResult = -1;
  INT_PTR result = -1;
  // The style is changed on a copy, because the template found by ResolveTemplate is shared with
  // later dialogs.
  dvr::DialogTemplate hidden = *t;
  hidden.style &= ~WS_VISIBLE;  // shown when the loop first idles
  // Set before creation, so that an EndDialog in OnInitDialog clears it
  // and the loop never starts for a dialog that has already ended.
  m_nFlags |= WF_CONTINUEMODAL;
  if (!CreateFromTemplate(&hidden, owner ? CWnd::FromHandle(owner) : nullptr)) {
    m_nFlags &= ~WF_CONTINUEMODAL;
  } else {
    // If OnInitDialog has already ended the dialog the flag is gone, and the result stored by
    // EndDialog is returned without a loop.
    if (m_nFlags & WF_CONTINUEMODAL) {
      result = RunModalLoop(MLF_SHOWONIDLE);
    } else {
      result = m_nModalResult;
    }
    if (m_hWnd) ::SetWindowPos(m_hWnd, HWND(), 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
  }
  // The owner is enabled before the dialog window is destroyed. Otherwise the system would find it
  // disabled when it looks for the next active window, and could activate another program's.
  // IsWindow covers an owner that was closed in the meantime.
  if (disabled && ::IsWindow(owner)) ::EnableWindow(owner, TRUE);
  if (owner && ::IsWindow(owner) && ::GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId()) {
    ::SetActiveWindow(owner);
  }
  if (m_hWnd) DestroyWindow();
  return result;
}

void CDialog::EndDialog(int nResult) {
  m_nModalResult = nResult;
  // WF_CONTINUEMODAL without WF_MODALLOOP means that OnInitDialog is still running. A modeless
  // dialog has neither flag and goes straight to ::EndDialog.
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// TRUE lets the dialog manager put the focus on the first control; an override that sets the focus
// itself returns FALSE.
BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // A refused field keeps the dialog open, so the operator can correct it and press OK again.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

// TRUE copies from the controls to the members, FALSE the other way. Nothing is rolled back on
// refusal: members stored before the refused field keep their new values. Other exceptions pass
// through.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (const ExchangeRefused&) {
    return FALSE;
  }
  return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  // Only keyboard messages are of interest; mouse and other messages go on to normal dispatch.
  if (!m_hWnd || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // TRUE means that the message has been handled, such as Tab moving the focus, and must not be
  // dispatched again.
  return ::IsDialogMessage(m_hWnd, pMsg);
}

// With a zero lParam, wParam is a direction: 0 for the next control, nonzero for the previous one.
// GotoDlgCtrl passes TRUE instead, which makes wParam a window handle.
void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, static_cast<WPARAM>(pWndCtrl->GetSafeHwnd().value), TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// In Win32 the low word is the id and the high word is DC_HASDEFID when there is a default button,
// so the result must be split before use.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
void CDialog::MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }
void CDialog::SetDlgItemText(int nID, LPCSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
int CDialog::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
  return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}
int CDialog::GetDlgItemText(int nID, CString& rString) const {
  // Emptied first, so a missing control leaves no old text behind along with the 0.
  rString.Empty();
  HWND item = ::GetDlgItem(m_hWnd, nID);
  if (!item) return 0;
  CWnd::FromHandle(item)->GetWindowText(rString);
  return rString.GetLength();
}
void CDialog::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
// lpTrans tells a real 0 from text that is not a number, since both return 0.
UINT CDialog::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
  return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}
void CDialog::CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
UINT CDialog::IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
void CDialog::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
  ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}
LRESULT CDialog::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

// --- data exchange ---

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND control = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
  if (!control) {
    std::fprintf(stderr, "dialog data exchange: no control with id %d\n", nIDC);
    // Fail throws, so the lines below run only with a control that exists.
    Fail();
  }
  m_idLastControl = control;
  m_bEditLastControl = FALSE;
  return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND control = PrepareCtrl(nIDC);
  // Must follow PrepareCtrl, which clears the flag for every control.
  m_bEditLastControl = TRUE;
  return control;
}

void CDataExchange::Fail() {
  // The focus moves only when reading from the controls; a refusal while filling them just throws.
  if (m_bSaveAndValidate && m_idLastControl) {
    ::SetFocus(m_idLastControl);
    // 0 to -1 selects the whole text, so the next key typed replaces the refused entry.
    if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  throw ExchangeRefused{};
}

namespace {

// Also accepts a null or dead handle, as the foreground window may be missing or belong to another
// process.
bool OwnedHereAndUsable(HWND hwnd) {
  return hwnd && ::IsWindow(hwnd) && ::GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId() &&
         ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd);
}

}  // namespace

// Falls back step by step: the thread's active window, the foreground window if it is this
// thread's, the topmost usable window, then the main window even if hidden or disabled. With none
// of them the box has no owner.
HWND AfxMessageBoxOwner() {
  if (HWND active = ::GetActiveWindow()) return active;
  if (HWND foreground = ::GetForegroundWindow(); OwnedHereAndUsable(foreground)) return foreground;
  for (HWND top = ::GetTopWindow(HWND()); top; top = ::GetWindow(top, GW_HWNDNEXT)) {
    if (OwnedHereAndUsable(top)) return top;
  }
  if (CWnd* main = AfxGetMainWnd()) return main->GetSafeHwnd();
  return HWND();
}

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
  const HWND owner = AfxMessageBoxOwner();
  CWinApp* app = AfxGetApp();
  LPCSTR title = app && app->m_pszAppName ? app->m_pszAppName : "";
  return ::MessageBox(owner, lpszText, title, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT) {
  CString text;
  text.LoadString(nIDPrompt);
  // The box is modal, so text outlives the pointer passed here.
  return AfxMessageBox(text.GetString(), nType, nIDPrompt);
}
