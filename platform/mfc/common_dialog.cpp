/*
 * Fills a Windows chooser record in the constructor, shows it in DoModal and reads the answer back
 * from the same object. The records point into buffers and members of the dialog object, so that
 * object must stay in place while its record is in use. The file name getters cut their parts from
 * lpstrFile as it stands when they are called.
 */
#include "platform/mfc/common_dialog.h"

#include <cstdio>
#include <cstdlib>

#include "platform/mfc/win_thread.h"
#include "platform/ui/window/focus.h"

HWND CCommonDialog::OwnerWindow() const {
  // A parent object that has no window yet counts as no parent.
  if (m_pParentWnd && m_pParentWnd->GetSafeHwnd()) return m_pParentWnd->GetSafeHwnd();
  if (HWND active = ::GetActiveWindow()) return active;
  CWnd* main = AfxGetMainWnd();
  return main ? main->GetSafeHwnd() : HWND();
}

// --- CFileDialog ---

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog) {
  m_ofn.lStructSize = sizeof(OPENFILENAME);
  m_ofn.Flags = dwFlags;
  m_ofn.lpstrFile = fileName_;
  m_ofn.nMaxFile = sizeof fileName_;
  m_ofn.lpstrFileTitle = fileTitle_;
  m_ofn.nMaxFileTitle = sizeof fileTitle_;
  // A name longer than the buffer is cut to fit and still ends with a NUL.
  if (lpszFileName) std::snprintf(fileName_, sizeof fileName_, "%s", lpszFileName);
  if (lpszDefExt) {
    defExt_ = lpszDefExt;
    m_ofn.lpstrDefExt = defExt_.c_str();
  }
  if (lpszFilter) {
    filter_ = lpszFilter;
    // The filter is copied first because the separators are overwritten in place: "A|*.a||"
    // becomes "A", "*.a" and an empty string that ends the list.
    for (char& c : filter_) {
      if (c == '|') c = '\0';
    }
    filter_.push_back('\0');  // a filter list ends with two NULs even without "||"
    m_ofn.lpstrFilter = filter_.c_str();
  }
}

INT_PTR CFileDialog::DoModal() {
  m_ofn.hwndOwner = OwnerWindow();
  const BOOL chosen = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
  return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : ""); }

CString CFileDialog::GetFileName() const {
  const std::string path = m_ofn.lpstrFile ? m_ofn.lpstrFile : "";
  // Both kinds of slash separate: in "D:\Sounds\alarm.wav" the last one is at index 9, so the name
  // starts at 10.
  const size_t slash = path.find_last_of("\\/");
  return CString(path.substr(slash == std::string::npos ? 0 : slash + 1).c_str());
}

CString CFileDialog::GetFileExt() const {
  const std::string name = static_cast<LPCSTR>(GetFileName());
  // Only the last dot counts: "a.tar.gz" has the extension "gz" and the title "a.tar".
  const size_t dot = name.find_last_of('.');
  return CString(dot == std::string::npos ? "" : name.c_str() + dot + 1);
}

CString CFileDialog::GetFileTitle() const {
  std::string name = static_cast<LPCSTR>(GetFileName());
  if (const size_t dot = name.find_last_of('.'); dot != std::string::npos) name.resize(dot);
  return CString(name.c_str());
}

// --- CColorDialog ---

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd) {
  m_cc.lStructSize = sizeof(CHOOSECOLOR);
  // Zero is also black, so a black start colour sets the flag only if dwFlags brings it.
  m_cc.Flags = dwFlags | (clrInit ? CC_RGBINIT : 0u);
  m_cc.rgbResult = clrInit;
  m_cc.lpCustColors = custom_;
}

INT_PTR CColorDialog::DoModal() {
  m_cc.hwndOwner = OwnerWindow();
  return ::ChooseColor(&m_cc) ? IDOK : IDCANCEL;
}

// --- CFontDialog ---

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CDC*, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd) {
  m_cf.lStructSize = sizeof(CHOOSEFONT);
  m_cf.Flags = dwFlags;
  m_cf.lpLogFont = &m_lf;
  if (lplfInitial) {
    m_lf = *lplfInitial;
    m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
    // The question shows the size in points; a height in pixels at 96 dpi.
    const long pixels = std::labs(m_lf.lfHeight);
    // Tenths of a point are pixels * 720 / 96, and adding 48 rounds to the nearest: 16 pixels give
    // 11568 / 96 = 120, or 12 points.
    if (pixels > 0) m_cf.iPointSize = static_cast<INT>((pixels * 720 + 48) / 96);
  }
}

INT_PTR CFontDialog::DoModal() {
  m_cf.hwndOwner = OwnerWindow();
  return ::ChooseFont(&m_cf) ? IDOK : IDCANCEL;
}
