// List boxes: the item store, selection, geometry and the LB_ messages.
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/ui/controls/listbox_state.h"

namespace dvr::ctl {
namespace {

// Keeps a list box's items in a vector and answers the LB_ messages on it. ListMessages handles
// the store and passes what it does not know to GeometryMessages, which passes the rest to
// SelectionMessages, where unknown messages end as LB_ERR. The selection, caret, anchor and top in
// ListState are indices into that vector, so adding or removing items has to move them too, and
// ends with UpdateScrollBar and Redraw. Style questions are put in LBS_ terms even when the list
// belongs to a combo box, whose own style then decides.
DWORD ListStyle(const ListState& s) {
  if (!s.combo) return StyleOf(s.hwnd);
  DWORD combo = StyleOf(s.combo);
  // The CBS_ and LBS_ flags have different bit values, so they are mapped one by one. A style not
  // mapped here, such as LBS_DISABLENOSCROLL, reads as unset for a combo box's list.
  DWORD style = 0;
  if (combo & CBS_SORT) style |= LBS_SORT;
  if (combo & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
  if (combo & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
  if (combo & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
  return style;
}

bool OwnerDrawn(const ListState& s) { return (ListStyle(s) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }

// Where owner-draw questions go, with the type and id they carry.
HWND OwnerOf(const ListState& s, UINT* type, UINT* id, HWND* item) {
  // The owner knows the combo box, not the list inside it, so a combo box's list asks under the
  // combo box's type, id and handle.
  HWND control = s.combo ? s.combo : s.hwnd;
  *type = s.combo ? ODT_COMBOBOX : ODT_LISTBOX;
  *id = static_cast<UINT>(GetDlgCtrlID(control));
  *item = control;
  return NotifyTarget(control);
}

// Asks the owner for an item's height by WM_MEASUREITEM. A negative index asks as item 0, which
// serves the one height shared by a fixed-height list.
int Measure(ListState& s, int index) {
  MEASUREITEMSTRUCT mis{};
  HWND item;
  HWND owner = OwnerOf(s, &mis.CtlType, &mis.CtlID, &item);
  mis.itemID = static_cast<UINT>(index < 0 ? 0 : index);
  // The font's height plus 2 is filled in beforehand, so it stands if there is no owner or the
  // owner leaves the field alone.
  mis.itemHeight = static_cast<UINT>(FontHeight(FontOf(s)) + 2);
  if (index >= 0 && index < static_cast<int>(s.items.size())) mis.itemData = s.items[index].data;
  if (owner) SendMessage(owner, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // At least one pixel, so that walks over the items make progress down the window.
  return std::max(1, static_cast<int>(mis.itemHeight));
}

// Tells the owner that an item is going, so that it can free what the data refers to. Must run
// while the item is still in the store, because the message carries its data. The index must be
// valid.
void AnnounceDelete(ListState& s, int index) {
  // A list that draws itself sends nothing for an item whose data was left at 0.
  if (!OwnerDrawn(s) && s.items[index].data == 0) return;
  DELETEITEMSTRUCT dis{};
  HWND owner = OwnerOf(s, &dis.CtlType, &dis.CtlID, &dis.hwndItem);
  dis.itemID = static_cast<UINT>(index);
  dis.itemData = s.items[index].data;
  if (owner) SendMessage(owner, WM_DELETEITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// The owner's order of a new item's data against item `index`'s (-1, 0, 1):
// a sorted owner-drawn list without strings cannot sort by itself.
int CompareWithItem(ListState& s, ULONG_PTR data, int index) {
  COMPAREITEMSTRUCT cis{};
  HWND owner = OwnerOf(s, &cis.CtlType, &cis.CtlID, &cis.hwndItem);
  // The new item is not in the store yet and has no index, hence -1.
  cis.itemID1 = static_cast<UINT>(-1);
  cis.itemData1 = data;
  cis.itemID2 = static_cast<UINT>(index);
  cis.itemData2 = s.items[index].data;
  // Without an owner the answer is 1, so SortedIndex places the new item at the end.
  return owner ? static_cast<int>(SendMessage(owner, WM_COMPAREITEM, cis.CtlID, reinterpret_cast<LPARAM>(&cis))) : 1;
}

// Where a sorted item goes: after every item that does not come after it.
long SortedIndex(ListState& s, const ListItem& item) {
  // Binary search for the upper bound; it relies on the items already being in order. Adding 20 to
  // {10, 20, 30, 40}: mid 2 holds 30, so high becomes 2; mid 1 holds 20, which is not greater, so
  // low becomes 2. The new 20 goes to index 2, after its equal.
  long low = 0, high = static_cast<long>(s.items.size());
  while (low < high) {
    const long mid = (low + high) / 2;
    const bool before = HasStrings(s) ? strcasecmp(item.text.c_str(), s.items[mid].text.c_str()) < 0
                                      : CompareWithItem(s, item.data, static_cast<int>(mid)) < 0;
    if (before) high = mid;
    else low = mid + 1;
  }
  return low;
}

bool Valid(const ListState& s, long index) { return index >= 0 && index < static_cast<long>(s.items.size()); }

// Narrows to 32 bits before taking the sign, so that -1 is recognised whether it arrives as
// 0xFFFFFFFF or extended to the full width of WPARAM.
long Index(WPARAM w) { return static_cast<long>(static_cast<int>(static_cast<std::uint32_t>(w))); }

// Adds an item and returns its index. In a list with strings lParam is the text, and null counts
// as empty text; otherwise lParam is the item's data itself.
int Insert(ListState& s, long index, LPARAM lParam, bool sorted) {
  ListItem item;
  if (HasStrings(s)) item.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
  else item.data = static_cast<ULONG_PTR>(lParam);
  int count = static_cast<int>(s.items.size());
  // A negative index or one beyond the end appends. This also gives LB_ADDSTRING, which passes -1,
  // its place in an unsorted list.
  if (index < 0 || index > count) index = count;
  if (sorted) index = SortedIndex(s, item);
  s.items.insert(s.items.begin() + index, std::move(item));
  // Keeps the three indices on the items they named: with the selection at 2, an insertion at 1 or
  // 2 moves it to 3. An unset index is -1, below any insertion point, and stays so.
  for (int* at : {&s.selection, &s.caret, &s.anchor}) {
    if (*at >= index) ++*at;
  }
  // Measured after the insertion, because Measure reads the item's data from the store.
  if (ListStyle(s) & LBS_OWNERDRAWVARIABLE) s.items[index].height = Measure(s, static_cast<int>(index));
  UpdateScrollBar(s);
  Redraw(s.hwnd);
  return static_cast<int>(index);
}

// Removes an item and returns how many are left, or LB_ERR for a bad index.
int Delete(ListState& s, long index) {
  if (!Valid(s, index)) return LB_ERR;
  AnnounceDelete(s, static_cast<int>(index));
  s.items.erase(s.items.begin() + index);
  // An index on the deleted item becomes unset; those behind it move down by one. Deleting item 1
  // turns a selection of 1 into -1 and one of 3 into 2.
  for (int* at : {&s.selection, &s.caret, &s.anchor}) {
    if (*at == index) *at = -1;
    else if (*at > index) --*at;
  }
  // Deleting the last item may leave top past the end; it is held to the new last item, or 0 in an
  // empty list.
  s.top = std::clamp(s.top, 0, std::max(0, static_cast<int>(s.items.size()) - 1));
  UpdateScrollBar(s);
  Redraw(s.hwnd);
  return static_cast<int>(s.items.size());
}

void Reset(ListState& s) {
  // The owner hears of the items in index order before the store is emptied, since each message
  // needs its item's data.
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) AnnounceDelete(s, i);
  s.items.clear();
  s.selection = s.caret = s.anchor = -1;
  s.top = 0;
  UpdateScrollBar(s);
  Redraw(s.hwnd);
}

// Searches from the item after start, wraps round and looks at start itself last: with 5 items and
// start 3 the order is 4, 0, 1, 2, 3. An invalid start, such as -1, begins at item 0. Case is
// ignored. Without strings the data is compared with lParam and exact makes no difference.
int Find(const ListState& s, long start, LPARAM lParam, bool exact) {
  int count = static_cast<int>(s.items.size());
  if (count == 0) return LB_ERR;
  // A null text becomes empty; as a prefix it matches the first item examined.
  std::string wanted = lParam && HasStrings(s) ? reinterpret_cast<LPCSTR>(lParam) : "";
  int first = Valid(s, start) ? static_cast<int>(start) + 1 : 0;
  for (int n = 0; n < count; ++n) {
    const ListItem& item = s.items[(first + n) % count];
    bool match = HasStrings(s) ? (exact ? strcasecmp(item.text.c_str(), wanted.c_str()) == 0
                                        : strncasecmp(item.text.c_str(), wanted.c_str(), wanted.size()) == 0)
                               : item.data == static_cast<ULONG_PTR>(lParam);
    if (match) return (first + n) % count;
  }
  return LB_ERR;
}

// Without strings the "text" is the item's data, copied as raw bytes, and its size is the length.
// With a null buffer or lengthOnly nothing is copied.
LRESULT GetText(const ListState& s, long index, LPARAM buffer, bool lengthOnly) {
  if (!Valid(s, index)) return LB_ERR;
  const ListItem& item = s.items[index];
  if (!HasStrings(s)) {
    if (!lengthOnly && buffer) std::memcpy(reinterpret_cast<void*>(buffer), &item.data, sizeof item.data);
    return sizeof item.data;
  }
  // Copies the terminating null as well, so the caller's buffer needs one byte more than the
  // length returned here.
  if (!lengthOnly && buffer) std::memcpy(reinterpret_cast<char*>(buffer), item.text.c_str(), item.text.size() + 1);
  return static_cast<LRESULT>(item.text.size());
}

LRESULT SetSel(ListState& s, bool select, long index) {
  if (!IsMultiple(s)) return LB_ERR;
  // Index -1 means all items; the caret and the anchor stay where they are.
  if (index == -1) {
    for (auto& item : s.items) item.selected = select;
  } else if (Valid(s, index)) {
    s.items[index].selected = select;
    s.caret = static_cast<int>(index);
    s.anchor = static_cast<int>(index);
  } else {
    return LB_ERR;
  }
  Redraw(s.hwnd);
  return LB_OKAY;
}

// An invalid index, -1 included, clears the selection and returns LB_ERR, so that result also
// follows a deliberate clearing.
LRESULT SetCurSel(ListState& s, long index) {
  if (IsMultiple(s)) return LB_ERR;
  s.selection = Valid(s, index) ? static_cast<int>(index) : -1;
  s.caret = s.selection;
  if (s.selection >= 0) EnsureVisible(s, s.selection);
  Redraw(s.hwnd);
  return s.selection >= 0 ? s.selection : LB_ERR;
}

LRESULT SelectionMessages(ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETSEL:
      // This message carries the flag in wParam and the index in lParam, the reverse of the
      // messages around it that pass an index.
      return SetSel(s, wParam != 0, static_cast<long>(static_cast<int>(lParam)));
    case LB_SETCURSEL:
      return SetCurSel(s, Index(wParam));
    case LB_GETSEL:
      if (!Valid(s, Index(wParam))) return LB_ERR;
      return IsMultiple(s) ? (s.items[wParam].selected ? 1 : 0) : (s.selection == Index(wParam) ? 1 : 0);
    case LB_GETCURSEL:
      // A list with multiple selection has no single selected item and answers with its caret.
      return IsMultiple(s) ? s.caret : s.selection;
    case LB_GETSELCOUNT:
      if (!IsMultiple(s)) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(), [](const ListItem& i) { return i.selected; });
    case LB_GETSELITEMS: {
      if (!IsMultiple(s)) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lParam);
      int n = 0;
      // Stops at the capacity given in wParam; the indices come out in ascending order and the
      // result is how many were written.
      for (int i = 0; i < static_cast<int>(s.items.size()) && n < static_cast<int>(wParam); ++i) {
        if (s.items[i].selected) out[n++] = i;
      }
      return n;
    }
    case LB_SELECTSTRING: {
      int found = Find(s, Index(wParam), lParam, false);
      if (found == LB_ERR) return LB_ERR;
      // SetSel adds the item to what is already selected and returns LB_OKAY, so the index is
      // returned in its place.
      if (IsMultiple(s)) return SetSel(s, true, found) == LB_ERR ? LB_ERR : found;
      return SetCurSel(s, found);
    }
    case LB_SETCARETINDEX:
      if (!Valid(s, Index(wParam))) return LB_ERR;
      s.caret = static_cast<int>(wParam);
      EnsureVisible(s, s.caret);
      Redraw(s.hwnd);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return s.caret >= 0 ? s.caret : 0;
  }
  return LB_ERR;
}

LRESULT GeometryMessages(ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETTOPINDEX:
      // Top 0 is accepted for an empty list although it names no item.
      if (!Valid(s, Index(wParam)) && !(wParam == 0 && s.items.empty())) return LB_ERR;
      s.top = static_cast<int>(wParam);
      UpdateScrollBar(s);
      Redraw(s.hwnd);
      return LB_OKAY;
    case LB_GETITEMHEIGHT:
      return ItemHeight(s, static_cast<int>(Index(wParam)));
    case LB_SETITEMHEIGHT: {
      int height = LOWORD(static_cast<std::uintptr_t>(lParam));
      if (height <= 0 || height > 255) return LB_ERR;
      // A variable-height list sets the height of the one item named; otherwise the height is
      // common to the list. Heights from 1 to 255 are accepted.
      if ((ListStyle(s) & LBS_OWNERDRAWVARIABLE) && Valid(s, Index(wParam))) s.items[wParam].height = height;
      else s.itemHeight = height;
      UpdateScrollBar(s);
      Redraw(s.hwnd);
      return LB_OKAY;
    }
    case LB_GETITEMRECT:
      if (!Valid(s, Index(wParam)) || !lParam) return LB_ERR;
      *reinterpret_cast<RECT*>(lParam) = ItemRect(s, static_cast<int>(wParam));
      return LB_OKAY;
    case LB_ITEMFROMPOINT: {
      bool outside = false;
      int index = ItemFromPoint(s, PointOf(lParam), &outside);
      // No item under the point becomes the last item, or 0 in an empty list: below the last of 8
      // items the answer is 7 in the low word and 1 in the high word.
      if (index < 0) index = std::max(0, static_cast<int>(s.items.size()) - 1);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside ? 1u : 0u));
    }
    case LB_SETHORIZONTALEXTENT:
      s.horizontalExtent = static_cast<int>(wParam);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return s.horizontalExtent;
  }
  return SelectionMessages(s, message, wParam, lParam);
}

}  // namespace

ListState* ListOf(HWND list) { return StateOf<ListState>(list); }

// A combo box's list is single selection whatever its own style says.
bool IsMultiple(const ListState& s) {
  return !s.combo && (ListStyle(s) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

// A list that draws itself has strings by definition; an owner-drawn one must ask for them with
// LBS_HASSTRINGS.
bool HasStrings(const ListState& s) {
  DWORD style = ListStyle(s);
  return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

int ItemHeight(ListState& s, int index) {
  if ((ListStyle(s) & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < static_cast<int>(s.items.size())) {
    return s.items[index].height;
  }
  // 0 marks a height not yet worked out. The result is kept until something resets it, as
  // ListBoxProc does on a font change. An index of -1 reaches this common height even in a
  // variable-height list.
  if (s.itemHeight == 0) s.itemHeight = OwnerDrawn(s) ? Measure(s, 0) : FontHeight(FontOf(s)) + 2;
  return s.itemHeight;
}

// How many whole items fit from top downwards, at least 1.
int VisibleCount(ListState& s) {
  RECT client = ClientRect(s.hwnd);
  int height = client.bottom - client.top, used = 0, count = 0;
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    used += ItemHeight(s, i);
    if (used > height) break;
    ++count;
  }
  // When the remaining items all fit, the free space counts as rows of the common height: 3 items
  // of 15 pixels in a height of 100 give 3 + 55 / 15 = 6. Otherwise a list scrolled near its end
  // would report too small a page, and Scroll would let top go too far.
  if (s.items.empty() || static_cast<int>(s.items.size()) - s.top <= count) {
    count += std::max(0, (height - used) / std::max(1, ItemHeight(s, -1)));
  }
  return std::max(1, count);
}

// Adds up heights from top, so the rectangle may lie outside the client area. With top 2 and
// heights of 15, item 4 begins 30 below the client's top and item 0 begins 30 above it.
RECT ItemRect(ListState& s, int index) {
  RECT client = ClientRect(s.hwnd);
  int y = 0;
  if (index >= s.top) {
    for (int i = s.top; i < index; ++i) y += ItemHeight(s, i);
  } else {
    for (int i = index; i < s.top; ++i) y -= ItemHeight(s, i);
  }
  return RECT{client.left, client.top + y, client.right, client.top + y + ItemHeight(s, index)};
}

int ItemFromPoint(ListState& s, POINT point, bool* outside) {
  RECT client = ClientRect(s.hwnd);
  *outside = !PtInRect(&client, point);
  int y = client.top;
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    int h = ItemHeight(s, i);
    if (point.y >= y && point.y < y + h) return i;
    y += h;
    if (y > client.bottom) break;
  }
  // Above the client area the answer is the item just out of sight, with *outside still true from
  // the PtInRect test.
  if (point.y < client.top && s.top > 0) return s.top - 1;
  *outside = true;
  return -1;
}

// Scrolls as little as needed. With 8 equal items, 4 visible and top 0, item 7 moves top to 4. The
// loop goes one step at a time because VisibleCount depends on top when heights differ, and stops
// at the item itself if it is taller than the window.
void EnsureVisible(ListState& s, int index) {
  if (index < 0) return;
  if (index < s.top) s.top = index;
  while (index >= s.top + VisibleCount(s) && s.top < index) ++s.top;
  UpdateScrollBar(s);
}

void UpdateScrollBar(ListState& s) {
  if (!s.wantsBar) return;
  // A list that fits hides its bar, or greys it with LBS_DISABLENOSCROLL.
  const bool needed = s.top > 0 || static_cast<int>(s.items.size()) > VisibleCount(s);
  const bool keep = (ListStyle(s) & LBS_DISABLENOSCROLL) != 0;
  ShowScrollBar(s.hwnd, SB_VERT, needed || keep);
  if (keep) EnableScrollBar(s.hwnd, SB_VERT, needed ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMin = 0;
  // The range holds item indices and the page is the visible count, so the thumb's position is
  // directly a top index: 8 items with 4 visible give 0 to 7, page 4 and a last position of 4.
  info.nMax = std::max(0, static_cast<int>(s.items.size()) - 1);
  info.nPage = static_cast<UINT>(VisibleCount(s));
  info.nPos = s.top;
  SetScrollInfo(s.hwnd, SB_VERT, &info, TRUE);
}

// Sends no notification; the caller does that if the answer is true. The anchor moves too, so a
// later Shift range starts here.
bool SelectOnly(ListState& s, int index) {
  if (index < 0 || index >= static_cast<int>(s.items.size())) return false;
  bool changed;
  if (IsMultiple(s)) {
    changed = false;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
      bool want = i == index;
      changed |= s.items[i].selected != want;
      s.items[i].selected = want;
    }
  } else {
    changed = s.selection != index;
    s.selection = index;
  }
  s.caret = index;
  s.anchor = index;
  EnsureVisible(s, index);
  Redraw(s.hwnd);
  return changed;
}

LRESULT ListMessages(ListState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_ADDSTRING:
      // Sorting applies to this message alone; LB_INSERTSTRING puts the item where it is told,
      // even in a sorted list.
      return Insert(s, -1, lParam, (ListStyle(s) & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(s, Index(wParam), lParam, false);
    case LB_DELETESTRING:
      return Delete(s, Index(wParam));
    case LB_RESETCONTENT:
      Reset(s);
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(s.items.size());
    case LB_GETTEXT:
    case LB_GETTEXTLEN:
      return GetText(s, Index(wParam), lParam, message == LB_GETTEXTLEN);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return Find(s, Index(wParam), lParam, message == LB_FINDSTRINGEXACT);
    case LB_GETITEMDATA:
      return Valid(s, Index(wParam)) ? static_cast<LRESULT>(s.items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(s, Index(wParam))) return LB_ERR;
      s.items[wParam].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
  }
  return GeometryMessages(s, message, wParam, lParam);
}

}  // namespace dvr::ctl
