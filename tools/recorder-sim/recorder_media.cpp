// What the simulated recorder sends beyond login and status: live and
// playback pictures, notices, search tables and answers, backup answers.
#include <cstring>
#include <string>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/status_reply.h"
#include "netclient/protocol/text_picture_header.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {
namespace {

// Filling with ASCII '0' makes the fields a builder leaves alone read as zero digits instead of
// unreadable bytes; PutDecimal then overwrites just the fields that carry a value.
std::vector<BYTE> Header(int length, BYTE fill = '0') { return std::vector<BYTE>(static_cast<std::size_t>(length), fill); }

// Every text picture gets the same time from StampScriptTime, so a client can't tell two script
// pictures apart by their stamps, only by their content and camera.
quorvel::TextPictureHeader TextHeader(int camera, const ScriptFrame& f, int body_length) {
  quorvel::TextPictureHeader h;
  StampScriptTime(h);
  h.camera = camera;
  h.body_length = body_length;
  h.codec = f.codec;
  h.frame_kind = f.kind;
  h.resolution = f.resolution;
  h.flag = '0';
  return h;
}

}  // namespace

// Camera and state take the first four bytes and the other four stay '0': camera 3 with state 11
// gives "03110000".
std::vector<BYTE> CameraNotice(int camera, int state) {
  std::vector<BYTE> h = Header(8);
  quorvel::PutDecimal(h.data(), 2, camera);
  quorvel::PutDecimal(h.data() + 2, 2, state);
  return ReplyFrame("XX", h, {});
}

std::vector<BYTE> PlaybackStatus(int state) {
  std::vector<BYTE> h = Header(30);
  quorvel::PutDecimal(h.data(), 2, state);
  return ReplyFrame("EX", h, {});
}

std::vector<BYTE> StatusFrame(int version, int cameras, DWORD available) {
  std::vector<BYTE> body;
  // The lowest bit comes first, one ASCII digit per camera: 4 cameras with mask 5 give "1010",
  // cameras 0 and 2 available. The count must stay within the 32 bits of the mask, and the header
  // below is given the same count as the body has digits.
  for (int i = 0; i < cameras; ++i) body.push_back((available >> i) & 1 ? '1' : '0');
  std::vector<BYTE> h(quorvel::kStatusHeaderLength);
  quorvel::WriteStatusHeader(h.data(), version, false, false, 0, cameras);
  return ReplyFrame("DA", h, body);
}

// The length is taken from the body itself, so a table of 31 bytes writes "00000031" at offset 18
// and the two can't disagree.
std::vector<BYTE> TableFrame(std::string_view code, const std::vector<BYTE>& body) {
  std::vector<BYTE> h = Header(30);
  quorvel::PutDecimal(h.data() + 18, 8, static_cast<long long>(body.size()));
  return ReplyFrame(code, h, body);
}

std::vector<BYTE> TextPictureFrame(std::string_view code, int camera, const ScriptFrame& f) {
  // Only "DG" and "EG" carry the long header; any other code gets the short one. The same length
  // sizes the buffer and is passed to the writer, so both must come from this one choice.
  int length = code == "DG" || code == "EG" ? quorvel::kTextPictureHeaderLong : quorvel::kTextPictureHeader;
  std::vector<BYTE> h(static_cast<std::size_t>(length));
  quorvel::WriteTextPictureHeader(TextHeader(camera, f, static_cast<int>(f.body.size())), h.data(), length);
  return ReplyFrame(code, h, f.body);
}

std::vector<BYTE> SoundPictureFrame(int camera, const ScriptFrame& f, BYTE sound_codec,
                                    const std::vector<BYTE>& sound) {
  quorvel::EhHeader e;
  StampScriptTime(e);
  e.camera = static_cast<BYTE>(camera);
  e.codec = f.codec;
  e.frame_kind = f.kind;
  e.resolution = f.resolution;
  e.show_mark = '0';
  e.sound_codec = sound_codec;
  e.image_length = static_cast<std::uint32_t>(f.body.size());
  e.sound_length = static_cast<std::uint32_t>(sound.size());
  // The body holds the picture followed by the sound, so its length is the sum: the default 4-byte
  // picture with the default 8-byte sound gives 12. A reader finds the sound by skipping the image
  // length, which is why the insert order below matters.
  e.body_length = e.image_length + e.sound_length;
  std::vector<BYTE> h(quorvel::kEhHeaderLength);
  quorvel::WriteEhHeader(e, h.data());
  std::vector<BYTE> body = f.body;
  body.insert(body.end(), sound.begin(), sound.end());
  return ReplyFrame("EH", h, body);
}

