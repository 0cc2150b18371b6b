// The header control: items, order and layout by message.
#include <algorithm>
#include <cstring>

#include "platform/ui/listview/header_state.h"

namespace dvr::hdr {
namespace {

// Font height plus 8 pixels, so a 16-pixel font gives a 24-pixel header.
int HeaderHeight(const State& s) { return ctl::FontHeight(ctl::FontOf(s)) + 8; }

// Writes just the fields that out->mask asks for. The display position comes in as an argument
// because an Item does not know its own place; State::order holds that.
void CopyOut(const Item& item, int order, HDITEM* out) {
  if (out->mask & HDI_WIDTH) out->cxy = item.width;
  if ((out->mask & HDI_TEXT) && out->pszText && out->cchTextMax > 0) {
    // cchTextMax counts the terminator: "Width" into a buffer of 4 gives "Wid". The check above
    // for a positive size keeps the subtraction from wrapping to a huge size_t.
    size_t n = std::min(item.text.size(), static_cast<size_t>(out->cchTextMax - 1));
    std::memcpy(out->pszText, item.text.data(), n);
    out->pszText[n] = '\0';
  }
  if (out->mask & HDI_FORMAT) out->fmt = item.fmt;
  if (out->mask & HDI_LPARAM) out->lParam = item.data;
  if (out->mask & HDI_BITMAP) out->hbm = item.bitmap;
  if (out->mask & HDI_IMAGE) out->iImage = item.image;
  if (out->mask & HDI_ORDER) out->iOrder = order;
}

// HDI_ORDER is left out here because the position lives in State::order; Insert and SetItem apply
// it themselves. A negative width becomes 0 and a null text becomes empty.
void CopyIn(const HDITEM& in, Item* item) {
  if (in.mask & HDI_WIDTH) item->width = std::max(0, in.cxy);
  if (in.mask & HDI_TEXT) item->text = in.pszText ? in.pszText : "";
  if (in.mask & HDI_FORMAT) item->fmt = in.fmt;
  if (in.mask & HDI_LPARAM) item->data = in.lParam;
  if (in.mask & HDI_BITMAP) item->bitmap = in.hbm;
  if (in.mask & HDI_IMAGE) item->image = in.iImage;
}

int PositionOf(const State& s, int index) {
  auto it = std::find(s.order.begin(), s.order.end(), index);
  return it == s.order.end() ? -1 : static_cast<int>(it - s.order.begin());
}

// The index must already be in s.order, since PositionOf's -1 would make the erase invalid. The
// position counts after the item is taken out: in {0, 1, 2}, moving item 0 to position 2 leaves
// {1, 2}, then gives {1, 2, 0}.
void MoveToPosition(State& s, int index, int position) {
  int count = static_cast<int>(s.order.size());
  position = std::clamp(position, 0, count - 1);
  s.order.erase(s.order.begin() + PositionOf(s, index));
  s.order.insert(s.order.begin() + position, index);
}

LRESULT Insert(State& s, int at, const HDITEM* in) {
  if (!in) return -1;
  int count = static_cast<int>(s.items.size());
  at = std::clamp(at, 0, count);
  Item item;
  CopyIn(*in, &item);
  s.items.insert(s.items.begin() + at, item);
  // The order holds item indices, so those at or after the new one shift up first; adding `at`
  // afterwards keeps the order a permutation of the items.
  for (int& index : s.order) {
    if (index >= at) ++index;
  }
  int position = (in->mask & HDI_ORDER) ? std::clamp(in->iOrder, 0, count) : count;
  if ((in->mask & HDI_ORDER) == 0) {
    // With order {1, 0} and an insert at 0, the shift gives {2, 1}; the old item 0 is now item 1
    // at position 1, so the new item goes in front of it: {2, 0, 1}.
    position = static_cast<int>(s.order.size());
    // A new item without an order goes where its index neighbour is.
    if (at < count) position = PositionOf(s, at + 1);
  }
  s.order.insert(s.order.begin() + position, at);
  ctl::Redraw(s.hwnd);
  return at;
}

BOOL Delete(State& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.items.size())) return FALSE;
  s.items.erase(s.items.begin() + index);
  // The position is looked up while the order still has the old numbering, and only then do the
  // higher indices move down. Deleting item 0 from {2, 0, 1} gives {2, 1}, then {1, 0}.
  s.order.erase(s.order.begin() + PositionOf(s, index));
  for (int& i : s.order) {
    if (i > index) --i;
  }
  // The item under a press, track or drag may go (its parent deleted the
  // column from a notice); the mouse then has nothing left to move.
  if (s.hot == index) {
    // Cleared before the capture is released, because the WM_CAPTURECHANGED that follows comes
    // back through Handle to OnMouse, which should find no item in hand.
    s.hot = -1;
    s.mode = Mode::kIdle;
    if (GetCapture() == s.hwnd) ReleaseCapture();
  } else if (s.hot > index) {
    // The pressed item moved down one index, so the mouse keeps hold of the same item.
    --s.hot;
  }
  ctl::Redraw(s.hwnd);
  return TRUE;
}

