// The tree view's items: insertion, deletion, text, data, state, walking,
// selection and expansion.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/ui/treeview/treeview_state.h"

namespace dvr::tv {
namespace {

// Answers the tree's item messages over a map of nodes keyed by handle value, where key 0 is the
// root whose children are the top-level items. OnItemMessage unpacks a message and hands it to a
// helper, and changes to rows end in Changed, which reapplies the scroll position and redraws.
// Select, Expand and Delete send notices whose handlers can alter the tree or destroy the window,
// so ids are looked up again after a notice and pointers from before it are not reused. The
// selection and the drop highlight are ids in State, merged into an item's bits only when they are
// read.
bool TextBefore(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }

UINT StateOf(const State& s, Id id, const Node& node) {
  return node.state | (id == s.caret ? TVIS_SELECTED : 0) | (id == s.dropHilite ? TVIS_DROPHILITED : 0);
}

// An id of 0 or a deleted one gives an all-zero item, so a notice shows a null hItem when nothing
// was, or will be, selected.
TVITEM NoticeItem(const State& s, Id id) {
  TVITEM item{};
  auto it = s.nodes.find(id);
  if (id == 0 || it == s.nodes.end()) return item;
  item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = HandleOf(id);
  item.state = StateOf(s, id, it->second);
  item.stateMask = 0xFFFF;
  item.iImage = it->second.image;
  item.iSelectedImage = it->second.selectedImage;
  item.lParam = it->second.data;
  return item;
}

// Returns the parent's answer. Expand and Select read nonzero from the "ing" notices as a veto;
// the other callers ignore it.
LRESULT SendTreeNotify(State& s, UINT code, UINT action, Id oldId, Id newId) {
  NMTREEVIEW nm{};
  nm.action = action;
  nm.itemOld = NoticeItem(s, oldId);
  nm.itemNew = NoticeItem(s, newId);
  GetCursorPos(&nm.ptDrag);
  ScreenToClient(s.hwnd, &nm.ptDrag);
  return ctl::Notify(s.hwnd, &nm.hdr, code);
}

void Changed(State& s) {
  SetTop(s, s.top);
  UpdateScrollBars(s);
  ctl::Redraw(s.hwnd);
}

// Only fields named in the mask are copied, so Insert keeps the defaults for the rest and SetItem
// keeps the old values.
void TakeItem(Node& node, const TVITEM& item) {
  if (item.mask & TVIF_TEXT) node.text = item.pszText ? item.pszText : "";
  if (item.mask & TVIF_PARAM) node.data = item.lParam;
  if (item.mask & TVIF_IMAGE) node.image = item.iImage;
  if (item.mask & TVIF_SELECTEDIMAGE) node.selectedImage = item.iSelectedImage;
  if (item.mask & TVIF_CHILDREN) node.cChildren = item.cChildren;
  // Selection goes through Select; the other bits are plain marks.
  if (item.mask & TVIF_STATE) {
    UINT mask = item.stateMask & ~(TVIS_SELECTED | TVIS_DROPHILITED);
    // Bits outside the mask survive: with stateMask EXPANDED|BOLD and state BOLD, bold is set,
    // expanded is cleared and the rest stay.
    node.state = (node.state & ~mask) | (item.state & mask);
  }
}

LRESULT Insert(State& s, const TVINSERTSTRUCT* in) {
  if (!in) return 0;
  Id parent = (in->hParent == TVI_ROOT || !in->hParent) ? 0 : IdOf(in->hParent);
  // A stale parent must be refused here, because indexing the map below would create an empty node
  // for it.
  if (parent != 0 && !Find(s, parent)) return 0;
  Node node;
  node.parent = parent;
  TakeItem(node, in->item);
  std::vector<Id>& siblings = s.nodes[parent].children;
  auto at = siblings.end();
  if (in->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (in->hInsertAfter == TVI_SORT) {
    // Goes before the first sibling with a greater text, so equal texts keep insertion order.
    // "mid" among Lobby, Yard lands at index 1. The siblings are assumed to be sorted already.
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](Id other) { return TextBefore(node.text, s.nodes[other].text); });
  } else if (in->hInsertAfter != TVI_LAST && in->hInsertAfter) {
    // An unknown sibling is no error: the position stays at the end and the item is appended.
    auto after = std::find(siblings.begin(), siblings.end(), IdOf(in->hInsertAfter));
    if (after != siblings.end()) at = after + 1;
  }
  Id id = s.next++;
  siblings.insert(at, id);
  s.nodes.emplace(id, std::move(node));
  Changed(s);
  return reinterpret_cast<LRESULT>(HandleOf(id));
}

// Lists children before their parent, so COM1 holding Sensor gives Sensor, COM1. Delete relies on
// this order, and on the branch's top item coming last.
void CollectBranch(const State& s, Id id, std::vector<Id>* out) {
  for (Id child : s.nodes.at(id).children) CollectBranch(s, child, out);
  out->push_back(id);
}

// Where the selection goes when its item is deleted: a sibling, else the
// parent.
Id Successor(const State& s, Id id) {
  const Node& node = s.nodes.at(id);
  const auto& siblings = s.nodes.at(node.parent).children;
  auto it = std::find(siblings.begin(), siblings.end(), id);
  // The next sibling is preferred to the previous one. A lone top-level item yields 0, which
  // Select takes as no selection.
  if (it + 1 != siblings.end()) return *(it + 1);
  if (it != siblings.begin()) return *(it - 1);
  return node.parent;
}

BOOL Delete(State& s, Id id) {
  HWND hwnd = s.hwnd;
  const bool all = id == IdOf(TVI_ROOT) || id == 0;
  if (all) id = 0;
  else if (!Find(s, id)) return FALSE;
  // An item counts as its own ancestor, so this covers the selected item as well as a branch
  // around it. The selection moves while the nodes still exist, since the notices describe them.
  // If the parent vetoes the move but the item is still there, the selection is dropped without a
  // further notice.
  if (!all && s.caret && IsAncestor(s, id, s.caret) && !Select(s, Successor(s, id), TVC_UNKNOWN)) {
    if (!IsWindow(hwnd) || !Find(s, id)) return FALSE;
    s.caret = 0;
  }
  std::vector<Id> branch;
  CollectBranch(s, id, &branch);
  if (all) branch.pop_back();  // the invisible root stays
  // All notices go out before anything is erased, so each can still carry the item's data. A
  // handler may delete items itself, hence the lookup on every turn.
  for (Id doomed : branch) {
    if (!Find(s, doomed)) continue;
    SendTreeNotify(s, TVN_DELETEITEM, 0, doomed, 0);
    if (!IsWindow(hwnd)) return TRUE;
  }
  for (Id doomed : branch) {
    auto it = s.nodes.find(doomed);
    if (it == s.nodes.end()) continue;
    // Children are erased first, so the parent's entry is still in the map when a child leaves its
    // list.
    auto& siblings = s.nodes[it->second.parent].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), doomed), siblings.end());
    s.nodes.erase(it);
    // Deleting everything skips Select, so the selection is cleared here with no selection
    // notices.
    if (s.caret == doomed) s.caret = 0;
    if (s.dropHilite == doomed) s.dropHilite = 0;
  }
  Changed(s);
  return TRUE;
}

