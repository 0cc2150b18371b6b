// Binding of the display library Dunmorel (Dunmorel.dll, a shared object in
// the program folder), loaded by name at run time: its fifteen Quadrin_
// entry points (all required) and the five the preview window calls.
// After a failed bind every forwarder answers 0 without calling. Used on
// the preview window's thread only. The destructor closes the library and
// frees the module.
#pragma once

#include "platform/base/wintypes.h"

class CDunmorelDll {
 public:
  static constexpr int kEntryCount = 15;
  static const char* const kEntryNames[kEntryCount];
  // The colour the window paints where the library draws.
  static constexpr COLORREF kColourKey = 0x100010;

  CDunmorelDll() = default;
  ~CDunmorelDll();
  CDunmorelDll(const CDunmorelDll&) = delete;
  CDunmorelDll& operator=(const CDunmorelDll&) = delete;

  // Loads "Dunmorel.dll" (once) and resolves the fifteen names; 1 only
  // when all were found.
  int Bind();

  // The sixteen-word open record for the window: 3 at 1, the window at 2,
  // 1 at 4, the colour key at 5, 704 at 6, 576 or 480 (video standard) at
  // 7, split mode 33 (32 channels) or 16 at 9, 0xFF0000 at 10, the overlay
  // update value at 11, 6 (standard 0) or 0 at 12.
  static void FillOpenRecord(DWORD* words, HWND window, int channelCount, int videoStandard, int overlayUpdate);

  // Binds (again) and opens with the record.
  int Open(const DWORD* record);
  int Close();
  int SetSplite(int mode);
  int Update(const RECT* screenRect);
  int Render(int channel, int width, int height, const BYTE* pixels);

 private:
  FARPROC Entry(int index) const { return m_hModule ? m_entries[index] : nullptr; }

  HMODULE m_hModule = nullptr;
  FARPROC m_entries[kEntryCount] = {};
  BOOL m_bBound = FALSE;
};
