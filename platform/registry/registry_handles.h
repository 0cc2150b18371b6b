// The process's table of open registry keys. An HKEY is a number from this
// table (or a predefined root), never a pointer, so a closed or made-up
// handle is refused instead of dereferenced. Numbers are not reused while
// the process runs. Thread-safe.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/base/wintypes.h"
#include "platform/registry/registry_store.h"

namespace dvr::registry {

struct OpenKey {
  KeyId key = 0;
  // The database the key lives in; predefined roots leave it empty, as
  // they belong to whichever registry is current.
  std::filesystem::path database;
  DWORD access = 0;
  std::string path;  // as opened, for reading in a debugger
};

// The key id of HKEY_CURRENT_USER / HKEY_LOCAL_MACHINE, or nullopt.
std::optional<KeyId> PredefinedKey(HKEY handle);

HKEY AddOpenKey(OpenKey key);
// nullopt for a handle not in the table (predefined roots are not in it).
std::optional<OpenKey> FindOpenKey(HKEY handle);
bool RemoveOpenKey(HKEY handle);

}  // namespace dvr::registry
