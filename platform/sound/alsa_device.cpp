// ALSA's default device. Streams are opened non-blocking so that a cancel
// is seen within one 10 ms wait; an underrun or overrun is recovered and
// the stream goes on.
#include "platform/sound/sound_device.h"

#if DVR_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cerrno>

namespace dvr::sound {
namespace {

// Owns the open PCM and closes it when destroyed. Write and Read share the loop in Move, which
// counts in bytes but transfers whole frames.
class AlsaStream : public PcmStream {
 public:
  AlsaStream(snd_pcm_t* pcm, const PcmFormat& format)
      : m_pcm(pcm), m_frameBytes(static_cast<std::size_t>(format.channels * format.bits / 8)) {}
  ~AlsaStream() override {
    // Stops at once and discards what is still queued, so closing does not wait for playback to
    // finish.
    snd_pcm_drop(m_pcm);
    snd_pcm_close(m_pcm);
  }

  std::size_t Write(const BYTE* data, std::size_t length, const std::atomic<bool>& cancel) override {
    // The cast is only for the shared signature: with out set, Move reads from the buffer and does
    // not write to it.
    return Move(const_cast<BYTE*>(data), length, cancel, true);
  }
  std::size_t Read(BYTE* data, std::size_t length, const std::atomic<bool>& cancel) override {
    return Move(data, length, cancel, false);
  }

 private:
  // Returns the bytes moved, fewer than asked after a cancel or an error that cannot be recovered.
  // A partial frame at the end is left alone: with 4-byte frames (16-bit stereo), a length of 10
  // moves 8.
  std::size_t Move(BYTE* data, std::size_t length, const std::atomic<bool>& cancel, bool out) {
    std::size_t done = 0;
    while (length - done >= m_frameBytes && !cancel.load()) {
      auto frames = static_cast<snd_pcm_uframes_t>((length - done) / m_frameBytes);
      snd_pcm_sframes_t n = out ? snd_pcm_writei(m_pcm, data + done, frames) : snd_pcm_readi(m_pcm, data + done, frames);
      if (n == -EAGAIN) {
        snd_pcm_wait(m_pcm, 10);
      } else if (n < 0) {
        if (snd_pcm_recover(m_pcm, static_cast<int>(n), 1) < 0) break;
        // Recovery leaves the stream prepared but not running. Playback starts again as writes
        // fill its buffer; capture is started here.
        if (!out) snd_pcm_start(m_pcm);
      } else {
        done += static_cast<std::size_t>(n) * m_frameBytes;
      }
    }
    return done;
  }

  snd_pcm_t* m_pcm;
  std::size_t m_frameBytes;
};

std::unique_ptr<PcmStream> Open(const PcmFormat& format, snd_pcm_stream_t direction) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", direction, SND_PCM_NONBLOCK) < 0) return nullptr;
  snd_pcm_format_t sample = format.bits == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  // The 1 allows ALSA to resample when the hardware lacks the rate; the last argument is the
  // latency in microseconds, 0.2 s.
  if (snd_pcm_set_params(pcm, sample, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(format.channels),
                         static_cast<unsigned>(format.rate), 1, 200000) < 0) {
    snd_pcm_close(pcm);
    return nullptr;
  }
  if (direction == SND_PCM_STREAM_CAPTURE) snd_pcm_start(pcm);
  return std::make_unique<AlsaStream>(pcm, format);
}

class AlsaDevice : public SoundDevice {
 public:
  std::string Name() const override { return "ALSA default device"; }
  std::unique_ptr<PcmStream> OpenOutput(const PcmFormat& f) override { return Open(f, SND_PCM_STREAM_PLAYBACK); }
  std::unique_ptr<PcmStream> OpenInput(const PcmFormat& f) override { return Open(f, SND_PCM_STREAM_CAPTURE); }
};

}  // namespace

std::shared_ptr<SoundDevice> MakeAlsaDevice() {
  int card = -1;
  if (snd_card_next(&card) < 0 || card < 0) return nullptr;  // no sound card
  return std::make_shared<AlsaDevice>();
}

}  // namespace dvr::sound

#else

namespace dvr::sound {
std::shared_ptr<SoundDevice> MakeAlsaDevice() { return nullptr; }
}  // namespace dvr::sound

#endif
