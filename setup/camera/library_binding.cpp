/*
 * Helpers for binding a library by name and for moving numbers and text in and out of raw bytes.
 * LoadLibraryIn gets the module, ResolveEntries fills a table parallel to the names, and FindEntry
 * searches that same pair. A failed load is reported at once, but missing entries are only
 * counted, so the caller decides whether to call SayEntriesMissing.
 */
#include "setup/camera/library_binding.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/errors.h"
#include "platform/mfc/dialog.h"

namespace corvane::camera {

HMODULE LoadLibraryIn(const char* folder, const char* fileName) {
  char path[MAX_PATH];
  if (folder && *folder) {
    std::snprintf(path, sizeof path, "%s\\%s", folder, fileName);
  } else {
    std::snprintf(path, sizeof path, "%s", fileName);
  }
  HMODULE module = LoadLibrary(path);
  if (!module) {
    char text[128];
    // The error code is read before the message box opens, since calls made there could overwrite
    // it.
    std::snprintf(text, sizeof text, "%s LoadLibrary FAIL [ERROR CODE : %d]", fileName, static_cast<int>(GetLastError()));
    AfxMessageBox(text);
  }
  return module;
}

void SayEntriesMissing(const char* fileName) {
  char text[128];
  std::snprintf(text, sizeof text, "************* %s Load GetProcAddress Error ************* \n", fileName);
  AfxMessageBox(text);
}

int ResolveEntries(HMODULE module, const char* const* names, FARPROC* entries, std::size_t count) {
  int missing = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // Every slot is written, so no old address survives; a null module makes the result equal to
    // count.
    entries[i] = module ? GetProcAddress(module, names[i]) : nullptr;
    if (!entries[i]) ++missing;
  }
  return missing;
}

FARPROC FindEntry(const char* const* names, const FARPROC* entries, std::size_t count, const char* name) {
  for (std::size_t i = 0; i < count; ++i) {
    if (std::strcmp(names[i], name) == 0) return entries[i];
  }
  // Null means either an unknown name or a known one that was not resolved.
  return nullptr;
}

void PutU32(BYTE* at, DWORD value) {
  // Lowest byte first whatever the host's order: 0x100010 becomes 10 00 10 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetU32(const BYTE* at) {
  return DWORD{at[0]} | DWORD{at[1]} << 8 | DWORD{at[2]} << 16 | DWORD{at[3]} << 24;
}

void CopyFieldText(const BYTE* field, std::size_t size, char* out, std::size_t outSize) {
  if (!out || outSize == 0) return;
  const void* end = field ? std::memchr(field, 0, size) : nullptr;
  // A field without a terminator is taken whole: 8 full bytes into a 5-byte buffer give n = 8, cut
  // to 4 below, with the terminator at out[4].
  std::size_t n = field ? (end ? static_cast<std::size_t>(static_cast<const BYTE*>(end) - field) : size) : 0;
  n = std::min(n, outSize - 1);
  if (n) std::memcpy(out, field, n);
  out[n] = '\0';
}

}  // namespace corvane::camera