BOOL GetItem(State& s, TVITEM* item) {
  Node* node = item ? Find(s, IdOf(item->hItem)) : nullptr;
  if (!node) return FALSE;
  if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
    // One byte is kept for the terminator: with cchTextMax 5, "Cameras" comes back as "Came".
    size_t n = std::min(node->text.size(), static_cast<size_t>(item->cchTextMax - 1));
    std::memcpy(item->pszText, node->text.data(), n);
    item->pszText[n] = '\0';
  }
  if (item->mask & TVIF_PARAM) item->lParam = node->data;
  if (item->mask & TVIF_IMAGE) item->iImage = node->image;
  if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = node->selectedImage;
  if (item->mask & TVIF_CHILDREN) item->cChildren = HasChildren(s, *node) ? 1 : 0;
  // A zero stateMask means all bits rather than none.
  if (item->mask & TVIF_STATE) item->state = StateOf(s, IdOf(item->hItem), *node) & (item->stateMask ? item->stateMask : ~0u);
  return TRUE;
}

BOOL SetItem(State& s, const TVITEM* item) {
  Id id = item ? IdOf(item->hItem) : 0;
  Node* node = Find(s, id);
  if (!node) return FALSE;
  TakeItem(*node, *item);
  // Selection goes through Select so that the parent is asked; a veto does not change the TRUE
  // returned here. Clearing the bit matters only when this item is the selected one.
  if ((item->mask & TVIF_STATE) && (item->stateMask & TVIS_SELECTED)) {
    if (item->state & TVIS_SELECTED) Select(s, id, TVC_UNKNOWN);
    else if (s.caret == id) Select(s, 0, TVC_UNKNOWN);
  }
  if ((item->mask & TVIF_STATE) && (item->stateMask & TVIS_DROPHILITED)) {
    if (item->state & TVIS_DROPHILITED) s.dropHilite = id;
    else if (s.dropHilite == id) s.dropHilite = 0;
  }
  // Select may have led the parent to destroy the window.
  if (IsWindow(s.hwnd)) Changed(s);
  return TRUE;
}

