// CSkinProgress: painting the background, the gradient bar and the text.
#include "setup/controls/skin_progress.h"

#include <algorithm>
#include <cstdlib>

#include "setup/controls/progress_text_format.h"

#ifndef RC_PALETTE
#define RC_PALETTE 0x0100
#endif

namespace {

// A part [index / count, (index + 1) / count) of the span from `origin`;
// the last part ends at the span's end.
int PartEdge(int origin, int length, int index, int count) {
  // Returning the exact end keeps rounding from leaving a gap: a length of 100 in 3 parts has
  // edges 0, 33, 66 and 100. Each part ends where the next begins, because both edges come from
  // the same formula.
  if (index >= count) return origin + length;
  return origin + static_cast<int>(static_cast<double>(index) * length / count);
}

// Where TextOut must start so that text of `extent` (unturned), turned by
// `escapement` tenths of a degree, stands centred on `centre`.
CPoint CentredOrigin(CPoint centre, CSize extent, int escapement) {
  // Brings negative angles into 0 to 3599, so -900 counts as 2700. At 900 the text runs upwards:
  // 60 by 12 pixels centred on (100, 50) starts at (94, 80). Angles other than quarter turns are
  // placed as if unturned.
  switch (((escapement % 3600) + 3600) % 3600) {
    case 900: return CPoint(centre.x - extent.cy / 2, centre.y + extent.cx / 2);
    case 1800: return CPoint(centre.x + extent.cx / 2, centre.y + extent.cy / 2);
    case 2700: return CPoint(centre.x + extent.cy / 2, centre.y - extent.cx / 2);
    default: return CPoint(centre.x - extent.cx / 2, centre.y - extent.cy / 2);
  }
}

bool Turned(int escapement) {
  const int e = ((escapement % 3600) + 3600) % 3600;
  return e == 900 || e == 2700;
}

}  // namespace

// The drawing steps count from the bar's origin, and only here does direction come in. In a client
// 200 wide starting at 0, the span 0 to 50 becomes 0 to 50, or 150 to 200 when reversed. A
// vertical bar grows from the bottom unless reversed.
CRect CSkinProgress::ToWindow(const PROGRESSDRAWINFO& info, int a, int b) {
  const CRect& r = info.rcClient;
  const bool reversed = (info.dwStyle & kReversed) != 0;
  if (info.dwStyle & PBS_VERTICAL) {
    return reversed ? CRect(r.left, r.top + a, r.right, r.top + b) : CRect(r.left, r.bottom - b, r.right, r.bottom - a);
  }
  return reversed ? CRect(r.right - b, r.top, r.right - a, r.bottom) : CRect(r.left + a, r.top, r.left + b, r.bottom);
}

void CSkinProgress::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  CDC dc;
  dc.CreateCompatibleDC(&paint);
  CBitmap canvas;
  // An empty client still gets a bitmap of one by one pixel, so there is always one to select.
  canvas.CreateCompatibleBitmap(&paint, std::max(1, client.Width()), std::max(1, client.Height()));
  CBitmap* old = dc.SelectObject(&canvas);
  // The whole client is filled, margins included, because nothing has erased it before.
  dc.FillSolidRect(&client, m_crBackground);
  CRect inner(client.left + m_rcBorders.left, client.top + m_rcBorders.top, client.right - m_rcBorders.right,
              client.bottom - m_rcBorders.bottom);
  int lower = 0, upper = 0;
  GetRange(lower, upper);
  const int pos = GetPos();
  const DWORD style = GetStyle();
  // Equal ends leave no length to share out: background only.
  if (pos >= lower && pos <= upper && upper != lower && !inner.IsRectEmpty()) {
    const bool vertical = (style & PBS_VERTICAL) != 0;
    const int length = vertical ? inner.Height() : inner.Width();
    const int thickness = vertical ? inner.Width() : inner.Height();
    const double span = static_cast<double>(upper) - lower;
    // A position of 50 in a range of 0 to 200 over 300 pixels ends at 75. Working in double keeps
    // the product and the span from overflowing.
    const int end = static_cast<int>((static_cast<double>(pos) - lower) * length / span);
    // Only the snake starts away from the origin: with range 0 to 100, its tail at 60 and a length
    // of 300, the bar begins at 180.
    const int start =
        (style & kSnake) ? static_cast<int>((static_cast<double>(m_nTailPos) - lower) * length / span) : 0;
    PROGRESSDRAWINFO info{&dc, style, inner, pos, lower, upper, CRect(start, 0, end, thickness),
                          CRect(0, 0, length, thickness)};
    // With rcMax each colour keeps its place and a longer bar uncovers more of them; with rcBar
    // all the colours move as the bar grows.
    DrawMultiGradient(info, (style & kSqueezeGradient) ? info.rcBar : info.rcMax, info.rcBar);
    DrawText(info, info.rcBar, info.rcMax);
  }
  paint.BitBlt(0, 0, client.Width(), client.Height(), &dc, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before it is destroyed, since GDI does not delete one that is
  // still selected; canvas, declared after dc, goes first.
  dc.SelectObject(old);
}

