// The device list and the texts of the wave results.
#include <cstdio>
#include <cstring>

#include "platform/sound/mmsystem.h"
#include "platform/sound/sound_device.h"

namespace {

// Shared by the input and output calls, whose caps structures both have the fields set here.
// Device 0 and WAVE_MAPPER are the valid numbers, in step with the count of 1 that
// waveInGetNumDevs and waveOutGetNumDevs give.
template <typename Caps>
MMRESULT FillCaps(UINT_PTR device, Caps* caps, UINT size) {
  if (device != 0 && device != WAVE_MAPPER) return MMSYSERR_BADDEVICEID;
  // A larger size is accepted, but no more than sizeof(Caps) bytes are written.
  if (!caps || size < sizeof(Caps)) return MMSYSERR_INVALPARAM;
  std::memset(caps, 0, sizeof(Caps));
  caps->vDriverVersion = 0x0100;
  // A name too long for szPname is cut and still terminated.
  std::snprintf(caps->szPname, sizeof caps->szPname, "%s", dvr::sound::CurrentSoundDevice()->Name().c_str());
  caps->dwFormats = 0x00000FFFu;  // 11, 22 and 44 kHz, 8 and 16 bits, mono and stereo
  caps->wChannels = 2;
  return MMSYSERR_NOERROR;
}

// Null marks a number without a text; ErrorText turns that into an error result.
const char* TextOf(MMRESULT error) {
  switch (error) {
    case MMSYSERR_NOERROR: return "The command completed successfully.";
    case MMSYSERR_ERROR: return "An unspecified sound error occurred.";
    case MMSYSERR_BADDEVICEID: return "The sound device number is out of range.";
    case MMSYSERR_ALLOCATED: return "The sound device is in use or cannot be opened.";
    case MMSYSERR_INVALHANDLE: return "The sound device handle is not valid.";
    case MMSYSERR_NODRIVER: return "There is no sound driver.";
    case MMSYSERR_NOMEM: return "There is not enough memory for the sound device.";
    case MMSYSERR_INVALFLAG: return "A flag of the call is not valid.";
    case MMSYSERR_INVALPARAM: return "A parameter of the call is not valid.";
    case WAVERR_BADFORMAT: return "The sound device does not take this wave format.";
    case WAVERR_STILLPLAYING: return "Buffers are still queued on the sound device.";
    case WAVERR_UNPREPARED: return "The wave buffer was not prepared.";
    default: return nullptr;
  }
}

MMRESULT ErrorText(MMRESULT error, LPSTR text, UINT size) {
  // Checked first because both paths below write at least a terminator. A text that does not fit
  // is cut without an error: "There is no sound driver." with a size of 6 gives "There".
  if (!text || size == 0) return MMSYSERR_INVALPARAM;
  const char* t = TextOf(error);
  if (!t) {
    text[0] = '\0';
    return MMSYSERR_BADDEVICEID;  // as the system does for a number it does not know
  }
  std::snprintf(text, size, "%s", t);
  return MMSYSERR_NOERROR;
}

}  // namespace

// CurrentSoundDevice falls back to the null device, so a device is listed even on a machine
// without a sound card.
UINT waveInGetNumDevs() { return 1; }
UINT waveOutGetNumDevs() { return 1; }
MMRESULT waveInGetDevCaps(UINT_PTR device, LPWAVEINCAPS caps, UINT size) { return FillCaps(device, caps, size); }
MMRESULT waveOutGetDevCaps(UINT_PTR device, LPWAVEOUTCAPS caps, UINT size) { return FillCaps(device, caps, size); }
MMRESULT waveInGetErrorText(MMRESULT error, LPSTR text, UINT size) { return ErrorText(error, text, size); }
MMRESULT waveOutGetErrorText(MMRESULT error, LPSTR text, UINT size) { return ErrorText(error, text, size); }
