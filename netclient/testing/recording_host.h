// A session host for the media tests: every camera of every site is
// started, and each callback is recorded with copies of its data, so a test
// can wait for a condition and read what arrived.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "netclient/assembly/frame_assembly.h"
#include "netclient/session/session_host.h"
#include "netclient/tools/tools_session.h"

namespace quorvel::testing {

struct Call {
  enum Kind { kGeneral, kSearch, kSetup, kTools } kind = kGeneral;
  int site = 0;
  int code = 0;
  int channel = -1, camera = -1;
  int width = 0, height = 0;
  std::vector<BYTE> data, data2, data3;
  bool has_data = false, has_data2 = false;
  std::vector<BYTE> overlay;
  std::string text;
  bool has_overlay = false;
  int value1 = 0, value2 = 0;
};

class RecordingHost : public SessionHost, public ToolsHost, public OverlaySwitches {
 public:
  bool overlay_on = false;

  bool IsClosing() const override { return false; }
  void GetLogin(int, std::string* user, std::string* password) const override {
    *user = "admin";
    *password = "admin";
  }
  int Security() const override { return 8153; }
  bool IsCameraStarted(int, int) const override { return true; }
  bool IsStopping(int) const override { return false; }
  int StreamOption(int) const override { return 1; }
  int Bandwidth() const override { return 0; }
  int Capacity() const override { return 0; }
  int NetOption(int, int) const override { return 0; }
  DWORD NextRequestId(int) override { return 1; }
  void RecordLogin(int, const LoginAnswer&) override {}
  void RecordStatus(int, const StatusHeader&) override {}
  void SetCameraAvailable(int, int, bool) override {}
  void SetCameraTitle(int, int, std::string_view) override {}
  void SetSoundCamera(int, int) override {}
  void NoteMessage(int) override {}
  void CountPicture(int) override {}

  void General(int site, const CallbackArgs& a) override { Add(Call::kGeneral, site, a); }
  void Search(int site, const CallbackArgs& a) override { Add(Call::kSearch, site, a); }
  void Setup(int site, int code, const BYTE* data, unsigned long length) override {
    CallbackArgs a;
    a.code = code;
    a.data = data;
    a.length = length;
    Add(Call::kSetup, site, a);
  }
  void Backup(int, int, const BYTE*, unsigned long) override {}
  void Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) override {
    CallbackArgs a;
    a.code = code;
    a.channel = channel;
    a.camera = camera;
    a.data = data;
    a.length = length;
    Add(Call::kTools, site, a);
  }

  bool LiveOverlayOn(int, int) const override { return overlay_on; }
  bool SearchOverlayOn(int) const override { return overlay_on; }

  std::vector<Call> Calls() const {
    std::lock_guard lock(m_lock);
    return m_calls;
  }
  // Waits until `done(calls)` holds; false after 20 s.
  bool WaitFor(const std::function<bool(const std::vector<Call>&)>& done) const {
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return done(m_calls); });
  }
  bool WaitForCount(Call::Kind kind, int code, std::size_t count) const {
    return WaitFor([&](const std::vector<Call>& calls) { return Count(calls, kind, code) >= count; });
  }
  static std::size_t Count(const std::vector<Call>& calls, Call::Kind kind, int code) {
    std::size_t n = 0;
    for (const Call& c : calls) n += c.kind == kind && c.code == code;
    return n;
  }
  static std::vector<Call> Only(const std::vector<Call>& calls, Call::Kind kind, int code) {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.kind == kind && c.code == code) out.push_back(c);
    return out;
  }

 private:
  void Add(Call::Kind kind, int site, const CallbackArgs& a) {
    Call c;
    c.kind = kind;
    c.site = site;
    c.code = a.code;
    c.channel = a.channel;
    c.camera = a.camera;
    c.width = a.width;
    c.height = a.height;
    c.has_data = a.data != nullptr;
    if (a.data) c.data.assign(a.data, a.data + a.length);
    c.has_data2 = a.data2 != nullptr;
    if (a.data2) c.data2.assign(a.data2, a.data2 + a.length2);
    if (a.data3) c.data3.assign(a.data3, a.data3 + a.length3);
    c.has_overlay = a.overlay != nullptr;
    if (a.overlay) c.overlay.assign(static_cast<const BYTE*>(a.overlay), static_cast<const BYTE*>(a.overlay) + 80);
    if (a.text) c.text = reinterpret_cast<const char*>(a.text);
    c.value1 = a.value1;
    c.value2 = a.value2;
    {
      std::lock_guard lock(m_lock);
      m_calls.push_back(std::move(c));
    }
    m_changed.notify_all();
  }

  mutable std::mutex m_lock;
  mutable std::condition_variable m_changed;
  std::vector<Call> m_calls;
};

}  // namespace quorvel::testing
