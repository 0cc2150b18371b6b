/*
 * Turns requests and replies into little-endian bytes and back, and moves bytes over a socket. The
 * Put functions append fields and Reader consumes them in the same order, so an encoder and its
 * decoder must change together. The header decoders take exactly the fixed part and report the
 * sizes of what follows, so that a receiver can check them before it fetches the rest with
 * RecvExactly.
 */
#include "platform/ui/process/wire.h"

#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>

#include "platform/net/send_all.h"
#include "platform/ui/core/messages.h"

namespace dvr::ui {

static_assert(kRequestHeaderSize == 4 * 4 + 8 * 3 + 4 * 2);
static_assert(kReplyHeaderSize == 4 * 4 + 8 + 4 * 2);

void PutU32(std::string* out, std::uint32_t v) {
  // The lowest byte goes first: 0x00020001 becomes 01 00 02 00.
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string* out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutString(std::string* out, const std::string& s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out->append(s);
}

bool Reader::U32(std::uint32_t* v) {
  // pos_ never passes the size, so the subtraction cannot wrap. On failure neither pos_ nor *v
  // changes.
  if (bytes_.size() - pos_ < 4) return false;
  *v = 0;
  // Converted through unsigned char, since a plain char of 0x80 or more may be negative and would
  // set the higher bits too.
  for (int i = 0; i < 4; ++i) *v |= std::uint32_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
  pos_ += 4;
  return true;
}

bool Reader::U64(std::uint64_t* v) {
  if (bytes_.size() - pos_ < 8) return false;
  *v = 0;
  for (int i = 0; i < 8; ++i) *v |= std::uint64_t(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
  pos_ += 8;
  return true;
}

bool Reader::String(std::string* s) {
  std::uint32_t size = 0;
  // The count is compared with what remains, not added to pos_, so a huge count cannot overflow
  // the test.
  if (!U32(&size) || bytes_.size() - pos_ < size) return false;
  s->assign(bytes_, pos_, size);
  pos_ += size;
  return true;
}

std::string EncodeRequestHeader(const Request& r) {
  std::string out;
  PutU32(&out, kWireMagic);
  PutU32(&out, static_cast<std::uint32_t>(r.kind));
  PutU32(&out, r.hwnd.value);
  PutU32(&out, r.message);
  PutU64(&out, r.wParam);
  PutU64(&out, r.lParam);
  PutU64(&out, r.copyDataTag);
  // All ones marks the absence of copy data, which keeps it apart from copy data of zero bytes.
  PutU32(&out, r.hasCopyData ? static_cast<std::uint32_t>(r.data.size()) : 0xFFFFFFFFu);
  PutU32(&out, r.timeoutMs);
  return out;
}

bool DecodeRequestHeader(const std::string& bytes, Request* r, std::uint32_t* dataSize) {
  Reader in(bytes);
  std::uint32_t magic = 0, kind = 0, hwnd = 0, size = 0;
  if (!in.U32(&magic) || magic != kWireMagic || !in.U32(&kind) || !in.U32(&hwnd) || !in.U32(&r->message) ||
      !in.U64(&r->wParam) || !in.U64(&r->lParam) || !in.U64(&r->copyDataTag) || !in.U32(&size) ||
      !in.U32(&r->timeoutMs) || !in.AtEnd()) {
    return false;
  }
  // Checked before the cast, so that r->kind ends up as one of the named kinds.
  if (kind < 1 || kind > 4) return false;
  r->kind = static_cast<RequestKind>(kind);
  r->hwnd = HWND(hwnd);
  r->hasCopyData = size != 0xFFFFFFFFu;
  *dataSize = r->hasCopyData ? size : 0;
  return *dataSize <= kMaxCopyDataBytes;
}

std::string EncodeReply(const Reply& r) {
  std::string out;
  PutU32(&out, static_cast<std::uint32_t>(r.status));
  PutU32(&out, r.error);
  PutU32(&out, r.processId);
  PutU32(&out, r.threadId);
  PutU64(&out, r.result);
  PutU32(&out, static_cast<std::uint32_t>(r.className.size()));
  PutU32(&out, static_cast<std::uint32_t>(r.title.size()));
  out += r.className;
  out += r.title;
  return out;
}

bool DecodeReplyHeader(const std::string& bytes, Reply* r, std::uint32_t* classSize, std::uint32_t* titleSize) {
  Reader in(bytes);
  std::uint32_t status = 0;
  if (!in.U32(&status) || !in.U32(&r->error) || !in.U32(&r->processId) || !in.U32(&r->threadId) ||
      !in.U64(&r->result) || !in.U32(classSize) || !in.U32(titleSize) || !in.AtEnd()) {
    return false;
  }
  r->status = status == 0 ? ReplyStatus::kOk : ReplyStatus::kFailed;
  // Names and titles are short; a huge size means a broken peer.
  return *classSize <= 65536 && *titleSize <= 1024 * 1024;
}

bool SendAll(int fd, const std::string& bytes) { return net::SendAll(fd, bytes); }

bool RecvExactly(int fd, std::size_t size, std::string* out) {
  out->resize(size);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = recv(fd, out->data() + done, size - done, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the peer closed; a time-out comes as a negative result. *out then keeps its full
    // size, with just the first `done` bytes received.
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

void SetSocketTimeouts(int fd, std::uint32_t ms) {
  // 1500 ms becomes 1 s and 500000 us; 0 ms means no time-out at all.
  timeval tv{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

}  // namespace dvr::ui
