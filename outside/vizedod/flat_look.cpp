/*
 * Paints controls and elements from solid rectangles; only captions go through the text call. For
 * a control kind, KindPieces lists the images in state order, each with its size and a painter,
 * and DrawKindStrip lays them side by side in one bitmap and records their rectangles. Elements
 * take the other path: DrawLook paints straight into the caller's DC, sharing the button painter,
 * the frame and the palette with the strips. Position in a piece list is the state number, so
 * reordering a list changes what every later state shows.
 */
#include "outside/vizedod/flat_look.h"

#include <algorithm>
#include <functional>

namespace vizedod {
namespace {

// One palette for every piece, so pages built from different kinds match.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// In the mask images black marks the control's own pixels and white what lies around them, so
// these two carry meaning beyond their look.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWindowFace = RGB(236, 239, 243);
constexpr COLORREF kTitle = RGB(44, 62, 80);
constexpr COLORREF kBorder = RGB(30, 50, 70);
constexpr COLORREF kButton = RGB(52, 101, 164);
constexpr COLORREF kButtonLight = RGB(94, 139, 196);
constexpr COLORREF kButtonPressed = RGB(32, 74, 135);
constexpr COLORREF kButtonAlt = RGB(22, 128, 118);
constexpr COLORREF kButtonAltLight = RGB(62, 166, 156);
constexpr COLORREF kButtonAltPressed = RGB(14, 96, 88);
constexpr COLORREF kDisabled = RGB(170, 176, 184);
constexpr COLORREF kDisabledBorder = RGB(128, 134, 142);
constexpr COLORREF kFieldBorder = RGB(120, 130, 140);
constexpr COLORREF kMark = RGB(32, 74, 135);
constexpr COLORREF kMarkDisabled = RGB(110, 116, 124);
constexpr COLORREF kBoxDisabled = RGB(222, 225, 229);
constexpr COLORREF kScrollFace = RGB(214, 220, 228);
constexpr COLORREF kTrack = RGB(232, 236, 241);
constexpr COLORREF kThumb = RGB(140, 158, 182);
constexpr COLORREF kThumbBorder = RGB(96, 114, 138);
constexpr COLORREF kGlyph = RGB(40, 50, 60);
constexpr COLORREF kHeaderTop = RGB(226, 231, 237);
constexpr COLORREF kHeaderBottom = RGB(204, 212, 222);
constexpr COLORREF kPanel = RGB(222, 228, 235);
constexpr COLORREF kPanelDot = RGB(208, 216, 226);
constexpr COLORREF kText = RGB(20, 30, 40);

// The right and bottom edges are excluded, as FillRect does, so a single pixel is x to x + 1. The
// brush lives for this one call and must be deleted, since some shapes call this once per pixel.
void Fill(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT rect{left, top, right, bottom};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The border lies inside the rectangle, one pixel thick, so neighbouring pieces in a strip are not
// touched.
void Frame(HDC dc, const RECT& r, COLORREF colour) {
  Fill(dc, r.left, r.top, r.right, r.top + 1, colour);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, colour);
  Fill(dc, r.left, r.top, r.left + 1, r.bottom, colour);
  Fill(dc, r.right - 1, r.top, r.right, r.bottom, colour);
}

enum class Dir { kUp, kDown, kLeft, kRight };

// A solid triangle of `rows` rows (1, 3, 5 … pixels) centred in `r`.
void Arrow(HDC dc, const RECT& r, Dir dir, COLORREF colour) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  // The size follows the shorter side, with at least 2 rows: a 15 x 15 button gets 15 / 4 + 1 = 4
  // rows, 1, 3, 5 and 7 pixels wide. With the centre at 7, the upward arrow then covers rows 5 to
  // 8, its tip at 5.
  const int rows = std::max(2, std::min(w, h) / 4 + 1);
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  for (int i = 0; i < rows; ++i) {
    const int along = i - rows / 2;  // from the tip
    switch (dir) {
      case Dir::kUp: Fill(dc, cx - i, cy + along, cx + i + 1, cy + along + 1, colour); break;
      case Dir::kDown: Fill(dc, cx - i, cy - along, cx + i + 1, cy - along + 1, colour); break;
      case Dir::kLeft: Fill(dc, cx + along, cy - i, cx + along + 1, cy + i + 1, colour); break;
      case Dir::kRight: Fill(dc, cx - along, cy - i, cx - along + 1, cy + i + 1, colour); break;
    }
  }
}

// Pixels of a disc of diameter `d` (doubled coordinates keep it exact).
void Disc(HDC dc, int left, int top, int d, int inset, COLORREF colour) {
  // Distances are measured between pixel centres in half pixels, and `inset` takes that many
  // pixels off the radius while the centre stays. For d = 14 the limit is 196: in the first column
  // row 4 gives 169 + 25 = 194 and is filled, row 3 gives 169 + 49 = 218 and is not.
  const int limit = (d - 2 * inset) * (d - 2 * inset);
  for (int y = 0; y < d; ++y) {
    for (int x = 0; x < d; ++x) {
      const int dx = 2 * x + 1 - d, dy = 2 * y + 1 - d;
      if (dx * dx + dy * dy <= limit) Fill(dc, left + x, top + y, left + x + 1, top + y + 1, colour);
    }
  }
}

struct ButtonColours {
  COLORREF face, light, pressed;
};

// State 1 is normal, 2 pressed, 3 disabled and 4 the mask; just the normal one has the light line
// under its top edge.
void ButtonImage(HDC dc, const RECT& r, int state, ButtonColours colours) {
  if (state == 4) {  // mask: black is the button, white the corners around it
    Fill(dc, r.left, r.top, r.right, r.bottom, kBlack);
    for (int x : {r.left, r.right - 1}) {
      for (int y : {r.top, r.bottom - 1}) Fill(dc, x, y, x + 1, y + 1, kWhite);
    }
    return;
  }
  const bool disabled = state == 3, pressed = state == 2;
  Fill(dc, r.left, r.top, r.right, r.bottom, disabled ? kDisabled : pressed ? colours.pressed : colours.face);
  if (!disabled && !pressed) Fill(dc, r.left + 1, r.top + 1, r.right - 1, r.top + 2, colours.light);
  Frame(dc, r, disabled ? kDisabledBorder : kBorder);
  // The corners are whitened after the frame, which would otherwise cover them; they are the same
  // four pixels that the mask leaves white.
  for (int x : {r.left, r.right - 1}) {
    for (int y : {r.top, r.bottom - 1}) Fill(dc, x, y, x + 1, y + 1, kWhite);
  }
}

// States 1 checked, 2 unchecked, 3 checked disabled, 4 unchecked disabled, 5 mask.
void CheckImage(HDC dc, const RECT& r, int state) {
  // The box fills its whole square, so its mask has no white part.
  if (state == 5) return Fill(dc, r.left, r.top, r.right, r.bottom, kBlack);
  const bool disabled = state >= 3, checked = state == 1 || state == 3;
  Fill(dc, r.left, r.top, r.right, r.bottom, disabled ? kBoxDisabled : kWhite);
  Frame(dc, r, disabled ? kDisabledBorder : kBorder);
  if (!checked) return;
  const COLORREF mark = disabled ? kMarkDisabled : kMark;
  // The tick has fixed offsets for a 14 x 14 box and does not scale. Each point is drawn two
  // pixels tall, so the mark spans columns 3 to 10 and rows 3 to 9, clear of the frame.
  static const POINT kTick[] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}};
  for (const POINT& p : kTick) Fill(dc, r.left + p.x, r.top + p.y, r.left + p.x + 1, r.top + p.y + 2, mark);
}

