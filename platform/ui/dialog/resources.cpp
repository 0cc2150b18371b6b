/*
 * Keeps the process's resources in one locked table and answers lookups by number.
 * RegisterResources copies a program's declarations in and installs the hooks through which
 * CString and LoadBitmap reach the same table. Lookups hand out copies or shared pointers, so a
 * result stays usable after the lock is released, even if the entry is then replaced or cleared.
 * LoadMenu also records each menu it hands out, and MenuTemplateOf turns the handle back into
 * data.
 */
#include "platform/ui/dialog/resources.h"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <mutex>
#include <optional>

#include "platform/base/errors.h"
#include "platform/base/string_class.h"
#include "platform/files/system_root.h"
#include "platform/gdi/images.h"

namespace dvr {
namespace {

// `lock` guards every member. The mutex is not recursive, so code that holds it must not call the
// Find functions, which take it themselves.
struct Table {
  std::mutex lock;
  std::map<int, std::shared_ptr<const DialogTemplate>> dialogs;
  std::map<int, std::shared_ptr<const MenuTemplate>> menus;
  std::map<int, std::string> bitmaps;
  std::map<UINT, std::string> strings;
  // Menus handed out by LoadMenu: the handle is an index into this list
  // (plus one), so a handle never dangles.
  std::vector<std::shared_ptr<const MenuTemplate>> loadedMenus;
};

// Allocated once and never freed, so the table still exists while other static objects are
// destroyed at exit.
Table& TheTable() {
  static auto* table = new Table;
  return *table;
}

bool StringForBase(UINT id, std::string* text) { return FindString(id, text); }

// The resource `id` of one kind; none (and ERROR_RESOURCE_NAME_NOT_FOUND)
// when the program registered no such resource.
template <typename Map>
std::optional<typename Map::mapped_type> FindRegistered(Map Table::*kind, int id) {
  // `kind` selects the map, so one lookup serves dialogs, menus and bitmaps. The value is copied
  // while the lock is held.
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = (t.*kind).find(id);
  if (it != (t.*kind).end()) return it->second;
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return std::nullopt;
}

// A relative file name is beside the program; a full Windows path is
// taken as it is.
std::string BitmapPath(const std::string& file) {
  // "C:\\Skins\\dot.bmp" has its colon at index 1 and passes unchanged; "dot.bmp" gets the program
  // folder in front.
  if (file.size() > 1 && (file[1] == ':' || file[0] == '\\')) return file;
  return std::string(kProgramFolderWindows) + "\\" + file;
}

HBITMAP LoadBitmapResource(int id) {
  const std::optional<std::string> file = FindRegistered(&Table::bitmaps, id);
  // FindRegistered has already set the last error here.
  if (!file) return nullptr;
  const std::string path = BitmapPath(*file);
  return static_cast<HBITMAP>(LoadImage(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

// CString::LoadString and LoadBitmap by number live below this layer; they
// find the table through these hooks once a program registered resources.
void InstallHooks() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetStringResourceLoader(&StringForBase);
    SetBitmapResourceLoader(&LoadBitmapResource);
  });
}

}  // namespace

void RegisterResources(const ResourceTable& table) {
  InstallHooks();
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  // Assigning by number replaces an earlier entry, and within one table the last duplicate wins.
  // Whoever holds the old template keeps it through its shared pointer.
  for (const auto& [id, d] : table.dialogs) t.dialogs[id] = std::make_shared<const DialogTemplate>(d);
  for (const auto& [id, m] : table.menus) t.menus[id] = std::make_shared<const MenuTemplate>(m);
  for (const auto& [id, b] : table.bitmaps) t.bitmaps[id] = b;
  for (const auto& [id, s] : table.strings) t.strings[id] = s;
}

// loadedMenus is left alone on purpose: emptying it would invalidate handles already given out,
// and later loads would reuse their numbers for other menus.
void ClearResources() {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  t.dialogs.clear();
  t.menus.clear();
  t.bitmaps.clear();
  t.strings.clear();
}

std::shared_ptr<const DialogTemplate> FindDialogTemplate(int id) {
  return FindRegistered(&Table::dialogs, id).value_or(nullptr);
}

std::shared_ptr<const MenuTemplate> FindMenuTemplate(int id) {
  return FindRegistered(&Table::menus, id).value_or(nullptr);
}

// A miss leaves *text untouched and sets no last error; LoadString sets its own code.
bool FindString(UINT id, std::string* text) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = t.strings.find(id);
  if (it == t.strings.end()) return false;
  *text = it->second;
  return true;
}

std::shared_ptr<const MenuTemplate> MenuTemplateOf(HMENU menu) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  // Handle 1 is entry 0, which keeps 0 free to mean a null handle.
  const auto index = reinterpret_cast<std::uintptr_t>(menu);
  if (index == 0 || index > t.loadedMenus.size()) return nullptr;
  return t.loadedMenus[index - 1];
}

}  // namespace dvr

int ResourceNumber(LPCSTR name) {
  if (!name) return -1;
  // Must come before name[0] is read: a MAKEINTRESOURCE value is a number in pointer form, not an
  // address.
  if (IS_INTRESOURCE(name)) return static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
  if (name[0] != '#') return -1;
  char* end = nullptr;
  const long n = std::strtol(name + 1, &end, 10);
  // The whole rest must be digits within 16 bits: "#128" gives 128, while "#12x" and "#70000" give
  // -1.
  return (*end == '\0' && n >= 0 && n <= 0xFFFF) ? static_cast<int>(n) : -1;
}

int LoadString(HINSTANCE, UINT id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string text;
  if (!dvr::FindString(id, &text)) {
    buffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return 0;
  }
  // One byte is kept for the terminator: "Camera setup" into 8 bytes copies 7 characters, "Camera
  // ". A registered empty string also returns 0, but without setting an error.
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  const int id = ResourceNumber(name);
  auto menu = id < 0 ? nullptr : dvr::FindMenuTemplate(id);
  if (!menu) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Locked only now, because FindMenuTemplate takes the same mutex and would deadlock under it.
  dvr::Table& t = dvr::TheTable();
  std::lock_guard guard(t.lock);
  t.loadedMenus.push_back(std::move(menu));
  // The size after the push is the new entry's index plus one. Loading the same menu twice gives
  // two handles.
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(t.loadedMenus.size()));
}
