// CRegistryHelper: stateless registry operations on a root key, a subkey
// path and a value name, shared by the setup program (its user store) and
// the viewer (its site profiles). A plain object made on the stack for each
// use; it keeps no state, opens and closes its key on every call and is safe
// on any thread. Failures show nothing: each operation reports by its result.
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

  // Reads the value's bytes, whatever its type, into `buffer` (`size`
  // bytes). The number of bytes read; 0 when the key or the value is
  // missing or the value holds more than `size` bytes (nothing is then
  // guaranteed about `buffer`'s contents). No terminator is added.
  DWORD ReadBinary(HKEY root, const CString& key, const CString& name, BYTE* buffer, DWORD size);

  // A REG_DWORD of exactly 4 bytes; `fallback` when the key or value is
  // missing, of another type or of another size (a hand-edited 8-byte
  // "DWORD" is not cut to its low half).
  DWORD ReadDword(HKEY root, const CString& key, const CString& name, DWORD fallback);

  // Creates or opens `key` and stores the first `size` bytes of `value` as
  // REG_DWORD (callers pass 4; more than 4 is refused, as it would read past
  // the value). TRUE when the value was written.
  BOOL WriteDword(HKEY root, const CString& key, const CString& name, DWORD value, DWORD size);

  // A REG_SZ text of at most `maxLength` bytes copied into `field` (which
  // holds maxLength + 1 bytes) and terminated there. A missing value, a
  // value of another type or a longer text leaves `field` empty and gives
  // FALSE, so that a damaged value never spills past its field.
  BOOL ReadText(HKEY root, const CString& key, const CString& name, char* field, DWORD maxLength);

  // Deletes `keyName` below `key` with all its subkeys and values. FALSE when
  // `key` cannot be opened for writing or the delete failed (a missing
  // `keyName` is a failure that changes nothing).
  BOOL DeleteKeyTree(HKEY root, const CString& key, const CString& keyName);

  // The password scramble and its inverse (see password_scramble.h); the
  // store always passes kPasswordKey. Bytes past a NUL that the scramble
  // makes are kept in the result only up to that NUL, as a C string keeps
  // them; IsStorablePassword tells such passwords apart.
  CString EncodePassword(int key, const CString& text);
  CString DecodePassword(int key, const CString& text);
};