// Asks the parent first, and a nonzero answer to HDN_ITEMCHANGING refuses the change. The parent
// sees a copy, so what it writes there does not reach the item.
BOOL SetItem(State& s, int index, const HDITEM* in) {
  if (!in || index < 0 || index >= static_cast<int>(s.items.size())) return FALSE;
  HDITEM proposed = *in;
  if (SendHeaderNotify(s, HDN_ITEMCHANGING, index, 0, &proposed)) return FALSE;
  // The parent may have destroyed the window while answering; the state is still readable only
  // because HeaderProc runs this inside Hold.
  if (!IsWindow(s.hwnd)) return FALSE;
  CopyIn(*in, &s.items[index]);
  if (in->mask & HDI_ORDER) MoveToPosition(s, index, in->iOrder);
  SendHeaderNotify(s, HDN_ITEMCHANGED, index, 0, &proposed);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

// Only works out the place; the caller moves the window. The area's top is moved down by the
// header's height, leaving the caller the space for its rows. HDS_HIDDEN takes no space.
LRESULT Layout(State& s, HDLAYOUT* layout) {
  if (!layout || !layout->prc || !layout->pwpos) return FALSE;
  RECT& area = *layout->prc;
  int height = (ctl::StyleOf(s.hwnd) & HDS_HIDDEN) ? 0 : HeaderHeight(s);
  *layout->pwpos = WINDOWPOS{};
  layout->pwpos->hwnd = s.hwnd;
  layout->pwpos->x = area.left;
  layout->pwpos->y = area.top;
  layout->pwpos->cx = area.right - area.left;
  layout->pwpos->cy = height;
  layout->pwpos->flags = SWP_NOZORDER | SWP_NOACTIVATE;
  area.top += height;
  return TRUE;
}

BOOL OrderArray(State& s, bool set, int count, int* array) {
  if (!array || count != static_cast<int>(s.items.size())) return FALSE;
  if (!set) {
    std::copy(s.order.begin(), s.order.end(), array);
    return TRUE;
  }
  std::vector<int> order(array, array + count), check = order;
  // A sorted permutation must read 0, 1, 2 and so on, which catches duplicates and out-of-range
  // values together: {0, 2, 2} fails at i = 1. ItemRect and HitTest index the items by these
  // values without checking them.
  std::sort(check.begin(), check.end());
  for (int i = 0; i < count; ++i) {
    if (check[i] != i) return FALSE;  // not a permutation of the items
  }
  s.order = std::move(order);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

// wParam is an item index for most messages, a display position for HDM_ORDERTOINDEX and the
// array's length for the two order array messages.
LRESULT ItemMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam) {
  int index = static_cast<int>(wParam);
  int count = static_cast<int>(s.items.size());
  switch (message) {
    case HDM_GETITEMCOUNT: return count;
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(s.images);
    case HDM_SETIMAGELIST: {
      HANDLE old = s.images;
      s.images = reinterpret_cast<HANDLE>(lParam);
      ctl::Redraw(s.hwnd);
      return reinterpret_cast<LRESULT>(old);
    }
    case HDM_INSERTITEM: return Insert(s, index, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_DELETEITEM: return Delete(s, index);
    case HDM_GETITEM:
      if (index < 0 || index >= count || !lParam) return FALSE;
      CopyOut(s.items[index], PositionOf(s, index), reinterpret_cast<HDITEM*>(lParam));
      return TRUE;
    case HDM_SETITEM: return SetItem(s, index, reinterpret_cast<const HDITEM*>(lParam));
    case HDM_LAYOUT: return Layout(s, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_GETITEMRECT:
      if (index < 0 || index >= count || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(s, index);
      return TRUE;
    case HDM_HITTEST: {
      auto* info = reinterpret_cast<HDHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitTest(s, info->pt, &info->flags);
      return info->iItem;
    }
    case HDM_ORDERTOINDEX: return index >= 0 && index < count ? s.order[index] : index;
    case HDM_GETORDERARRAY: return OrderArray(s, false, index, reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY: return OrderArray(s, true, index, reinterpret_cast<int*>(lParam));
    default: return 0;
  }
}

LRESULT Handle(State* s, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (ctl::HandleFont(*s, message, wParam, lParam, &result)) return result;
  if (message >= HDM_FIRST && message <= HDM_SETORDERARRAY) return ItemMessage(*s, message, wParam, lParam);
  switch (message) {
    case WM_NCDESTROY:
      // Only detaches the state, so it can still be used until the outermost Hold returns and
      // frees it.
      views::Release(hwnd, *s);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT:
    case WM_PRINTCLIENT:
      Paint(*s, wParam);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      return OnMouse(*s, message, wParam, lParam);
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// The state is attached at WM_NCCREATE and detached at WM_NCDESTROY; messages outside that span
// find none and get default handling. Hold counts nested calls, as a notice sent from Handle can
// lead back here.
LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) ctl::AttachState(hwnd, std::make_unique<State>());
  State* s = Of(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  return views::Hold(s, [&] { return Handle(s, hwnd, message, wParam, lParam); });
}

}  // namespace

State* Of(HWND hwnd) { return ctl::StateOf<State>(hwnd); }

// Adds up widths in display order until the item is reached. With widths 50 and 80 and order {1,
// 0}, item 0 spans 80 to 130. An index not in the order gives an empty rectangle.
RECT ItemRect(const State& s, int index) {
  RECT client = ctl::ClientRect(s.hwnd);
  int x = 0;
  for (int i : s.order) {
    if (i == index) return RECT{x, 0, x + s.items[i].width, client.bottom};
    x += s.items[i].width;
  }
  return RECT{};
}

int HitTest(const State& s, POINT pt, UINT* flags) {
  RECT client = ctl::ClientRect(s.hwnd);
  *flags = HHT_NOWHERE;
  if (pt.y < 0 || pt.y >= client.bottom) return -1;
  int x = 0, found = -1;
  for (int i : s.order) {
    int right = x + s.items[i].width;
    // Dividers are checked first so that a zero-width item can be pulled open.
    if (pt.x >= right - kDividerSlop && pt.x <= right + kDividerSlop) {
      *flags = HHT_ONDIVIDER;
      // The loop goes on after a match, so the last divider in reach wins. With widths 100 and 0,
      // both dividers lie at 100 and a point at 102 gives the second, zero-width item.
      found = i;
    } else if (found < 0 && pt.x >= x && pt.x < right) {
      *flags = HHT_ONHEADER;
      found = i;
    }
    x = right;
  }
  return found;
}

// The notice lives on the stack and points at the caller's HDITEM, so both are good only during
// the call. The parent may destroy the window meanwhile.
LRESULT SendHeaderNotify(State& s, UINT code, int item, int button, HDITEM* proposed) {
  NMHEADER nm{};
  nm.iItem = item;
  nm.iButton = button;
  nm.pitem = proposed;
  return ctl::Notify(s.hwnd, &nm.hdr, code);
}

}  // namespace dvr::hdr

namespace dvr {
void RegisterHeaderClass() { ctl::RegisterControlClass(WC_HEADER, hdr::HeaderProc); }
}  // namespace dvr