Id Sibling(const State& s, Id id, int step) {
  const auto& siblings = s.nodes.at(s.nodes.at(id).parent).children;
  auto at = std::find(siblings.begin(), siblings.end(), id) - siblings.begin() + step;
  return at >= 0 && at < static_cast<std::ptrdiff_t>(siblings.size()) ? siblings[at] : 0;
}

// Steps through the rows on show: from Ports in Cameras, Ports, Text, +1 gives Text and +2 gives
// 0. An item inside a closed branch also gives 0.
Id VisibleStep(const State& s, Id id, int step) {
  std::vector<Id> rows = VisibleRows(s);
  auto at = std::find(rows.begin(), rows.end(), id);
  if (at == rows.end()) return 0;
  auto to = (at - rows.begin()) + step;
  return to >= 0 && to < static_cast<std::ptrdiff_t>(rows.size()) ? rows[to] : 0;
}

Id NextItem(State& s, UINT code, Id id) {
  // These codes need no item, or accept 0 as the root; the second switch runs only for an item
  // that exists.
  switch (code) {
    case TVGN_ROOT: {
      const auto& roots = s.nodes[0].children;
      return roots.empty() ? 0 : roots.front();
    }
    case TVGN_CARET: return s.caret;
    case TVGN_DROPHILITE: return s.dropHilite;
    case TVGN_FIRSTVISIBLE: {
      std::vector<Id> rows = VisibleRows(s);
      return s.top < static_cast<int>(rows.size()) ? rows[s.top] : 0;
    }
    // This is the last row of the whole opened tree, even when it is scrolled out of the window.
    case TVGN_LASTVISIBLE: {
      std::vector<Id> rows = VisibleRows(s);
      return rows.empty() ? 0 : rows.back();
    }
    case TVGN_CHILD: {
      if (id != 0 && !Find(s, id)) return 0;
      const auto& children = s.nodes[id].children;
      return children.empty() ? 0 : children.front();
    }
    default: break;
  }
  if (!Find(s, id)) return 0;
  switch (code) {
    case TVGN_NEXT: return Sibling(s, id, 1);
    case TVGN_PREVIOUS: return Sibling(s, id, -1);
    case TVGN_PARENT: return s.nodes[id].parent;
    case TVGN_NEXTVISIBLE: return VisibleStep(s, id, 1);
    case TVGN_PREVIOUSVISIBLE: return VisibleStep(s, id, -1);
    default: return 0;
  }
}

BOOL SelectItem(State& s, UINT code, Id id) {
  // 0 passes this test because it clears the selection or the drop highlight; only
  // TVGN_FIRSTVISIBLE insists on an item.
  if (id != 0 && !Find(s, id)) return FALSE;
  switch (code) {
    case TVGN_CARET: return Select(s, id, TVC_UNKNOWN);
    case TVGN_DROPHILITE: s.dropHilite = id; ctl::Redraw(s.hwnd); return TRUE;
    case TVGN_FIRSTVISIBLE: {
      if (!id) return FALSE;
      EnsureVisible(s, id);
      SetTop(s, RowOf(s, id));
      return TRUE;
    }
    default: return FALSE;
  }
}

void SortChildren(State& s, Id parent, bool recurse) {
  auto& children = s.nodes[parent].children;
  // The stable sort keeps items whose texts differ only in case in their present order.
  std::stable_sort(children.begin(), children.end(), [&](Id a, Id b) { return TextBefore(s.nodes[a].text, s.nodes[b].text); });
  if (recurse)
    for (Id child : children) SortChildren(s, child, true);
}

BOOL ItemRect(State& s, BOOL textOnly, RECT* rect) {
  if (!rect) return FALSE;
  Id id = 0;
  // On entry the caller's rectangle holds the item handle in its first bytes, so it must be read
  // before the result overwrites it. Copying bytes avoids reading a RECT through a pointer of
  // another type.
  std::memcpy(&id, rect, sizeof id);
  Node* node = Find(s, id);
  int row = node ? RowOf(s, id) : -1;
  if (row < 0) return FALSE;
  *rect = RowRectOf(s, row);
  if (textOnly) {
    rect->left = ItemLeft(s, id) + ImageSpace(s);
    rect->right = rect->left + LabelWidth(s, *node);
  }
  return TRUE;
}

