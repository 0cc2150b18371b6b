/*
 * Moves stored names and value data into caller buffers, with one size variable serving as
 * capacity on entry and length on return.
 */
#include "platform/registry/registry_copy.h"

#include <cstring>

#include "platform/base/errors.h"
#include "platform/registry/registry.h"

namespace dvr::registry {

LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size) {
  if (*size < name.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
  *size = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

LONG CopyValue(DWORD type, const std::vector<BYTE>& data, LPDWORD typeOut, LPBYTE buffer, LPDWORD size) {
  if (typeOut) *typeOut = type;
  bool isText = type == REG_SZ || type == REG_EXPAND_SZ;
  // Testing for empty first keeps back() off an empty vector; empty text also gets a zero.
  bool addZero = isText && (data.empty() || data.back() != 0);
  auto stored = static_cast<DWORD>(data.size());
  DWORD whole = stored + (addZero ? 1 : 0);
  if (!size) return ERROR_SUCCESS;
  if (!buffer) {
    *size = whole;
    return ERROR_SUCCESS;
  }
  // Compared with stored, not whole: "abc" without its zero reports 4, yet fits a 3-byte buffer
  // unterminated.
  if (*size < stored) {
    *size = whole;
    return ERROR_MORE_DATA;
  }
  if (stored) std::memcpy(buffer, data.data(), stored);
  if (addZero && *size >= whole) {
    buffer[stored] = 0;
    *size = whole;
  } else {
    *size = stored;
  }
  return ERROR_SUCCESS;
}

}  // namespace dvr::registry
