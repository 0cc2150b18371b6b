// The section pages by page type, as the skin's module table names them.
//
// Each section page registers its maker under its type when its own code
// is linked in (a static registration in the page's file); the main setup
// frame and the launcher create pages only through CreatePage. A type
// nobody registered creates nothing, the same as a type the skin invents.
//
// Threads: registration happens before main or on the GUI thread; lookups
// on the GUI thread.
#pragma once

class CDlgPage;

inline constexpr int kPageTypeDisk = 1;
inline constexpr int kPageTypeSystem = 2;
inline constexpr int kPageTypeCamera = 3;
inline constexpr int kPageTypeSensor = 4;
inline constexpr int kPageTypeBackup = 5;
inline constexpr int kPageTypeUser = 6;
inline constexpr int kPageTypePos = 12;

// A new page on the heap, without parent and window; the caller owns it.
using PageMaker = CDlgPage* (*)();

// Registers `maker` for `type` (null removes it) and answers the maker
// registered before, so that a test can put it back.
PageMaker RegisterPageType(int type, PageMaker maker);

// A new page of `type`, or null when no page of that type is registered.
CDlgPage* CreatePage(int type);

// For a page's static registration: `static const bool registered =
// RegisterPageMaker<CDlgDisk>(kPageTypeDisk);`
template <class Page>
bool RegisterPageMaker(int type) {
  RegisterPageType(type, []() -> CDlgPage* { return new Page; });
  return true;
}
