// The PC's audio capture devices, as the sound settings popup offers them:
// DirectSound's capture enumeration collected into one program-wide table
// of at most 20 devices and copied into the caller's array.
//
// Devices without a module name (the primary capture device, which has no
// driver of its own) are left out; texts longer than their fields are cut
// with their zero. Every call lists anew. GUI thread.
#pragma once

#include "platform/sound/dsound_capture.h"

struct AUDIOCAPDEVICE {
  GUID guidDevice;  // all zero when the device has none
  char szDescription[255];
  char szModule[257];
};
static_assert(sizeof(AUDIOCAPDEVICE) == 528);

inline constexpr int kMaxAudioCaptureDevices = 20;

// Copies the devices into `devices` (room for 20) and returns how many;
// 0 leaves the array untouched.
int EnumAudioCaptureDevices(AUDIOCAPDEVICE* devices);

// The enumeration's callback: keeps one device in the table; always TRUE.
BOOL AudioCaptureEnumCallback(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID context);
