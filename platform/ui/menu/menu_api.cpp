// Building and changing menus.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/ui/menu/menu_table.h"

using namespace dvr::menus;

namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT | MF_HILITE;

// Builds an item from the arguments of an insert or a modify. False means MF_POPUP came with a
// handle that is no menu; callers build the item before they change the menu, so a failure leaves
// it as it was.
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR text, Item* item) {
  item->flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_APPEND | MF_DELETE | MF_REMOVE);
  // The test reads the caller's `flags`, not the stored ones: MF_APPEND and MF_OWNERDRAW share the
  // value 0x0100, which the mask above has already cleared.
  item->text = (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) || !text ? "" : text;
  if (flags & MF_POPUP) {
    item->sub = reinterpret_cast<HMENU>(id);
    if (!Find(item->sub)) return false;
  } else {
    item->id = static_cast<UINT>(id);
  }
  return true;
}

// Position of an item by command or position in `menu` itself; -1 if none.
int IndexIn(HMENU menu, UINT item, UINT flags, HMENU* owner) {
  Item* found = Locate(menu, item, flags, owner);
  if (!found) return -1;
  Menu* m = Find(*owner);
  return static_cast<int>(found - m->items.data());
}

// The common body of DeleteMenu and RemoveMenu. The index counts within the menu that Locate
// reports as the owner, which need not be `menu`, so the erase must go to that owner.
BOOL Remove(HMENU menu, UINT position, UINT flags, bool destroy) {
  std::lock_guard guard(Lock());
  HMENU owner{};
  int index = IndexIn(menu, position, flags, &owner);
  if (index < 0) {
    // A failed lookup does not say why, so the handle is looked up once more to tell a bad
    // position from a bad menu.
    SetLastError(Find(menu) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* m = Find(owner);
  // Copied out before the erase, since the sub-menu's handle is still needed afterwards.
  Item gone = m->items[index];
  m->items.erase(m->items.begin() + index);
  if (destroy && (gone.flags & MF_POPUP)) Destroy(gone.sub);
  return TRUE;
}

}  // namespace

HMENU CreateMenu() {
  std::lock_guard guard(Lock());
  return Add(Menu{});
}

// There is no separate kind for pop-ups: both calls add the same empty menu.
HMENU CreatePopupMenu() { return CreateMenu(); }

BOOL DestroyMenu(HMENU menu) {
  std::lock_guard guard(Lock());
  if (!Find(menu)) return FALSE;
  Destroy(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) {
  std::lock_guard guard(Lock());
  return Find(menu) != nullptr;
}

// As an unsigned position, -1 lies past the last item, which InsertMenu takes to mean the end. The
// lock is left to InsertMenu.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR item, LPCSTR text) {
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, item, text);
}

// Inserts before the item named by `position`. A position past the end, or a command id that is
// not found, appends to `menu` instead of failing: in a menu of 3 items, position 1 gives index 1
// and position 7 gives index 3.
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard guard(Lock());
  Menu* m = Find(menu);
  if (!m) return FALSE;
  Item item;
  if (!MakeItem(flags, id, text, &item)) return FALSE;
  int at = static_cast<int>(m->items.size());
  if (flags & MF_BYPOSITION) {
    if (position < m->items.size()) at = static_cast<int>(position);
  } else {
    HMENU owner{};
    int found = IndexIn(menu, position, MF_BYCOMMAND, &owner);
    if (found >= 0) {
      // The command may belong to another menu than the one passed in; the new item then goes in
      // beside it, in that menu.
      m = Find(owner);
      at = found;
    }
  }
  m->items.insert(m->items.begin() + at, std::move(item));
  return TRUE;
}

// Replaces the whole item, flags included, so a check mark or gray state is lost unless `flags`
// carries it again.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
  std::lock_guard guard(Lock());
  Item* target = Locate(menu, position, flags);
  if (!target) {
    SetLastError(Find(menu) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Item item;
  if (!MakeItem(flags, id, text, &item)) return FALSE;
  // A sub-menu that is being replaced has no other item here to hold it, so it is destroyed;
  // passing the same handle again, say to change the text, keeps it. This comes after MakeItem so
  // that a bad new handle costs nothing.
  if ((target->flags & MF_POPUP) && target->sub != item.sub) Destroy(target->sub);
  *target = std::move(item);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, true); }
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) { return Remove(menu, position, flags, false); }

