// The client's request table and request assembly.
//
// A request is its two code letters followed by fields concatenated in order.
// Assembly goes through the table by index (the index is what the encoders
// name); messages whose layout the table cannot express are assembled whole
// and sent raw (raw_requests.h).
//
// Sending goes to a ByteSink: the protocol library itself opens no socket.
// The session plugs its socket in; tests plug in a memory sink.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>

#include "platform/base/wintypes.h"

namespace quorvel {

struct RequestRow {
  char code[2];
  int recorded_length;  // body length the table records (see frame_tables.h for what is sent)
};

inline constexpr int kRequestCount = 51;
inline constexpr int kLastRequestIndex = 50;

// The 51 requests, in index order.
std::span<const RequestRow> RequestTable();
// The setup session's four requests: 0 "CC", 1 "AA", 2 "DD", 3 "EE".
std::span<const RequestRow> SetupRequestTable();

enum RequestIndex : int {
  kRequestDA = 0, kRequestDB = 1, kRequestDC = 2, kRequestEA = 3, kRequestEB = 4, kRequestEC = 5,
  kRequestED = 6, kRequestFA = 7, kRequestCA = 8, kRequestCB = 9, kRequestDE = 10, kRequestGA = 11,
  kRequestPT = 12, kRequestDD = 13, kRequestDF = 14, kRequestRA = 15, kRequestQA = 16, kRequestEF = 17,
  kRequestDG = 18, kRequestEG = 19, kRequestEH = 20, kRequestEI = 21, kRequestET = 22, kRequestEL = 23,
  kRequestES = 24, kRequestTS = 25, kRequestTC = 26, kRequestBT = 27, kRequestTI = 28, kRequestGC = 29,
  kRequestIR = 30, kRequestAO = 31, kRequestAS = 32, kRequestSR = 33, kRequestIF = 34, kRequestAC = 35,
  kRequestBH = 36, kRequestBK = 37, kRequestBL = 38, kRequestMS = 39, kRequestMM = 40, kRequestMA = 41,
  kRequestNC = 42, kRequestMD = 43, kRequestER = 44, kRequestDR = 45, kRequestME = 46, kRequestAD = 47,
  kRequestUD = 48, kRequestNS = 49, kRequestCC = 50,
};

// Where a session's bytes go. SendAll sends the whole buffer (the socket's
// send-all rule): -1 when there is no connection, 0 for a length below 1,
// otherwise a positive count; a failed send closes the connection.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual bool IsValid() const = 0;
  virtual int SendAll(const BYTE* data, int length) = 0;
};

struct RequestField {
  const void* data;
  int length;
};

// Largest message of the table form, and of the caller-buffer form.
inline constexpr int kRequestBufferSize = 1024;
inline constexpr int kRequestScratchSize = 252;

// Builds request `index` (0 to 50) with its fields into `out` (capacity
// bytes) and returns its length; 0 when the index is out of range, a field
// length is negative, or the message would exceed min(capacity, 252) bytes.
int BuildRequest(int index, std::initializer_list<RequestField> fields, BYTE* out, int capacity);

// Builds request `index` in a zeroed 1,024-byte buffer and sends it with
// send-all. 0 and nothing sent for an index outside 0 to 50 or fields longer
// than the buffer; -2 when the sink is missing or invalid; otherwise the
// sink's result.
int SendRequest(ByteSink* sink, int index, std::initializer_list<RequestField> fields);

// Sends a prepared message as it is; -2 when the sink is missing or invalid.
int SendRaw(ByteSink* sink, const BYTE* data, int length);

}  // namespace quorvel
