// SHDeleteKey: deletes a registry key with everything below it.
//
// Walks the subkeys with RegEnumKeyEx and deletes them deepest first with
// RegDeleteKey, then the key itself. Answers ERROR_SUCCESS, or the first
// error met (ERROR_FILE_NOT_FOUND when the key is missing; keys deleted
// before the error stay deleted). An empty or null subkey name is refused
// (ERROR_INVALID_PARAMETER) rather than deleting the whole of `key`.
#pragma once

#include "platform/registry/registry.h"

LSTATUS SHDeleteKey(HKEY hkey, LPCSTR pszSubKey);
#define SHDeleteKeyA SHDeleteKey
