// Capture devices for DirectSoundCaptureEnumerateA: the primary device,
// then ALSA's recording PCMs from its device hints.
#include "platform/sound/dsound_capture.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#if DVR_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace dvr::sound {
namespace {

struct Device {
  std::string name;
  std::string description;
};

// Two FNV-1a passes with different offsets: a stable 128-bit digest of the
// name, with the variant and version bits of a name-based GUID.
GUID Digest(const std::string& text) {
  auto fnv = [&](std::uint64_t hash) {
    // Each byte is mixed in before the multiplication, which wraps modulo 2^64; unsigned
    // arithmetic makes that well defined.
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 0x100000001B3ull;
    }
    return hash;
  };
  const std::uint64_t high = fnv(0xCBF29CE484222325ull);
  const std::uint64_t low = fnv(0x84222325CBF29CE4ull ^ text.size());
  GUID guid{};
  guid.Data1 = static_cast<DWORD>(high >> 32);
  guid.Data2 = static_cast<WORD>(high >> 16);
  // The top four bits become the version, 5, and twelve bits of the hash remain: 0xFABC turns into
  // 0x5ABC.
  guid.Data3 = static_cast<WORD>((high & 0x0FFF) | 0x5000);
  // Highest byte first, by shifts, so the result does not depend on the machine's byte order.
  for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<BYTE>(low >> (56 - 8 * i));
  // Sets the top two bits to binary 10, so this byte lies between 0x80 and 0xBF: 0xFF becomes
  // 0xBF.
  guid.Data4[0] = static_cast<BYTE>((guid.Data4[0] & 0x3F) | 0x80);
  return guid;
}

std::vector<Device> RecordingDevices() {
  std::vector<Device> devices;
#if DVR_HAVE_ALSA
  void** hints = nullptr;
  if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints) return devices;
  for (void** hint = hints; *hint; ++hint) {
    char* name = snd_device_name_get_hint(*hint, "NAME");
    char* description = snd_device_name_get_hint(*hint, "DESC");
    char* direction = snd_device_name_get_hint(*hint, "IOID");  // null: both ways
    const bool records = !direction || std::strcmp(direction, "Input") == 0;
    if (name && records && std::strcmp(name, "default") != 0) {
      std::string text = description ? description : "";
      // Without a line break, find gives npos and the whole text is kept.
      text = text.substr(0, text.find('\n'));
      devices.push_back(Device{name, text});
    }
    // ALSA allocates these strings for the caller, so they are freed for skipped hints too; free
    // accepts null.
    std::free(name);
    std::free(description);
    std::free(direction);
  }
  snd_device_name_free_hint(hints);
#endif
  return devices;
}

}  // namespace

GUID CaptureDeviceGuid(const char* alsaName) { return Digest(alsaName ? alsaName : ""); }

}  // namespace dvr::sound

HRESULT DirectSoundCaptureEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context) {
  if (!callback) return DSERR_INVALIDPARAM;
  // A callback that stops here ends the call before ALSA's hints are read.
  if (!callback(nullptr, "Primary Sound Capture Driver", "", context)) return DS_OK;
  for (const auto& device : dvr::sound::RecordingDevices()) {
    // The GUID and both strings last only for this round, so a callback that wants to keep them
    // must copy them.
    GUID guid = dvr::sound::CaptureDeviceGuid(device.name.c_str());
    if (!callback(&guid, device.description.c_str(), device.name.c_str(), context)) break;
  }
  return DS_OK;
}
