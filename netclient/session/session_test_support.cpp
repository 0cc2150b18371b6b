/*
 * Gives session tests a window, a host and a frame sink that write down what the sessions do, and
 * the waits that read it back. Calls from worker threads are stored under the host's or sink's
 * mutex, and the getters copy out under the same mutex, so a test gets a snapshot and not a
 * reference into a growing list. The test thread waits in WaitPumping, which dispatches messages
 * between checks of its condition. The window's notices arrive through that dispatching, on the
 * window's own thread, and so have no lock.
 */
#include "netclient/session/session_test_support.h"

#include <cstring>

#include "netclient/session/net_session.h"
#include "platform/ui/ui_test_support.h"

namespace quorvel::testing {

TestOwner::TestOwner() {
  // The static makes the class registration happen once; later owners reuse the name.
  static std::string cls = dvr::testing::RegisterTestClass("SessionOwner", &TestOwner::Proc, sizeof(void*));
  hwnd_ = CreateWindowEx(0, cls.c_str(), "owner", 0, 0, 0, 0, 0, HWND_MESSAGE, HMENU(), HINSTANCE(), nullptr);
  // Messages sent during CreateWindowEx come before this line, so Proc finds a null pointer and
  // must pass them to DefWindowProc, or the creation would fail.
  SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// A window can be destroyed only by the thread that created it. Messages sent by DestroyWindow
// still reach Proc with this object, whose members live until the body ends.
TestOwner::~TestOwner() { DestroyWindow(hwnd_); }

LRESULT CALLBACK TestOwner::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TestOwner*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
  if (self && (message == WM_NET_CONNECT || message == WM_NET_CLOSE)) {
    self->notices_.push_back({message, wParam, lParam});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A negative result matches any notice of that message. Otherwise the high word of lParam must
// equal it: lParam 0x00020003 counts for result 2.
int TestOwner::Count(UINT message, int result) const {
  int n = 0;
  for (const Notice& x : notices_)
    if (x.message == message && (result < 0 || ((x.lParam >> 16) & 0xFFFF) == result)) ++n;
  return n;
}

// Remembers the constructing thread as the one to wake, so build the host on the thread that will
// wait.
RecordingHost::RecordingHost() : test_thread_(GetCurrentThreadId()) {}

// The condition is tested before the deadline, so one that already holds gives true even with a
// zero timeout.
bool WaitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  auto deadline = dvr::clock::MonotonicMs() + static_cast<std::uint64_t>(timeout.count());
  // Short slices: the simulator's arrivals do not wake this thread, the
  // sessions' notices (sent to its window) do.
  while (!done()) {
    if (dvr::clock::MonotonicMs() >= deadline) return false;
    dvr::PumpFor(5);
  }
  return true;
}

bool RecordingHost::WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return WaitPumping(done, timeout);
}

// Counts from the host's construction, since recorded calls are not cleared: to wait for a second
// call of the same kind and code, pass count 2.
bool RecordingHost::WaitForCall(const std::string& kind, int code, int count, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return CountCalls(kind, code) >= count; }, timeout);
}

int RecordingHost::CountCalls(const std::string& kind, int code) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const Call& c : calls_) n += c.kind == kind && c.code == code;
  return n;
}

std::vector<Call> RecordingHost::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::string RecordingHost::Title(int camera) const {
  std::lock_guard lock(mutex_);
  return titles_[camera];
}

bool RecordingHost::Available(int camera) const {
  std::lock_guard lock(mutex_);
  return (available_ >> camera) & 1;
}

LoginAnswer RecordingHost::LastLogin() const {
  std::lock_guard lock(mutex_);
  return login_;
}

int RecordingHost::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

int RecordingHost::pictures() const {
  std::lock_guard lock(mutex_);
  return pictures_;
}

void RecordingHost::GetLogin(int, std::string* u, std::string* p) const {
  *u = user;
  *p = password;
}

bool RecordingHost::IsCameraStarted(int, int camera) const { return (started_.load() >> camera) & 1; }

// Hands out 100, 101, 102 and so on; the lock keeps two threads from getting the same id.
DWORD RecordingHost::NextRequestId(int) {
  std::lock_guard lock(mutex_);
  return next_id_++;
}

