/*
 * Holds the menus of the process in one map from handle to owned Menu. Handles made here count up
 * from kFirstHandle; a smaller one is taken for a LoadMenu handle, and its template is built into
 * a Menu at the first lookup and kept under that same handle. A sub-menu is an entry of its own
 * that the parent's item names by handle, so building adds it and destroying follows it. Nothing
 * here takes Lock(): the caller holds it, also while using a returned pointer.
 */
#include "platform/ui/menu/menu_table.h"

#include <cstdint>
#include <map>
#include <memory>

namespace dvr::menus {
namespace {

// Handles of menus made here start above any LoadMenu handle.
constexpr std::uintptr_t kFirstHandle = 0x10000;

struct Table {
  std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
  std::uintptr_t next = kFirstHandle;
};

Table& TheTable() {
  // Never deleted, so code running during static destruction can still use it.
  static auto* table = new Table;
  return *table;
}

std::uintptr_t Key(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

// Builds the items of a loaded template; sub-menus get handles of their own.
void Build(Menu& menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& from : items) {
    Item item;
    item.flags = from.flags;
    item.id = from.id;
    item.text = from.text;
    if (from.flags & MF_POPUP) {
      Menu sub;
      Build(sub, from.items);
      item.sub = Add(std::move(sub));
    }
    menu.items.push_back(std::move(item));
  }
}

}  // namespace

std::mutex& Lock() {
  static auto* lock = new std::mutex;
  return *lock;
}

HMENU Add(Menu menu) {
  Table& t = TheTable();
  std::uintptr_t key = t.next++;
  t.menus[key] = std::make_unique<Menu>(std::move(menu));
  return reinterpret_cast<HMENU>(key);
}

Menu* Find(HMENU menu) {
  Table& t = TheTable();
  auto it = t.menus.find(Key(menu));
  if (it != t.menus.end()) return it->second.get();
  if (menu && Key(menu) < kFirstHandle) {
    if (auto loaded = MenuTemplateOf(menu)) {
      Menu built;
      Build(built, loaded->items);
      auto& slot = t.menus[Key(menu)];
      slot = std::make_unique<Menu>(std::move(built));
      return slot.get();
    }
  }
  SetLastError(ERROR_INVALID_MENU_HANDLE);
  return nullptr;
}

void Destroy(HMENU menu) {
  Table& t = TheTable();
  auto it = t.menus.find(Key(menu));
  if (it == t.menus.end()) return;
  // Taken out of the map before the recursion, so a menu that contains itself ends at the lookup
  // above.
  std::unique_ptr<Menu> gone = std::move(it->second);
  t.menus.erase(it);
  for (const Item& item : gone->items) {
    if (item.flags & MF_POPUP) Destroy(item.sub);
  }
}

Item* Locate(HMENU menu, UINT item, UINT flags, HMENU* owner) {
  Menu* m = Find(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &m->items[item];
  }
  // This menu's own commands are tried first, so they win over an equal id in a sub-menu placed
  // before them.
  for (Item& it : m->items) {
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = menu;
      return &it;
    }
  }
  for (Item& it : m->items) {
    if (it.flags & MF_POPUP) {
      if (Item* found = Locate(it.sub, item, flags, owner)) return found;
    }
  }
  return nullptr;
}

}  // namespace dvr::menus
