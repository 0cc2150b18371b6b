// Internal: the records processes exchange through their endpoints, written
// field by field in little-endian order, and the socket calls that carry
// them. One request per connection: the client writes a request, the
// endpoint answers with one reply and closes.
//
// Request, 48 bytes then `dataSize` bytes of WM_COPYDATA data:
//   u32 magic, u32 kind, u32 hwnd, u32 message, u64 wParam, u64 lParam,
//   u64 copyDataTag (COPYDATASTRUCT::dwData), u32 dataSize, u32 timeoutMs
// Reply, 32 bytes then the class name and the title:
//   u32 status, u32 error, u32 processId, u32 threadId, u64 result,
//   u32 classSize, u32 titleSize
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::ui {

void PutU32(std::string* out, std::uint32_t v);
void PutU64(std::string* out, std::uint64_t v);
void PutString(std::string* out, const std::string& s);

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}
  bool U32(std::uint32_t* v);
  bool U64(std::uint64_t* v);
  bool String(std::string* s);
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

inline constexpr std::uint32_t kWireMagic = 0x57525644;  // "DVRW"
inline constexpr std::size_t kRequestHeaderSize = 48;
inline constexpr std::size_t kReplyHeaderSize = 32;

enum class RequestKind : std::uint32_t { kPost = 1, kSend = 2, kQuery = 3, kActivate = 4 };
enum class ReplyStatus : std::uint32_t { kOk = 0, kFailed = 1 };

struct Request {
  RequestKind kind = RequestKind::kQuery;
  HWND hwnd;
  UINT message = 0;
  std::uint64_t wParam = 0;
  std::uint64_t lParam = 0;
  bool hasCopyData = false;  // WM_COPYDATA: `data` and `copyDataTag` travel
  std::uint64_t copyDataTag = 0;
  std::string data;
  std::uint32_t timeoutMs = 0;
};

struct Reply {
  ReplyStatus status = ReplyStatus::kFailed;
  DWORD error = 0;  // the last error on the endpoint's side when failed
  DWORD processId = 0;
  DWORD threadId = 0;
  std::uint64_t result = 0;
  std::string className;
  std::string title;
};

std::string EncodeRequestHeader(const Request& r);
// Fills everything but `data`; false for a malformed header.
bool DecodeRequestHeader(const std::string& bytes, Request* r, std::uint32_t* dataSize);
std::string EncodeReply(const Reply& r);
bool DecodeReplyHeader(const std::string& bytes, Reply* r, std::uint32_t* classSize, std::uint32_t* titleSize);

// Whole-buffer socket I/O; false on error, end of stream or time-out.
bool SendAll(int fd, const std::string& bytes);
bool RecvExactly(int fd, std::size_t size, std::string* out);
// Sets send and receive time-outs (real time) on a socket.
void SetSocketTimeouts(int fd, std::uint32_t ms);

}  // namespace dvr::ui
