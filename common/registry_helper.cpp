#include "common/registry_helper.h"

#include <cstring>

#include "platform/registry/registry.h"
#include "common/password_scramble.h"

CString CRegistryHelper::ReadString(HKEY root, const CString& key, const CString& name, const CString& fallback) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return fallback;
  char buffer[256] = {};
  DWORD size = sizeof buffer - 1;  // room for the zero a stored text may lack
  DWORD type = 0;
  const LSTATUS status = RegQueryValueEx(opened, name, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size);
  RegCloseKey(opened);
  if (status != ERROR_SUCCESS) return fallback;
  return CString(buffer, static_cast<int>(strnlen(buffer, size)));
}

BOOL CRegistryHelper::WriteString(HKEY root, const CString& key, const CString& name, const char* data,
                                  DWORD size) {
  HKEY opened = nullptr;
  char emptyClass[] = "";
  if (RegCreateKeyEx(root, key, 0, emptyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                     nullptr) != ERROR_SUCCESS)
    return FALSE;
  const LSTATUS status = RegSetValueEx(opened, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data), size);
  RegCloseKey(opened);
  return status == ERROR_SUCCESS ? TRUE : FALSE;
}

CString CRegistryHelper::EncodePassword(int key, const CString& text) {
  return CString(::EncodePassword(key, text.GetString()).c_str());
}

CString CRegistryHelper::DecodePassword(int key, const CString& text) {
  return CString(::DecodePassword(key, text.GetString()).c_str());
}
