// Key paths and small value helpers of the profile tree, shared by the
// profile store's source files.
#pragma once

#include <cstring>

#include "common/registry_helper.h"
#include "platform/base/string_class.h"
#include "platform/registry/registry.h"
#include "viewer/profile/profile_records.h"

namespace lyskor::profile {

inline constexpr char kLyskorKey[] = "SOFTWARE\\Lyskor";
inline constexpr char kRootKey[] = "SOFTWARE\\Lyskor\\Profile";
// Profile indexes are 16-bit in memory and 0xFFFF marks the command-line
// profile, so a hand-edited ProfileMax is taken no further than this.
inline constexpr int kHighestIndex = 0xFFFE;

inline CString ProfileKey(int n) {
  CString key;
  key.Format("%s\\%d", kRootKey, n);
  return key;
}

inline CString ProfileSubkey(int n, const char* name, int item = -1) {
  CString key;
  if (item < 0)
    key.Format("%s\\%d\\%s", kRootKey, n, name);
  else
    key.Format("%s\\%d\\%s%d", kRootKey, n, name, item);
  return key;
}

// A text field written with exactly its characters (no terminator); a
// field that lacks its terminator is cut at its width.
template <std::size_t N>
BOOL WriteField(const CString& key, const char* name, const char (&field)[N]) {
  return CRegistryHelper().WriteString(HKEY_LOCAL_MACHINE, key, name, field, static_cast<DWORD>(strnlen(field, N)));
}

inline BOOL WriteText(const CString& key, const char* name, const char* text) {
  return CRegistryHelper().WriteString(HKEY_LOCAL_MACHINE, key, name, text ? text : "",
                                       static_cast<DWORD>(text ? std::strlen(text) : 0));
}

// A text of at most N - 1 characters into its field; empty when it does not fit.
template <std::size_t N>
void ReadField(const CString& key, const char* name, char (&field)[N]) {
  CRegistryHelper().ReadText(HKEY_LOCAL_MACHINE, key, name, field, N - 1);
}

inline DWORD ReadNumber(const CString& key, const char* name, DWORD fallback) {
  return CRegistryHelper().ReadDword(HKEY_LOCAL_MACHINE, key, name, fallback);
}

inline BOOL WriteNumber(const CString& key, const char* name, DWORD value) {
  return CRegistryHelper().WriteDword(HKEY_LOCAL_MACHINE, key, name, value, sizeof value);
}

// A folder field that reads as "c:\" when nothing usable is stored.
template <std::size_t N>
void ReadFolder(const CString& key, const char* name, char (&field)[N]) {
  ReadField(key, name, field);
  if (field[0] == '\0') std::strcpy(field, "c:\\");
}

// Copies a caller's text into a field, cut to fit.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  const std::size_t length = text ? strnlen(text, N - 1) : 0;
  if (length) std::memcpy(field, text, length);
  field[length] = '\0';
}

// Position p shows camera p of the profile's single site and never cycles.
inline void ShowSingleSiteCamera(PROFILE_INFO& profile, int p) {
  POSITION_INFO& position = profile.positions[p];
  std::memcpy(position.siteKey, profile.singleSiteKey, sizeof position.siteKey);
  position.siteIndex = profile.singleSite;
  position.cameraCount = 1;
  position.cameras[0] = static_cast<uint8_t>(p);
  position.switching = 0;
  position.currentSlot = 0;
}

}  // namespace lyskor::profile