// States are numbered as in CheckImage. The diameter comes from the width alone, so the rectangle
// should be square.
void RadioImage(HDC dc, const RECT& r, int state) {
  const int d = r.right - r.left;
  Fill(dc, r.left, r.top, r.right, r.bottom, kWhite);
  if (state == 5) return Disc(dc, r.left, r.top, d, 0, kBlack);
  const bool disabled = state >= 3, checked = state == 1 || state == 3;
  // Discs are laid over each other, largest first: the border, then the face one pixel further in,
  // which leaves a ring, then the mark. At 14 pixels the mark's diameter is 14 - 2 x 4 = 6.
  Disc(dc, r.left, r.top, d, 0, disabled ? kDisabledBorder : kBorder);
  Disc(dc, r.left, r.top, d, 1, disabled ? kBoxDisabled : kWhite);
  if (checked) Disc(dc, r.left, r.top, d, 4, disabled ? kMarkDisabled : kMark);
}

void ArrowButton(HDC dc, const RECT& r, Dir dir, bool pressed) {
  Fill(dc, r.left, r.top, r.right, r.bottom, pressed ? kThumb : kScrollFace);
  Frame(dc, r, kThumbBorder);
  Arrow(dc, r, dir, pressed ? kWhite : kGlyph);
}

void Thumb(HDC dc, const RECT& r) {
  Fill(dc, r.left, r.top, r.right, r.bottom, kThumb);
  Frame(dc, r, kThumbBorder);
}

