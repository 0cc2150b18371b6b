// A sound host for the tests: a settable sound camera and recorder family;
// every sound callback is kept with a copy of its samples.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

#include "netclient/sound/sound_host.h"

namespace quorvel::testing {

struct SoundCall {
  int site, code, value;
  std::vector<BYTE> samples;
  DWORD g721;
};

class SoundTestHost : public SoundHost {
 public:
  int camera = 2;
  bool newer = true;

  int SoundCamera(int) const override { return camera; }
  bool IsNewerFamily(int) const override { return newer; }
  void Sound(int site, int code, int value, const BYTE* data, unsigned long length) override {
    SoundCall c{site, code, value, {}, 0};
    if (length == sizeof(SoundBlock)) {
      SoundBlock b;
      std::memcpy(&b, data, sizeof b);
      c.samples.assign(b.data, b.data + b.length);
      c.g721 = b.g721;
    }
    std::lock_guard lock(m_lock);
    m_calls.push_back(std::move(c));
    m_changed.notify_all();
  }
  bool WaitForCalls(std::size_t n) {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_calls.size() >= n; });
  }
  std::vector<SoundCall> Calls() {
    std::lock_guard lock(m_lock);
    return m_calls;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::vector<SoundCall> m_calls;
};

}  // namespace quorvel::testing
