/*
 * Stands in for a sound card with two byte vectors in the device: output streams append to one,
 * input streams consume the other through a shared read index. Streams hold no data of their own,
 * only a shared pointer that keeps the device alive. One lock guards vectors, index and counters,
 * and one condition variable announces both new input and newly played bytes.
 */
#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/sound/sound_device.h"

namespace dvr::sound {

class ScriptedStream : public PcmStream {
 public:
  explicit ScriptedStream(std::shared_ptr<ScriptedDevice> device) : m_device(std::move(device)) {}

  // Never blocks, so `cancel` has nothing to interrupt.
  std::size_t Write(const BYTE* data, std::size_t length, const std::atomic<bool>&) override {
    {
      std::lock_guard lock(m_device->m_lock);
      m_device->m_played.insert(m_device->m_played.end(), data, data + length);
    }
    m_device->m_changed.notify_all();
    return length;
  }

  std::size_t Read(BYTE* data, std::size_t length, const std::atomic<bool>& cancel) override {
    std::size_t done = 0;
    std::unique_lock lock(m_device->m_lock);
    while (done < length && !cancel.load()) {
      std::size_t left = m_device->m_input.size() - m_device->m_inputAt;
      if (left == 0) {
        // Setting `cancel` doesn't signal m_changed, so the wait is cut into 10 ms slices to
        // notice it.
        m_device->m_changed.wait_for(lock, std::chrono::milliseconds(10));
        continue;
      }
      std::size_t n = std::min(left, length - done);
      std::memcpy(data + done, m_device->m_input.data() + m_device->m_inputAt, n);
      // Input is consumed by moving the index, not by erasing; several input streams would share
      // it and split the bytes between them.
      m_device->m_inputAt += n;
      done += n;
    }
    return done;
  }

 private:
  std::shared_ptr<ScriptedDevice> m_device;
};

std::unique_ptr<PcmStream> ScriptedDevice::OpenOutput(const PcmFormat&) {
  std::lock_guard lock(m_lock);
  ++m_outputOpens;
  // shared_from_this needs a device already owned by a shared_ptr.
  return std::make_unique<ScriptedStream>(shared_from_this());
}

std::unique_ptr<PcmStream> ScriptedDevice::OpenInput(const PcmFormat&) {
  std::lock_guard lock(m_lock);
  ++m_inputOpens;
  return std::make_unique<ScriptedStream>(shared_from_this());
}

void ScriptedDevice::AddInput(const std::vector<BYTE>& bytes) {
  {
    std::lock_guard lock(m_lock);
    m_input.insert(m_input.end(), bytes.begin(), bytes.end());
  }
  m_changed.notify_all();
}

std::vector<BYTE> ScriptedDevice::Played() const {
  std::lock_guard lock(m_lock);
  return m_played;
}

bool ScriptedDevice::WaitForPlayed(std::size_t count, DWORD milliseconds) const {
  std::unique_lock lock(m_lock);
  // Returns the condition's value at the end, so bytes arriving right at the timeout still count.
  return m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [&] { return m_played.size() >= count; });
}

std::size_t ScriptedDevice::InputLeft() const {
  std::lock_guard lock(m_lock);
  return m_input.size() - m_inputAt;
}

int ScriptedDevice::OutputOpens() const {
  std::lock_guard lock(m_lock);
  return m_outputOpens;
}

int ScriptedDevice::InputOpens() const {
  std::lock_guard lock(m_lock);
  return m_inputOpens;
}

}  // namespace dvr::sound
