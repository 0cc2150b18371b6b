/*
 * Simulates a multi-channel capture board. The Tezzo_ calls are written to a text log and change
 * one shared State, and a background thread turns that state into synthetic pictures for the
 * registered callback. The thread copies the settings under the mutex on each pass, so changes
 * made during capture take effect on the next pass. Pictures flow once a callback is registered, a
 * channel is described and capture is started, in whatever order. Stopping joins the thread, so a
 * callback in progress finishes first.
 */
#include "outside/corribex/corribex.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using PictureProc = int (*)(void* context, const std::uint8_t* info, const std::uint8_t* pixels);

constexpr int kWidth = 704;
// Log reads this many bytes without being told a length, so the caller's record must be at least
// this long.
constexpr int kChannelRecordSize = 998;
// 28 bytes before the areas plus 50 areas of 16 bytes make 828, so the cap of 50 in
// Tezzo_SetupMotionInfo keeps reads inside the record.
constexpr int kMotionRecordSize = 828;
constexpr int kSquare = 64;

// Decoded motion record. Each area is left, top, right, bottom, measured on a picture of width x
// height rather than on the captured one.
struct MotionTest {
  bool on = false;
  bool whole = false;
  int width = 0, height = 0;
  std::vector<std::array<int, 4>> areas;
};

// The mutex guards the plain fields; running and pictures are atomic because they are read without
// it.
struct State {
  std::mutex mutex;
  std::string log;
  int boards = 1;
  int cameras = 16;
  int standard = 0;
  void* context = nullptr;
  PictureProc proc = nullptr;
  // An entry both makes the channel deliver pictures and holds its pictures per second.
  std::map<int, int> frameRate;  // described channels
  MotionTest motion;
  std::thread capture;
  std::atomic<bool> running{false};
  std::atomic<int> pictures{0};
};

State& S() {
  static State s;
  return s;
}

// Takes the mutex itself, and the mutex is not recursive, so callers must log before they lock.
void Log(const char* name, std::initializer_list<long long> args, const std::uint8_t* record = nullptr, int size = 0) {
  std::string line = name;
  for (long long a : args) line += " " + std::to_string(a);
  if (record) {
    line += " #";
    char hex[3];
    for (int i = 0; i < size; ++i) {
      std::snprintf(hex, sizeof hex, "%02x", record[i]);
      line += hex;
    }
  }
  std::lock_guard lock(S().mutex);
  S().log += line + "\n";
}

// Assembles the value byte by byte, lowest first, so the record needs no alignment: bytes 00 01 00
// 00 give 256.
std::int32_t I32(const std::uint8_t* p) {
  return static_cast<std::int32_t>(std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                   std::uint32_t{p[3]} << 24);
}

void PutI32(std::uint8_t* p, std::int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// An overlap of one pixel is enough, but touching edges do not count. On a preview 352 wide, an
// area starting at 176 maps to 352: a square at x 288 ends at 352 and misses, one at 296 hits.
bool SquareInArea(const MotionTest& m, int x, int y, int height) {
  if (!m.on) return false;
  if (m.whole) return true;
  // Keeps the divisions below from dividing by zero; a whole-picture test needs no size and has
  // already returned.
  if (m.width <= 0 || m.height <= 0) return false;
  for (const auto& a : m.areas) {
    // Areas are in the preview's coordinates, top-down.
    const int left = a[0] * kWidth / m.width, right = a[2] * kWidth / m.width;
    const int top = a[1] * height / m.height, bottom = a[3] * height / m.height;
    if (x < right && x + kSquare > left && y < bottom && y + kSquare > top) return true;
  }
  return false;
}

void CaptureLoop() {
  State& s = S();
  std::vector<std::uint8_t> pixels;
  // A new entry starts at the clock's epoch, so a newly described channel is due at once.
  std::map<int, std::chrono::steady_clock::time_point> due;
  long frame = 0;
  while (s.running) {
    const auto now = std::chrono::steady_clock::now();
    std::vector<int> channels;
    PictureProc proc;
    void* context;
    int height;
    MotionTest motion;
    std::map<int, int> rates;
    {
      // Working on copies lets the callback run without the lock, so it may call functions that
      // take it.
      std::lock_guard lock(s.mutex);
      proc = s.proc;
      context = s.context;
      height = s.standard ? 576 : 480;
      motion = s.motion;
      rates = s.frameRate;
    }
    // Caps the sleep at 100 ms, so a stop or a new channel is noticed soon even when nothing is
    // due.
    auto next = now + std::chrono::milliseconds(100);
    for (auto [channel, rate] : rates) {
      // The clamp also rules out division by zero; 30 pictures a second gives 33333 microseconds.
      const auto interval = std::chrono::microseconds(1000000 / std::clamp(rate, 1, 60));
      auto& at = due[channel];
      if (at > now) {
        next = std::min(next, at);
        continue;
      }
      // Counted from this pass and not from the missed due time, so a late pass causes no burst of
      // catch-up pictures.
      at = now + interval;
      next = std::min(next, at);
      // A square moving 8 pixels a frame, row by row across the picture.
      const int x = static_cast<int>((frame * 8) % (kWidth - kSquare));
      // Frame 80 brings x back to 0 and y to 64. With 480 lines the remainder is taken by 416, so
      // the row after 384 starts at 32.
      const int y = static_cast<int>(((frame * 8) / (kWidth - kSquare) * kSquare) % (height - kSquare));
      // The buffer is reused for the next picture, so a callback that wants to keep the pixels
      // must copy them before it returns.
      pixels.assign(static_cast<size_t>(kWidth) * height * 3, 96);
      for (int row = y; row < y + kSquare; ++row) {
        // Bottom-up rows: picture row `row` is stored at height - 1 - row.
        std::memset(&pixels[(static_cast<size_t>(height - 1 - row) * kWidth + x) * 3], 255, kSquare * 3);
      }
      std::uint8_t info[24] = {};
      PutI32(info, channel);
      PutI32(info + 4, kWidth);
      PutI32(info + 8, height);
      PutI32(info + 16, static_cast<std::int32_t>(pixels.size()));
      info[22] = SquareInArea(motion, x, y, height) ? 1 : 0;
      if (proc) {
        proc(context, info, pixels.data());
        // Counted after the callback returns, so the count covers completed deliveries.
        ++s.pictures;
      }
    }
    // Counts passes of the loop, including those in which no channel was due.
    ++frame;
    std::this_thread::sleep_until(next);
  }
}

// Must be called without the mutex held: the loop needs it to finish its pass, and the join would
// otherwise wait forever. With no thread to join it does nothing more than clear the flag.
void StopCaptureThread() {
  State& s = S();
  s.running = false;
  if (s.capture.joinable()) s.capture.join();
}

}  // namespace