// The lock ends before the wake, so the woken thread does not find the mutex still held here when
// it checks its condition.
void RecordingHost::Add(Call call) {
  {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  dvr::WakeMessageWait(test_thread_);
}

// The answer is stored before the call is listed, so a test that has waited for "login" can read
// it with LastLogin. The inner block must end first: Add takes the same mutex, which is not
// recursive.
void RecordingHost::RecordLogin(int, const LoginAnswer& answer) {
  {
    std::lock_guard lock(mutex_);
    login_ = answer;
  }
  Add({"login", static_cast<int>(answer.verdict), -1, {}, {}, {}});
}

// Adds no call and wakes nobody; a waiting test sees the new version at its next poll.
void RecordingHost::RecordStatus(int, const StatusHeader& status) {
  std::lock_guard lock(mutex_);
  version_ = status.network_version;
}

// One bit per camera: camera 3 sets or clears 0x8 and leaves the others as they were.
void RecordingHost::SetCameraAvailable(int, int camera, bool available) {
  std::lock_guard lock(mutex_);
  if (available) available_ |= 1u << camera;
  else available_ &= ~(1u << camera);
}

void RecordingHost::SetCameraTitle(int, int camera, std::string_view title) {
  {
    std::lock_guard lock(mutex_);
    titles_[camera] = std::string(title);
  }
  dvr::WakeMessageWait(test_thread_);
}

// The camera also serves as the code, so WaitForCall("sound-camera", 2) waits for camera 2.
void RecordingHost::SetSoundCamera(int, int camera) { Add({"sound-camera", camera, camera, {}, {}, {}}); }

void RecordingHost::CountPicture(int) {
  std::lock_guard lock(mutex_);
  ++pictures_;
}

namespace {
// A null pointer gives an empty vector whatever the length says. Copying lets the recorded call
// outlive the callback's buffers.
std::vector<BYTE> Copy(const BYTE* p, unsigned long n) { return p ? std::vector<BYTE>(p, p + n) : std::vector<BYTE>(); }
}  // namespace

void RecordingHost::General(int, const CallbackArgs& a) {
  Call c{"general", a.code, a.camera, Copy(a.data, a.length), Copy(a.data2, a.length2), Copy(a.data3, a.length3)};
  c.width = a.width;
  c.height = a.height;
  Add(std::move(c));
}

// Stores the channel in the camera field, unlike General.
void RecordingHost::Search(int, const CallbackArgs& a) {
  Call c{"search", a.code, a.channel, Copy(a.data, a.length), Copy(a.data2, a.length2), Copy(a.data3, a.length3)};
  c.width = a.width;
  c.height = a.height;
  Add(std::move(c));
}

void RecordingHost::Setup(int, int code, const BYTE* data, unsigned long length) {
  Add({"setup", code, -1, Copy(data, length), {}, {}});
}

void RecordingHost::Backup(int, int code, const BYTE* data, unsigned long length) {
  Add({"backup", code, -1, Copy(data, length), {}, {}});
}

// The output takes three bytes per pixel, so 16 by 8 needs 384. A job that does not fit, or has no
// body byte to fill with, is refused before anything is written and is not recorded.
bool RecordingSink::DecodePicture(const PictureJob& job, DecodedPicture* out) {
  std::size_t bytes = static_cast<std::size_t>(job.width) * static_cast<std::size_t>(job.height) * 3;
  if (bytes > job.output_capacity || job.length < 1) return false;
  std::memset(job.output, job.data[0], bytes);
  out->width = job.width;
  out->height = job.height;
  out->length = static_cast<unsigned long>(bytes);
  std::lock_guard lock(mutex_);
  jobs_.push_back({job.channel, job.codec, job.width, job.height, job.key, job.playback,
                   std::vector<BYTE>(job.data, job.data + job.length)});
  return true;
}

int RecordingSink::DecodeSound(int, int, const BYTE* data, int length, BYTE* output, int capacity) {
  int n = std::min(length * 4, capacity);  // stands in for a 4:1 sound codec
  // Each input byte is repeated four times until the capacity is reached: 3 bytes with room for 10
  // give 10, the last two copied from data[2].
  for (int i = 0; i < n; ++i) output[i] = data[i / 4];
  return n;
}

void RecordingSink::AssembleFrame(const AssemblyFrame& frame) {
  std::lock_guard lock(mutex_);
  frames_.push_back(frame);
  frames_.back().body = nullptr;  // valid only during the call
}

std::vector<RecordingSink::Job> RecordingSink::Jobs() const {
  std::lock_guard lock(mutex_);
  return jobs_;
}

std::vector<AssemblyFrame> RecordingSink::Frames() const {
  std::lock_guard lock(mutex_);
  return frames_;
}

}  // namespace quorvel::testing
