#include "platform/sound/message_beep.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/sound/mmsystem.h"

namespace {

constexpr int kRate = 8000;
constexpr int kToneMs = 120;
constexpr double kToneHz = 880.0;
constexpr double kAmplitude = 8000.0;

std::atomic<int> g_count{0};

// The open handle and the one block it plays; closed when the process ends.
class Beeper {
 public:
  Beeper() {
    const int samples = kRate * kToneMs / 1000;
    tone_.resize(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
      tone_[static_cast<std::size_t>(i)] =
          static_cast<short>(kAmplitude * std::sin(2.0 * 3.14159265358979 * kToneHz * i / kRate));
  }
  ~Beeper() {
    std::lock_guard hold(lock_);
    if (!handle_) return;
    waveOutReset(handle_);
    if (prepared_) waveOutUnprepareHeader(handle_, &header_, sizeof header_);
    waveOutClose(handle_);
  }

  BOOL Beep() {
    std::lock_guard hold(lock_);
    if (waveOutGetNumDevs() == 0) return FALSE;
    if (!handle_ && !OpenDevice()) return FALSE;
    // The stream's thread marks the header done under its own lock, so the
    // flags are not read here: unpreparing asks the stream whether the tone
    // still plays.
    if (prepared_) {
      if (waveOutUnprepareHeader(handle_, &header_, sizeof header_) == WAVERR_STILLPLAYING) return TRUE;
      prepared_ = false;
    }
    header_ = WAVEHDR{};
    header_.lpData = reinterpret_cast<LPSTR>(tone_.data());
    header_.dwBufferLength = static_cast<DWORD>(tone_.size() * sizeof(short));
    if (waveOutPrepareHeader(handle_, &header_, sizeof header_) != MMSYSERR_NOERROR) return FALSE;
    prepared_ = true;
    return waveOutWrite(handle_, &header_, sizeof header_) == MMSYSERR_NOERROR;
  }

 private:
  bool OpenDevice() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = kRate * 2;
    return waveOutOpen(&handle_, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR;
  }

  std::mutex lock_;
  HWAVEOUT handle_ = nullptr;
  WAVEHDR header_{};
  bool prepared_ = false;
  std::vector<short> tone_;
};

}  // namespace

BOOL MessageBeep(UINT) {
  ++g_count;
  static Beeper beeper;
  return beeper.Beep();
}

namespace dvr::sound {
int MessageBeepCount() { return g_count.load(); }
}  // namespace dvr::sound