extern "C" {

// Changes only what the two total functions report; the capture loop does not look at these
// numbers.
void CorribexFake_Configure(int boards, int cameras) {
  std::lock_guard lock(S().mutex);
  S().boards = boards;
  S().cameras = cameras;
}

int CorribexFake_ReadLog(char* buffer, int size) {
  std::lock_guard lock(S().mutex);
  if (buffer && size > 0) {
    // Leaves room for the terminator: a size of 10 copies at most 9 characters. The full length is
    // returned either way, so a caller can ask with a null buffer first.
    const size_t n = std::min(S().log.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, S().log.data(), n);
    buffer[n] = '\0';
  }
  return static_cast<int>(S().log.size());
}

void CorribexFake_Reset() {
  StopCaptureThread();
  std::lock_guard lock(S().mutex);
  State& s = S();
  s.log.clear();
  s.boards = 1;
  s.cameras = 16;
  s.standard = 0;
  s.context = nullptr;
  s.proc = nullptr;
  s.frameRate.clear();
  s.motion = MotionTest{};
  s.pictures = 0;
}

int CorribexFake_PictureCount() { return S().pictures; }

int Tezzo_SetupParentWnd(void* context) {
  // Logs whether a pointer was given and not its address, which keeps the log the same from run to
  // run.
  Log("Tezzo_SetupParentWnd", {context ? 1 : 0});
  std::lock_guard lock(S().mutex);
  S().context = context;
  return 1;
}
int Tezzo_SetupSecondaryStreamCallBack(PictureProc proc) {
  Log("Tezzo_SetupSecondaryStreamCallBack", {proc ? 1 : 0});
  std::lock_guard lock(S().mutex);
  S().proc = proc;
  return 1;
}
int Tezzo_SetupSecondaryDataOutputFormat(int format) {
  Log("Tezzo_SetupSecondaryDataOutputFormat", {format});
  return 1;
}
int Tezzo_OpenDevice() {
  Log("Tezzo_OpenDevice", {});
  return 1;
}
// Described channels and the callback survive closing, so a later start delivers again without new
// setup.
int Tezzo_CloseDevice() {
  Log("Tezzo_CloseDevice", {});
  StopCaptureThread();
  return 1;
}
int Tezzo_GetTotalBoard() {
  Log("Tezzo_GetTotalBoard", {});
  std::lock_guard lock(S().mutex);
  return S().boards;
}
int Tezzo_GetTotalCamera() {
  Log("Tezzo_GetTotalCamera", {});
  std::lock_guard lock(S().mutex);
  return S().cameras;
}
int Tezzo_SetupChannelInfo(const std::uint8_t* record) {
  if (!record) return 0;
  Log("Tezzo_SetupChannelInfo", {record[0]}, record, kChannelRecordSize);
  std::lock_guard lock(S().mutex);
  // Byte 10 is the rate, with 0 meaning 30. Describing a channel again keeps its present rate,
  // because emplace leaves an existing entry alone.
  S().frameRate.emplace(record[0], record[10] ? record[10] : 30);
  return 1;
}
int Tezzo_SetupVideoStandard(int standard) {
  Log("Tezzo_SetupVideoStandard", {standard});
  std::lock_guard lock(S().mutex);
  S().standard = standard ? 1 : 0;
  return 1;
}
int Tezzo_SetupCompressRate(int channel, int rate) {
  Log("Tezzo_SetupCompressRate", {channel, rate});
  return 1;
}
int Tezzo_SetupFrameRate(int channel, int rate) {
  Log("Tezzo_SetupFrameRate", {channel, rate});
  std::lock_guard lock(S().mutex);
  auto it = S().frameRate.find(channel);
  // An undescribed channel or a rate below 1 changes nothing, though the call still answers 1.
  if (it != S().frameRate.end() && rate > 0) it->second = rate;
  return 1;
}
int Tezzo_SetVideoAdjustment(int channel, const std::uint8_t* bytes) {
  Log("Tezzo_SetVideoAdjustment", {channel}, bytes, bytes ? 4 : 0);
  return 1;
}
int Tezzo_StartCapture() {
  Log("Tezzo_StartCapture", {});
  State& s = S();
  // The exchange lets only the first of repeated starts create a thread; assigning over a joinable
  // std::thread would end the process.
  if (!s.running.exchange(true)) s.capture = std::thread(CaptureLoop);
  return 1;
}
int Tezzo_StopCapture() {
  Log("Tezzo_StopCapture", {});
  StopCaptureThread();
  return 1;
}
int Tezzo_StopLive(int channel) {
  Log("Tezzo_StopLive", {channel});
  return 1;
}
int Tezzo_SetVideoBrightness(int channel, int value) {
  Log("Tezzo_SetVideoBrightness", {channel, value});
  return 1;
}
int Tezzo_SetVideoContrast(int channel, int value) {
  Log("Tezzo_SetVideoContrast", {channel, value});
  return 1;
}
int Tezzo_SetVideoSaturation(int channel, int value) {
  Log("Tezzo_SetVideoSaturation", {channel, value});
  return 1;
}
int Tezzo_SetVideoHue(int channel, int value) {
  Log("Tezzo_SetVideoHue", {channel, value});
  return 1;
}
int Tezzo_SetupMotionInfo(const std::uint8_t* record) {
  if (!record) return 0;
  Log("Tezzo_SetupMotionInfo", {record[0]}, record, kMotionRecordSize);
  // Starts from an empty test, so each record replaces the previous areas instead of adding to
  // them.
  MotionTest m;
  m.on = I32(record + 4) != 0;
  m.whole = I32(record + 12) != 0;
  m.width = I32(record + 16);
  m.height = I32(record + 20);
  const int count = std::min<int>(record[24], 50);
  for (int i = 0; i < count; ++i) {
    // Area 2, for example, starts at byte 28 + 32 = 60.
    const std::uint8_t* r = record + 28 + 16 * i;
    m.areas.push_back({I32(r), I32(r + 4), I32(r + 8), I32(r + 12)});
  }
  std::lock_guard lock(S().mutex);
  S().motion = m;
  return 1;
}

// Entry points the camera page binds and never calls: they answer 0.
#define CORRIBEX_UNUSED(name) \
  int name() {                \
    Log(#name, {});           \
    return 0;                 \
  }
// The macro's #name makes each function log its own identifier.
CORRIBEX_UNUSED(Tezzo_SetupLiveStreamCallBack)
CORRIBEX_UNUSED(Tezzo_SetupPrimaryStreamCallBack)
CORRIBEX_UNUSED(Tezzo_SetupAudioCallBack)
CORRIBEX_UNUSED(Tezzo_SetupAlarmCallBack)
CORRIBEX_UNUSED(Tezzo_SetupMessageCallBack)
CORRIBEX_UNUSED(Tezzo_SetupBufferInfo)
CORRIBEX_UNUSED(Tezzo_SetupWatchDog)
CORRIBEX_UNUSED(Tezzo_SetupLiveDataOutputFormat)
CORRIBEX_UNUSED(Tezzo_SetupPrimaryDataOutputFormat)
CORRIBEX_UNUSED(Tezzo_StartLive)
CORRIBEX_UNUSED(Tezzo_StartAudio)
CORRIBEX_UNUSED(Tezzo_StopAudio)
CORRIBEX_UNUSED(Tezzo_GetVideoAdjustment)
CORRIBEX_UNUSED(Tezzo_GetVideoBrightness)
CORRIBEX_UNUSED(Tezzo_GetVideoContrast)
CORRIBEX_UNUSED(Tezzo_GetVideoSaturation)
CORRIBEX_UNUSED(Tezzo_GetVideoHue)
CORRIBEX_UNUSED(Tezzo_GetVideoSharpness)
CORRIBEX_UNUSED(Tezzo_SetVideoSharpness)
CORRIBEX_UNUSED(Tezzo_SetupSpotOutMatrix)
CORRIBEX_UNUSED(Tezzo_SpotOut_Start)
CORRIBEX_UNUSED(Tezzo_SpotOut_Stop)
CORRIBEX_UNUSED(Tezzo_DIDO_SetBuzzer)
CORRIBEX_UNUSED(Tezzo_DIDO_GetIn)
CORRIBEX_UNUSED(Tezzo_DIDO_SetOut)

}  // extern "C"
