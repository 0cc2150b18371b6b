// Edit controls: where the text stands, scrolling to the caret, painting.
#include <algorithm>

#include "platform/ui/controls/edit_state.h"

namespace dvr::ctl {
namespace {

bool Multi(const EditState& s) { return (StyleOf(s.hwnd) & ES_MULTILINE) != 0; }

// Measures the line as it is shown, so a masked line is as wide as its password characters.
int LineWidth(const EditState& s, const MeasureDc& m, int line) {
  std::size_t start = s.model.LineStart(line);
  return m.Width(Shown(s, start, start + s.model.LineLength(line)));
}

// The x of a line's first character, alignment and scrolling applied.
int LineX(const EditState& s, const MeasureDc& m, const RECT& format, int line) {
  DWORD style = StyleOf(s.hwnd);
  int x = format.left - s.xOffset;
  int room = format.right - format.left - LineWidth(s, m, line);
  // Alignment counts only while the line fits and nothing is scrolled: with 100 pixels of room and
  // a 60 pixel line, ES_RIGHT adds 40 and ES_CENTER 20.
  if (room > 0 && s.xOffset == 0) {
    if (style & ES_RIGHT) x += room;
    else if (style & ES_CENTER) x += room / 2;
  }
  return x;
}

int LineY(const EditState& s, const EditLayout& layout, int line) {
  return layout.format.top + (line - s.firstLine) * layout.lineHeight;
}

}  // namespace

// Painting, widths and hit tests all take their text from here, so they agree on what is on
// screen. The mask has one passwordChar for each UTF-8 character, not for each byte.
std::string Shown(const EditState& s, std::size_t begin, std::size_t end) {
  const std::string& text = s.model.text();
  end = std::min(end, text.size());
  if (begin >= end) return {};
  if ((StyleOf(s.hwnd) & ES_PASSWORD) && s.passwordChar) {
    return std::string(CharCount(text, begin, end), s.passwordChar);
  }
  return text.substr(begin, end - begin);
}

EditLayout LayoutOf(const EditState& s) {
  EditLayout layout{};
  RECT client = ClientRect(s.hwnd);
  layout.lineHeight = FontHeight(FontOf(s));
  layout.format = client;
  layout.format.left += s.leftMargin;
  layout.format.right -= s.rightMargin;
  if (Multi(s)) {
    layout.format.top += 1;
  } else {
    // Centres the single line: a client 20 high with a line of 14 starts it 3 down. A font taller
    // than the window starts at the top.
    layout.format.top += std::max(0, static_cast<int>((client.bottom - client.top - layout.lineHeight) / 2));
  }
  // Never below one: with zero, ScrollToCaret would set firstLine to the line after the caret's.
  layout.visibleLines = std::max(1, static_cast<int>((client.bottom - layout.format.top) / layout.lineHeight));
  return layout;
}

POINT PosFromChar(const EditState& s, std::size_t pos) {
  EditLayout layout = LayoutOf(s);
  MeasureDc m(FontOf(s));
  int line = s.model.LineFromChar(pos);
  std::size_t start = s.model.LineStart(line);
  int x = LineX(s, m, layout.format, line) + m.Width(Shown(s, start, pos));
  return POINT{x, LineY(s, layout, line)};
}

std::size_t CharFromPos(const EditState& s, POINT point) {
  EditLayout layout = LayoutOf(s);
  MeasureDc m(FontOf(s));
  int line = s.firstLine + (point.y - layout.format.top) / layout.lineHeight;
  // Division rounds toward zero, so a point just above the text would count as firstLine. This
  // makes it the line before, which lets a drag upwards scroll.
  if (point.y < layout.format.top) line = s.firstLine - 1;
  line = std::clamp(line, 0, s.model.LineCount() - 1);
  std::size_t pos = s.model.LineStart(line);
  std::size_t end = pos + s.model.LineLength(line);
  int x0 = LineX(s, m, layout.format, line);
  int prevX = x0;
  while (pos < end) {
    std::size_t next = s.model.NextChar(pos);
    int nextX = x0 + m.Width(Shown(s, s.model.LineStart(line), next));
    // The nearer edge wins: for a character from x 10 to 18 the border is 14, so 13 gives the
    // position before it and 14 the one after.
    if (point.x < (prevX + nextX + 1) / 2) return pos;
    pos = next;
    prevX = nextX;
  }
  return pos;
}

// Only changes the offsets and tells whether they moved; redrawing and placing the caret are left
// to the caller.
bool ScrollToCaret(EditState& s) {
  EditLayout layout = LayoutOf(s);
  int oldX = s.xOffset, oldLine = s.firstLine;
  int line = s.model.LineFromChar(s.model.caret());
  if (line < s.firstLine) s.firstLine = line;
  if (line >= s.firstLine + layout.visibleLines) s.firstLine = line - layout.visibleLines + 1;
  POINT p = PosFromChar(s, s.model.caret());
  int width = layout.format.right - layout.format.left;
  // Goes a quarter of the width further than needed, so the next few characters do not scroll
  // again. With a width of 100, a caret 10 pixels off the left takes an xOffset of 50 to 15.
  if (p.x < layout.format.left) s.xOffset = std::max(0, s.xOffset - (layout.format.left - p.x) - width / 4);
  if (p.x >= layout.format.right) s.xOffset += p.x - layout.format.right + 1 + width / 4;
  return oldX != s.xOffset || oldLine != s.firstLine;
}

void PlaceCaret(const EditState& s) {
  if (!s.focused) return;
  POINT p = PosFromChar(s, s.model.caret());
  SetCaretPos(p.x, p.y);
}

void PaintEdit(EditState& s, WPARAM wParam) {
  PaintDc paint(s.hwnd, wParam, FontOf(s));
  HDC dc = paint.dc();
  DWORD style = StyleOf(s.hwnd);
  bool enabled = IsWindowEnabled(s.hwnd);
  UINT kind = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  HBRUSH brush = ControlColors(s.hwnd, dc, kind, s.combo ? GetParent(s.combo) : HWND());
  RECT client = ClientRect(s.hwnd);
  FillRect(dc, &client, brush);
  // Comes after ControlColors so that the grey wins over a text colour set there.
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);