LRESULT Colors(State& s, UINT message, LPARAM lParam) {
  COLORREF& slot = (message == TVM_SETBKCOLOR || message == TVM_GETBKCOLOR) ? s.bk : s.text;
  COLORREF old = slot;
  if (message == TVM_SETBKCOLOR || message == TVM_SETTEXTCOLOR) {
    slot = static_cast<COLORREF>(lParam);
    ctl::Redraw(s.hwnd);
  }
  // Going through int sign-extends the default colour, so callers get -1 and not 4294967295 where
  // LRESULT is 64 bits wide.
  return static_cast<LRESULT>(static_cast<int>(old));
}

}  // namespace

// The pointer survives insertions into the map but not the erasing of its own item.
Node* Find(State& s, Id id) {
  if (id == 0) return nullptr;
  auto it = s.nodes.find(id);
  return it == s.nodes.end() ? nullptr : &it->second;
}

std::vector<Id> VisibleRows(const State& s) {
  std::vector<Id> rows;
  // Children are pushed in reverse so that the first is popped first. With Ports open, popping it
  // pushes COM2 then COM1, giving Cameras, Ports, COM1, COM2, Text.
  std::vector<Id> stack(s.nodes.at(0).children.rbegin(), s.nodes.at(0).children.rend());
  while (!stack.empty()) {
    Id id = stack.back();
    stack.pop_back();
    rows.push_back(id);
    const Node& node = s.nodes.at(id);
    if (Expanded(node)) stack.insert(stack.end(), node.children.rbegin(), node.children.rend());
  }
  return rows;
}

