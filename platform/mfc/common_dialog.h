// The common dialogs as classes: CFileDialog (open and save), CColorDialog
// and CFontDialog over GetOpenFileName / GetSaveFileName / ChooseColor /
// ChooseFont (platform/ui/common_dialogs.h), which show a small dialog of
// our own on a display and take scripted answers in tests.
//
// Each keeps its Windows record public (m_ofn, m_cc, m_cf) for callers that
// set more fields before DoModal (a title in m_ofn.lpstrTitle, say; the
// text must outlive DoModal). DoModal fills in the owner (the parent given,
// else the active window, else the main window) and answers IDOK or
// IDCANCEL; CommDlgExtendedError tells a failure from a cancel.
//
// CFileDialog takes its filter as callers write it, pairs separated by '|'
// and ending "||" ("Wave File (*.wav)|*.wav|All files (*.*)|*.*||"), and
// its initial name in a MAX_PATH buffer of its own. After IDOK GetPathName
// is the chosen path, GetFileName its last part, GetFileExt the extension
// without the dot and GetFileTitle the name without the extension.
#pragma once

#include <string>

#include "platform/mfc/dialog.h"
#include "platform/ui/dialog/common_dialogs.h"

class CCommonDialog : public CDialog {
 public:
  explicit CCommonDialog(CWnd* pParentWnd) { m_pParentWnd = pParentWnd; }

 protected:
  // The window the chooser is owned by.
  HWND OwnerWindow() const;
};

class CFileDialog : public CCommonDialog {
 public:
  explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);
  CFileDialog(const CFileDialog&) = delete;
  CFileDialog& operator=(const CFileDialog&) = delete;

  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  OPENFILENAME& GetOFN() { return m_ofn; }

  OPENFILENAME m_ofn{};
  BOOL m_bOpenFileDialog;

 private:
  std::string filter_;  // the filter with its separators as NULs
  std::string defExt_;
  char fileName_[MAX_PATH] = {};
  char fileTitle_[64] = {};
};

class CColorDialog : public CCommonDialog {
 public:
  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

  CHOOSECOLOR m_cc{};

 private:
  COLORREF custom_[16] = {};
};

class CFontDialog : public CCommonDialog {
 public:
  explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                       CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
  CFontDialog(const CFontDialog&) = delete;
  CFontDialog& operator=(const CFontDialog&) = delete;

  INT_PTR DoModal() override;
  void GetCurrentFont(LPLOGFONT lplf) const { *lplf = m_lf; }
  CString GetFaceName() const { return CString(m_lf.lfFaceName); }
  int GetSize() const { return m_cf.iPointSize; }  // tenths of a point
  COLORREF GetColor() const { return m_cf.rgbColors; }
  int GetWeight() const { return static_cast<int>(m_lf.lfWeight); }
  BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
  BOOL IsItalic() const { return m_lf.lfItalic ? TRUE : FALSE; }

  CHOOSEFONT m_cf{};
  LOGFONT m_lf{};
};
