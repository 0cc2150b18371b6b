// The Windows-shaped registry calls: argument checks, handle resolution and
// buffer rules here; storage in Store.
#include <cstring>

#include "platform/registry/registry.h"
#include "platform/registry/registry_copy.h"
#include "platform/registry/registry_handles.h"
#include "platform/registry/registry_names.h"
#include "platform/registry/registry_session.h"

using dvr::registry::KeyId;
using dvr::registry::OpenKey;
using dvr::registry::Session;
using dvr::registry::ValueRecord;
namespace reg = dvr::registry;

namespace {

// Puts a backslash before each component, so "Software" with {"A", "B"} gives "Software\A\B". An
// empty list returns base unchanged.
std::string JoinPath(const std::string& base, const std::vector<std::string>& parts) {
  std::string path = base;
  for (const auto& part : parts) path += "\\" + part;
  return path;
}

// Runs `body(store, open)` on the key behind `key`, once the session has
// found it and checked it for the right `need`.
template <class Body>
LSTATUS WithKey(HKEY key, DWORD need, Body&& body) {
  // The session is a local of this function, so the store that the body receives by reference
  // stays valid until the body has returned.
  Session session;
  OpenKey open;
  // ERROR_SUCCESS is 0, so this form returns only on failure, and the body never runs on an
  // unresolved key or without the right.
  if (LONG r = session.Resolve(key, need, &open)) return r;
  return body(session.store(), open);
}

// The shared body of RegOpenKeyEx and RegCreateKeyEx.
LSTATUS OpenOrCreate(HKEY key, LPCSTR subKey, REGSAM access, bool create, PHKEY result, LPDWORD disposition) {
  // A null result is refused before it is written through. After that *result stays null until the
  // key is open, so each later failure hands the caller null and not a stale handle.
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::vector<std::string> parts;
  // The path is split before a session is made, so a malformed one is refused without reaching the
  // store.
  if (LONG r = reg::SplitKeyPath(subKey, &parts)) return r;
  Session session;
  OpenKey parent;
  // No right is asked for here, because opening an existing key needs none on the parent. Whether
  // the parent may create is passed to CreateKey as a flag and matters only if a key has to be
  // made.
  if (LONG r = session.Resolve(key, reg::kNeedNothing, &parent)) return r;
  KeyId id = 0;
  bool created = false;
  LONG r = create ? session.store().CreateKey(parent.key, parts, (parent.access & reg::kNeedCreate) != 0, &id, &created)
                  : session.store().OpenKey(parent.key, parts, &id);
  // The new handle gets the access requested in this call, not the parent's. A key opened with
  // KEY_READ through a full-access handle therefore still refuses writes. The store's path is
  // recorded with it, tying the handle to the database it was opened in.
  if (r != ERROR_SUCCESS) return r;
  *result = reg::AddOpenKey(OpenKey{id, session.store().Path(), access, JoinPath(parent.path, parts)});
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, LPSECURITY_ATTRIBUTES, PHKEY result,
                       LPDWORD disposition) {
  return OpenOrCreate(key, subKey, access, true, result, disposition);
}

LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return OpenOrCreate(key, subKey, KEY_ALL_ACCESS, true, result, nullptr);
}

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
  return OpenOrCreate(key, subKey, access, false, result, nullptr);
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return OpenOrCreate(key, subKey, KEY_ALL_ACCESS, false, result, nullptr);
}