int RowOf(const State& s, Id id) {
  std::vector<Id> rows = VisibleRows(s);
  auto it = std::find(rows.begin(), rows.end(), id);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int Depth(const State& s, Id id) {
  int depth = 0;
  for (Id up = s.nodes.at(id).parent; up != 0; up = s.nodes.at(up).parent) ++depth;
  return depth;
}

// A promised child count is enough, so an item can offer expansion before its children are
// inserted.
bool HasChildren(const State&, const Node& node) { return !node.children.empty() || node.cChildren > 0; }
bool Expanded(const Node& node) { return (node.state & TVIS_EXPANDED) != 0; }

// An item is its own ancestor here, and the root (0) is nobody's, as the walk stops before it. The
// id must exist or be 0.
bool IsAncestor(const State& s, Id ancestor, Id id) {
  for (Id at = id; at != 0; at = s.nodes.at(at).parent)
    if (at == ancestor) return true;
  return false;
}

bool Expand(State& s, Id id, UINT code, UINT action) {
  Node* node = Find(s, id);
  if (!node) return false;
  // Keeps collapse (1), expand (2) or toggle (3) and drops modifier flags.
  code &= TVE_TOGGLE;
  if (code == 0) return false;
  bool open = code == TVE_TOGGLE ? !Expanded(*node) : code == TVE_EXPAND;
  // Already as asked: expanding answers TRUE, collapsing 0 (as Windows).
  if (open == Expanded(*node)) return open;
  if (open && !HasChildren(s, *node)) return false;
  HWND hwnd = s.hwnd;
  UINT what = open ? TVE_EXPAND : TVE_COLLAPSE;
  // The parent may veto, destroy the window or delete the item, so the node is fetched again
  // before it is changed.
  if (SendTreeNotify(s, TVN_ITEMEXPANDING, what, 0, id) || !IsWindow(hwnd) || !(node = Find(s, id))) return false;
  if (open) node->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
  else node->state &= ~TVIS_EXPANDED;
  // The selection may not hide inside a closed branch.
  if (!open && s.caret != id && s.caret && IsAncestor(s, id, s.caret) && !Select(s, id, action)) {
    if (!IsWindow(hwnd)) return true;
    s.caret = 0;
  }
  Changed(s);
  SendTreeNotify(s, TVN_ITEMEXPANDED, what, 0, id);
  return true;
}

bool Select(State& s, Id id, UINT action) {
  if (id == s.caret) return true;
  if (id != 0 && !Find(s, id)) return false;
  HWND hwnd = s.hwnd;
  Id old = s.caret;
  if (SendTreeNotify(s, TVN_SELCHANGING, action, old, id) || !IsWindow(hwnd)) return false;
  // The handler of the notice may have deleted the item about to be selected.
  if (id != 0 && !Find(s, id)) return false;
  if (s.caret != old) return s.caret == id;  // the parent chose another item meanwhile
  // Opens the way to the item directly, sending no expansion notices.
  for (Id up = id ? s.nodes[id].parent : 0; up != 0; up = s.nodes[up].parent) s.nodes[up].state |= TVIS_EXPANDED;
  s.caret = id;
  if (action != TVC_UNKNOWN && (ctl::StyleOf(hwnd) & TVS_SINGLEEXPAND)) {
    if (old && Find(s, old) && !IsAncestor(s, old, id)) {
      // Closes the old item and its ancestors up to the first one shared with the new item. Sensor
      // to Text closes Sensor, COM1 and Ports; Sensor to COM2 stops before Ports.
      for (Id up = old; up != 0 && !IsAncestor(s, up, id); up = s.nodes[up].parent) s.nodes[up].state &= ~TVIS_EXPANDED;
    }
    if (id) s.nodes[id].state |= TVIS_EXPANDED;
  }
  Changed(s);
  if (id) EnsureVisible(s, id);
  // Sent last, with the state complete, because the handler may select again or destroy the
  // window.
  SendTreeNotify(s, TVN_SELCHANGED, action, old, id);
  return true;
}

LRESULT OnItemMessage(State& s, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  switch (message) {
    case TVM_INSERTITEM: return Insert(s, reinterpret_cast<const TVINSERTSTRUCT*>(lParam));
    case TVM_DELETEITEM: return Delete(s, static_cast<Id>(lParam));
    case TVM_EXPAND: return Expand(s, static_cast<Id>(lParam), static_cast<UINT>(wParam)) ? TRUE : FALSE;
    case TVM_GETITEMRECT: return ItemRect(s, static_cast<BOOL>(wParam), reinterpret_cast<RECT*>(lParam));
    // The root has a node too but is not counted.
    case TVM_GETCOUNT: return static_cast<LRESULT>(s.nodes.size() - 1);
    case TVM_GETINDENT: return s.indent;
    case TVM_SETINDENT: s.indent = std::max(static_cast<int>(wParam), 4); Changed(s); return 0;
    case TVM_GETIMAGELIST: return wParam < 3 ? reinterpret_cast<LRESULT>(s.images[wParam]) : 0;
    case TVM_SETIMAGELIST: {
      if (wParam >= 3) return 0;
      HANDLE old = s.images[wParam];
      s.images[wParam] = reinterpret_cast<HANDLE>(lParam);
      Changed(s);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETNEXTITEM: return reinterpret_cast<LRESULT>(HandleOf(NextItem(s, static_cast<UINT>(wParam), static_cast<Id>(lParam))));
    case TVM_SELECTITEM: return SelectItem(s, static_cast<UINT>(wParam), static_cast<Id>(lParam));
    case TVM_GETITEM: return GetItem(s, reinterpret_cast<TVITEM*>(lParam));
    case TVM_SETITEM: return SetItem(s, reinterpret_cast<const TVITEM*>(lParam));
    case TVM_GETVISIBLECOUNT: return CountPerPage(s);
    case TVM_HITTEST: {
      auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
      if (!info) return 0;
      info->hItem = HandleOf(HitTest(s, info->pt, &info->flags));
      return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SORTCHILDREN: {
      Id parent = (lParam == 0 || reinterpret_cast<HTREEITEM>(lParam) == TVI_ROOT) ? 0 : static_cast<Id>(lParam);
      if (parent && !Find(s, parent)) return FALSE;
      SortChildren(s, parent, wParam != 0);
      Changed(s);
      return TRUE;
    }
    case TVM_ENSUREVISIBLE: {
      Id id = static_cast<Id>(lParam);
      if (!Find(s, id)) return FALSE;
      // Ancestors are opened without notices, and before EnsureVisible, so that the item has a row
      // to scroll to.
      for (Id up = s.nodes[id].parent; up != 0; up = s.nodes[up].parent) s.nodes[up].state |= TVIS_EXPANDED;
      Changed(s);
      EnsureVisible(s, id);
      return TRUE;
    }
    case TVM_SETITEMHEIGHT: {
      int old = RowHeight(s);
      // The low word is read as signed, so 0xFFFF becomes -1 and then 0, which returns to the
      // automatic height.
      s.itemHeight = static_cast<int>(static_cast<short>(LOWORD(wParam)));
      if (s.itemHeight < 1) s.itemHeight = 0;
      Changed(s);
      return old;
    }
    case TVM_GETITEMHEIGHT: return RowHeight(s);
    case TVM_SETBKCOLOR:
    case TVM_GETBKCOLOR:
    case TVM_SETTEXTCOLOR:
    case TVM_GETTEXTCOLOR: return Colors(s, message, lParam);
    case TVM_GETITEMSTATE: {
      Node* node = Find(s, static_cast<Id>(wParam));
      return node ? (StateOf(s, static_cast<Id>(wParam), *node) & static_cast<UINT>(lParam)) : 0;
    }
    default: *handled = false; return 0;
  }
}

}  // namespace dvr::tv
