// What the simulated recorder sends for frame assembly: binary-header
// pictures and the "SR" playback stream.
#include <algorithm>

#include "netclient/protocol/search_request.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {

std::vector<BYTE> AssemblyFrame(std::string_view code, const quorvel::PictureHeader& header,
                                const std::vector<BYTE>& picture, const std::vector<BYTE>& extra) {
  // The header length follows from the code, and codes other than "SR" and "MD" get the short
  // form.
  int length = code == "SR" || code == "MD" ? quorvel::kPictureHeaderLong : quorvel::kPictureHeaderShort;
  // Working on a copy lets the caller leave both lengths unset: they are overwritten from the
  // actual sizes. A 100-byte picture with 20 extra bytes gives image length 100 and body length
  // 120.
  quorvel::PictureHeader h = header;
  h.image_length = static_cast<std::uint32_t>(picture.size());
  h.body_length = static_cast<std::uint32_t>(picture.size() + extra.size());
  std::vector<BYTE> head(static_cast<std::size_t>(length));
  quorvel::WritePictureHeader(h, head.data(), length);
  std::vector<BYTE> body = picture;
  body.insert(body.end(), extra.begin(), extra.end());
  return ReplyFrame(code, head, body);
}

std::vector<BYTE> RecorderSim::PlaybackAnswer(const Received& m) const {
  const PlaybackStream& s = options_.playback;
  // The frame list must not be empty, because the loop below takes the index modulo its size.
  if (m.header.size() < 36 || s.frames.empty()) return {};
  quorvel::SearchRequest r = quorvel::ReadSearchRequest(m.header.data());
  if (r.speed == 0) return {};
  std::vector<BYTE> out;
  // Milliseconds since midnight: 12:34:56 becomes 45,296,000.
  long long start_ms = ((r.start.wHour * 60LL + r.start.wMinute) * 60 + r.start.wSecond) * 1000;
  for (int i = 0; i < r.count; ++i) {
    const MediaFrame& f = s.frames[static_cast<std::size_t>(i) % s.frames.size()];
    long long step = static_cast<long long>(i) * s.interval_ms;
    // Backward play stops at midnight instead of going negative. From 12:34:56 with a 500 ms
    // interval, frame 3 is stamped 12:34:54.500 backward and 12:34:57.500 forward.
    long long t = r.speed == 2 ? std::max(0LL, start_ms - step) : start_ms + step;
    quorvel::PictureHeader h;
    h.year = r.start.wYear;
    h.month = static_cast<BYTE>(r.start.wMonth);
    h.day = static_cast<BYTE>(r.start.wDay);
    h.hour = static_cast<BYTE>(t / 3600000 % 24);
    h.minute = static_cast<BYTE>(t / 60000 % 60);
    h.second = static_cast<BYTE>(t / 1000 % 60);
    h.millisecond = static_cast<std::uint16_t>(t % 1000);
    h.camera = static_cast<BYTE>(s.camera);
    h.codec = f.codec;
    h.frame_kind = f.kind;
    h.key_flag = f.kind == 'I';
    h.picture_flag = 1;
    h.width = f.width;
    h.height = f.height;
    std::vector<BYTE> frame = AssemblyFrame("SR", h, f.body);
    // All frames are joined into one answer, so the byte cuts of Faults count from the start of
    // the whole stream, not of each frame.
    out.insert(out.end(), frame.begin(), frame.end());
  }
  return out;
}

}  // namespace recorder_sim