void CSkinProgress::DrawMultiGradient(const PROGRESSDRAWINFO& info, const CRect& rcGradient, const CRect& rcBar) {
  if (m_Colors.empty() || rcBar.right <= rcBar.left) return;
  // One colour is a gradient from that colour to itself.
  std::vector<COLORREF> colors = m_Colors;
  if (colors.size() == 1) colors.push_back(colors[0]);
  // Neighbouring colours share a segment, so three colours over 200 pixels make two, 0 to 100 and
  // 100 to 200.
  const int segments = static_cast<int>(colors.size()) - 1;
  for (int i = 0; i < segments; ++i) {
    const int left = PartEdge(rcGradient.left, rcGradient.Width(), i, segments);
    const int right = PartEdge(rcGradient.left, rcGradient.Width(), i + 1, segments);
    // Segments wholly before the bar happen in snake mode, where the bar starts further along.
    if (right <= rcBar.left) continue;
    if (left >= rcBar.right) break;
    DrawGradient(info, CRect(left, rcGradient.top, right, rcGradient.bottom), rcBar, colors[static_cast<size_t>(i)],
                 colors[static_cast<size_t>(i) + 1]);
    if (right >= rcBar.right) break;
  }
}

void CSkinProgress::DrawGradient(const PROGRESSDRAWINFO& info, const CRect& rcSegment, const CRect& rcBar,
                                 COLORREF crStart, COLORREF crEnd) {
  const int dr = GetRValue(crEnd) - GetRValue(crStart);
  const int dg = GetGValue(crEnd) - GetGValue(crStart);
  const int db = GetBValue(crEnd) - GetBValue(crStart);
  const int width = rcSegment.Width();
  int steps = std::max({std::abs(dr), std::abs(dg), std::abs(db)});
  // More bands than the largest channel difference would repeat colours, and more than the width
  // would be empty. Black to RGB(0, 0, 128) over 300 pixels takes 128 bands; equal colours still
  // take one.
  steps = std::max(1, std::min(steps, width));
  CDC& dc = *info.pDC;
  const bool palette = (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0;
  // Below 256 colours the segment is a single band in crStart.
  if (!palette && dc.GetDeviceCaps(BITSPIXEL) * dc.GetDeviceCaps(PLANES) < 8) steps = 1;
  for (int k = 0; k < steps; ++k) {
    const int a = PartEdge(rcSegment.left, width, k, steps);
    const int b = PartEdge(rcSegment.left, width, k + 1, steps);
    // k stops one short of steps, so crEnd itself is not reached here; the following segment
    // starts with it. Multiplying before dividing keeps the fractions from being lost.
    const COLORREF color = RGB(GetRValue(crStart) + dr * k / steps, GetGValue(crStart) + dg * k / steps,
                               GetBValue(crStart) + db * k / steps);
    // The bands are laid out over the whole segment and only then cut to the bar, so a band's
    // colour does not depend on how much of it shows.
    const int from = std::max(a, static_cast<int>(rcBar.left)), to = std::min(b, static_cast<int>(rcBar.right));
    if (from < to) {
      const CRect part = ToWindow(info, from, to);
      if (palette) {
        CBrush brush(color);
        dc.FillRect(&part, &brush);
      } else {
        dc.FillSolidRect(&part, color);
      }
    }
    if (b >= rcBar.right) break;
  }
}

void CSkinProgress::DrawText(const PROGRESSDRAWINFO& info, const CRect& rcBar, const CRect& rcMax) {
  const DWORD textStyle = info.dwStyle & kTextMask;
  if (!textStyle) return;
  CString format;
  GetWindowText(format);
  // The percentage wins when both text bits are set.
  const bool percent = (textStyle & kShowPercent) != 0;
  if (format.IsEmpty()) format = percent ? "%d%%" : "%d";
  const double span = static_cast<double>(info.nUpper) - info.nLower;
  // The fraction is cut off, not rounded: position 2 in a range of 0 to 3 shows 66.
  const int value = !percent ? info.nCurPos
                    : span != 0 ? static_cast<int>((static_cast<double>(info.nCurPos) - info.nLower) * 100.0 / span)
                                : 0;
  const CString text(corvane::controls::FormatProgressValue(format, value).c_str());

  CDC& dc = *info.pDC;
  const HFONT font = TextFont();
  HGDIOBJ oldFont = font ? dc.SelectObject(static_cast<HGDIOBJ>(font)) : nullptr;
  // Zeroed so that without a font the escapement is 0 and the text is placed unturned.
  LOGFONT logFont{};
  if (font) ::GetObject(font, sizeof logFont, &logFont);
  const CSize extent = dc.GetTextExtent(text);
  // GetTextExtent measures as if the text were not turned, so a quarter turn swaps width and
  // height.
  const CSize shown = Turned(logFont.lfEscapement) ? CSize(extent.cy, extent.cx) : extent;
  dc.SetBkMode(TRANSPARENT);
  const CRect barWindow = ToWindow(info, rcBar.left, rcBar.right);
  if (info.dwStyle & kFollowBar) {
    const int along = (info.dwStyle & PBS_VERTICAL) ? shown.cy : shown.cx;
    if (along <= rcBar.Width()) {
      dc.SetTextColor(m_crBarText);
      DrawClippedText(info, barWindow, text, CentredOrigin(barWindow.CenterPoint(), extent, logFont.lfEscapement));
    }
  } else {
    // All three draws below share this origin, and their clips divide the length between them, so
    // a letter crossed by the bar's edge changes colour exactly there.
    const CPoint origin = CentredOrigin(info.rcClient.CenterPoint(), extent, logFont.lfEscapement);
    if (m_crBarText == m_crBackgroundText) {
      dc.SetTextColor(m_crBarText);
      dc.TextOut(origin.x, origin.y, text);
    } else {
      dc.SetTextColor(m_crBarText);
      DrawClippedText(info, barWindow, text, origin);
      dc.SetTextColor(m_crBackgroundText);
      // The part before the bar is empty except for the snake, and DrawClippedText skips an empty
      // clip.
      DrawClippedText(info, ToWindow(info, rcMax.left, rcBar.left), text, origin);
      DrawClippedText(info, ToWindow(info, rcBar.right, rcMax.right), text, origin);
    }
  }
  if (oldFont) dc.SelectObject(oldFont);
}

void CSkinProgress::DrawClippedText(const PROGRESSDRAWINFO& info, const CRect& rcClip, const CString& text,
                                    const CPoint& ptOrigin) {
  if (rcClip.IsRectEmpty()) return;
  CDC& dc = *info.pDC;
  // IntersectClipRect can only narrow the clip. Without the restore, the next piece would be cut
  // against this one and vanish.
  const int saved = dc.SaveDC();
  dc.IntersectClipRect(&rcClip);
  dc.TextOut(ptOrigin.x, ptOrigin.y, text);
  dc.RestoreDC(saved);
}
