// The status reply "DA" (or "DZ") that a recorder sends after the stream
// request "DA": its network version, option flag, board family and which
// camera streams are available.
#pragma once

#include <string_view>

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kStatusHeaderLength = 30;
inline constexpr int kMaxCameras = 32;
// From this network version on the recorder belongs to the newer family.
inline constexpr int kNewerFamilyVersion = 1003;
inline constexpr int kBoardFamilyCount = 16;

struct StatusHeader {
  int network_version = 0;  // header characters 1-4, read after a "0"
  bool newer_family = false;
  bool option_flag = false;  // header character 11 is the digit 1
  bool board_flag = false;   // header characters 26-27 are "11"
  int board_type = -1;       // from the family code at 28-29, -1 when unknown
};

StatusHeader ReadStatusHeader(const BYTE* header);

// Board type 0 to 15 of a two-character family code, or -1.
int BoardTypeFromFamily(const BYTE* code);
// The family code of board type 0 to 15 (two characters), or nullptr.
const char* BoardFamilyCode(int board_type);

// Applies the body's camera states to `available` (bit n: camera n's stream
// is available): character n equal to the digit 1 makes camera n available,
// anything else not; cameras beyond the body up to 32 become unavailable.
// Characters past the 32nd are ignored; a negative length changes nothing.
// Returns the cameras that turned from available to unavailable.
DWORD ApplyCameraStates(const BYTE* body, int length, DWORD* available);

// Recorder side: a status header for `version` (0 to 9999), the option flag,
// the board flag and type, and a body of `body_length` characters.
void WriteStatusHeader(BYTE* header, int version, bool option_flag, bool board_flag, int board_type,
                       int body_length);

}  // namespace quorvel
