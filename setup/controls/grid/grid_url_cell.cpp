#include "setup/controls/grid/grid_url_cell.h"

#include <string>

#include "platform/shell/shell_open.h"
#include "setup/controls/grid/grid_ctrl.h"

IMPLEMENT_DYNCREATE(CGridURLCell, CGridCell)

namespace {

const char* const kUrlPrefixes[] = {"www.",   "http:",   "mailto:", "ftp:",  "https:", "news:",
                                    "gopher:", "telnet:", "url:",    "file:", "ftp."};

// Shared by every URL cell for the life of the program.
HCURSOR HandCursor() {
  static HCURSOR s_hand = ::LoadCursor(nullptr, IDC_HAND);
  return s_hand;
}

// The blank-separated word of `text` that holds the letter at `index`.
std::string WordAt(std::string text, size_t index) {
  const size_t end = text.find(' ', index);
  if (end != std::string::npos) text.resize(end);
  const size_t blank = text.rfind(' ');
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

}  // namespace

CGridURLCell::CGridURLCell() : m_clrUrl(::GetSysColor(COLOR_HIGHLIGHT)) { HandCursor(); }

BOOL CGridURLCell::HasUrl(const CString& str) {
  const std::string text(static_cast<LPCSTR>(str));
  for (const char* prefix : kUrlPrefixes) {
    if (text.find(prefix) != std::string::npos) return TRUE;
  }
  return FALSE;
}

BOOL CGridURLCell::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
  if (HasUrl(GetText())) SetTextColor(m_clrUrl);
  m_Rect = rect;
  return CGridCellBase::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
}

BOOL CGridURLCell::OverURL(CPoint& pt, CString& strURL) {
  const CString text = GetText();
  const CSize size = GetTextExtent(text);
  const DWORD format = GetFormat();
  pt.x += m_Rect.left;
  const int center = (m_Rect.left + m_Rect.right) / 2;
  const bool overText = ((format & DT_RIGHT) && pt.x >= m_Rect.right - size.cx) ||
                        ((format & DT_CENTER) && center - size.cx / 2 <= pt.x && pt.x <= center + size.cx / 2) ||
                        pt.x <= m_Rect.left + size.cx;
  const int length = text.GetLength();
  if (!overText || length == 0) return FALSE;

  const double letterWidth = static_cast<double>(size.cx) / length;
  pt.x -= m_Rect.left;
  if (pt.x < 0) return FALSE;  // left of the cell: no letter there
  if (format & DT_RIGHT) {
    pt.x -= m_Rect.Width() - size.cx;
    if (pt.x <= 0) return FALSE;
  }
  if (format & DT_CENTER) {
    const int wide = (m_Rect.Width() - size.cx) / 2;
    pt.x -= wide;
    if (pt.x <= 0 || pt.x > size.cx + wide) return FALSE;
  }
  const auto letter = static_cast<size_t>(pt.x / letterWidth);
  strURL = WordAt(std::string(static_cast<LPCSTR>(text)), letter).c_str();
  return HasUrl(strURL);
}

BOOL CGridURLCell::OnSetCursor() {
  CGridCtrl* pGrid = GetGrid();
  if (pGrid) {
    // The pointer's screen position: the platform's messages carry client
    // coordinates, so the message position would not say where it is.
    CPoint pt;
    ::GetCursorPos(&pt);
    pGrid->ScreenToClient(&pt);
    pt -= m_Rect.TopLeft();
    CString strURL;
    if (OverURL(pt, strURL)) {
      ::SetCursor(HandCursor());
      return TRUE;
    }
  }
  return CGridCell::OnSetCursor();
}

void CGridURLCell::OnClick(CPoint PointCellRelative) {
  CString strURL;
  // The word goes to the opener as one argument: it is never started as a
  // program, whatever it names.
  if (m_bLaunchUrl && OverURL(PointCellRelative, strURL)) dvr::shell::OpenAddress(std::string(strURL));
}
