// How names and value data reach the caller's buffers, shared by the query
// and the enumeration calls.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::registry {

// Writes the name and its zero when *size (bytes) has room for both and
// sets *size to the name length; else ERROR_MORE_DATA, *size unchanged.
LONG CopyName(const std::string& name, LPSTR buffer, LPDWORD size);

// The RegQueryValueEx rules: type out; with no buffer the size needed; with
// a short buffer ERROR_MORE_DATA and the size needed; else the data. A
// REG_SZ or REG_EXPAND_SZ stored without its zero gets one when the buffer
// has room, and the size needed counts it.
LONG CopyValue(DWORD type, const std::vector<BYTE>& data, LPDWORD typeOut, LPBYTE buffer, LPDWORD size);

}  // namespace dvr::registry
