// Binding of the libraries the camera page loads by name at run time: a
// module and a table of its entry points, resolved by name. The binders
// (board, IP camera, ONVIF discovery) keep their entry points in tables in
// the library's own order and forward through CallEntry, which answers 0
// without calling when the module or the entry point is missing.
#pragma once

#include <cstddef>

#include "platform/base/wintypes.h"
#include "platform/kernel/module.h"

namespace corvane::camera {

// Loads "<folder>\<fileName>" (plain `fileName` when `folder` is null or
// empty). A library that cannot be loaded is said in a message box with
// its error code, and null comes back.
HMODULE LoadLibraryIn(const char* folder, const char* fileName);
// The message box of a library that lacks entry points the binder needs.
void SayEntriesMissing(const char* fileName);

// Resolves names[i] into entries[i] for i below count; a missing name
// leaves its entry null. Returns the number of names not found (count
// when there is no module).
int ResolveEntries(HMODULE module, const char* const* names, FARPROC* entries, std::size_t count);

// The entry resolved for `name` (entries[i] goes with names[i]); null for
// a name not in the table.
FARPROC FindEntry(const char* const* names, const FARPROC* entries, std::size_t count, const char* name);

// The entry as a function of type Fn, called with `args`; 0 when null.
template <class Fn, class... Args>
int CallEntry(FARPROC entry, Args... args) {
  if (!entry) return 0;
  return reinterpret_cast<Fn>(entry)(args...);
}

// Callbacks of the libraries name a camera channel 0..31; a call for any
// other channel (or without its record or context) is ignored.
inline bool IsCameraChannel(int channel) { return channel >= 0 && channel < 32; }

// Little-endian fields of records that cross into a library.
void PutU32(BYTE* at, DWORD value);
DWORD GetU32(const BYTE* at);
// Copies a text field of `size` bytes out of a library's record into
// `out` (`outSize` bytes): up to the field's terminator or end, cut to
// the destination, always terminated.
void CopyFieldText(const BYTE* field, std::size_t size, char* out, std::size_t outSize);

}  // namespace corvane::camera