  EditLayout layout = LayoutOf(s);
  MeasureDc m(FontOf(s));
  bool showSelection = s.model.hasSelection() && (s.focused || (style & ES_NOHIDESEL));
  // The extra line is the one that may show in part at the bottom.
  for (int line = s.firstLine; line < s.model.LineCount() && line < s.firstLine + layout.visibleLines + 1; ++line) {
    std::size_t start = s.model.LineStart(line);
    std::size_t end = start + s.model.LineLength(line);
    std::string shown = Shown(s, start, end);
    int x = LineX(s, m, layout.format, line);
    int y = LineY(s, layout, line);
    ExtTextOut(dc, x, y, ETO_CLIPPED, &layout.format, shown.data(), static_cast<UINT>(shown.size()), nullptr);
    if (!showSelection) continue;
    std::size_t a = std::max(start, s.model.selStart()), b = std::min(end, s.model.selEnd());
    // The selection runs over this line's break. It is painted as one blank after the text, so an
    // empty line inside a selection is still seen.
    bool breakSelected = s.model.selEnd() > end && s.model.selStart() <= end && end < s.model.text().size();
    if (a >= b && !breakSelected) continue;
    RECT sel{x + m.Width(Shown(s, start, a)), y, x + m.Width(Shown(s, start, std::max(a, b))), y + layout.lineHeight};
    if (breakSelected) sel.right += m.Width(" ");
    IntersectRect(&sel, &sel, &layout.format);
    COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    // Draws the whole line again from the same x, clipped to the selection, so the highlighted
    // letters fall exactly on the plain ones.
    ExtTextOut(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &sel, shown.data(), static_cast<UINT>(shown.size()), nullptr);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
  }
  RECT caret{};
  bool on = false;
  // Inverted last, over text and selection, or they would paint over the caret.
  if (dvr::CaretToDraw(s.hwnd, &caret, &on) && on) PatBlt(dc, caret.left, caret.top, caret.right - caret.left,
                                                          caret.bottom - caret.top, DSTINVERT);
}

}  // namespace dvr::ctl
