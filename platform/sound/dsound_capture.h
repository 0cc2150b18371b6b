// DirectSound's list of audio capture devices: DirectSoundCaptureEnumerateA.
//
// The callback runs once per device, on the calling thread, in this order:
// first the primary capture device, as on Windows without a GUID (null)
// and with an empty module name ("Primary Sound Capture Driver"); then
// every ALSA PCM whose hint says it records (direction input or both,
// snd_device_name_hint(-1, "pcm")), except ALSA's own "default", with
// - a GUID derived from its ALSA name alone, so the same name gives the
//   same GUID on every run and machine;
// - the first line of its hint description ("" when it has none);
// - its ALSA name as module name.
// The enumeration stops when the callback answers FALSE. A machine (or a
// build) without ALSA lists only the primary device. The ALSA
// configuration read is ALSA's own (ALSA_CONFIG_PATH chooses another).
//
// Result: DS_OK, also when only the primary device was listed;
// DSERR_INVALIDPARAM without a callback. Thread-safe.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/shell/hresult.h"

// The same layout as the SetupAPI's; whichever header comes first defines it.
#ifndef GUID_DEFINED
#define GUID_DEFINED
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
#endif
static_assert(sizeof(GUID) == 16);
using LPGUID = GUID*;

#define DS_OK S_OK
#define DSERR_INVALIDPARAM E_INVALIDARG

using LPDSENUMCALLBACKA = BOOL (*)(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);

HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context);

namespace dvr::sound {
// The GUID the enumeration gives an ALSA device of this name.
GUID CaptureDeviceGuid(const char* alsaName);
}  // namespace dvr::sound
