/*
 * Turns the client's callbacks into a record that tests can wait on and inspect. Each callback
 * builds a ClientCall, copies the buffers it was given, and adds it to the one CallLog, whose
 * mutex lets callbacks and the test thread use it together. The fixture clears the log,
 * initialises the client and registers the callbacks; a test then starts the simulator, adds it as
 * a site and starts slots, in that order. Waiting is done by polling the log while the test
 * thread's messages are dispatched.
 */
#include "netclient/client/client_test_support.h"

#include <cstring>

#include "netclient/sound/sound_host.h"
#include "picture/convert.h"
#include "tools/recorder-sim/media_encode.h"
#include "platform/base/clock.h"
#include "platform/kernel/thread.h"
#include "platform/ui/queue/pump.h"

namespace quorvel::testing {

CallLog& CallLog::Get() {
  static CallLog log;
  return log;
}

// The forbid flag is tested under the same lock that Forbid takes, so a call falls clearly before
// or after the switch. A forbidden call is still stored, which lets a failing test show what
// arrived.
void CallLog::Add(ClientCall call) {
  std::lock_guard lock(mutex_);
  if (forbid_) violated_ = true;
  calls_.push_back(std::move(call));
}

std::vector<ClientCall> CallLog::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

// Filters the snapshot from Calls() and takes no lock itself; holding the mutex here would
// deadlock, since Calls() locks it and it is not recursive.
std::vector<ClientCall> CallLog::Only(const std::string& kind, int code) const {
  std::vector<ClientCall> out;
  for (const ClientCall& c : Calls())
    if (c.kind == kind && c.code == code) out.push_back(c);
  return out;
}

int CallLog::Count(const std::string& kind, int code) const { return static_cast<int>(Only(kind, code).size()); }

// Empties the calls alone; the forbid and violated flags keep their values.
void CallLog::Clear() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

void CallLog::Forbid(bool on) {
  std::lock_guard lock(mutex_);
  forbid_ = on;
}

bool CallLog::Violated() const {
  std::lock_guard lock(mutex_);
  return violated_;
}

// Rows are packed with no padding, and a negative stride writes the picture bottom-up. For 320 by
// 240 a row is 960 bytes and the buffer 230400; the top row is written at offset 229440 and each
// following one 960 bytes lower. An empty picture returns early, because there is no last row to
// point at.
void BgrOfPlanes(const QUORVEL_PLANES& planes, std::vector<BYTE>* bgr) {
  const std::size_t row = static_cast<std::size_t>(planes.width) * 3;
  bgr->assign(row * static_cast<std::size_t>(planes.height), 0);
  if (bgr->empty()) return;
  picture::ToBgr24(picture::Planar(planes.y, planes.yStride, planes.u, planes.uStride, planes.v, planes.vStride,
                                   planes.width, planes.height),
                   picture::RgbFormula::kSixteenBitFraction, bgr->data() + bgr->size() - row,
                   -static_cast<std::ptrdiff_t>(row));
}

namespace {

// Must run inside the callback itself, since the thread id it stores is that of the thread making
// the call.
ClientCall Make(const char* kind, int site, int code) {
  ClientCall c;
  c.kind = kind;
  c.site = site;
  c.code = code;
  c.thread = GetCurrentThreadId();
  return c;
}

// Null data leaves the target untouched, which in a fresh ClientCall means empty.
void Copy(std::vector<BYTE>* to, const unsigned char* data, unsigned long length) {
  if (data) to->assign(data, data + length);
}

void OnGeneral(CWnd*, int site, int code, int channel, int camera, int width, int height, unsigned char* data,
               unsigned long length, void*, unsigned char*) {
  ClientCall c = Make("general", site, code);
  c.channel = channel;
  c.camera = camera;
  c.width = width;
  c.height = height;
  // A planes message carries a QUORVEL_PLANES that points at the pixels, so copying its bytes
  // would not keep the picture. The struct is copied out with memcpy, which needs no alignment of
  // `data`, then converted and held. Anything else, including a planes message too short for the
  // struct, is stored as raw bytes.
  if (code == QST_PICTURE_PLANES && data && length >= sizeof(QUORVEL_PLANES)) {
    QUORVEL_PLANES planes;
    std::memcpy(&planes, data, sizeof planes);
    BgrOfPlanes(planes, &c.data);
    c.held = std::make_shared<ZOziROR::PlaneHold>();
    c.held->Take(&planes);
  } else {
    Copy(&c.data, data, length);
  }
  CallLog::Get().Add(std::move(c));
}

void OnSearch(CWnd*, unsigned site, int code, int channel, unsigned char* data, unsigned long length, int width,
              int height, unsigned char* data2, unsigned long length2, void*, unsigned char*) {
  ClientCall c = Make("search", static_cast<int>(site), code);
  c.channel = channel;
  c.width = width;
  c.height = height;
  Copy(&c.data, data, length);
  Copy(&c.data2, data2, length2);
  CallLog::Get().Add(std::move(c));
}

void OnTools(CWnd*, unsigned site, int code, int channel, int camera, unsigned char* data, unsigned long length) {
  ClientCall c = Make("tools", static_cast<int>(site), code);
  c.channel = channel;
  c.camera = camera;
  Copy(&c.data, data, length);
  CallLog::Get().Add(std::move(c));
}

void OnSound(CWnd*, unsigned site, int code, int value, unsigned char* data, unsigned long length) {
  ClientCall c = Make("sound", static_cast<int>(site), code);
  c.channel = value;
  Copy(&c.data, data, length);
  // The block holds a pointer to its samples, so the copy in `data` is not enough and the samples
  // get their own copy in `data2`. The length must match the struct exactly before it is read as
  // one.
  if (code == 30 && data && length == sizeof(quorvel::SoundBlock)) {
    quorvel::SoundBlock block;
    std::memcpy(&block, data, sizeof block);
    c.data2.assign(block.data, block.data + block.length);  // valid during the call only
  }
  CallLog::Get().Add(std::move(c));
}

void OnSetup(CWnd*, unsigned site, int code, unsigned char* data, unsigned long length) {
  ClientCall c = Make("setup", static_cast<int>(site), code);
  Copy(&c.data, data, length);
  CallLog::Get().Add(std::move(c));
}

void OnBackup(CWnd*, unsigned site, int code, unsigned char* data, unsigned long length) {
  ClientCall c = Make("backup", static_cast<int>(site), code);
  Copy(&c.data, data, length);
  CallLog::Get().Add(std::move(c));
}

// The value is stored in `channel`, and `values` stays empty for this kind.
void OnEvent(CWnd*, unsigned site, int code, int value) {
  ClientCall c = Make("event", static_cast<int>(site), code);
  c.channel = value;
  CallLog::Get().Add(std::move(c));
}

void OnEvent2(CWnd*, unsigned site, int code, int v1, int v2, int v3, int v4, int v5, int v6, int v7) {
  ClientCall c = Make("event2", static_cast<int>(site), code);
  c.channel = v1;
  c.values = {v1, v2, v3, v4, v5, v6, v7};
  CallLog::Get().Add(std::move(c));
}

// The first value is stored both in `channel` and in `values`. The unsigned v8 is kept as an int,
// so 0xFFFFFFFF reads back as -1.
void OnEvent3(CWnd*, unsigned site, int code, int v1, int v2, int v3, int v4, int v5, int v6, int v7,
              unsigned v8, int v9) {
  ClientCall c = Make("event3", static_cast<int>(site), code);
  c.channel = v1;
  c.values = {v1, v2, v3, v4, v5, v6, v7, static_cast<int>(v8), v9};
  CallLog::Get().Add(std::move(c));
}

}  // namespace

void RegisterAll(ZOziROR& client) {
  client.SetGeneralProc(&OnGeneral);
  client.SetSearchProc(&OnSearch);
  client.SetToolsProc(&OnTools);
  client.SetSoundProc(&OnSound);
  client.SetSetupProc(&OnSetup);
  client.SetBackupProc(&OnBackup);
  client.SetEventProc(&OnEvent);
  client.SetEventProc2(&OnEvent2);
  client.SetEventProc3(&OnEvent3);
}

// The condition is tested before the deadline, so one that already holds succeeds even with a zero
// timeout. Between tests it pumps messages for 5 ms, so the wait can overrun the timeout slightly.
bool WaitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  std::uint64_t deadline = dvr::clock::MonotonicMs() + static_cast<std::uint64_t>(timeout.count());
  while (!done()) {
    if (dvr::clock::MonotonicMs() >= deadline) return false;
    dvr::PumpFor(5);
  }
  return true;
}

