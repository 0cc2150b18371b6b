// The sound devices behind the wave calls (mmsystem.h), and how one is
// chosen.
//
// A device opens PCM streams one way or the other. Streams block as a real
// device does: Write returns once the device took the bytes, Read once it
// recorded them; both return early (with what was done) when `cancel`
// becomes true, checked at least every 10 ms.
//
// Choice, made when a wave handle is opened: a device set with
// SetSoundDevice wins; else DVR_SOUND ("alsa", "null" or "scripted"); else
// ALSA when the machine has a sound card, the null device otherwise. ALSA
// is probed at run time; a machine without it (or a build without it) gets
// the null device and nothing fails.
//
// Threads: devices and streams may be used from any thread; one stream is
// driven by one thread at a time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::sound {

struct PcmFormat {
  int rate = 8000;
  int channels = 1;
  int bits = 16;
  std::size_t BytesPerSecond() const { return static_cast<std::size_t>(rate) * channels * (bits / 8); }
  // The value of one silent byte.
  BYTE Silence() const { return bits == 8 ? 0x80 : 0; }
};

class PcmStream {
 public:
  virtual ~PcmStream() = default;
  // Bytes played before the device took all (or `cancel` came).
  virtual std::size_t Write(const BYTE* data, std::size_t length, const std::atomic<bool>& cancel) = 0;
  // Bytes recorded into `data` before it was full (or `cancel` came).
  virtual std::size_t Read(BYTE* data, std::size_t length, const std::atomic<bool>& cancel) = 0;
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual std::string Name() const = 0;
  // Null when the device cannot take the format.
  virtual std::unique_ptr<PcmStream> OpenOutput(const PcmFormat& format) = 0;
  virtual std::unique_ptr<PcmStream> OpenInput(const PcmFormat& format) = 0;
};

// The device the next wave handle will use (see the choice above).
std::shared_ptr<SoundDevice> CurrentSoundDevice();
// Replaces the choice for handles opened from now on; null returns to the
// choice by DVR_SOUND and probe. Handles already open keep their device.
void SetSoundDevice(std::shared_ptr<SoundDevice> device);

// Plays and records silence at real-time rate: for machines with no sound.
std::shared_ptr<SoundDevice> MakeNullDevice();
// ALSA's default device; null when ALSA is missing or the machine has no
// sound card.
std::shared_ptr<SoundDevice> MakeAlsaDevice();

// A device for tests: records every byte played (all output streams in
// order) and hands out a given input to the input streams as fast as they
// read it. Once the input is used up, reads wait for more (or for cancel),
// so a test sees exactly the input it gave.
// Made with std::make_shared: its streams hold it, so an open handle keeps
// its device as long as it plays.
class ScriptedDevice : public SoundDevice, public std::enable_shared_from_this<ScriptedDevice> {
 public:
  std::string Name() const override { return "Scripted sound device"; }
  std::unique_ptr<PcmStream> OpenOutput(const PcmFormat& format) override;
  std::unique_ptr<PcmStream> OpenInput(const PcmFormat& format) override;

  void AddInput(const std::vector<BYTE>& bytes);
  std::vector<BYTE> Played() const;
  // Waits until at least `count` bytes were played; false after
  // `milliseconds`.
  bool WaitForPlayed(std::size_t count, DWORD milliseconds) const;
  // Input bytes not yet read.
  std::size_t InputLeft() const;
  int OutputOpens() const;
  int InputOpens() const;

 private:
  friend class ScriptedStream;
  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  std::vector<BYTE> m_played;
  std::vector<BYTE> m_input;
  std::size_t m_inputAt = 0;
  int m_outputOpens = 0, m_inputOpens = 0;
};

}  // namespace dvr::sound
