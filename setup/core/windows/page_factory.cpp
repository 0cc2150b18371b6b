/*
 * Keeps one maker per page type in a shared map; CreatePage looks it up and calls it.
 */
#include "setup/core/windows/page_factory.h"

#include "setup/core/windows/keyed_registry.h"

using PageMakers = KeyedRegistry<int, PageMaker>;

PageMaker RegisterPageType(int type, PageMaker maker) { return PageMakers::Register(type, maker); }

CDlgPage* CreatePage(int type) {
  const PageMaker maker = PageMakers::Find(type);
  return maker ? maker() : nullptr;
}
