// The program's resources: dialog templates, menus, bitmaps and strings,
// declared by number in the program's own code and registered at start.
//
// There are no resource sections here. A program (or a library) fills a
// dvr::ResourceTable and calls dvr::RegisterResources once, before its
// first dialog; later registrations add to the table and replace entries
// of the same number. The table is one per process (the instance handle
// of the calls below is accepted and not used), read-only once the windows
// run, and safe to read from any thread.
//
// Dialog templates are control lists: each control has its class, id,
// text, style and rectangle in dialog units. Dialog units come from the
// dialog font as on Windows: a horizontal unit is a quarter of the font's
// average character width (the mean width of "A".."Z" "a".."z", rounded),
// a vertical unit an eighth of its height (see dialog.h, MapDialogRect).
//
// Bitmaps are BMP files installed beside the program: LoadBitmap(instance,
// MAKEINTRESOURCE(id)) loads the file registered for the id from the
// program folder. Menus are kept as data (a tree of items) for the menu
// code to build from; LoadMenu hands out a handle on that data.
//
// Errors: an unknown number gives NULL / 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND (ERROR_RESOURCE_TYPE_NOT_FOUND for a
// string).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window/window_class.h"

#ifndef ERROR_RESOURCE_TYPE_NOT_FOUND
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#endif
#ifndef ERROR_RESOURCE_NAME_NOT_FOUND
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#endif

namespace dvr {

// One control of a dialog template. The rectangle is in dialog units.
struct DialogItem {
  std::string className;  // "BUTTON", "EDIT", "STATIC", ... or a registered class
  int id = 0;
  std::string text;
  DWORD style = 0;        // WS_CHILD and WS_VISIBLE are the caller's to give
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;        // WS_POPUP | WS_CAPTION | DS_MODALFRAME ...; WS_VISIBLE shows it once built
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units; x, y from the owner's client origin
  std::string title;
  std::string className;  // empty: the dialog class
  std::string fontFace = "MS Shell Dlg";
  int pointSize = 8;
  std::vector<DialogItem> items;
};

// MF_POPUP items carry their sub-menu; MF_SEPARATOR items have no text.
struct MenuItem {
  UINT flags = 0;  // MF_STRING, MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED ...
  UINT id = 0;
  std::string text;
  std::vector<MenuItem> items;
};
struct MenuTemplate {
  std::vector<MenuItem> items;
};

struct ResourceTable {
  std::vector<std::pair<int, DialogTemplate>> dialogs;
  std::vector<std::pair<int, MenuTemplate>> menus;
  std::vector<std::pair<int, std::string>> bitmaps;  // file name beside the program
  std::vector<std::pair<UINT, std::string>> strings;
};

void RegisterResources(const ResourceTable& table);
// Drops every registered resource (tests).
void ClearResources();

// The registered template / menu, or null (ERROR_RESOURCE_NAME_NOT_FOUND).
std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id);
std::shared_ptr<const MenuTemplate> FindMenuTemplate(int id);
// The registered string; false when there is none.
bool FindString(UINT id, std::string* text);

// The menu data behind a handle from LoadMenu, or null.
std::shared_ptr<const MenuTemplate> MenuTemplateOf(HMENU menu);

}  // namespace dvr

// The number of a resource given as MAKEINTRESOURCE(id) or as "#id"; -1 for
// a name (names are not used here).
int ResourceNumber(LPCSTR name);

// Copies the string into `buffer` (at most size - 1 characters and a
// terminator); the count copied, 0 when there is no such string. A size of
// 0 is refused (ERROR_INVALID_PARAMETER).
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);
// A handle on the menu template's data; it lives as long as the process.
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);

#define LoadStringA LoadString
#define LoadMenuA LoadMenu
