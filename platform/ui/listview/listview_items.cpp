// The list view's rows: insertion, text, data, state and order.
#include <algorithm>
#include <cstring>

#include "platform/ui/listview/listview_state.h"

namespace dvr::lv {
namespace {

int Count(const State& s) { return static_cast<int>(s.rows.size()); }
bool Valid(const State& s, int row) { return row >= 0 && row < Count(s); }

void PutText(Row& row, int sub, LPCSTR text) {
  if (sub < 0) return;
  if (static_cast<int>(row.texts.size()) <= sub) row.texts.resize(sub + 1);
  row.texts[sub] = text ? text : "";
}

int CopyText(const std::string& text, LPSTR out, int size) {
  if (!out || size <= 0) return 0;
  int n = std::min(static_cast<int>(text.size()), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return n;
}

int SortedPosition(const State& s, const std::string& text) {
  bool descending = (ctl::StyleOf(s.hwnd) & LVS_SORTDESCENDING) != 0;
  auto less = [&](const Row& row) {
    const std::string& other = row.texts.empty() ? std::string() : row.texts[0];
    return descending ? other > text : other <= text;
  };
  return static_cast<int>(std::find_if_not(s.rows.begin(), s.rows.end(), less) - s.rows.begin());
}

LRESULT InsertItem(State& s, const LVITEM* item) {
  if (!item || item->iSubItem != 0 || item->iItem < 0) return -1;
  Row row;
  if (item->mask & LVIF_TEXT) PutText(row, 0, item->pszText);
  if (item->mask & LVIF_PARAM) row.data = item->lParam;
  if (item->mask & LVIF_IMAGE) row.image = item->iImage;
  if (item->mask & LVIF_INDENT) row.indent = item->iIndent;
  int at = std::min(item->iItem, Count(s));
  if (ctl::StyleOf(s.hwnd) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    at = SortedPosition(s, row.texts.empty() ? std::string() : row.texts[0]);
  }
  s.rows.insert(s.rows.begin() + at, std::move(row));
  if (s.anchor >= at) ++s.anchor;
  if (s.mark >= at) ++s.mark;
  if ((item->mask & LVIF_STATE) && item->stateMask) ChangeState(s, at, item->state, item->stateMask);
  SendListNotify(s, LVN_INSERTITEM, at, 0);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return at;
}

BOOL SetItem(State& s, const LVITEM* item) {
  if (!item || !Valid(s, item->iItem)) return FALSE;
  Row& row = s.rows[item->iItem];
  if (item->mask & LVIF_TEXT) PutText(row, item->iSubItem, item->pszText);
  if (item->iSubItem == 0) {
    if (item->mask & LVIF_PARAM) row.data = item->lParam;
    if (item->mask & LVIF_IMAGE) row.image = item->iImage;
    if (item->mask & LVIF_INDENT) row.indent = item->iIndent;
    if ((item->mask & LVIF_STATE) && !ChangeState(s, item->iItem, item->state, item->stateMask)) return FALSE;
  }
  ctl::Redraw(s.hwnd);
  return TRUE;
}

BOOL GetItem(State& s, LVITEM* item) {
  if (!item || !Valid(s, item->iItem)) return FALSE;
  const Row& row = s.rows[item->iItem];
  if (item->mask & LVIF_TEXT) {
    int sub = item->iSubItem;
    CopyText(sub >= 0 && sub < static_cast<int>(row.texts.size()) ? row.texts[sub] : std::string(), item->pszText,
             item->cchTextMax);
  }
  if (item->mask & LVIF_PARAM) item->lParam = row.data;
  if (item->mask & LVIF_IMAGE) item->iImage = row.image;
  if (item->mask & LVIF_INDENT) item->iIndent = row.indent;
  if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
  return TRUE;
}

void AfterRemoval(State& s, int at) {
  auto shift = [at](int& index) {
    if (index == at) index = -1;
    else if (index > at) --index;
  };
  shift(s.anchor);
  shift(s.mark);
  SetTop(s, s.top);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

BOOL DeleteItem(State& s, int at) {
  if (!Valid(s, at)) return FALSE;
  SendListNotify(s, LVN_DELETEITEM, at, 0);
  if (!IsWindow(s.hwnd) || !Valid(s, at)) return FALSE;
  s.rows.erase(s.rows.begin() + at);
  AfterRemoval(s, at);
  return TRUE;
}

BOOL DeleteAll(State& s) {
  // A nonzero answer to LVN_DELETEALLITEMS spares the per-row notices.
  bool each = SendListNotify(s, LVN_DELETEALLITEMS, -1, 0) == 0;
  while (IsWindow(s.hwnd) && !s.rows.empty()) {
    if (each) SendListNotify(s, LVN_DELETEITEM, Count(s) - 1, 0);
    if (!s.rows.empty()) s.rows.pop_back();
  }
  if (!IsWindow(s.hwnd)) return FALSE;
  s.top = 0;
  s.anchor = s.mark = -1;
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
  return TRUE;
}

LRESULT NextItem(const State& s, int start, UINT flags) {
  UINT want = ((flags & LVNI_FOCUSED) ? LVIS_FOCUSED : 0) | ((flags & LVNI_SELECTED) ? LVIS_SELECTED : 0);
  int step = (flags & LVNI_ABOVE) ? -1 : 1;
  for (int i = start + step; i >= 0 && i < Count(s); i += step) {
    if ((s.rows[i].state & want) == want) return i;
  }
  return -1;
}

BOOL Sort(State& s, PFNLVCOMPARE compare, LPARAM value) {
  if (!compare) return FALSE;
  std::stable_sort(s.rows.begin(), s.rows.end(),
                   [&](const Row& a, const Row& b) { return compare(a.data, b.data, value) < 0; });
  s.anchor = s.mark = -1;
  ctl::Redraw(s.hwnd);
  return TRUE;
}

BOOL ItemRect(State& s, int row, RECT* rect, int sub) {
  if (!rect || !Valid(s, row)) return FALSE;
  RECT r = RowRect(s, row);
  if (sub > 0) {
    if (!ColumnSpan(s, sub, &r.left, &r.right)) return FALSE;
  } else if (rect->left == LVIR_LABEL && !s.columns.empty()) {
    ColumnSpan(s, 0, &r.left, &r.right);
  }
  *rect = r;
  return TRUE;
}

}  // namespace

LRESULT OnItemMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  int index = static_cast<int>(wParam);
  auto* item = reinterpret_cast<LVITEM*>(lParam);
  *handled = true;
  switch (message) {
    case LVM_GETITEMCOUNT: return Count(s);
    case LVM_INSERTITEM: return InsertItem(s, item);
    case LVM_SETITEM: return SetItem(s, item);
    case LVM_GETITEM: return GetItem(s, item);
    case LVM_DELETEITEM: return DeleteItem(s, index);
    case LVM_DELETEALLITEMS: return DeleteAll(s);
    case LVM_SETITEMTEXT: {
      if (!item || !Valid(s, index)) return FALSE;
      PutText(s.rows[index], item->iSubItem, item->pszText);
      ctl::Redraw(s.hwnd);
      return TRUE;
    }
    case LVM_GETITEMTEXT: {
      if (!item || !Valid(s, index)) return 0;
      const Row& row = s.rows[index];
      int sub = item->iSubItem;
      return CopyText(sub >= 0 && sub < static_cast<int>(row.texts.size()) ? row.texts[sub] : std::string(),
                      item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMSTATE: return item && (index == -1 || Valid(s, index)) && ChangeState(s, index, item->state, item->stateMask);
    case LVM_GETITEMSTATE: return Valid(s, index) ? s.rows[index].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM: return NextItem(s, index, LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s.rows.begin(), s.rows.end(), [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETSELECTIONMARK: return s.mark;
    case LVM_SETSELECTIONMARK: {
      int old = s.mark;
      s.mark = static_cast<int>(lParam);
      return old;
    }
    case LVM_SORTITEMS: return Sort(s, reinterpret_cast<PFNLVCOMPARE>(lParam), static_cast<LPARAM>(wParam));
    case LVM_GETITEMRECT: return ItemRect(s, index, reinterpret_cast<RECT*>(lParam), 0);
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      return rect && ItemRect(s, index, rect, rect->top);
    }
    case LVM_REDRAWITEMS: ctl::Redraw(s.hwnd); return TRUE;
    default: *handled = false; return 0;
  }
}

bool ChangeState(State& s, int row, UINT state, UINT mask) {
  if (row < 0) {
    bool all = true;
    for (int i = 0; i < Count(s) && IsWindow(s.hwnd); ++i) all &= ChangeState(s, i, state, mask);
    return all;
  }
  if (!Valid(s, row)) return false;
  UINT old = s.rows[row].state, now = (old & ~mask) | (state & mask);
  if (now == old) return true;
  bool single = (ctl::StyleOf(s.hwnd) & LVS_SINGLESEL) != 0;
  NMLISTVIEW nm{};
  nm.iItem = row;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = s.rows[row].data;
  if (ctl::Notify(s.hwnd, &nm.hdr, LVN_ITEMCHANGING) || !IsWindow(s.hwnd) || !Valid(s, row)) return false;
  // One row focused; one row selected under LVS_SINGLESEL.
  UINT exclusive = LVIS_FOCUSED | (single ? LVIS_SELECTED : 0);
  for (UINT bit : {static_cast<UINT>(LVIS_FOCUSED), static_cast<UINT>(LVIS_SELECTED)}) {
    if (!(exclusive & bit) || !(now & bit) || (old & bit)) continue;
    for (int i = 0; i < Count(s); ++i) {
      if (i != row && (s.rows[i].state & bit)) ChangeState(s, i, 0, bit);
    }
  }
  if (!Valid(s, row)) return false;
  s.rows[row].state = now;
  if ((now & LVIS_SELECTED) && !(old & LVIS_SELECTED)) s.mark = row;
  nm = NMLISTVIEW{};
  nm.iItem = row;
  nm.uNewState = now;
  nm.uOldState = old;
  nm.uChanged = LVIF_STATE;
  nm.lParam = s.rows[row].data;
  ctl::Notify(s.hwnd, &nm.hdr, LVN_ITEMCHANGED);
  if (IsWindow(s.hwnd)) ctl::Redraw(s.hwnd, false);
  return true;
}

void SelectAt(State& s, int row, WPARAM keys, bool toggle) {
  if (!Valid(s, row)) return;
  bool single = (ctl::StyleOf(s.hwnd) & LVS_SINGLESEL) != 0;
  if (single || (!(keys & MK_SHIFT) && !(keys & MK_CONTROL))) {
    for (int i = 0; i < Count(s); ++i) {
      if (i != row && (s.rows[i].state & LVIS_SELECTED)) ChangeState(s, i, 0, LVIS_SELECTED);
    }
    ChangeState(s, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s.anchor = row;
  } else if (keys & MK_SHIFT) {
    int from = Valid(s, s.anchor) ? s.anchor : row;
    int a = std::min(from, row), b = std::max(from, row);
    for (int i = 0; i < Count(s); ++i) {
      bool want = (i >= a && i <= b) || ((keys & MK_CONTROL) && (s.rows[i].state & LVIS_SELECTED));
      ChangeState(s, i, want ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    ChangeState(s, row, LVIS_FOCUSED, LVIS_FOCUSED);
  } else {  // Ctrl: a click toggles, a key only moves the focus
    UINT now = toggle ? (s.rows[row].state & LVIS_SELECTED) ^ LVIS_SELECTED : s.rows[row].state & LVIS_SELECTED;
    ChangeState(s, row, now | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    s.anchor = row;
  }
  if (IsWindow(s.hwnd)) EnsureVisible(s, row);
}

LRESULT SendListNotify(State& s, UINT code, int item, int subItem, POINT pt) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.iSubItem = subItem;
  nm.ptAction = pt;
  if (Valid(s, item)) nm.lParam = s.rows[item].data;
  return ctl::Notify(s.hwnd, &nm.hdr, code);
}

}  // namespace dvr::lv