// Only the MF_CHECKED bit changes. Checking an unchecked item returns 0, and checking it again
// returns MF_CHECKED (8).
DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
  std::lock_guard guard(Lock());
  Item* item = Locate(menu, id, flags);
  if (!item) return static_cast<DWORD>(-1);
  DWORD old = item->flags & MF_CHECKED;
  item->flags = (item->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

// MF_ENABLED is 0, so enabling an item means clearing both the gray and the disabled bit. The -1
// for a missing item is nonzero too, so callers must compare the result, not test it for truth.
BOOL EnableMenuItem(HMENU menu, UINT id, UINT flags) {
  std::lock_guard guard(Lock());
  Item* item = Locate(menu, id, flags);
  if (!item) return static_cast<BOOL>(-1);
  BOOL old = static_cast<BOOL>(item->flags & (MF_GRAYED | MF_DISABLED));
  item->flags = (item->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

// Checks one item of the inclusive range and clears the others: with 10, 12 and 11, item 11 is
// checked, 10 and 12 are cleared. TRUE only if `check` was met in the range; otherwise the range
// ends up with no check mark.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  std::lock_guard guard(Lock());
  bool found = false;
  if (flags & MF_BYPOSITION) {
    for (UINT p = first; p <= last; ++p) {
      if (Item* item = Locate(menu, p, flags)) {
        item->flags = p == check ? item->flags | MF_CHECKED : item->flags & ~MF_CHECKED;
        found |= p == check;
      }
    }
  } else {
    // By command, only the items of `menu` itself are visited, and sub-menu entries are passed
    // over because they carry a handle and not a command id.
    Menu* m = Find(menu);
    for (Item* item = m ? m->items.data() : nullptr; m && item != m->items.data() + m->items.size(); ++item) {
      if (item->id < first || item->id > last || (item->flags & MF_POPUP)) continue;
      item->flags = item->id == check ? item->flags | MF_CHECKED : item->flags & ~MF_CHECKED;
      found |= item->id == check;
    }
  }
  return found;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
  std::lock_guard guard(Lock());
  Item* item = Locate(menu, id, flags);
  if (!item) return static_cast<UINT>(-1);
  UINT state = item->flags & (kStateBits | MF_SEPARATOR | MF_POPUP);
  if (item->flags & MF_POPUP) {
    Menu* sub = Find(item->sub);
    // A sub-menu's state carries its item count in the high byte.
    state |= static_cast<UINT>(sub ? sub->items.size() : 0) << 8;
  }
  return state;
}

int GetMenuItemCount(HMENU menu) {
  std::lock_guard guard(Lock());
  Menu* m = Find(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  std::lock_guard guard(Lock());
  // A negative position is turned away before the cast, which would make it a large unsigned one.
  Item* item = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!item || (item->flags & MF_POPUP)) return static_cast<UINT>(-1);
  return (item->flags & MF_SEPARATOR) ? 0 : item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  std::lock_guard guard(Lock());
  Item* item = position < 0 ? nullptr : Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && (item->flags & MF_POPUP) ? item->sub : HMENU{};
}

// Returns the characters copied, without the terminator; with no buffer or no room, the full
// length. "Open" into a buffer of 3 gives "Op" and returns 2. A missing item and an empty text
// both return 0.
int GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
  std::lock_guard guard(Lock());
  Item* item = Locate(menu, id, flags);
  if (!item) return 0;
  int length = static_cast<int>(item->text.size());
  if (!buffer || size <= 0) return length;
  int n = std::min(length, size - 1);
  std::memcpy(buffer, item->text.data(), n);
  buffer[n] = '\0';
  return n;
}

// The copy is made on the first request and kept per window, so changes to it last until `revert`
// drops it.
HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  static auto* copies = new std::map<HWND, HMENU>;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HMENU{};
  }
  std::lock_guard guard(Lock());
  auto it = copies->find(hwnd);
  // A kept handle may have been destroyed through DestroyMenu in the meantime; such an entry is
  // dropped too, and a new copy is built below.
  if (it != copies->end() && (revert || !Find(it->second))) {
    Destroy(it->second);
    copies->erase(it);
    it = copies->end();
  }
  if (revert) return HMENU{};
  if (it != copies->end()) return it->second;
  Menu m;
  m.system = true;
  // The entry without text becomes the separator above Close.
  const std::pair<UINT, const char*> items[] = {{SC_RESTORE, "&Restore"}, {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},
                                                {SC_MINIMIZE, "Mi&nimize"}, {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},
                                                {SC_CLOSE, "&Close\tAlt+F4"}};
  for (const auto& [id, text] : items) {
    Item item;
    item.id = id;
    item.flags = text ? MF_STRING : MF_SEPARATOR;
    item.text = text ? text : "";
    m.items.push_back(item);
  }
  HMENU made = Add(std::move(m));
  (*copies)[hwnd] = made;
  return made;
}
