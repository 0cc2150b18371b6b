// What the simulated recorder sends without being asked: the live loop,
// the sound tone and the event datagrams, on the serving thread's clock.
#include <algorithm>
#include <chrono>
#include <ctime>

#include <unistd.h>

#include "tools/recorder-sim/recorder_connection.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {
namespace {

constexpr auto kToneInterval = std::chrono::milliseconds(100);
constexpr std::size_t kToneSamples = 800;  // 100 ms at 8,000 Hz; a whole number of the tone's cycles

// Advances a periodic deadline past `now`; a thread that fell behind skips
// the missed periods instead of sending them in a burst.
void Advance(std::chrono::steady_clock::time_point* next, std::chrono::steady_clock::duration period,
             std::chrono::steady_clock::time_point now) {
  *next += period;
  if (*next <= now) *next = now + period;
}

// A recorder stamps each picture with the moment it took it, to the
// millisecond: the clients time their recordings by these stamps.
void StampPicture(std::vector<BYTE>* frame, const std::tm& local, int millisecond) {
  constexpr std::size_t kHeaderAt = 2;  // after the two-letter code
  if (frame->size() < kHeaderAt + quorvel::kPictureHeaderShort) return;
  BYTE* header = frame->data() + kHeaderAt;
  quorvel::PictureHeader h = quorvel::ReadPictureHeader(header);
  h.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  h.month = static_cast<BYTE>(local.tm_mon + 1);
  h.day = static_cast<BYTE>(local.tm_mday);
  h.hour = static_cast<BYTE>(local.tm_hour);
  h.minute = static_cast<BYTE>(local.tm_min);
  h.second = static_cast<BYTE>(local.tm_sec);
  h.millisecond = static_cast<std::uint16_t>(millisecond);
  quorvel::WritePictureHeader(h, header, quorvel::kPictureHeaderShort);
}

}  // namespace

int RecorderSim::UnaskedWaitMs(Clock::time_point now) const {
  const Unasked& u = options_.unasked;
  Clock::time_point next = Clock::time_point::max();
  if (!timed_.loop.frames.empty()) next = std::min(next, timed_.next_frame);
  if (u.sound_tone) next = std::min(next, timed_.next_tone);
  if (u.event_interval_ms > 0) next = std::min(next, timed_.next_event);
  if (next == Clock::time_point::max()) return -1;
  if (next <= now) return 0;
  // Rounded up, so that the wake-up does not come just before the deadline.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
}

void RecorderSim::SendUnasked(Clock::time_point now) {
  const Unasked& u = options_.unasked;
  if (!timed_.loop.frames.empty() && now >= timed_.next_frame) {
    SendLiveLoop();
    Advance(&timed_.next_frame, std::chrono::nanoseconds(1'000'000'000 / std::max(timed_.loop.fps, 1)), now);
  }
  if (u.sound_tone && now >= timed_.next_tone) {
    static const std::vector<BYTE> packet = PcmSoundPacket(0, TonePcm(kToneSamples));
    for (auto& c : connections_)
      if (c->tone && !c->closing) Write(*c, packet);
    Advance(&timed_.next_tone, kToneInterval, now);
  }
  if (u.event_interval_ms > 0 && now >= timed_.next_event) {
    SendEvent();
    Advance(&timed_.next_event, std::chrono::milliseconds(u.event_interval_ms), now);
  }
}

void RecorderSim::SendLiveLoop() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const int millisecond = static_cast<int>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  for (auto& c : connections_) {
    if (c->port != Port::kLive || !c->logged_in) continue;
    for (auto& [camera, frames] : timed_.loop.frames) {
      if (c->closing) break;
      if (frames.empty() || (c->live_mask != 0 && !((c->live_mask >> camera) & 1))) continue;
      std::size_t& at = c->loop_at[camera];
      StampPicture(&frames[at], local, millisecond);
      Write(*c, frames[at]);
      if (!c->closing && camera >= 0 && static_cast<std::size_t>(camera) < live_sent_.size()) ++live_sent_[camera];
      at = (at + 1) % frames.size();
    }
  }
}

void RecorderSim::SendEvent() {
  static constexpr int kStates[3][2] = {{0, 0}, {1, 0}, {1, 1}};  // state, sub-state: codes 50, 51, 52
  const Unasked& u = options_.unasked;
  int cameras = timed_.loop.frames.empty() ? options_.cameras : static_cast<int>(timed_.loop.frames.size());
  cameras = std::clamp(cameras, 1, 32);
  const int n = timed_.events++;
  const int camera = n % cameras;
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  NotifyDate date{local.tm_year + 1900, local.tm_mon + 1, local.tm_wday, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec,  0};
  const auto* state = kStates[n % 3];
  SendNotifyDatagram(u.notify_port,
                     NotifyRecordFrame(11, state[0], camera, "", date, state[1], static_cast<int>(1u << camera), 1));
}

std::uint64_t RecorderSim::LiveFramesSent(int camera) const {
  return camera >= 0 && static_cast<std::size_t>(camera) < live_sent_.size() ? live_sent_[camera].load() : 0;
}

void RecorderSim::SetLiveLoop(LiveLoop loop) {
  {
    std::lock_guard lock(mutex_);
    new_loop_ = std::make_unique<LiveLoop>(std::move(loop));
  }
  std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(wake_fd_, &one, sizeof one);
}

}  // namespace recorder_sim
