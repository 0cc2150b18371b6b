/*
 * Turns each tools request into its bytes on the wire and passes them to the sink, keeping no
 * state between calls. Colour and relay requests hand their code and fields to SendRequest; the
 * others lay out the whole message, code letters included, in a local array and send it through
 * SendBytes. Both paths end in Sent, which folds zero and negative send results into 0. PTZ
 * messages are built apart from sending, so their bytes can be had without a sink.
 */
#include "netclient/tools/tools_requests.h"

#include <cstring>

#include "netclient/protocol/byte_order.h"

namespace quorvel {
namespace {

// Indexed by command - 1, so the order is fixed by the command numbers: 1 is "UU", 11 is "ZO", 17
// is "TU".
constexpr const char* kPtzCodes[17] = {"UU", "RU", "RR", "RD", "DD", "LD", "LL", "LU", "AA",
                                       "ZI", "ZO", "FI", "FO", "P1", "P2", "P3", "TU"};

int Sent(int rc) { return rc > 0 ? 1 : 0; }

int SendBytes(ByteSink* sink, const BYTE* data, int length) { return Sent(SendRaw(sink, data, length)); }

}  // namespace

int EncodeImageInfo(ByteSink* sink, int camera, const _tagCOLORHEADER* colour) {
  // Two camera digits and four values of three digits: camera 7 with 1, 22, 133, 255 becomes
  // "07001022133255". The query sends only the first two bytes.
  BYTE body[14];
  PutDecimal(body, 2, camera);
  if (!colour) return Sent(SendRequest(sink, kRequestCA, {{body, 2}}));
  for (int i = 0; i < 4; ++i) PutDecimal(body + 2 + 3 * i, 3, colour->value[i]);
  return Sent(SendRequest(sink, kRequestCB, {{body, 14}}));
}

int EncodeRelayInfo(ByteSink* sink, int relay, int value) {
  if (relay < 0) return Sent(SendRequest(sink, kRequestDD, {}));
  BYTE body[4];
  PutDecimal(body, 2, relay);
  PutDecimal(body + 2, 2, value);
  return Sent(SendRequest(sink, kRequestDF, {{body, 4}}));
}

// On false, `m` already holds "PT" and the camera, so its contents count only when the result is
// true.
bool BuildPtzCommand(int camera, unsigned command, int value, int preset, BYTE (&m)[kPtzRequestLength]) {
  std::memset(m, 0, sizeof m);
  PutCode(m, "PT");
  // PTZ numbers cameras from 1 on the wire, while EncodeImageInfo sends the camera number
  // unchanged.
  PutDecimal(m + 2, 2, camera + 1);
  if (command >= 1 && command <= 17) {
    PutCode(m + 4, kPtzCodes[command - 1]);
    PutCode(m + 6, value == 0 ? "01" : "02");
    return true;
  }
  if (command == kPtzGotoPreset) {
    if (preset < 0) return false;
    if (preset <= 99) {
      // The tens digit becomes a letter from 'B' on: preset 37 gives "E7", preset 99 gives "K9".
      m[4] = static_cast<BYTE>('B' + preset / 10);
      m[5] = static_cast<BYTE>('0' + preset % 10);
      PutCode(m + 6, "XX");
    } else {
      PutCode(m + 4, "PR");
      PutU16(m + 6, static_cast<std::uint32_t>(preset));
    }
    return true;
  }
  if (command == kPtzSetPreset) {
    PutCode(m + 4, "PS");
    PutU16(m + 6, static_cast<std::uint32_t>(preset));
    return true;
  }
  return false;
}

int EncodePtzCommand(ByteSink* sink, int camera, unsigned command, int value, int preset) {
  BYTE m[kPtzRequestLength];
  if (!BuildPtzCommand(camera, command, value, preset, m)) return 0;
  return SendBytes(sink, m, sizeof m);
}

int EncodeShutdown(ByteSink* sink, int command) {
  BYTE m[4] = {'B', 'T', '0', 0};
  if (command >= 1 && command <= 4) m[3] = static_cast<BYTE>('0' + command);
  return SendBytes(sink, m, sizeof m);
}

int EncodeDvrTime(ByteSink* sink) {
  BYTE m[4] = {'T', 'I', '0', 0};
  return SendBytes(sink, m, sizeof m);
}

int EncodeMainControl(ByteSink* sink, int command, int value) {
  // The initialiser zeroes the rest: after the code and four digits, 24 zero bytes remain.
  BYTE m[30] = {'G', 'C'};
  PutDecimal(m + 2, 2, command);
  PutDecimal(m + 4, 2, value);
  return SendBytes(sink, m, sizeof m);
}

int EncodeAudioOutInfo(ByteSink* sink, int value1, int value2) {
  if (value1 < 0) {
    BYTE m[2] = {'A', 'S'};
    return SendBytes(sink, m, sizeof m);
  }
  BYTE m[4] = {'A', 'O', static_cast<BYTE>(value1), static_cast<BYTE>(value2)};
  return SendBytes(sink, m, sizeof m);
}

int EncodeChangeSoundOutput(ByteSink* sink, int value1, int value2) {
  BYTE m[4] = {'M', 'A', static_cast<BYTE>(value1), static_cast<BYTE>(value2)};
  return SendBytes(sink, m, sizeof m);
}

}  // namespace quorvel
