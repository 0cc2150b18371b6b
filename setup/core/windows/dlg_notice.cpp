/*
 * Shows one line of status text in a small topmost popup whose place, colours and font come from
 * the skin. SetText puts the text into a pending string under a lock, and OnTakeText copies it to
 * the string that OnPaint draws, directly on the window's own thread and through a posted message
 * from another. ShowStatus creates the window on first use, and EndStatus destroys it.
 */
#include "setup/core/windows/dlg_notice.h"

#include "outside/vizedod/ordinals.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/skin_ids.h"

namespace {

constexpr int kTextRectValues = 4;
constexpr DWORD kEndPauseMs = 100;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgNotice, CDlgPopup)
  ON_WM_PAINT()
  ON_MESSAGE(kNoticeMessage, &CDlgNotice::OnTakeText)
END_MESSAGE_MAP()

CDlgNotice::CDlgNotice(CWnd* pParent) : CDlgPopup(pParent) {}

CDlgNotice::~CDlgNotice() {
  // The window must go while the font and strings its painting uses still exist.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CDlgNotice::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  CRect area;
  CRect panel;
  Vizedod_9(kMainPicture, &area, kSkinSet);
  Vizedod_9(kNoticePanel, &panel, kSkinSet);
  // With any other number of values the text rectangle stays empty and no text is visible.
  if (Vizedod_56(kNoticePanel, kSkinSet) == kTextRectValues) {
    m_rcText.SetRect(Vizedod_55(kNoticePanel, 0, kSkinSet), Vizedod_55(kNoticePanel, 1, kSkinSet),
                     Vizedod_55(kNoticePanel, 2, kSkinSet), Vizedod_55(kNoticePanel, 3, kSkinSet));
  }
  Vizedod_16(kNoticePanel, &m_crText, &m_crSecond, kSkinSet);
  LOGFONT font{};
  if (Vizedod_39(kNoticePanel, &font, kSkinSet) && m_Font.CreateFontIndirect(&font)) m_pFont = &m_Font;
  SetWindowPos(&CWnd::wndTopMost, area.Width() / 2 - panel.Width() / 2, area.Height() / 2 - panel.Height() / 2,
               panel.Width(), panel.Height(), SWP_SHOWWINDOW);
  return TRUE;
}

void CDlgNotice::SetText(const char* text) {
  {
    std::lock_guard lock(m_PendingLock);
    m_strPending = text ? text : "";
  }
  // The GUI thread takes the text itself; a call on that thread sees it
  // taken at once.
  if (!GetSafeHwnd()) {
    OnTakeText(0, 0);
  } else if (::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId()) {
    OnTakeText(0, 0);
  } else {
    // Several posts may wait at once; each takes the newest pending text, so an older one can be
    // skipped but never comes back.
    PostMessage(kNoticeMessage);
  }
}

LRESULT CDlgNotice::OnTakeText(WPARAM /*wParam*/, LPARAM /*lParam*/) {
  {
    std::lock_guard lock(m_PendingLock);
    m_strText = m_strPending;
  }
  if (GetSafeHwnd()) Invalidate(FALSE);
  return 0;
}

void CDlgNotice::ShowStatus(BOOL bShow, const char* text) {
  // The window must exist before SetText, which then also asks for a repaint.
  if (!GetSafeHwnd()) Create(kPopupTemplate, CWnd::FromHandle(::GetDesktopWindow()));
  ShowWindow(bShow ? SW_SHOW : SW_HIDE);
  SetText(text);
  if (bShow) UpdateWindow();
}

void CDlgNotice::EndStatus() {
  if (!GetSafeHwnd()) return;
  ::Sleep(kEndPauseMs);
  // The popup is modeless: ending it is destroying its window.
  DestroyWindow();
}

void CDlgNotice::OnPaint() {
  CPaintDC dc(this);
  Vizedod_5(kNoticePanel, dc.GetSafeHdc(), 1, kSkinSet);
  CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);
  CRect box = m_rcText;
  dc.DrawText(m_strText, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The font must not stay selected when the device context is released, since GDI cannot delete a
  // font in use.
  if (oldFont) dc.SelectObject(oldFont);
}
