/*
 * Turns the encoded H.264 test pattern into what the simulator sends. One path runs from
 * LiveStreamPictures through LiveStreamFrames to PushLiveStream, which paces the frames out on the
 * live port. The other encodes several cameras on worker threads in EncodeCameras, then wraps the
 * pictures as "IR" frames or as script entries. Both label key frames by picture index alone, so
 * they rely on the encoder giving one buffer per picture, in order.
 */
#include "tools/recorder-sim/live_push.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "tools/recorder-sim/media_encode.h"

namespace recorder_sim {

std::vector<std::vector<BYTE>> LiveStreamPictures(const LiveStream& s) {
  return EncodeH264(s.width, s.height, s.frames, s.gop);
}

std::vector<std::vector<BYTE>> LiveStreamFrames(const LiveStream& s, const std::vector<std::vector<BYTE>>& pictures,
                                                int camera) {
  std::vector<std::vector<BYTE>> wire;
  wire.reserve(pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    quorvel::PictureHeader h;
    h.year = 2024;
    h.month = 5;
    h.day = 17;
    h.camera = static_cast<BYTE>(camera);
    h.codec = 10;  // H.264
    // Same rule by which Encode forces key pictures: with gop 30, pictures 0, 30 and 60 are 'I'. A
    // gop of 0 or less makes every picture 'P' and skips the modulo.
    h.frame_kind = s.gop > 0 && i % static_cast<std::size_t>(s.gop) == 0 ? 'I' : 'P';
    h.picture_flag = 1;
    h.width = static_cast<std::uint16_t>(s.width);
    h.height = static_cast<std::uint16_t>(s.height);
    wire.push_back(AssemblyFrame("IR", h, pictures[i]));
  }
  return wire;
}

namespace {

// The coded pictures of cameras 0 to cameras - 1, each marked as its
// camera's, encoded side by side; empty when the encoder is missing.
std::vector<std::vector<std::vector<BYTE>>> EncodeCameras(const LiveStream& s, int cameras, int threads) {
  // Sized before the workers start, so no element moves while they run; each worker writes only
  // the elements of the cameras it drew, which needs no lock.
  std::vector<std::vector<std::vector<BYTE>>> encoded(static_cast<std::size_t>(std::max(cameras, 0)));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int camera = next++; camera < cameras; camera = next++)
      encoded[static_cast<std::size_t>(camera)] = EncodeH264(s.width, s.height, s.frames, s.gop, camera);
  };
  std::vector<std::thread> workers;
  // 3 cameras with 8 threads start 3 workers; 0 cameras still start one, which finds nothing to
  // draw.
  for (int t = 0; t < std::clamp(threads, 1, std::max(cameras, 1)); ++t) workers.emplace_back(work);
  for (std::thread& w : workers) w.join();
  // One camera without pictures empties the whole result, so callers never see a partial set.
  for (const auto& pictures : encoded)
    if (pictures.empty()) return {};
  return encoded;
}

}  // namespace

std::map<int, std::vector<std::vector<BYTE>>> LiveCameraFrames(const LiveStream& s, int cameras, int threads) {
  std::map<int, std::vector<std::vector<BYTE>>> frames;
  auto encoded = EncodeCameras(s, cameras, threads);
  for (std::size_t camera = 0; camera < encoded.size(); ++camera)
    frames[static_cast<int>(camera)] = LiveStreamFrames(s, encoded[camera], static_cast<int>(camera));
  return frames;
}

std::map<int, std::vector<ScriptFrame>> LiveCameraScripts(const LiveStream& s, BYTE resolution, int cameras,
                                                          int threads) {
  std::map<int, std::vector<ScriptFrame>> scripts;
  auto encoded = EncodeCameras(s, cameras, threads);
  for (std::size_t camera = 0; camera < encoded.size(); ++camera) {
    std::vector<ScriptFrame>& script = scripts[static_cast<int>(camera)];
    for (std::size_t i = 0; i < encoded[camera].size(); ++i) {
      ScriptFrame f;
      f.codec = 10;  // H.264
      f.kind = s.gop > 0 && i % static_cast<std::size_t>(s.gop) == 0 ? 'I' : 'P';
      f.resolution = resolution;
      f.body = std::move(encoded[camera][i]);
      script.push_back(std::move(f));
    }
  }
  return scripts;
}

std::vector<std::int64_t> PushLiveStream(RecorderSim& sim, const std::vector<std::vector<BYTE>>& frames, int fps) {
  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::nanoseconds(1'000'000'000 / (fps > 0 ? fps : 30));
  std::vector<std::int64_t> sent;
  sent.reserve(frames.size());
  Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // Deadlines count from start, not from the previous send, so delays do not add up: at 30 fps
    // the interval is 33,333,333 ns, and a late frame goes out at once.
    std::this_thread::sleep_until(start + static_cast<long>(i) * interval);
    // Read before SendRaw, so the time spent sending is not part of the stamp.
    sent.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count());
    sim.SendRaw(Port::kLive, frames[i]);
  }
  return sent;
}

}  // namespace recorder_sim
