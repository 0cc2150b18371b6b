// Binding of the ONVIF discovery library Sirrahn (Sirrahn.dll, a shared
// object in the program folder), loaded by name at run time. A plain
// record the camera page embeds and clears; Free releases the module.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"

// One media profile as the library fills it: 1,356 bytes.
struct OnvifProfileRecord {
  static constexpr std::size_t kSize = 1356;
  BYTE bytes[kSize];

  // Marks the slot empty (word 0 = -1) before the library is asked.
  void Clear();
  bool IsEmpty() const;
  int Width() const;     // i32 at 32
  int Height() const;    // i32 at 36
  int Encoding() const;  // i32 at 40: 0 JPEG, 1 MPEG-4, 2 H.264
  int Port() const;      // i32 at 1352
  // The stream address (from 72) and the option text (from 1096), each up
  // to its field's end, cut to `size` and always terminated.
  void GetStreamAddress(char* out, std::size_t size) const;
  void GetOptionText(char* out, std::size_t size) const;
};
static_assert(sizeof(OnvifProfileRecord) == OnvifProfileRecord::kSize);

struct CSirrahnDll {
  HMODULE m_hModule;
  FARPROC m_pSetConnectionInfo;  // ONVIF_SetConnectionInfo
  FARPROC m_pGetProfile;         // ONVIF_GetProfile (bound, never called)
  FARPROC m_pGetStreamURI;       // ONVIF_GetStreamURI

  void Clear();
  // Loads "<folder>\Sirrahn.dll" (plain "Sirrahn.dll" without a folder)
  // and resolves the three names. 1 when all three were found; else a
  // message box tells why and 0 is returned (a module missing a name stays
  // loaded until Free).
  int Bind(const char* folder);
  int SetConnectionInfo(const char* address, const char* user, const char* password);
  // `count` records, each cleared by the caller; the library's result.
  int GetStreamURI(OnvifProfileRecord* profiles, int count);
  void Free();
};
