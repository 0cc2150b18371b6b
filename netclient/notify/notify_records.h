// The recorders' UDP notification datagrams and the parser that splits one
// into event records. No I/O: a datagram in, records out.
//
// A datagram is a sequence of records; every integer is 32-bit
// little-endian.
//   kinds 0-8  head 28: kind, state, camera, text length, 12 more bytes;
//              then the text
//   kind 9     head 16: kind, state, camera, text length; then the text
//              and 16 bytes of date and time
//   kind 11    head 28: kind, state, value, camera, sub-state, value, text
//              length; then the text and 16 bytes of date and time
// Date and time: year, month, day of week, day, hour, minute, second,
// millisecond, 16-bit each.
//
// The text (0 to 255 bytes) ends with a terminator the recorder sent: its
// last byte is not text. Its first character is a digit carried as a
// number; the rest is the site name.
//
// The parse stops at the first record that is malformed: a kind outside
// 0 to 11, a state or text length outside 0 to 255, a camera outside 0 to
// 31, or a record longer than what is left of the datagram. A record of
// kind 10 carries nothing known and ends the datagram. Each record's head
// size follows its own kind (a kind-9 record does not change the head of
// the records after it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {

inline constexpr std::size_t kNotifyDatagramLimit = 5000;  // datagrams this long or longer are dropped

struct NotifyRecord {
  int kind = 0;
  int state = 0;
  int camera = 0;
  int sub_state = 0;            // kind 11
  int value1 = 0, value2 = 0;   // kind 11: the two further values
  int number = 0;               // the text's leading digit (0 when there is none)
  std::string name;             // the site name; empty when the text carries none
  int event_type = 0;           // 50, 51 or 52
  bool has_time = false;        // kinds 9 and 11
  int year = 0, month = 0, day_of_week = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Calls `record` for each well-formed record in order; returns how many.
int ParseNotifyDatagram(const std::uint8_t* data, std::size_t length,
                        const std::function<void(const NotifyRecord&)>& record);

// The bytes of one record, as a recorder writes it (for tests and the
// simulator): the fields its kind carries, the text as given.
std::string NotifyRecordBytes(const NotifyRecord& record, const std::string& text);

}  // namespace quorvel
