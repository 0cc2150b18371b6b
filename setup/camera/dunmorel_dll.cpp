/*
 * Loads the display library at run time and forwards calls through a table of entry points. Bind
 * fills the table in the order of kEntryNames, and the forwarders pick their slot by the matching
 * index. Open binds by itself, so it can come first; the other forwarders load nothing.
 */
#include "setup/camera/dunmorel_dll.h"

#include <cstring>

#include "platform/kernel/module.h"
#include "setup/camera/library_binding.h"

using corvane::camera::CallEntry;

namespace {

// Indexes into m_entries, so the order must follow kEntryNames. kSetSpliteEx holds slot 3, which
// keeps kUpdate at 4 and kRender at 5.
enum Entry { kOpen, kClose, kSetSplite, kSetSpliteEx, kUpdate, kRender };

}  // namespace

const char* const CDunmorelDll::kEntryNames[kEntryCount] = {
    "Quadrin_Open",         "Quadrin_Close",        "Quadrin_SetSplite",     "Quadrin_SetSpliteEx",
    "Quadrin_Update",       "Quadrin_Render",       "Quadrin_FieldRender",   "Quadrin_ColorRender",
    "Quadrin_BitmapRender", "Quadrin_LoadBitmap",   "Quadrin_UnloadBitmap",  "Quadrin_SetText",
    "Quadrin_ClearText",    "Quadrin_GetSurfaceParam", "Quadrin_DeflateSrcRect"};

CDunmorelDll::~CDunmorelDll() {
  if (m_hModule) {
    // Must run before FreeLibrary, which can unmap the code this address points to.
    CallEntry<int (*)()>(m_entries[kClose]);
    FreeLibrary(m_hModule);
  }
}

int CDunmorelDll::Bind() {
  // A module already held is reused, so the one FreeLibrary in the destructor balances the load
  // however often Bind runs.
  if (!m_hModule) m_hModule = LoadLibrary("Dunmorel.dll");
  if (!m_hModule) return 0;
  m_bBound = corvane::camera::ResolveEntries(m_hModule, kEntryNames, m_entries, kEntryCount) == 0;
  if (!m_bBound) {
    // With 14 of 15 names found, the 14 good addresses are dropped too, so a partly resolved
    // library is never called.
    for (FARPROC& e : m_entries) e = nullptr;
  }
  return m_bBound ? 1 : 0;
}

void CDunmorelDll::FillOpenRecord(DWORD* words, HWND window, int channelCount, int videoStandard, int overlayUpdate) {
  // The caller must supply room for 16 words; 0, 3, 8 and 13 to 15 stay zero.
  std::memset(words, 0, 16 * sizeof(DWORD));
  words[1] = 3;
  words[2] = static_cast<DWORD>(window.value);
  words[4] = 1;
  words[5] = kColourKey;
  words[6] = 704;
  words[7] = videoStandard ? 576 : 480;
  words[9] = channelCount == 32 ? 33 : 16;
  words[10] = 0xFF0000;
  words[11] = static_cast<DWORD>(overlayUpdate);
  words[12] = videoStandard == 0 ? 6 : 0;
}

int CDunmorelDll::Open(const DWORD* record) {
  // Bind comes first, so even a null record loads the library.
  if (!Bind() || !record) return 0;
  return CallEntry<int (*)(const DWORD*)>(Entry(kOpen), record);
}
int CDunmorelDll::Close() { return CallEntry<int (*)()>(Entry(kClose)); }
int CDunmorelDll::SetSplite(int mode) { return CallEntry<int (*)(int)>(Entry(kSetSplite), mode); }
int CDunmorelDll::Update(const RECT* screenRect) {
  return CallEntry<int (*)(const RECT*)>(Entry(kUpdate), screenRect);
}
int CDunmorelDll::Render(int channel, int width, int height, const BYTE* pixels) {
  return CallEntry<int (*)(int, int, int, const BYTE*)>(Entry(kRender), channel, width, height, pixels);
}
