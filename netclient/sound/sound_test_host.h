// A sound host for the tests: a settable sound camera and recorder family;
// every sound callback is kept with a copy of its samples.
#pragma once

#include <chrono>
#include <cstring>
#include <vector>

#include "netclient/sound/sound_host.h"
#include "netclient/testing/call_record.h"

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
    m_calls.Add(std::move(c));
  }
  bool WaitForCalls(std::size_t n) { return m_calls.WaitForSize(n, std::chrono::seconds(20)); }
  std::vector<SoundCall> Calls() { return m_calls.Calls(); }

 private:
  CallRecord<SoundCall> m_calls;
};

}  // namespace quorvel::testing
