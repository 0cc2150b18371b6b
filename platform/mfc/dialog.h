// CDialog: a CWnd built from a dialog template, modal or modeless; dialog
// data exchange (DDX); AfxMessageBox.
//
// Templates come from the program's resource table (platform/ui/
// resources.h) by number, or are given directly (CreateIndirect,
// InitModalIndirect). The object is bound to its window before the
// window's first message, so the message map sees everything, controls
// included in WM_INITDIALOG.
//
// DoModal disables the parent's top-level window (m_pParentWnd, else the
// main window), shows the dialog when the loop first idles, runs
// RunModalLoop, and on EndDialog hides the dialog, enables and activates
// the parent again and destroys the window; it returns EndDialog's value,
// -1 when the dialog could not be made (or WM_QUIT ended the loop, which
// is posted again). DoModal calls may nest. Create makes a modeless
// dialog (end it with DestroyWindow).
//
// Keyboard: PreTranslateMessage gives key messages for the dialog and its
// controls to the dialog manager (IsDialogMessage): Tab, arrows in
// groups, Enter to the default button or IDOK, Escape to IDCANCEL.
//
// UpdateData(FALSE) fills the controls from the members
// (DoDataExchange); UpdateData(TRUE) reads them back and validates, and
// answers FALSE when a field is refused (the operator was told with a
// message box and the focus put on the field).
#pragma once

#include "platform/mfc/wnd.h"
#include "platform/ui/dialog/dialog.h"
#include "platform/ui/dialog/dialog_manager.h"
#include "platform/ui/dialog/message_box.h"

class CDataExchange;

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  ~CDialog() override;

  // Modeless.
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modal.
  BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  BOOL PreTranslateMessage(MSG* pMsg) override;

  // Controls.
  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID);
  DWORD GetDefID() const;
  void MapDialogRect(LPRECT lpRect) const;
  void SetDlgItemText(int nID, LPCSTR lpszString);
  int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
  void CheckDlgButton(int nIDButton, UINT nCheck);
  UINT IsDlgButtonChecked(int nIDButton) const;
  void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  // Library state.
  LPCSTR m_lpszTemplateName = nullptr;  // MAKEINTRESOURCE(id) or "#id"
  UINT m_nIDHelp = 0;
  LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
  // The page bases override these to disable and enable their own window
  // while a modal state lasts; by default they do nothing.
  virtual void BeginModalState() {}
  virtual void EndModalState() {}

  afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
  afx_msg void OnOKCommand() { OnOK(); }
  afx_msg void OnCancelCommand() { OnCancel(); }
  DECLARE_MESSAGE_MAP()

 private:
  const dvr::DialogTemplate* ResolveTemplate() const;
  BOOL CreateFromTemplate(const dvr::DialogTemplate* t, CWnd* pParentWnd);
};

// --- dialog data exchange ---

class CDataExchange {
 public:
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  BOOL m_bSaveAndValidate;  // TRUE: controls to members
  CWnd* m_pDlgWnd;
  // The control with the id (remembered for Fail); a missing control is a
  // programming error: reported on standard error and Fail() follows.
  HWND PrepareCtrl(int nIDC);
  HWND PrepareEditCtrl(int nIDC);
  // Refuses the exchange: the focus goes to the last prepared control and
  // UpdateData answers FALSE.
  [[noreturn]] void Fail();

  HWND m_idLastControl{};
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// The index of the checked radio button of the group starting at nIDC;
// -1 when none is.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Text longer than nChars is refused on save.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// A message box owned by AfxMessageBoxOwner()'s window, with
// the application's name as title. The string-id form loads the text from
// the string table (an empty text when the id is unknown).
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
