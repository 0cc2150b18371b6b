#include "netclient/protocol/reply_splitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/fields.h"

namespace quorvel {
namespace {

const std::uint8_t kNoBody[1] = {0};

}  // namespace

ReplySplitter::ReplySplitter(std::span<const FrameRow> table, int session_kind)
    : table_(table), session_kind_(session_kind) {}

void ReplySplitter::Reset() {
  stage_ = Stage::kHead;
  head_count_ = 0;
  row_ = -1;
  body_length_ = 0;
  body_count_ = 0;
}

std::size_t ReplySplitter::pending() const {
  return static_cast<std::size_t>(head_count_) + (stage_ == Stage::kBody ? body_count_ : 0);
}

SplitResult ReplySplitter::Fail(SplitError error) {
  last_error_ = error;
  Reset();
  return SplitResult::kStop;
}

bool ReplySplitter::ReadBodyLength(const FrameRow& row, const std::uint8_t* header, int* length) {
  // A length field is read only inside its header: the "QA" row places four
  // digits at offset 11 of a 13-byte header, and the two bytes beyond it are
  // body (or not received at all), so only the digits inside count.
  const int width = std::min(row.length_width, row.header_length - row.length_offset);
  if (row.length_kind != LengthField::kNone && (row.length_offset < 0 || width <= 0)) return false;
  switch (row.length_kind) {
    case LengthField::kNone:
      *length = 0;
      return true;
    case LengthField::kDecimal:
      // -1 (no digit) is handed on; every other value is bounded below.
      *length = ReadDecimalField(header, row.length_offset, width);
      return *length <= kBodyAreaCapacity;
    case LengthField::kBinary: {
      long long v = 0;
      const std::uint8_t* p = header + row.length_offset;
      if (width == 4)
        v = static_cast<std::int32_t>(GetU32(p));
      else if (width == 2)
        v = GetU16(p);
      else if (width == 1)
        v = p[0];
      else
        return false;
      if (v < 0 || v > kBodyAreaCapacity) return false;
      *length = static_cast<int>(v);
      return true;
    }
  }
  return false;
}

void ReplySplitter::Deliver(const Handler& handler, const std::uint8_t* header, const std::uint8_t* body, int body_length) {
  SplitMessage m{row_, header, table_[static_cast<std::size_t>(row_)].header_length,
                 body_length > 0 ? body : kNoBody, body_length};
  handler(m);
}

SplitResult ReplySplitter::Feed(const std::uint8_t* data, std::size_t length, const Handler& handler) {
  last_error_ = SplitError::kNone;
  std::size_t pos = 0;
  while (true) {
    if (stage_ == Stage::kBody) {
      std::size_t want = static_cast<std::size_t>(body_length_ - body_count_);
      std::size_t take = std::min(want, length - pos);
      std::memcpy(body_.data() + body_count_, data + pos, take);
      body_count_ += static_cast<int>(take);
      pos += take;
      if (body_count_ < body_length_) return SplitResult::kContinue;
      Deliver(handler, head_ + 2, body_.data(), body_length_);
      Reset();
      continue;
    }

    std::size_t left = length - pos;
    if (head_count_ == 0 && left >= 2) {
      // Fast path: the code starts in this read; if the whole message is
      // here it is handed out in place, without a copy.
      row_ = FindRow(table_, data + pos);
    } else {
      // Completing a code or header kept from the previous read.
      std::size_t need = head_count_ < 2 ? 2 - head_count_ : 0;
      std::size_t take = std::min(need, left);
      std::memcpy(head_ + head_count_, data + pos, take);
      head_count_ += static_cast<int>(take);
      pos += take;
      left -= take;
      if (head_count_ < 2) return SplitResult::kContinue;
      row_ = FindRow(table_, head_);
    }

    if (row_ < 0) {
      Reset();
      if (session_kind_ == -1) {
        last_error_ = SplitError::kUnknownCode;
        return SplitResult::kContinue;
      }
      return Fail(SplitError::kUnknownCode);
    }
    const FrameRow& row = table_[static_cast<std::size_t>(row_)];
    if (row.header_length < 0 || row.header_length > kLargestWireHeader) return Fail(SplitError::kHeaderTooLarge);

    const std::uint8_t* header = nullptr;
    if (head_count_ == 0) {
      if (left < 2 + static_cast<std::size_t>(row.header_length)) {
        std::memcpy(head_, data + pos, left);
        head_count_ = static_cast<int>(left);
        return SplitResult::kContinue;
      }
      header = data + pos + 2;
      pos += 2 + static_cast<std::size_t>(row.header_length);
    } else {
      std::size_t need = static_cast<std::size_t>(2 + row.header_length - head_count_);
      std::size_t take = std::min(need, left);
      std::memcpy(head_ + head_count_, data + pos, take);
      head_count_ += static_cast<int>(take);
      pos += take;
      if (take < need) return SplitResult::kContinue;
      header = head_ + 2;
    }

    int body_length = 0;
    if (!ReadBodyLength(row, header, &body_length)) return Fail(SplitError::kBadLength);

    std::size_t present = length - pos;
    if (body_length <= 0 || static_cast<std::size_t>(body_length) <= present) {
      Deliver(handler, header, data + pos, body_length);
      pos += static_cast<std::size_t>(std::max(body_length, 0));
      Reset();
      if (pos >= length) return SplitResult::kContinue;
      continue;
    }

    // The body goes on in later reads: keep the header and what is here.
    if (header != head_ + 2) std::memcpy(head_ + 2, header, static_cast<std::size_t>(row.header_length));
    head_count_ = 2 + row.header_length;
    if (body_.size() < static_cast<std::size_t>(body_length)) body_.resize(static_cast<std::size_t>(body_length));
    body_length_ = body_length;
    body_count_ = 0;
    stage_ = Stage::kBody;
  }
}

}  // namespace quorvel