// The frame supplies codec, kind and bytes, while the size is fixed at 352 x 288 whatever the
// picture holds. Only the date is set here; the time of day keeps the defaults of PictureHeader.
std::vector<BYTE> SecondLivePictureFrame(int camera, const ScriptFrame& f) {
  quorvel::PictureHeader p;
  p.year = 2024;
  p.month = 5;
  p.day = 17;
  p.camera = static_cast<BYTE>(camera);
  p.codec = f.codec;
  p.frame_kind = f.kind;
  p.picture_flag = 1;
  p.width = 352;
  p.height = 288;
  p.image_length = static_cast<std::uint32_t>(f.body.size());
  // Nothing follows the picture in this form, so both lengths are equal.
  p.body_length = p.image_length;
  std::vector<BYTE> h(quorvel::kPictureHeaderShort);
  quorvel::WritePictureHeader(p, h.data(), quorvel::kPictureHeaderShort);
  return ReplyFrame("IR", h, f.body);
}

// "ET": time "YYYYMMDDhhmm" at 0, body length at 12 (4 digits), second at
// 16, position "%010d" at 18, position text at 28 (zero-padded).
std::vector<BYTE> TextResultFrame(const char (&time14)[15], int position, std::string_view text) {
  std::vector<BYTE> h(56, 0);
  // The time is split around the length field: "20240517123456" puts "202405171234" at 0 and "56"
  // at 16. The array type of the parameter makes the compiler insist on 14 characters and the
  // terminator.
  std::memcpy(h.data(), time14, 12);
  quorvel::PutDecimal(h.data() + 12, 4, 0);
  std::memcpy(h.data() + 16, time14 + 12, 2);
  quorvel::PutDecimal(h.data() + 18, 10, position);
  // The header ends at 56, so 28 bytes are left for the text. A longer text is cut there, without
  // a terminator; a shorter one is followed by the zeros the header was filled with.
  std::memcpy(h.data() + 28, text.data(), std::min<std::size_t>(text.size(), 28));
  return ReplyFrame("ET", h, {});
}

// The time string is cut into fields by offset and width, so "20240517123456" becomes 2024, 5, 17,
// 12, 34, 56. The answer reports a hit in every case, as found is fixed at 1.
std::vector<BYTE> MotionFrame(std::string_view code, int camera, const char (&time14)[15]) {
  quorvel::MotionAnswer a;
  a.year = static_cast<std::uint16_t>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 0, 4));
  a.month = static_cast<BYTE>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 4, 2));
  a.day = static_cast<BYTE>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 6, 2));
  a.hour = static_cast<BYTE>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 8, 2));
  a.minute = static_cast<BYTE>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 10, 2));
  a.second = static_cast<BYTE>(quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(time14), 12, 2));
  a.camera = static_cast<BYTE>(camera);
  a.found = 1;
  std::vector<BYTE> h(quorvel::kMotionAnswerLength);
  quorvel::WriteMotionAnswer(a, h.data());
  return ReplyFrame(code, h, {});
}

// Body length fields: "IF" 4 digits at 2 of an 8-byte header; "EL" 4 digits
// at 1 of 5; "BH", "BK", "BL" 10 digits, the whole header.
std::vector<BYTE> BodyFrame(std::string_view code, const std::vector<BYTE>& body) {
  auto n = static_cast<long long>(body.size());
  std::vector<BYTE> h;
  if (code == "IF") {
    h = Header(8);
    quorvel::PutDecimal(h.data() + 2, 4, n);
  } else if (code == "EL") {
    h = Header(5);
    quorvel::PutDecimal(h.data() + 1, 4, n);
  } else {
    // Any code not named above lands here, so a new code with another layout needs its own branch.
    // A 3-byte body gives the header "0000000003".
    h = Header(10);
    quorvel::PutDecimal(h.data(), 10, n);
  }
  return ReplyFrame(code, h, body);
}

