// SHDeleteKey over the registry's own calls.
#include "platform/shell/registry_tree.h"

#include <string>
#include <vector>

#include "platform/base/errors.h"

// Deletes a key's tree by recursion: it opens the key, collects the child names, deletes each
// child's tree, closes the handle and then removes the emptied key through its parent.
LSTATUS SHDeleteKey(HKEY hkey, LPCSTR pszSubKey) {
  if (!pszSubKey || !*pszSubKey) return ERROR_INVALID_PARAMETER;
  HKEY key{};
  LSTATUS status = RegOpenKeyEx(hkey, pszSubKey, 0, KEY_ALL_ACCESS, &key);
  if (status != ERROR_SUCCESS) return status;
  // Names first, then deletions, so the enumeration never shifts under us.
  std::vector<std::string> children;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // Reset each round, because the call overwrites it with the name's length.
    DWORD size = sizeof name;
    status = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) break;
    children.emplace_back(name, size);
  }
  // Running out of items is the normal end; another code skips the deletions.
  if (status == ERROR_NO_MORE_ITEMS) status = ERROR_SUCCESS;
  for (const std::string& child : children) {
    if (status != ERROR_SUCCESS) break;
    status = SHDeleteKey(key, child.c_str());
  }
  RegCloseKey(key);
  return status == ERROR_SUCCESS ? RegDeleteKey(hkey, pszSubKey) : status;
}