OwnerWindow::OwnerWindow() {
  CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr, nullptr), "owner", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
           HWND(), HMENU(), nullptr);
}

// The log is cleared before the client starts, so nothing recorded from then on is lost.
void ClientTest::SetUp() {
  CallLog::Get().Clear();
  client.Initialize(&owner);
  RegisterAll(client);
}

// Must come before AddSim, which reads the ports from the simulator made here. A second call
// replaces the first simulator.
bool ClientTest::StartSim(recorder_sim::Options options) {
  sim = std::make_unique<recorder_sim::RecorderSim>(std::move(options));
  return sim->Start();
}

// Returns the site's index, 0 for the first. Because it adds an extended site, a login over 20
// characters gives -1, and reusing a name returns the earlier site.
int ClientTest::AddSim(const char* name, const char* user, const char* password) {
  using recorder_sim::Port;
  return client.AddSiteInfoEx(name, "127.0.0.1", user, password, 0, sim->port(Port::kLive), sim->port(Port::kTools),
                              sim->port(Port::kSound), sim->port(Port::kSetup), sim->port(Port::kLive2));
}

void ClientTest::StartSlot(int channel, int site, int camera) {
  ASSERT_EQ(client.SetChannelInfo(channel, site, camera), 1);
  ASSERT_EQ(client.StartChannel(channel, nullptr, nullptr, 1), 1);
}

// Counts from the start of the log, not from this call: to wait for one more picture after five,
// pass 6. More calls than asked for also satisfy it.
bool ClientTest::WaitCount(const std::string& kind, int code, int count) {
  return WaitPumping([&] { return CallLog::Get().Count(kind, code) >= count; });
}

}  // namespace quorvel::testing
