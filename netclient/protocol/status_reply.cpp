/*
 * Translates between the 30-character status header and its struct, and keeps the mask of
 * available cameras up to date from the reply's body. Reader and writer share one family table, in
 * which the position is the board type.
 */
#include "netclient/protocol/status_reply.h"

#include <cstring>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"

namespace quorvel {
namespace {

// Family codes of the recorder boards this client serves, board type =
// position. "00" is the first family; the others are the two-digit family
// numbers the recorders report, in order.
constexpr const char* kFamilies[kBoardFamilyCount] = {
    "00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14", "15",
};

}  // namespace

int BoardTypeFromFamily(const BYTE* code) {
  for (int i = 0; i < kBoardFamilyCount; ++i) {
    if (code[0] == static_cast<BYTE>(kFamilies[i][0]) && code[1] == static_cast<BYTE>(kFamilies[i][1])) return i;
  }
  return -1;
}

const char* BoardFamilyCode(int board_type) {
  return board_type >= 0 && board_type < kBoardFamilyCount ? kFamilies[board_type] : nullptr;
}

StatusHeader ReadStatusHeader(const BYTE* header) {
  StatusHeader s;
  BYTE version[5];
  std::memcpy(version, header, sizeof version);
  // Works on a copy so that header character 0 never counts: whatever it holds, 1011 in characters
  // 1 to 4 reads as 01011.
  version[0] = '0';
  s.network_version = ReadDecimalField(version, 0, 5);
  s.newer_family = s.network_version >= kNewerFamilyVersion;
  s.option_flag = header[11] == '1';
  s.board_flag = header[26] == '1' && header[27] == '1';
  s.board_type = BoardTypeFromFamily(header + 28);
  return s;
}

DWORD ApplyCameraStates(const BYTE* body, int length, DWORD* available) {
  if (length < 0) return 0;
  DWORD before = *available;
  DWORD now = 0;
  int known = length < kMaxCameras ? length : kMaxCameras;
  for (int camera = 0; camera < known; ++camera) {
    if (body[camera] == '1') now |= DWORD{1} << camera;
  }
  *available = now;
  // With cameras 0 to 2 available and the body \"101\", the new mask is 0b101 and the result
  // 0b010, camera 1. An empty body clears the mask and returns the cameras it held.
  return before & ~now;
}

void WriteStatusHeader(BYTE* header, int version, bool option_flag, bool board_flag, int board_type,
                       int body_length) {
  // Positions not written below stay the digit zero.
  std::memset(header, '0', kStatusHeaderLength);
  PutDecimal(header + 1, 4, version);
  header[11] = option_flag ? '1' : '0';
  PutDecimal(header + 18, 8, body_length);
  header[26] = board_flag ? '1' : '0';
  header[27] = board_flag ? '1' : '0';
  const char* family = BoardFamilyCode(board_type);
  // An unknown type is written as XX, which matches no table entry and so reads back as -1.
  header[28] = family ? static_cast<BYTE>(family[0]) : 'X';
  header[29] = family ? static_cast<BYTE>(family[1]) : 'X';
}

}  // namespace quorvel