// Picks the next picture of one camera's script for this connection. An empty result means no
// answer, since Write returns at once on empty bytes. Run also calls this for pushed pictures, so
// pushes and requests advance the same position.
std::vector<BYTE> RecorderSim::ScriptAnswer(Connection& c, int camera, bool long_form) {
  auto found = options_.pictures.find(camera);
  // A recorder that answers every request tells of a camera it has no
  // pictures of, so that the client's turn of requests goes on.
  if (found == options_.pictures.end()) return options_.loop_pictures ? CameraNotice(camera, 11) : std::vector<BYTE>{};
  // The map creates a position of 0 on first use, so each connection starts at the camera's first
  // picture. It is held by reference so that the increment below is kept for the next request.
  std::size_t& at = ConnectionScript(c)[camera];
  // The rewind comes before the end test: with three pictures and position 3, a looping script
  // serves picture 0 and leaves 1. A camera listed with no pictures still fails the next test,
  // which keeps the index in range.
  if (at >= found->second.size() && options_.loop_pictures) at = 0;
  if (at >= found->second.size()) return {};
  return TextPictureFrame(long_form ? "DG" : "DB", camera, found->second[at++]);
}

// "IR": one picture of the first camera in the mask that has one left.
std::vector<BYTE> RecorderSim::SecondLiveAnswer(Connection& c, const Received& m) {
  // The body reader gets a bare pointer, so the size is checked first; a short request gets no
  // answer.
  if (m.header.size() < quorvel::kIrRequestBody) return {};
  quorvel::IrRequest r = quorvel::ReadIrRequestBody(m.header.data());
  // The search starts at camera 0 on every request. With mask 5, camera 2 gets its turn only once
  // camera 0 has run out; with looping scripts camera 0 doesn't run out, so the lowest masked
  // camera that has pictures answers each time.
  for (int camera = 0; camera < quorvel::kMaxCameras; ++camera) {
    if (!((r.camera_mask >> camera) & 1)) continue;
    auto found = options_.pictures.find(camera);
    if (found == options_.pictures.end()) continue;
    std::size_t& at = ConnectionScript(c)[camera];
    if (at >= found->second.size() && options_.loop_pictures) at = 0;
    if (at < found->second.size()) return SecondLivePictureFrame(camera, found->second[at++]);
  }
  return {};
}

// Answers depend on the request's code and the options alone: the header is not looked at and no
// position is kept, so a repeated request gets the same bytes. An unlisted code yields an empty
// answer.
std::vector<BYTE> RecorderSim::SearchAnswer(const Received& m) const {
  const SearchAnswers& s = options_.search;
  const std::string& code = m.code;
  if (code == "EF") return TableFrame("EF", s.day_table);
  // The request is "EA" either way; the reply's code tells the client which table size to expect,
  // so a test with more than 16 cameras must also supply a larger hour_table.
  if (code == "EA") return TableFrame(options_.cameras > 16 ? "EZ" : "EA", s.hour_table);
  if (code == "EB") return TableFrame("EB", s.minute_table);
  if (code == "TS") return TableFrame("TS", s.pos_record);
  if (code == "ED" || code == "EG") return TextPictureFrame(code, 0, s.playback);
  if (code == "EH") return SoundPictureFrame(0, s.playback, 5, s.playback_sound);
  if (code == "EL") return BodyFrame("EL", s.text_list);
  if (code == "IF") return BodyFrame("IF", s.info);
  if (code == "BH") return BodyFrame("BH", s.backup_table);
  if (code == "BK") return BodyFrame("BK", s.backup_head);
  if (code == "MS" || code == "ME") return MotionFrame(code, 3, "20240517123456");
  if (code == "ET") return TextResultFrame("20240517123456", 1234, "POS TEXT");
  return {};
}

}  // namespace recorder_sim
