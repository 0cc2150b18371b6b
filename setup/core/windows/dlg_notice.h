// CDlgNotice: a small topmost popup with one line of status text on the
// skin's panel 1102 (set 1), centred in the frame area 1101. The main
// setup frame and the launcher show it while remote setup works.
//
// Threads: the window belongs to the GUI thread. SetText may be called
// from any thread: the text is handed to the GUI thread, which takes it
// and repaints; the text shown is always the last one set.
#pragma once

#include <mutex>

#include "platform/mfc.h"
#include "setup/core/windows/dlg_popup.h"

inline constexpr UINT kNoticeMessage = WM_APP + 0x145;

class CDlgNotice : public CDlgPopup {
 public:
  explicit CDlgNotice(CWnd* pParent = nullptr);
  ~CDlgNotice() override;

  void SetText(const char* text);

  // What the owner shows: on first use the popup is made modeless with the
  // desktop as parent; then it is shown or hidden with `text`, and painted
  // at once when shown.
  void ShowStatus(BOOL bShow, const char* text);
  // Ends the popup, when it is up, 100 ms after the call (so that the last
  // text was seen).
  void EndStatus();

  // The text the window paints (GUI thread).
  const CString& GetText() const { return m_strText; }
  const CRect& GetTextRect() const { return m_rcText; }

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnTakeText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  COLORREF m_crText = 0;
  COLORREF m_crSecond = 0;  // the skin's second colour, not used
  CRect m_rcText{0, 0, 0, 0};
  CString m_strText;
  CFont m_Font;
  CFont* m_pFont = nullptr;

  std::mutex m_PendingLock;
  CString m_strPending;
};