void Track(HDC dc, const RECT& r) { Fill(dc, r.left, r.top, r.right, r.bottom, kTrack); }

// The two tones meet at half the height, and the bottom row is then overdrawn with a line: at 20
// pixels, rows 0 to 9 are light, 10 to 18 darker and 19 the line.
void HeaderBackground(HDC dc, const RECT& r) {
  const int middle = r.top + (r.bottom - r.top) / 2;
  Fill(dc, r.left, r.top, r.right, middle, kHeaderTop);
  Fill(dc, r.left, middle, r.right, r.bottom, kHeaderBottom);
  Fill(dc, r.left, r.bottom - 1, r.right, r.bottom, kThumbBorder);
}

// The row headings' piece is stretched over a whole column of rows (a day
// per row): one face along its height, so that no band of it falls across
// one row's caption; the rows' own lines part them. A line at its right
// parts it from the cells.
void RowHeadingBackground(HDC dc, const RECT& r) {
  Fill(dc, r.left, r.top, r.right, r.bottom, kHeaderTop);
  Fill(dc, r.right - 1, r.top, r.right, r.bottom, kThumbBorder);
}

// Painted on the header's own background so that it blends in between headings; the dark and light
// columns side by side look like a groove.
void Separator(HDC dc, const RECT& r) {
  HeaderBackground(dc, r);
  Fill(dc, r.left + 1, r.top + 3, r.left + 2, r.bottom - 3, kThumbBorder);
  Fill(dc, r.left + 2, r.top + 3, r.left + 3, r.bottom - 3, kWhite);
}

// Two dots, at (0,0) and (4,4) of an 8 x 8 tile, become a staggered grid when tiles are repeated.
void PanelPiece(HDC dc, const RECT& r) {
  Fill(dc, r.left, r.top, r.right, r.bottom, kPanel);
  Fill(dc, r.left, r.top, r.left + 1, r.top + 1, kPanelDot);
  Fill(dc, r.left + 4, r.top + 4, r.left + 5, r.top + 5, kPanelDot);
}

// Kind 13 is both a tab row's buttons and the pattern of the panel the
// tabs open onto (the event action popup fills its background with state
// 1): state 1 is the panel's pattern, repeating seamlessly and framed by
// nothing, so the labels standing on it read as on every other panel; the
// chosen tab (2) and a disabled one (3) are framed faces; 4 the mask.
void TabImage(HDC dc, const RECT& r, int state) {
  if (state == 4) return ButtonImage(dc, r, 4, {kButtonAlt, kButtonAltLight, kButtonAltPressed});
  if (state == 1) {
    // Tiles are not clipped here, so the sides must be multiples of 8; the 64 x 24 image takes
    // exactly 8 x 3 of them.
    for (int y = r.top; y < r.bottom; y += 8) {
      for (int x = r.left; x < r.right; x += 8) PanelPiece(dc, RECT{x, y, x + 8, y + 8});
    }
    return;
  }
  // State 2 is drawn as a normal button, not a pressed one. Face and highlight have the same
  // colour, so the light line disappears into the face.
  ButtonImage(dc, r, state == 3 ? 3 : 1, {kButtonAltLight, kButtonAltLight, kButtonAltLight});
}