LSTATUS RegCloseKey(HKEY key) {
  // Roots are answered before the handle table is touched, so closing one removes nothing and it
  // stays usable.
  if (reg::PredefinedKey(key)) return ERROR_SUCCESS;
  return reg::RemoveOpenKey(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegFlushKey(HKEY key) {
  // No session is made here: the answer rests on the handle alone, and the store is not consulted.
  if (reg::PredefinedKey(key) || reg::FindOpenKey(key)) return ERROR_SUCCESS;
  return ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  // A buffer without a size is refused because its capacity would be unknown. A size without a
  // buffer is a valid size query.
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  std::string name;
  if (LONG r = reg::CheckValueName(valueName, &name)) return r;
  return WithKey(key, reg::kNeedQuery, [&](reg::Store& store, const OpenKey& open) {
    ValueRecord value;
    // The whole record is fetched even for a size query; CopyValue then decides how much of it
    // reaches the caller.
    if (LONG r = store.QueryValue(open.key, name, &value)) return r;
    return reg::CopyValue(value.type, value.data, type, data, dataSize);
  });
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  // Null data with size 0 passes and stores an empty value.
  if (!data && dataSize) return ERROR_INVALID_PARAMETER;
  std::string name;
  if (LONG r = reg::CheckValueName(valueName, &name)) return r;
  return WithKey(key, reg::kNeedSet, [&](reg::Store& store, const OpenKey& open) {
    return store.SetValue(open.key, name, type, data, dataSize);
  });
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName) {
  std::string name;
  if (LONG r = reg::CheckValueName(valueName, &name)) return r;
  return WithKey(key, reg::kNeedSet, [&](reg::Store& store, const OpenKey& open) {
    return store.DeleteValue(open.key, name);
  });
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
  // NULL is refused here, unlike in the open calls, where it stands for the key itself. An
  // explicit "" is still accepted and removes the key behind the handle.
  if (!subKey) return ERROR_INVALID_PARAMETER;
  std::vector<std::string> parts;
  if (LONG r = reg::SplitKeyPath(subKey, &parts)) return r;
  // The right is checked on the handle passed in, not on the subkey that is to be removed.
  return WithKey(key, reg::kAnyWriteRight, [&](reg::Store& store, const OpenKey& open) {
    return store.DeleteKey(open.key, parts);
  });
}

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classSize, LPFILETIME lastWriteTime) {
  if (!name || !nameSize || reserved || (keyClass && !classSize)) return ERROR_INVALID_PARAMETER;
  // The return type is written out so that the LONG codes and the ERROR_SUCCESS constant need not
  // share one type, as deduction would demand.
  return WithKey(key, reg::kNeedEnumerate, [&](reg::Store& store, const OpenKey& open) -> LONG {
    std::string found;
    if (LONG r = store.EnumKey(open.key, index, &found)) return r;
    // The name goes first, so when it does not fit, the class and time outputs are left untouched
    // and the caller can repeat the same index with a larger buffer.
    if (LONG r = reg::CopyName(found, name, nameSize)) return r;
    // The check at the top ensures classSize is set whenever keyClass is. This line must precede
    // the next, which clears the capacity tested here.
    if (keyClass && *classSize) *keyClass = '\0';
    if (classSize) *classSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize) {
  if (!valueName || !valueNameSize || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  return WithKey(key, reg::kNeedQuery, [&](reg::Store& store, const OpenKey& open) {
    ValueRecord value;
    if (LONG r = store.EnumValue(open.key, index, &value)) return r;
    // On success this replaces the capacity in *valueNameSize with the name length, even if
    // CopyValue then returns ERROR_MORE_DATA. A caller that retries must set it again: after
    // "Volume" in a 64-byte buffer it holds 6, and a retry with 6 fails because 7 bytes are
    // needed.
    if (LONG r = reg::CopyName(value.name, valueName, valueNameSize)) return r;
    return reg::CopyValue(value.type, value.data, type, data, dataSize);
  });
}

LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                        LPDWORD maxValueLen, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime) {
  if (reserved || (keyClass && !classSize)) return ERROR_INVALID_PARAMETER;
  return WithKey(key, reg::kNeedQuery, [&](reg::Store& store, const OpenKey& open) -> LONG {
    reg::KeyCounts counts;
    // The counts are gathered before any output is written, so a failure leaves the caller's
    // variables as they were.
    if (LONG r = store.QueryCounts(open.key, &counts)) return r;
    if (keyClass && *classSize) *keyClass = '\0';
    if (classSize) *classSize = 0;
    if (subKeys) *subKeys = counts.subKeys;
    if (maxSubKeyLen) *maxSubKeyLen = counts.maxSubKeyLen;
    if (maxClassLen) *maxClassLen = 0;
    if (values) *values = counts.values;
    if (maxValueNameLen) *maxValueNameLen = counts.maxValueNameLen;
    if (maxValueLen) *maxValueLen = counts.maxValueLen;
    if (securityDescriptorSize) *securityDescriptorSize = 0;
    if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
  });
}
