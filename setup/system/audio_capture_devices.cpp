/*
 * Collects capture devices through a DirectSound callback into a static table, then copies them to
 * the caller. EnumAudioCaptureDevices resets the count first, so the callback fills from slot 0 on
 * every call; a null array yields just the count.
 */
#include "setup/system/audio_capture_devices.h"

#include <cstring>

namespace {

AUDIOCAPDEVICE g_devices[kMaxAudioCaptureDevices];
int g_count = 0;

// A null text becomes empty. strncpy fills the rest of the field with zeros, so nothing of an
// earlier listing remains.
void CopyText(char* field, std::size_t size, const char* text) {
  std::strncpy(field, text ? text : "", size - 1);
  field[size - 1] = '\0';
}

}  // namespace

BOOL AudioCaptureEnumCallback(LPGUID guid, LPCSTR description, LPCSTR module, LPVOID /*context*/) {
  // Skipped devices also return TRUE, since FALSE would end the enumeration.
  if (!module || !*module || g_count >= kMaxAudioCaptureDevices) return TRUE;
  AUDIOCAPDEVICE& slot = g_devices[g_count++];
  if (guid) {
    slot.guidDevice = *guid;
  } else {
    std::memset(&slot.guidDevice, 0, sizeof slot.guidDevice);
  }
  CopyText(slot.szDescription, sizeof slot.szDescription, description);
  CopyText(slot.szModule, sizeof slot.szModule, module);
  return TRUE;
}

int EnumAudioCaptureDevices(AUDIOCAPDEVICE* devices) {
  g_count = 0;
  DirectSoundCaptureEnumerateA(&AudioCaptureEnumCallback, nullptr);
  if (devices) {
    for (int i = 0; i < g_count; ++i) {
      devices[i].guidDevice = g_devices[i].guidDevice;
      CopyText(devices[i].szDescription, sizeof devices[i].szDescription, g_devices[i].szDescription);
      CopyText(devices[i].szModule, sizeof devices[i].szModule, g_devices[i].szModule);
    }
  }
  return g_count;
}
