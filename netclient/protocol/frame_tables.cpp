#include "netclient/protocol/frame_tables.h"

#include <array>

namespace quorvel {
namespace {

constexpr LengthField N = LengthField::kNone;
constexpr LengthField D = LengthField::kDecimal;
constexpr LengthField B = LengthField::kBinary;

constexpr FrameRow Fixed(const char (&c)[3], int header) { return {{c[0], c[1]}, header, 0, 0, N}; }
constexpr FrameRow Dec(const char (&c)[3], int header, int offset, int width) {
  return {{c[0], c[1]}, header, offset, width, D};
}
constexpr FrameRow Bin(const char (&c)[3], int header, int offset, int width) {
  return {{c[0], c[1]}, header, offset, width, B};
}

constexpr std::array<FrameRow, kReplyRowCount> kReplies = {{
    Dec("DA", 30, 18, 8), Dec("DB", 30, 18, 8), Dec("EA", 30, 18, 8), Dec("EB", 30, 18, 8),
    Fixed("EC", 30),      Dec("ED", 30, 18, 8), Fixed("FA", 62),      Fixed("CA", 14),
    Dec("DE", 8, 4, 4),   Fixed("EX", 30),      Fixed("XX", 8),       Fixed("DD", 4),
    Dec("QA", 13, 11, 4), Dec("DZ", 30, 18, 8), Fixed("FZ", 64),      Dec("EZ", 30, 18, 8),
    Fixed("DI", 8),       Dec("EF", 30, 18, 8), Dec("DG", 38, 18, 8), Dec("EG", 38, 18, 8),
    // "EH" carries the fields of "ED" in binary form; see frame_layouts.h.
    Bin("EH", 25, 13, 4), Fixed("EI", 8),       Dec("ET", 56, 12, 4), Dec("EL", 5, 1, 4),
    Fixed("ES", 30),      Dec("TS", 30, 18, 8), Fixed("TC", 30),      Fixed("BT", 0),
    Fixed("TI", 14),      Fixed("GC", 30),      Bin("IR", 42, 28, 4), Fixed("AO", 4),
    Fixed("AS", 16),      Bin("SR", 48, 28, 4), Dec("IF", 8, 2, 4),   Dec("BH", 10, 0, 10),
    Dec("BK", 10, 0, 10), Dec("BL", 10, 0, 10), Fixed("MS", 10),      Fixed("MA", 4),
    Bin("MD", 48, 28, 4), Fixed("ER", 30),      Bin("NM", 42, 28, 4), Bin("DR", 42, 28, 4),
    Fixed("ME", 10),      Fixed("AD", 3),       Fixed("UD", 30),      Fixed("NS", 0),
    // Two empty rows close the table; their zero code bytes match a zero pair.
    FrameRow{{0, 0}, 0, 0, 0, N}, FrameRow{{0, 0}, 0, 0, 0, N},
}};

constexpr std::array<FrameRow, 4> kSetupReplies = {{
    Dec("AA", 10, 0, 10), Dec("EE", 10, 0, 10), Fixed("ST", 0), Dec("DD", 10, 0, 10),
}};

// Header = the fixed body actually sent after the code. Where the request
// table records another length, the sending operation decides (the message
// built field by field wins over the recorded number):
//   "DC" 2   the camera removed from the stream (frame_layouts.h);
//   "PT" 6   camera, command and value (8 bytes with the code, sent raw);
//   "DF" 4   two "%02d" values;
//   "ES"/"ER" 59, "GC" 28, "SR" 48, "MS" 45, "MD" 48, "ME" 73: the recorded
//            numbers of these count the two code bytes as well;
//   "IR" 24  the second-live request id block (frame_layouts.h);
//   "UD" 40  the 42-byte division message;
//   "NS" 32  the 34-byte slow-live option message.
constexpr std::array<FrameRow, 51> kRequestFrames = {{
    Fixed("DA", 0),  Fixed("DB", 4),        Fixed("DC", 2),  Fixed("EA", 12), Fixed("EB", 12),
    Fixed("EC", 14), Fixed("ED", 14),       Fixed("FA", 40), Fixed("CA", 2),  Fixed("CB", 14),
    Fixed("DE", 2),  Fixed("GA", 3),        Fixed("PT", 6),  Fixed("DD", 0),  Fixed("DF", 4),
    Fixed("RA", 24), Fixed("QA", 5),        Fixed("EF", 6),  Fixed("DG", 4),  Fixed("EG", 14),
    Fixed("EH", 19), Fixed("EI", 8),        Dec("ET", 21, 17, 4), Fixed("EL", 4), Fixed("ES", 59),
    Fixed("TS", 12), Fixed("TC", 14),       Fixed("BT", 2),  Fixed("TI", 2),  Fixed("GC", 28),
    Fixed("IR", 24), Fixed("AO", 2),        Fixed("AS", 0),  Fixed("SR", 48), Fixed("IF", 2),
    Fixed("AC", 22), Fixed("BH", 2),        Dec("BK", 12, 2, 10), Fixed("BL", 12), Fixed("MS", 45),
    Fixed("MM", 10), Fixed("MA", 2),        Fixed("NC", 32), Fixed("MD", 48), Fixed("ER", 59),
    Fixed("DR", 22), Fixed("ME", 73),       Fixed("AD", 3),  Fixed("UD", 40), Fixed("NS", 32),
    Fixed("CC", 0),
}};

constexpr std::array<FrameRow, 4> kSetupRequestFrames = {{
    Fixed("CC", 0), Bin("AA", 4, 0, 4), Fixed("DD", 0), Bin("EE", 4, 0, 4),
}};

constexpr std::array<FrameRow, 2> kRegisterRequests = {{
    Fixed("QB", 11), Dec("RB", 29, 25, 4),
}};

}  // namespace

std::span<const FrameRow> ReplyTable() { return kReplies; }
std::span<const FrameRow> SetupReplyTable() { return kSetupReplies; }
std::span<const FrameRow> RequestWireTable() { return kRequestFrames; }
std::span<const FrameRow> SetupRequestWireTable() { return kSetupRequestFrames; }
std::span<const FrameRow> RegisterRequestTable() { return kRegisterRequests; }

int FindRow(std::span<const FrameRow> table, const std::uint8_t* code) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (static_cast<std::uint8_t>(table[i].code[0]) == code[0] && static_cast<std::uint8_t>(table[i].code[1]) == code[1])
      return static_cast<int>(i);
  }
  return -1;
}

int FindRow(std::span<const FrameRow> table, const char* code) {
  return FindRow(table, reinterpret_cast<const std::uint8_t*>(code));
}

}  // namespace quorvel
