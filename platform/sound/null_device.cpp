// The null device: consumes and produces bytes at the pace of the format,
// on the one clock, so that code driving it sees the timing of a real card.
#include <algorithm>
#include <cstring>

#include "platform/base/clock.h"
#include "platform/sound/sound_device.h"

namespace dvr::sound {
namespace {

class NullStream : public PcmStream {
 public:
  explicit NullStream(const PcmFormat& format) : m_format(format), m_start(clock::MonotonicMs()) {}

  std::size_t Write(const BYTE*, std::size_t length, const std::atomic<bool>& cancel) override {
    return Pace(length, cancel);
  }
  std::size_t Read(BYTE* data, std::size_t length, const std::atomic<bool>& cancel) override {
    std::size_t done = Pace(length, cancel);
    std::memset(data, m_format.Silence(), done);
    return done;
  }

 private:
  // Waits until the stream's running total, `length` more included, has
  // had its time; a cancel gives the part whose time has come.
  std::size_t Pace(std::size_t length, const std::atomic<bool>& cancel) {
    std::size_t rate = std::max<std::size_t>(m_format.BytesPerSecond(), 1);
    std::uint64_t due = m_start + (m_total + length) * 1000 / rate;
    std::unique_lock lock(m_mutex);
    clock::WaitUntil(lock, m_cv, due, [&] { return cancel.load(); }, 10);
    std::uint64_t now = clock::MonotonicMs();
    std::size_t done = length;
    if (now < due) {
      std::uint64_t elapsed = now > m_start ? now - m_start : 0;
      std::size_t reached = static_cast<std::size_t>(elapsed * rate / 1000);
      done = reached > m_total ? std::min(length, reached - m_total) : 0;
      done -= done % static_cast<std::size_t>(std::max(1, m_format.channels * m_format.bits / 8));
    }
    m_total += done;
    if (done < length) m_start = clock::MonotonicMs() - m_total * 1000 / rate;  // a gap is not made up
    return done;
  }

  PcmFormat m_format;
  std::uint64_t m_start;
  std::size_t m_total = 0;
  std::mutex m_mutex;
  std::condition_variable_any m_cv;
};

class NullDevice : public SoundDevice {
 public:
  std::string Name() const override { return "Null sound device"; }
  std::unique_ptr<PcmStream> OpenOutput(const PcmFormat& f) override { return std::make_unique<NullStream>(f); }
  std::unique_ptr<PcmStream> OpenInput(const PcmFormat& f) override { return std::make_unique<NullStream>(f); }
};

}  // namespace

std::shared_ptr<SoundDevice> MakeNullDevice() { return std::make_shared<NullDevice>(); }

}  // namespace dvr::sound
