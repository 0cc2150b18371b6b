// Values read back with the registry calls alone, so that a test checks
// what the code under test stored independently of the code's own readers.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "platform/registry/registry.h"

namespace dvr::testing {

// The text of a string value; nothing when the key or the value is missing.
inline std::optional<std::string> RegistryText(HKEY root, const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  char data[4096] = {};
  DWORD size = sizeof data - 1;
  const LSTATUS status = RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::string(data, strnlen(data, size));
}

// A number value; nothing when the key or the value is missing.
inline std::optional<DWORD> RegistryNumber(HKEY root, const std::string& key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return std::nullopt;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LSTATUS status = RegQueryValueEx(opened, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return value;
}

}  // namespace dvr::testing
