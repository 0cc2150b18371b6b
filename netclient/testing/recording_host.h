// A session host for the media tests: every camera of every site is
// started, and each callback is recorded with copies of its data, so a test
// can wait for a condition and read what arrived.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "netclient/assembly/frame_assembly.h"
#include "netclient/session/session_host.h"
#include "netclient/testing/call_record.h"
#include "netclient/testing/started_site_host.h"
#include "netclient/tools/tools_session.h"

namespace quorvel::testing {

// One callback as it was recorded; `kind` tells which of the four host methods it came through,
// since codes are matched together with it. The vectors and the string own their contents, so a
// Call can be read after the callback's own pointers are gone.
struct Call {
  enum Kind { kGeneral, kSearch, kSetup, kTools } kind = kGeneral;
  int site = 0;
  int code = 0;
  int channel = -1, camera = -1;
  int width = 0, height = 0;
  std::vector<BYTE> data, data2, data3;
  // These flags keep a null pointer apart from a non-null one with length 0, as both leave the
  // vector empty.
  bool has_data = false, has_data2 = false;
  std::vector<BYTE> overlay;
  std::string text;
  bool has_overlay = false;
  int value1 = 0, value2 = 0;
};

class RecordingHost : public StartedSiteHost, public ToolsHost, public OverlaySwitches {
 public:
  bool overlay_on = false;

  // The session and tools services both ask; one answer serves them.
  bool IsClosing() const override { return false; }
  void General(int site, const CallbackArgs& a) override { Add(Call::kGeneral, site, a); }
  void Search(int site, const CallbackArgs& a) override { Add(Call::kSearch, site, a); }
  // Packs its arguments into a CallbackArgs so that Add does the copying for all four kinds;
  // fields not set here keep that struct's defaults.
  void Setup(int site, int code, const BYTE* data, unsigned long length) override {
    CallbackArgs a;
    a.code = code;
    a.data = data;
    a.length = length;
    Add(Call::kSetup, site, a);
  }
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

  std::vector<Call> Calls() const { return m_calls.Calls(); }
  // Waits until `done(calls)` holds; false after 20 s.
  bool WaitFor(const std::function<bool(const std::vector<Call>&)>& done) const {
    // `done` runs with the record's lock held, so it must look only at the vector it is given:
    // calling Calls() from inside it would lock the same mutex twice.
    return m_calls.WaitFor(done, std::chrono::seconds(20));
  }
  // Counts from the start of the record, not from the moment of the call: to wait for a second
  // answer with the same code, pass 2.
  bool WaitForCount(Call::Kind kind, int code, std::size_t count) const {
    return WaitFor([&](const std::vector<Call>& calls) { return Count(calls, kind, code) >= count; });
  }
  static std::size_t Count(const std::vector<Call>& calls, Call::Kind kind, int code) {
    std::size_t n = 0;
    for (const Call& c : calls) n += c.kind == kind && c.code == code;
    return n;
  }
  // Keeps the order of arrival, so back() of the result is the newest match.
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
    // The overlay comes without a length: 80 bytes are read whenever the pointer is set, so it
    // must point to at least that many.
    if (a.overlay) c.overlay.assign(static_cast<const BYTE*>(a.overlay), static_cast<const BYTE*>(a.overlay) + 80);
    // The text has no length either and is read up to its terminating zero.
    if (a.text) c.text = reinterpret_cast<const char*>(a.text);
    c.value1 = a.value1;
    c.value2 = a.value2;
    // The copying above is done before the record's lock is taken, so waiting tests are held up
    // only for the move.
    m_calls.Add(std::move(c));
  }

  CallRecord<Call> m_calls;
};

}  // namespace quorvel::testing
