// CRegistryHelper: the string values and password scramble under the user
// store. A plain object made on the stack for each use; it keeps no state,
// opens and closes its key on every call and is safe on any thread.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

class CRegistryHelper {
 public:
  CRegistryHelper() = default;
  virtual ~CRegistryHelper() = default;

  // The value `name` of `key` under `root`, read as text of at most 255
  // bytes; `fallback` when the key cannot be opened or the value cannot be
  // read (missing, or longer than 255 bytes).
  CString ReadString(HKEY root, const CString& key, const CString& name, const CString& fallback);

  // Creates or opens `key` and stores `size` bytes of `data` as REG_SZ under
  // `name` (callers pass the text length without its zero). TRUE when the
  // value was written.
  BOOL WriteString(HKEY root, const CString& key, const CString& name, const char* data, DWORD size);

  // The password scramble and its inverse (see password_scramble.h); the
  // store always passes kPasswordKey. Bytes past a NUL that the scramble
  // makes are kept in the result only up to that NUL, as a C string keeps
  // them; IsStorablePassword tells such passwords apart.
  CString EncodePassword(int key, const CString& text);
  CString DecodePassword(int key, const CString& text);
};
