// Messages of the registration server, which tells clients the current
// address of a recorder whose address changes: the query "QB" with its
// answer, and the report "RB" a client sends about itself.
//
// The record is the caller's 10-byte registration record; it travels as
// 4 bytes, 4 bytes and 2 bytes in that order.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/wintypes.h"

namespace quorvel {

inline constexpr int kRegisterRecordLength = 10;
inline constexpr int kRegisterQueryLength = 13;
inline constexpr int kRegisterReportHead = 31;
inline constexpr int kRegisterAnswerHead = 20;
inline constexpr int kRegisterAddressOffset = 31;
// The caller's address buffer; an answer must fit it with its terminator.
inline constexpr int kRegisterAddressSize = 128;

using RegisterRecord = std::array<BYTE, kRegisterRecordLength>;
using Ipv4Address = std::array<BYTE, 4>;

// "QB", the record, and one option byte: 13 bytes.
std::array<BYTE, kRegisterQueryLength> BuildRegisterQuery(const RegisterRecord& record, BYTE option);

// "RB", the record, the option byte, the local date "%04d%02d%02d" and time
// "%02d%02d%02d", the text length "%04d" and the text: the local addresses
// in dotted form joined by "," (the report lists every local address), "|",
// and the name. Empty when the text would exceed 9,999 bytes.
std::vector<BYTE> BuildRegisterReport(const RegisterRecord& record, BYTE option, const SYSTEMTIME& local,
                                      std::span<const Ipv4Address> addresses, std::string_view name);

// Results of reading an answer (a positive result is the address length).
inline constexpr int kRegisterNotRegistered = 0;  // answer "QX"
inline constexpr int kRegisterShortAnswer = -1;   // fewer than 20 bytes
inline constexpr int kRegisterBadAnswer = -11;    // anything else

// True while the bytes received so far may still grow into a complete
// answer: fewer than 2 bytes, or "QB" whose declared length is not yet all
// here. The caller waits for more only while this holds.
bool RegisterAnswerIncomplete(const BYTE* data, int length);

// Reads an answer. "QX": 0. Fewer than 20 bytes: -1. "QB" with its length as
// 4 digits at byte 16, exactly that length plus 20 bytes received, and an
// address of 1 to 127 bytes from byte 31: the address, zero-terminated, in
// `address` and its length as result. Anything else: -11, `address` empty.
int ReadRegisterAnswer(const BYTE* data, int length, char (&address)[kRegisterAddressSize]);

// Server side: the answer carrying `address` (1 to 127 bytes), or "QX".
std::vector<BYTE> BuildRegisterAnswer(const RegisterRecord& record, std::string_view address);
std::vector<BYTE> BuildRegisterNotFound();

}  // namespace quorvel
