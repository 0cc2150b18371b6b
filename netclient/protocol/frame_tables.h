// Framing tables of the recorder protocol: for every two-letter message code,
// how long its header is and where the length of its body stands.
//
// A message on any session's TCP connection is: code (2 bytes), a header whose
// length the code fixes, then a body whose length is either none or read from
// a field of the header. The same row shape serves both directions, so one
// splitter (reply_splitter.h) frames the recorder's replies in the client and
// the client's requests in the recorder simulator.
//
// The splitter's sources (this file, reply_splitter, fields) use only the
// standard library, so that the fuzz target builds them with any compiler.
//
// Tables are constant, static and safe to read from any thread.
#pragma once

#include <cstddef>
#include <span>

#include <cstdint>

namespace quorvel {

enum class LengthField : std::uint8_t {
  kNone,     // no body
  kDecimal,  // ASCII decimal digits; -1 when the field does not start with a digit
  kBinary,   // little-endian integer of the field's width (signed when 4 bytes)
};

struct FrameRow {
  char code[2];
  int header_length;  // bytes after the code
  int length_offset;  // of the body length field, counted from the first header byte
  int length_width;
  LengthField length_kind;
};

// Largest header a reply may carry: the receiver's header area.
inline constexpr int kHeaderAreaSize = 70;
// Largest fixed part of any table's rows: the 73 bytes of the "ME" request
// that the simulator frames. The splitter holds this much.
inline constexpr int kLargestWireHeader = 73;
// Largest body the receiver takes; a longer one drops the connection.
inline constexpr int kBodyAreaCapacity = 1'661'928;

// Recorder replies as the client reads them: 48 codes and two empty rows
// (code bytes zero, header 0, no body). The index of a row is what the
// receivers dispatch on; every lookup runs over all 50 rows.
inline constexpr int kReplyCodeCount = 48;
inline constexpr int kReplyRowCount = 50;
std::span<const FrameRow> ReplyTable();

// Replies of the setup session (4 rows: "AA", "EE", "ST", "DD"). The setup
// session looks its replies up only here: the same letters mean other things
// on the other sessions.
std::span<const FrameRow> SetupReplyTable();

// The client's requests as they travel on the wire, in request-table order
// (request_table.h): the header is the fixed part of the body actually sent,
// which differs from the length the request table records for several codes
// (messages that are assembled whole and sent raw). Variable parts: "ET" (the
// text, its length as 4 digits), "BK" (the backup data, its length as 10
// digits). Used by the recorder simulator to frame what a client sends on the
// live, second-live and tools ports.
std::span<const FrameRow> RequestWireTable();

// The setup session's requests on the wire: "CC" and "DD" alone; "AA" and
// "EE" followed by the file size as a 4-byte little-endian number and the file.
std::span<const FrameRow> SetupRequestWireTable();

// Registration-server messages as the server reads them: the 13-byte query
// "QB" and the report "RB" (31 bytes, the text length as 4 digits, the text).
std::span<const FrameRow> RegisterRequestTable();

// Index of the first row whose code bytes equal code[0..1], or -1.
int FindRow(std::span<const FrameRow> table, const std::uint8_t* code);
int FindRow(std::span<const FrameRow> table, const char* code);

// Reply indexes the receivers dispatch on.
enum ReplyIndex : int {
  kReplyDA = 0, kReplyDB = 1, kReplyEA = 2, kReplyEB = 3, kReplyEC = 4, kReplyED = 5,
  kReplyFA = 6, kReplyCA = 7, kReplyDE = 8, kReplyEX = 9, kReplyXX = 10, kReplyDD = 11,
  kReplyQA = 12, kReplyDZ = 13, kReplyFZ = 14, kReplyEZ = 15, kReplyDI = 16, kReplyEF = 17,
  kReplyDG = 18, kReplyEG = 19, kReplyEH = 20, kReplyEI = 21, kReplyET = 22, kReplyEL = 23,
  kReplyES = 24, kReplyTS = 25, kReplyTC = 26, kReplyBT = 27, kReplyTI = 28, kReplyGC = 29,
  kReplyIR = 30, kReplyAO = 31, kReplyAS = 32, kReplySR = 33, kReplyIF = 34, kReplyBH = 35,
  kReplyBK = 36, kReplyBL = 37, kReplyMS = 38, kReplyMA = 39, kReplyMD = 40, kReplyER = 41,
  kReplyNM = 42, kReplyDR = 43, kReplyME = 44, kReplyAD = 45, kReplyUD = 46, kReplyNS = 47,
};

enum SetupReplyIndex : int { kSetupReplyAA = 0, kSetupReplyEE = 1, kSetupReplyST = 2, kSetupReplyDD = 3 };

}  // namespace quorvel
