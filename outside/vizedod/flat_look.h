// The engine's own drawing, for skins that name no picture: one flat look
// for every control kind and element, drawn only with whole-pixel fills so
// the same pixels come out on every machine (the kind strips are compared
// with stored PNGs in the tests).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "outside/vizedod/skin_data.h"
#include "platform/gdi/gdi.h"

namespace vizedod {

// A picture and the rectangles of its images, in state order (state n is
// states[n - 1]). The bitmap belongs to whoever holds the Strip.
struct Strip {
  HBITMAP bitmap = nullptr;
  std::vector<RECT> states;
};

// The built-in strip of a control kind: 0 push buttons (normal, pressed,
// disabled, mask), 13 tabs and the panel they open onto (the panel's
// seamless pattern, chosen tab, disabled tab, mask), 1 check box and 2
// radio button (checked, unchecked, checked disabled, unchecked disabled,
// mask), 4 horizontal scroll bar (first arrow, second arrow, thumb, track),
// 5 list (vertical bar's four, horizontal bar's four, header background,
// header separator, corner), 6 combo button (normal, pressed, mask), 7 spin
// arrows (up, up pressed, down, down pressed), 11 panel piece, 12 schedule
// headings (column, row). Nothing for other kinds.
std::optional<Strip> DrawKindStrip(int kind);
bool HasBuiltInKind(int kind);

// One element in its look at `area`; `pressed` matters for buttons. The
// caption uses `font` (null: the DC's font).
void DrawLook(HDC dc, const Element& element, const RECT& area, bool pressed, HFONT font);

// Text in an element's colours, transparent, with DrawText `format`.
void DrawElementText(HDC dc, const Element& element, const char* text, RECT area, UINT format, HFONT font);

// Fills `area` with the panel pattern (the kind 11 piece repeated).
void FillPanelPattern(HDC dc, const RECT& area);

}  // namespace vizedod