// This kind has no disabled image, so its mask is state 3, not 4 as for push buttons.
void ComboButton(HDC dc, const RECT& r, int state) {
  if (state == 3) return Fill(dc, r.left, r.top, r.right, r.bottom, kBlack);
  Fill(dc, r.left, r.top, r.right, r.bottom, state == 2 ? kButtonPressed : kButton);
  Frame(dc, r, kBorder);
  Arrow(dc, r, Dir::kDown, kWhite);
}

using Painter = std::function<void(HDC, const RECT&)>;
// The painter receives the piece's rectangle within the strip, so it must draw relative to that
// and not to 0,0.
struct Piece {
  int width, height;
  Painter paint;
};

// An empty list means the kind has no built-in look. The painters capture by value because they
// run after the loops and helpers that made them have ended.
std::vector<Piece> KindPieces(int kind) {
  using P = std::vector<Piece>;
  auto button = [](ButtonColours c) {
    P pieces;
    for (int s = 1; s <= 4; ++s) pieces.push_back({64, 24, [=](HDC dc, const RECT& r) { ButtonImage(dc, r, s, c); }});
    return pieces;
  };
  auto marks = [](bool radio) {
    P pieces;
    for (int s = 1; s <= 5; ++s) {
      pieces.push_back({14, 14, [=](HDC dc, const RECT& r) { radio ? RadioImage(dc, r, s) : CheckImage(dc, r, s); }});
    }
    return pieces;
  };
  auto arrow = [](Dir d, bool pressed = false) {
    return Piece{15, 15, [=](HDC dc, const RECT& r) { ArrowButton(dc, r, d, pressed); }};
  };
  const Piece thumb{15, 15, Thumb}, track{15, 15, Track};
  switch (kind) {
    case 0: return button({kButton, kButtonLight, kButtonPressed});
    case 13: {
      P pieces;
      for (int s = 1; s <= 4; ++s) pieces.push_back({64, 24, [=](HDC dc, const RECT& r) { TabImage(dc, r, s); }});
      return pieces;
    }
    case 1: return marks(false);
    case 2: return marks(true);
    case 4: return {arrow(Dir::kLeft), arrow(Dir::kRight), thumb, track};
    case 5:
      // The order is the vertical bar's four, the horizontal bar's four, header background,
      // separator and corner. Thumb and track are the same in both directions but must appear
      // twice to keep the later state numbers in place.
      return {arrow(Dir::kUp),   arrow(Dir::kDown),  thumb, track, arrow(Dir::kLeft), arrow(Dir::kRight), thumb,
              track, {16, 20, HeaderBackground}, {4, 20, Separator}, {15, 15, Track}};
    case 6: {
      P pieces;
      for (int s = 1; s <= 3; ++s) pieces.push_back({17, 22, [=](HDC dc, const RECT& r) { ComboButton(dc, r, s); }});
      return pieces;
    }
    case 7:
      return {{16, 10, [](HDC dc, const RECT& r) { ArrowButton(dc, r, Dir::kUp, false); }},
              {16, 10, [](HDC dc, const RECT& r) { ArrowButton(dc, r, Dir::kUp, true); }},
              {16, 10, [](HDC dc, const RECT& r) { ArrowButton(dc, r, Dir::kDown, false); }},
              {16, 10, [](HDC dc, const RECT& r) { ArrowButton(dc, r, Dir::kDown, true); }}};
    case 11: return {{8, 8, PanelPiece}};
    case 12: return {{16, 20, HeaderBackground}, {40, 16, RowHeadingBackground}};
    default: return {};
  }
}

}  // namespace

// Builds the piece list without painting it, so this answer and DrawKindStrip's cannot disagree.
bool HasBuiltInKind(int kind) { return !KindPieces(kind).empty(); }

