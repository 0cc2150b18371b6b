// Test support: the user store read and written with the registry calls
// alone, independent of the code under test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/registry/registry.h"
#include "platform/registry/registry_test_support.h"
#include "setup/core/users/user_record.h"

namespace corvane::testing {

inline void PutStoreValue(const std::string& name, const std::string& text, HKEY root = HKEY_CURRENT_USER) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(root, kUserStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                          static_cast<DWORD>(text.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// A value's text; nothing when the store or the value is missing.
inline std::optional<std::string> StoreValue(const std::string& name, HKEY root = HKEY_CURRENT_USER) {
  return dvr::testing::RegistryText(root, kUserStoreKey, name.c_str());
}

}  // namespace corvane::testing
