// The tools session's requests: colour, relays, PTZ, shutdown, clock, main
// control, audio output and sound output. Each encoder formats one request
// and sends it to the sink (the tools session's socket); 1 when the send
// reported bytes, 0 when nothing was sent or the send failed.
#pragma once

#include "netclient/protocol/requests.h"
#include "platform/base/wintypes.h"

// The camera's four colour values, in the order the caller keeps them.
struct _tagCOLORHEADER {
  BYTE value[4];
};
static_assert(sizeof(_tagCOLORHEADER) == 4);

namespace quorvel {

// PTZ commands 1 to 17 move and zoom ("UU" up ... "TU"); 18 goes to a preset,
// 19 stores one (the preset in `preset`).
inline constexpr unsigned kPtzGotoPreset = 18;
inline constexpr unsigned kPtzSetPreset = 19;
inline constexpr int kPtzRequestLength = 8;

// "CA" camera (query) without a record, else "CB" camera and the four values.
int EncodeImageInfo(ByteSink* sink, int camera, const _tagCOLORHEADER* colour);
// "DD" (query) when relay is negative, else "DF" relay and value.
int EncodeRelayInfo(ByteSink* sink, int relay, int value);
// "PT": camera + 1, the command's code and value field (8 bytes). Commands
// 1-17 send "01" for value 0, else "02"; 18 sends the preset code "B0" to
// "K9" with "XX" for presets 0-99, "PR" and a 16-bit preset above 99, and
// nothing below 0; 19 sends "PS" and the 16-bit preset. Others send nothing.
int EncodePtzCommand(ByteSink* sink, int camera, unsigned command, int value, int preset);
// Builds the "PT" message without sending it; false when the command sends
// nothing.
bool BuildPtzCommand(int camera, unsigned command, int value, int preset, BYTE (&out)[kPtzRequestLength]);
// "BT" '0' and the command's digit (1 to 4; a zero byte for any other).
int EncodeShutdown(ByteSink* sink, int command);
// "TI" '0' and a zero byte.
int EncodeDvrTime(ByteSink* sink);
// "GC" the two values "%02d" each, zeros to 30 bytes.
int EncodeMainControl(ByteSink* sink, int command, int value);
// "AS" alone when value1 is negative, else "AO" and the two values as bytes.
int EncodeAudioOutInfo(ByteSink* sink, int value1, int value2);
// "MA" and the two values as bytes.
int EncodeChangeSoundOutput(ByteSink* sink, int value1, int value2);

}  // namespace quorvel
