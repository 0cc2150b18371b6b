// Drawing elements and texts, hit tests and element shapes.
#include <algorithm>

#include "outside/vizedod/vizedod.h"

namespace vizedod {
namespace {

// States 0 and 2 are the pressed faces of the two pairs; any other number counts as normal.
bool IsPressed(int state) { return state == 0 || state == 2; }

RECT AtOrigin(const RECT& r) { return RECT{0, 0, r.right - r.left, r.bottom - r.top}; }

void CopyImage(HDC dc, HBITMAP picture, const RECT& from, const RECT& to) {
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(source, picture);
  const int w = from.right - from.left, h = from.bottom - from.top;
  // Equal sizes are copied pixel for pixel; only a real difference in size goes through scaling.
  if (w == to.right - to.left && h == to.bottom - to.top) {
    BitBlt(dc, to.left, to.top, w, h, source, from.left, from.top, SRCCOPY);
  } else {
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left, from.top, w, h,
               SRCCOPY);
  }
  // The picture belongs to the skin and must be released from this DC, so that it can be selected
  // again for the next drawing.
  SelectObject(source, old);
  DeleteDC(source);
}

// A rectangle with round corners of radius r, built from two bands and
// four corner discs.
HRGN RoundRegion(const RECT& a, int r) {
  // The radius is held to half the shorter side, or the bands would turn inside out. Radius 20 on
  // a 100 x 30 area becomes min(20, 50, 15) = 15.
  r = std::min({r, static_cast<int>(a.right - a.left) / 2, static_cast<int>(a.bottom - a.top) / 2});
  HRGN region = CreateRectRgn(a.left + r, a.top, a.right - r, a.bottom);
  auto add = [&](HRGN part) {
    // CombineRgn copies the part's shape into the region, so the part can be deleted straight
    // after. The finished region belongs to the caller.
    CombineRgn(region, region, part, RGN_OR);
    DeleteObject(part);
  };
  add(CreateRectRgn(a.left, a.top + r, a.right, a.bottom - r));
  add(CreateEllipticRgn(a.left, a.top, a.left + 2 * r, a.top + 2 * r));
  add(CreateEllipticRgn(a.right - 2 * r, a.top, a.right, a.top + 2 * r));
  add(CreateEllipticRgn(a.left, a.bottom - 2 * r, a.left + 2 * r, a.bottom));
  add(CreateEllipticRgn(a.right - 2 * r, a.bottom - 2 * r, a.right, a.bottom));
  return region;
}

}  // namespace

// Creates the font at first use and caches it under the element's address, which holds because map
// nodes do not move. The lock covers both the lookup and the creation. The skin deletes the handle
// in its destructor, so callers must not. If creation fails, the slot stays null and the next call
// tries again.
HFONT Skin::FontFor(const Element& element) const {
  if (!element.font) return nullptr;
  std::lock_guard lock(fontsLock_);
  HFONT& font = fonts_[&element];
  if (!font) font = CreateFontIndirect(&*element.font);
  return font;
}

// A window is drawn in its own coordinates from 0,0; other elements keep their place inside the
// parent. A window with the rectangle 0,110,1024,768 becomes 0,0,1024,658.
RECT Skin::AreaOf(const Element& element) const {
  return element.look == Look::kWindow ? AtOrigin(element.rect) : element.rect;
}

BOOL Skin::DrawElement(int id, HDC dc, int state, int set) const {
  const Element* element = Find(id, set);
  if (!element) return FALSE;
  const RECT area = AreaOf(*element);
  return DrawElementIn(id, dc, state, &area, set);
}

BOOL Skin::DrawElementIn(int id, HDC dc, int state, const RECT* area, int set) const {
  const Element* element = Find(id, set);
  if (!element || !dc) return FALSE;
  const RECT to = area ? *area : AreaOf(*element);
  // A pressed state without a pressed image falls back to the normal image. If that is absent too,
  // DrawLook paints the element.
  const auto& image = IsPressed(state) && element->pressedImage ? element->pressedImage : element->normalImage;
  if (image && page_) {
    CopyImage(dc, page_, *image, to);
  } else {
    DrawLook(dc, *element, to, IsPressed(state), FontFor(*element));
  }
  if (element->look != Look::kWindow) return TRUE;
  // Children stand in the window's client coordinates, so they keep their
  // places when the window is drawn at the origin.
  for (const ElementKey& key : data_.order) {
    if (key.first != set) continue;
    const Element& child = data_.elements.at(key);
    // An element that names itself as its parent is skipped, since it would otherwise draw itself
    // without end.
    if (child.parent != id || &child == element) continue;
    DrawElementIn(key.second, dc, 1, &child.rect, set);
  }
  return TRUE;
}

BOOL Skin::DrawTextIn(int id, HDC dc, const char* text, int set) const {
  const Element* element = Find(id, set);
  if (!element || !dc) return FALSE;
  // This overload uses the element's text area, or its rectangle when there is none. It aligns
  // left and shortens long text with an ellipsis.
  const RECT area = element->textRect ? *element->textRect : element->rect;
  DrawElementText(dc, *element, text, area, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                  FontFor(*element));
  return TRUE;
}

BOOL Skin::DrawTextIn(int id, HDC dc, const char* text, const RECT* area, int set) const {
  const Element* element = Find(id, set);
  if (!element || !dc) return FALSE;
  // Here the text is centred in the given area and textRect plays no part; a null area means the
  // element's own.
  const RECT to = area ? *area : AreaOf(*element);
  DrawElementText(dc, *element, text, to, DT_CENTER | DT_VCENTER | DT_SINGLELINE, FontFor(*element));
  return TRUE;
}

// The caller must delete the returned region. With atOrigin the shape starts at 0,0 for every
// look, otherwise only for a window.
HRGN Skin::ElementRegion(int id, int set, bool atOrigin) const {
  const Element* element = Find(id, set);
  if (!element) return nullptr;
  const RECT area = atOrigin ? AtOrigin(element->rect) : AreaOf(*element);
  return element->round > 0 ? RoundRegion(area, element->round) : CreateRectRgnIndirect(&area);
}

bool Skin::HitTest(int id, int x, int y, int set) const {
  // Points are tested in the coordinates AreaOf uses: from the window's own corner for a window,
  // in the parent's coordinates for anything else.
  HRGN region = ElementRegion(id, set, false);
  if (!region) return false;
  const bool hit = PtInRegion(region, x, y);
  DeleteObject(region);
  return hit;
}

}  // namespace vizedod
