// Small helpers shared by the registry tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace dvr::registry::test {

// An HKEY that closes itself.
class Key {
 public:
  Key() = default;
  explicit Key(HKEY handle) : handle_(handle) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (handle_) RegCloseKey(handle_);
  }
  HKEY get() const { return handle_; }
  HKEY* out() { return &handle_; }
  HKEY release() {
    HKEY h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  HKEY handle_ = nullptr;
};

inline HKEY CreateKey(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << path;
  return key;
}

inline LONG SetString(HKEY key, const char* name, const std::string& text) {
  return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                       static_cast<DWORD>(text.size()));
}

// The value's bytes (read with a size query first), or the error code.
inline LONG ReadValue(HKEY key, const char* name, std::vector<BYTE>* data, DWORD* type = nullptr) {
  DWORD size = 0;
  if (LONG r = RegQueryValueEx(key, name, nullptr, type, nullptr, &size)) return r;
  data->assign(size, 0xEE);
  LONG r = RegQueryValueEx(key, name, nullptr, type, data->data(), &size);
  data->resize(size);
  return r;
}

// Every name an enumeration (RegEnumKeyEx, RegEnumValue) lists, in its
// order; it must end on ERROR_NO_MORE_ITEMS.
template <class Enumerate>
std::vector<std::string> EnumeratedNames(HKEY key, Enumerate enumerate) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD i = 0;; ++i) {
    DWORD size = sizeof name;
    LONG r = enumerate(key, i, name, &size, nullptr, nullptr, nullptr, nullptr);
    if (r != ERROR_SUCCESS) {
      EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
      return names;
    }
    names.emplace_back(name, size);
  }
}

inline std::vector<std::string> SubkeyNames(HKEY key) { return EnumeratedNames(key, RegEnumKeyEx); }
inline std::vector<std::string> ValueNames(HKEY key) { return EnumeratedNames(key, RegEnumValue); }

}  // namespace dvr::registry::test
