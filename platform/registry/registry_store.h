// One registry database file: keys and values addressed by key id, with
// Windows result codes. Reads run as single statements; every write is one
// IMMEDIATE transaction, so a concurrent writer (thread or process) waits
// for the busy time-out instead of failing, and a failed write leaves
// nothing half done.
//
// A file that is not a registry database, or cannot be opened, puts the
// store in the damaged state (reported once per file per process on
// standard error): reads answer as an empty registry, writes fail, and the
// file is never written. Not thread-safe: the caller serializes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"
#include "platform/registry/sqlite_connection.h"

namespace dvr::registry {

using KeyId = std::int64_t;
inline constexpr KeyId kCurrentUserKey = 1;
inline constexpr KeyId kLocalMachineKey = 2;

struct ValueRecord {
  std::string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct KeyCounts {
  DWORD subKeys = 0;
  DWORD maxSubKeyLen = 0;
  DWORD values = 0;
  DWORD maxValueNameLen = 0;
  DWORD maxValueLen = 0;
};

class Store {
 public:
  explicit Store(std::filesystem::path path);

  const std::filesystem::path& Path() const { return path_; }

  // The key `path` below `from`; ERROR_FILE_NOT_FOUND when missing,
  // ERROR_KEY_DELETED when `from` is gone.
  LONG OpenKey(KeyId from, const std::vector<std::string>& path, KeyId* key);
  // Opens or (when allowed) creates the key and every missing parent;
  // ERROR_ACCESS_DENIED when a key is missing and creation is not allowed.
  LONG CreateKey(KeyId from, const std::vector<std::string>& path, bool mayCreate, KeyId* key, bool* created);
  // Removes a key without subkeys, and its values; roots are refused.
  LONG DeleteKey(KeyId from, const std::vector<std::string>& path);

  LONG QueryValue(KeyId key, const std::string& name, ValueRecord* value);
  LONG SetValue(KeyId key, const std::string& name, DWORD type, const BYTE* data, DWORD size);
  LONG DeleteValue(KeyId key, const std::string& name);

  // Creation order; ERROR_NO_MORE_ITEMS past the end.
  LONG EnumKey(KeyId key, DWORD index, std::string* name);
  LONG EnumValue(KeyId key, DWORD index, ValueRecord* value);
  LONG QueryCounts(KeyId key, KeyCounts* counts);

 private:
  void OpenDatabase();
  // nullptr when the file holds a sound registry (made if empty), else why not.
  const char* CheckOrCreateSchema();
  void MarkDamaged(LONG writeError, const char* why);

  template <typename Body>
  LONG Read(LONG whenEmpty, Body body);
  template <typename Body>
  LONG Write(Body body);
  LONG Failed(int sqliteCode, bool writing, LONG whenEmpty);

  bool KeyExists(KeyId key);
  bool FindChild(KeyId parent, const std::string& name, KeyId* child);
  KeyId InsertChild(KeyId parent, const std::string& name);
  LONG Walk(KeyId from, const std::vector<std::string>& path, KeyId* key);

  std::filesystem::path path_;
  Connection db_;
  bool damaged_ = false;
  LONG writeError_ = ERROR_SUCCESS;
};

}  // namespace dvr::registry
