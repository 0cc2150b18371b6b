// Splits a byte stream of the recorder protocol into messages.
//
// The splitter is pure: bytes go in through Feed, each complete message comes
// out through the handler, and it does no I/O of its own. A session feeds it
// whatever its socket read returned; tests, the fuzz target and the recorder
// simulator feed it directly. The framing rules come from a table
// (frame_tables.h): the reply table for the client's receivers, the setup
// reply table for the setup receiver, the request wire tables in the
// simulator.
//
// Bytes of an incomplete message (code, header or body) are kept until the
// next Feed completes it, so a message may arrive split at any byte.
//
// Protocol errors end with kStop, after which the session drops the
// connection; the splitter has then forgotten everything it held and starts
// afresh with the next Feed:
//   - a code that is not in the table (a splitter serving kind -1 instead
//     drops the rest of that read and continues);
//   - a table row whose header exceeds the largest any table has (73 bytes);
//   - a body length below 0 or above the body area's capacity (1,661,928).
// A decimal length field that does not start with a digit is not an error:
// the message is handed out with body length -1 and no body is consumed.
//
// Threads: one splitter belongs to one receiver; not thread-safe. The handler
// must not call Feed on the same splitter.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "netclient/protocol/frame_tables.h"
#include <cstdint>

namespace quorvel {

struct SplitMessage {
  int index;              // row of the table
  const std::uint8_t* header;     // header_length bytes, valid during the handler call
  int header_length;
  const std::uint8_t* body;       // never null; body_length bytes when that is above 0
  int body_length;        // -1: the decimal length field did not start with a digit
};

enum class SplitResult { kContinue, kStop };

enum class SplitError {
  kNone,
  kUnknownCode,     // the two code bytes match no row
  kHeaderTooLarge,  // a row's header exceeds the header area
  kBadLength,       // body length below 0 or above kBodyAreaCapacity
};

class ReplySplitter {
 public:
  using Handler = std::function<void(const SplitMessage&)>;

  // session_kind -1 tolerates unknown codes (see above); the table must
  // outlive the splitter.
  explicit ReplySplitter(std::span<const FrameRow> table, int session_kind = -1);

  void set_session_kind(int kind) { session_kind_ = kind; }
  int session_kind() const { return session_kind_; }

  // Splits `length` more bytes of the stream, calling `handler` for every
  // message they complete, in order.
  SplitResult Feed(const std::uint8_t* data, std::size_t length, const Handler& handler);

  // Forgets any incomplete message (a new connection starts).
  void Reset();

  // Bytes held of an incomplete message.
  std::size_t pending() const;

  // Why the last Feed stopped or dropped bytes; kNone after a clean Feed.
  SplitError last_error() const { return last_error_; }

 private:
  enum class Stage { kHead, kBody };

  // Body length of a row read from its header, or a kBadLength error.
  bool ReadBodyLength(const FrameRow& row, const std::uint8_t* header, int* length);
  SplitResult Fail(SplitError error);
  void Deliver(const Handler& handler, const std::uint8_t* header, const std::uint8_t* body, int body_length);

  std::span<const FrameRow> table_;
  int session_kind_;
  Stage stage_ = Stage::kHead;
  // Code and header of the message in progress (code in bytes 0-1).
  std::uint8_t head_[2 + kLargestWireHeader] = {};
  int head_count_ = 0;
  int row_ = -1;
  // Body of a message that spans several Feeds; grows to the largest such
  // body, never beyond kBodyAreaCapacity.
  std::vector<std::uint8_t> body_;
  int body_length_ = 0;
  int body_count_ = 0;
  SplitError last_error_ = SplitError::kNone;
};

}  // namespace quorvel
