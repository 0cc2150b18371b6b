// What the simulated recorder answers: login, status, camera titles and the
// registration server.
#include <algorithm>
#include <cstring>
#include <string>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/status_reply.h"
#include "tools/recorder-sim/recorder_connection.h"
#include "tools/recorder-sim/recorder_sim.h"

namespace recorder_sim {
namespace {

// Reads a fixed-width text field, cut at its first zero byte; a field that fills its width is kept
// whole. The range from + width must lie within bytes, so callers need a header of at least that
// length.
std::string FieldText(const std::vector<BYTE>& bytes, std::size_t from, std::size_t width) {
  std::string s(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                bytes.begin() + static_cast<std::ptrdiff_t>(from + width));
  s.resize(std::strlen(s.c_str()));
  return s;
}

// Lays out code, header and body in one buffer. It does not fill in any length field, so a header
// that states the body's length must be written beforehand.
std::vector<BYTE> Frame(const char* code, const BYTE* header, int header_length, const std::string& body) {
  std::vector<BYTE> m(2 + static_cast<std::size_t>(header_length) + body.size());
  quorvel::PutCode(m.data(), code);
  std::memcpy(m.data() + 2, header, static_cast<std::size_t>(header_length));
  if (!body.empty()) std::memcpy(m.data() + 2 + header_length, body.data(), body.size());
  return m;
}

}  // namespace

std::vector<BYTE> ReplyFrame(std::string_view code, const std::vector<BYTE>& header, const std::vector<BYTE>& body) {
  std::vector<BYTE> m(code.begin(), code.end());
  m.insert(m.end(), header.begin(), header.end());
  m.insert(m.end(), body.begin(), body.end());
  return m;
}

std::vector<BYTE> UnknownCodeFrame() { return {'Q', '?', '0', '0', '0', '0'}; }

std::vector<BYTE> OversizeLengthFrame() {
  BYTE header[quorvel::kStatusHeaderLength];
  quorvel::WriteStatusHeader(header, 1011, false, false, 0, 0);
  // The header is written in full first, then the eight digits at offset 18 are replaced, so the
  // frame announces 99999999 bytes while no body follows.
  std::memcpy(header + 18, "99999999", 8);
  return Frame("DA", header, sizeof header, "");
}

std::vector<BYTE> NonDigitLengthFrame() {
  BYTE header[quorvel::kStatusHeaderLength];
  quorvel::WriteStatusHeader(header, 1011, false, false, 0, 0);
  // The leading 'x' keeps the field from being a plain decimal number; the rest of the header
  // stays as WriteStatusHeader made it.
  std::memcpy(header + 18, "x0000004", 8);
  return Frame("DA", header, sizeof header, "");
}

// Chooses the answer by port first and by code second, so the codes tested below count only on the
// two live ports. The connection's login state and live mask are updated here on the way. An empty
// vector means there is no answer frame from here.
std::vector<BYTE> RecorderSim::AnswerFor(Connection& c, const Received& m) {
  if (m.port == Port::kRegister) return RegisterAnswer(m);
  if (m.port == Port::kSetup) return SetupAnswer(m);
  if (m.port == Port::kTools) return ToolsAnswer(m);
  if (m.port != Port::kLive && m.port != Port::kLive2) return {};
  if (m.code == "SR") return PlaybackAnswer(m);
  if (m.code == "FA") {
    std::string rights;
    // A login marks the connection only on kLive; on kLive2 it is answered but leaves logged_in
    // alone. Any verdict other than "NO" counts as accepted.
    if (m.port == Port::kLive && LoginVerdict(m, &rights) != "NO") c.logged_in = true;
    return LoginAnswer(m);
  }
  if (m.code == "DA") return StatusAnswer();
  // A "DE" whose header does not start with "99" falls through to SearchAnswer at the end.
  if (m.code == "DE" && FieldText(m.header, 0, 2) == "99") return TitlesAnswer();
  if (m.code == "DB" || m.code == "DG") {
    int camera = quorvel::ReadDecimalField(m.header.data(), 0, 2);
    return ScriptAnswer(c, camera, m.code == "DG");
  }
  if (m.code == "IR") {
    // A header too short for the request body leaves the earlier mask in force, and the request is
    // still answered.
    if (m.header.size() >= quorvel::kIrRequestBody) c.live_mask = quorvel::ReadIrRequestBody(m.header.data()).camera_mask;
    return SecondLiveAnswer(c, m);
  }
  return SearchAnswer(m);
}

// Returns the matching account's verdict, or "NO" for an unknown user, a wrong password or a wrong
// security value. rights is written only on a match, so callers pass in an empty string.
std::string RecorderSim::LoginVerdict(const Received& m, std::string* rights) const {
  std::string user = FieldText(m.header, 0, quorvel::kLoginFieldLength);
  std::string password = FieldText(m.header, quorvel::kLoginFieldLength, quorvel::kLoginPasswordText);
  int security = quorvel::GetU16(m.header.data() + quorvel::kLoginFieldLength + quorvel::kLoginPasswordText);
  std::string verdict = "NO";
  for (const Account& a : options_.accounts) {
    if (a.user != user) continue;
    // The request carries limited fields, so the configured values are cut to fit before
    // comparing: a longer password matches on its first kLoginPasswordText characters, and a
    // security of 0x10005 matches 5.
    if (a.password.substr(0, quorvel::kLoginPasswordText) == password && (a.security & 0xFFFF) == security) {
      verdict = a.verdict;
      *rights = a.rights;
    }
    // The first account with this user name decides; a later duplicate is not tried, even if its
    // password would match.
    break;
  }
  return verdict;
}

std::vector<BYTE> RecorderSim::LoginAnswer(const Received& m) const {
  std::string rights;
  const std::string verdict = LoginVerdict(m, &rights);
  const char* code = options_.z_answers ? "FZ" : "FA";
  // The code and the table row must switch together, because the row gives the header length that
  // goes with the code.
  const auto& row = quorvel::ReplyTable()[options_.z_answers ? quorvel::kReplyFZ : quorvel::kReplyFA];
  BYTE header[quorvel::kHeaderAreaSize];
  quorvel::WriteLoginAnswer(header, row.header_length, verdict, rights);
  return Frame(code, header, row.header_length, "");
}

std::vector<BYTE> RecorderSim::StatusAnswer() const {
  int cameras = std::clamp(options_.cameras, 0, quorvel::kMaxCameras);
  std::string body;
  // One character per camera, '0' where its bit in unavailable is set: 4 cameras with only bit 1
  // set give "1011". The body is built before the header, which carries its size.
  for (int i = 0; i < cameras; ++i) body += (options_.unavailable >> i) & 1 ? '0' : '1';
  BYTE header[quorvel::kStatusHeaderLength];
  quorvel::WriteStatusHeader(header, options_.network_version, options_.option_flag, options_.board_flag,
                             options_.board_type, static_cast<int>(body.size()));
  return Frame(options_.z_answers ? "DZ" : "DA", header, sizeof header, body);
}

// "DE": header "99", two zero digits and the body length as 4 digits; the
// body lists "NN" + title for each camera, each piece closed by "|".
std::vector<BYTE> RecorderSim::TitlesAnswer() const {
  int cameras = std::clamp(options_.cameras, 0, quorvel::kMaxCameras);
  std::string body;
  for (int i = 0; i < cameras; ++i) {
    std::size_t at = static_cast<std::size_t>(i);
    // The number sent counts from 0 but the default title counts from 1, so camera 0 without a
    // title becomes "00Camera 1|".
    std::string title = at < options_.titles.size() ? options_.titles[at] : "Camera " + std::to_string(i + 1);
    char number[3];
    quorvel::PutDecimal(reinterpret_cast<BYTE*>(number), 2, i);
    body += std::string(number, 2) + title + "|";
  }
  // The length field has only four digits, so the body is capped at the largest value they can
  // state; the cut may fall inside a title.
  if (body.size() > 9999) body.resize(9999);
  BYTE header[8] = {'9', '9', '0', '0'};
  quorvel::PutDecimal(header + 4, 4, static_cast<long long>(body.size()));
  return Frame("DE", header, sizeof header, body);
}

std::vector<BYTE> RecorderSim::RegisterAnswer(const Received& m) {
  quorvel::RegisterRecord record{};
  // The leading header bytes form the lookup key, so the header must hold at least record.size()
  // bytes.
  std::copy_n(m.header.begin(), record.size(), record.begin());
  // Held until return, as registered_ is shared between connections and the answer is built from
  // an entry inside it.
  std::lock_guard lock(mutex_);
  if (m.code == "RB") {
    // The text is "address,address|name": keep the first address.
    std::string text(m.body.begin(), m.body.end());
    // Registering the same record again replaces its address. Text without a separator is kept
    // whole, since substr then runs to the end.
    registered_[record] = text.substr(0, text.find_first_of(",|"));
    return {};
  }
  // Every code other than "RB" is treated as a lookup, and an unknown record gets an explicit
  // not-found answer instead of an empty one.
  auto found = registered_.find(record);
  if (found == registered_.end()) return quorvel::BuildRegisterNotFound();
  return quorvel::BuildRegisterAnswer(record, found->second);
}

}  // namespace recorder_sim
