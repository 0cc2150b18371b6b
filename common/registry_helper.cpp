/*
 * Reads, writes and deletes registry values for callers that hold no key handle of their own. The
 * reads go through QueryValue and the writes through SetValue, which open the key, do one
 * operation and close it, so no handle outlives a call. The methods above them decide which stored
 * values to accept: ReadDword checks type and size, ReadText the type, while ReadString and
 * ReadBinary take the bytes as they are. The registry's error code is dropped on the way out. The
 * password methods do not touch the registry.
 */
#include "common/registry_helper.h"

#include <cstring>

#include "common/password_scramble.h"
#include "platform/registry/registry.h"
#include "platform/shell/registry_tree.h"

namespace {

// Opens `key`, queries one value into `data` (`*size` bytes in, bytes read
// out) and closes the key again.
LSTATUS QueryValue(HKEY root, const CString& key, const CString& name, DWORD* type, BYTE* data, DWORD* size) {
  HKEY opened = nullptr;
  LSTATUS status = RegOpenKeyEx(root, key, 0, KEY_READ, &opened);
  if (status != ERROR_SUCCESS) return status;
  status = RegQueryValueEx(opened, name, nullptr, type, data, size);
  RegCloseKey(opened);
  return status;
}

// The key and its missing parents are created before the value is set, so a failed set can leave a
// new, empty key behind.
BOOL SetValue(HKEY root, const CString& key, const CString& name, DWORD type, const BYTE* data, DWORD size) {
  HKEY opened = nullptr;
  // The class parameter is a non-const string pointer, which a literal does not convert to.
  char emptyClass[] = "";
  if (RegCreateKeyEx(root, key, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                     nullptr) != ERROR_SUCCESS)
    return FALSE;
  const LSTATUS status = RegSetValueEx(opened, name, 0, type, data, size);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? TRUE : FALSE;
}

}  // namespace

CString CRegistryHelper::ReadString(HKEY root, const CString& key, const CString& name, const CString& fallback) {
  char buffer[256] = {};
  DWORD size = sizeof buffer - 1;  // room for the zero a stored text may lack
  DWORD type = 0;
  // The type is fetched but not checked, so the bytes of a binary value are also read as text up
  // to their first zero.
  if (QueryValue(root, key, name, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS) return fallback;
  return CString(buffer, static_cast<int>(strnlen(buffer, size)));
}

BOOL CRegistryHelper::WriteString(HKEY root, const CString& key, const CString& name, const char* data,
                                  DWORD size) {
  return SetValue(root, key, name, REG_SZ, reinterpret_cast<const BYTE*>(data), size);
}

DWORD CRegistryHelper::ReadBinary(HKEY root, const CString& key, const CString& name, BYTE* buffer, DWORD size) {
  if (!buffer) return 0;
  DWORD read = size;
  if (QueryValue(root, key, name, nullptr, buffer, &read) != ERROR_SUCCESS) return 0;
  return read;
}

DWORD CRegistryHelper::ReadDword(HKEY root, const CString& key, const CString& name, DWORD fallback) {
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = REG_NONE;
  if (QueryValue(root, key, name, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS) return fallback;
  if (type != REG_DWORD || size != sizeof value) return fallback;
  return value;
}

BOOL CRegistryHelper::WriteDword(HKEY root, const CString& key, const CString& name, DWORD value, DWORD size) {
  // Refused before SetValue runs, so the key is not created either. A size of 2 passes, but
  // ReadDword then answers that value with its fallback.
  if (size > sizeof value) return FALSE;
  return SetValue(root, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&value), size);
}

BOOL CRegistryHelper::ReadText(HKEY root, const CString& key, const CString& name, char* field, DWORD maxLength) {
  if (!field) return FALSE;
  field[0] = '\0';
  // One byte less than the field holds: a text of exactly maxLength bytes still leaves
  // field[maxLength] for the terminator.
  DWORD size = maxLength;
  DWORD type = REG_NONE;
  if (QueryValue(root, key, name, &type, reinterpret_cast<BYTE*>(field), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    // The query may already have copied bytes, such as the four of a REG_DWORD, before the type is
    // compared.
    field[0] = '\0';
    return FALSE;
  }
  // A text stored with its terminator counts it; one stored without ends at
  // its size. Either way the field ends within maxLength + 1 bytes.
  field[strnlen(field, size)] = '\0';
  return TRUE;
}

BOOL CRegistryHelper::DeleteKeyTree(HKEY root, const CString& key, const CString& keyName) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key, 0, KEY_WRITE, &opened) != ERROR_SUCCESS) return FALSE;
  const LSTATUS status = SHDeleteKey(opened, keyName);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? TRUE : FALSE;
}

CString CRegistryHelper::EncodePassword(int key, const CString& text) {
  // The leading :: selects the free function; without it the name would find this member.
  return CString(::EncodePassword(key, text.GetString()).c_str());
}

CString CRegistryHelper::DecodePassword(int key, const CString& text) {
  return CString(::DecodePassword(key, text.GetString()).c_str());
}