std::optional<Strip> DrawKindStrip(int kind) {
  const std::vector<Piece> pieces = KindPieces(kind);
  if (pieces.empty()) return std::nullopt;
  int width = 0, height = 0;
  // The strip is as wide as all pieces together and as high as the tallest: kind 6 gives 3 x 17 =
  // 51 by 22, with images starting at x = 0, 17 and 34.
  for (const Piece& p : pieces) width += p.width, height = std::max(height, p.height);
  HDC dc = CreateCompatibleDC(nullptr);
  Strip strip;
  strip.bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(dc, strip.bitmap);
  // Pieces may be shorter than the strip, as the 15-pixel ones of kind 5 in its height of 20; the
  // space below them stays white.
  Fill(dc, 0, 0, width, height, kWhite);
  int x = 0;
  for (const Piece& p : pieces) {
    const RECT r{x, 0, x + p.width, p.height};
    p.paint(dc, r);
    strip.states.push_back(r);
    x += p.width;
  }
  // The bitmap outlives this DC, so it is taken out before the DC is deleted; the caller then owns
  // it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return strip;
}

void FillPanelPattern(HDC dc, const RECT& area) {
  for (int y = area.top; y < area.bottom; y += 8) {
    for (int x = area.left; x < area.right; x += 8) {
      // Tiles start at the area's own corner, and those at the right and bottom are cut to fit.
      // For an area from x = 10 to 30 they start at 10, 18 and 26; the last is 4 wide, and its
      // second dot, at x = 30, is left out.
      const RECT piece{x, y, std::min(x + 8, static_cast<int>(area.right)), std::min(y + 8, static_cast<int>(area.bottom))};
      Fill(dc, piece.left, piece.top, piece.right, piece.bottom, kPanel);
      Fill(dc, x, y, x + 1, y + 1, kPanelDot);
      if (x + 4 < area.right && y + 4 < area.bottom) Fill(dc, x + 4, y + 4, x + 5, y + 5, kPanelDot);
    }
  }
}

// The font, background mode and text colour are put back afterwards, so the caller's DC keeps its
// settings. Null or empty text draws nothing, and an ampersand appears as itself because of
// DT_NOPREFIX.
void DrawElementText(HDC dc, const Element& element, const char* text, RECT area, UINT format, HFONT font) {
  if (!text || !*text) return;
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, element.hasColors ? element.textColor : kText);
  ::DrawText(dc, text, -1, &area, format | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

void DrawLook(HDC dc, const Element& element, const RECT& a, bool pressed, HFONT font) {
  switch (element.look) {
    case Look::kNone: return;
    case Look::kWindow: {
      Fill(dc, a.left, a.top, a.right, a.bottom, element.hasColors ? element.backColor : kWindowFace);
      if (!element.caption.empty()) {
        Fill(dc, a.left, a.top, a.right, a.top + 28, kTitle);
        // A copy is changed to force white on the dark bar, whatever text colour the element has;
        // the caller's element is untouched.
        Element title = element;
        title.hasColors = true, title.textColor = kWhite;
        DrawElementText(dc, title, element.caption.c_str(), RECT{a.left + 12, a.top, a.right - 12, a.top + 28},
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE, font);
      }
      // The frame comes last because the title bar covers the top edge and the upper part of both
      // sides.
      return Frame(dc, a, kBorder);
    }
    case Look::kButton: {
      ButtonImage(dc, a, pressed ? 2 : 1, {kButton, kButtonLight, kButtonPressed});
      Element label = element;
      label.hasColors = true, label.textColor = kWhite;
      // A pressed caption moves one pixel right and down with its whole rectangle, so it stays
      // centred in the same way.
      const int shift = pressed ? 1 : 0;
      return DrawElementText(dc, label, element.caption.c_str(),
                             RECT{a.left + shift, a.top + shift, a.right + shift, a.bottom + shift},
                             DT_CENTER | DT_VCENTER | DT_SINGLELINE, font);
    }
    case Look::kField:
      Fill(dc, a.left, a.top, a.right, a.bottom, kWhite);
      return Frame(dc, a, kFieldBorder);
    case Look::kPanel:
      FillPanelPattern(dc, a);
      return Frame(dc, a, kFieldBorder);
    // Paints no background, so what is already in the DC shows around the letters.
    case Look::kLabel:
      return DrawElementText(dc, element, element.caption.c_str(), a, DT_LEFT | DT_VCENTER | DT_SINGLELINE, font);
  }
}

}  // namespace vizedod
