/*
 * Drives ReplySplitter with hand-built byte streams and compares what its handler delivers. Small
 * builders make whole messages, a Collector copies each delivered one, and the tests then vary
 * where reads are cut, which codes appear and what the length fields say. Most tests follow a
 * message with another one, because a wrongly consumed byte shows up as a damaged or missing
 * successor.
 */
#include "netclient/protocol/reply_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/frame_layouts.h"

namespace quorvel {
namespace {

// An owned copy of a message, needed because the header pointer is valid only during the handler
// call. body_length is kept beside the body since -1 and 0 both give an empty string.
struct Seen {
  int index;
  std::string header;
  std::string body;
  int body_length;
  bool operator==(const Seen&) const = default;
};

// The test for n above 0 keeps a body length of -1 from turning into a huge string size.
std::string Str(const BYTE* p, int n) { return n > 0 ? std::string(reinterpret_cast<const char*>(p), n) : ""; }

class Collector {
 public:
  // The handler captures this collector by address, so the collector must stay in place while the
  // handler is in use.
  ReplySplitter::Handler handler() {
    return [this](const SplitMessage& m) {
      seen.push_back({m.index, Str(m.header, m.header_length), Str(m.body, m.body_length), m.body_length});
    };
  }
  std::vector<Seen> seen;
};

SplitResult Feed(ReplySplitter& s, const std::string& bytes, Collector& c) {
  return s.Feed(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), c.handler());
}

// "DA" with a decimal length, a binary-length picture "IR", and "FA" with no body.
std::string StatusReply(const std::string& cameras) {
  // The length is right-aligned in the eight digits at header offsets 18 to 25. For "1101" the
  // single digit "4" lands at offset 25 and the zeros before it serve as padding.
  std::string header(30, '0');
  std::string len = std::to_string(cameras.size());
  header.replace(26 - len.size(), len.size(), len);
  return "DA" + header + cameras;
}

// The body cycles through the alphabet, so bytes that are lost, repeated or moved by a split
// change the comparison.
std::string PictureReply(int body_length) {
  PictureHeader h;
  h.camera = 3;
  h.codec = 14;
  h.frame_kind = 'I';
  h.body_length = static_cast<std::uint32_t>(body_length);
  h.image_length = h.body_length;
  BYTE header[kPictureHeaderShort];
  WritePictureHeader(h, header, kPictureHeaderShort);
  std::string body;
  for (int i = 0; i < body_length; ++i) body += static_cast<char>('a' + i % 26);
  return "IR" + Str(header, kPictureHeaderShort) + body;
}

// The header is 62 bytes: nine characters of text and 53 zero bytes.
std::string LoginReply() { return "FA" + std::string("OK1100101") + std::string(62 - 9, '\0'); }

TEST(ReplySplitter, MessageSplitAnywhereIsCompletedFromThePendingStore) {
  const std::string stream = StatusReply("1101") + PictureReply(100) + LoginReply();
  Collector whole;
  ReplySplitter reference(ReplyTable(), 0);
  ASSERT_EQ(Feed(reference, stream, whole), SplitResult::kContinue);
  ASSERT_EQ(whole.seen.size(), 3u);  // two (here three) replies in one read, in order
  EXPECT_EQ(whole.seen[0].index, kReplyDA);
  EXPECT_EQ(whole.seen[0].body, "1101");
  EXPECT_EQ(whole.seen[1].index, kReplyIR);
  EXPECT_EQ(whole.seen[1].body_length, 100);
  EXPECT_EQ(whole.seen[2].index, kReplyFA);
  EXPECT_EQ(whole.seen[2].body_length, 0);

  // Every cut: inside a code, a header, a body, and on every boundary.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    // A fresh splitter for each cut keeps one split from influencing the next. The first and last
    // cuts also feed an empty read, which must neither deliver nor lose anything.
    ReplySplitter s(ReplyTable(), 0);
    Collector c;
    ASSERT_EQ(Feed(s, stream.substr(0, cut), c), SplitResult::kContinue);
    ASSERT_EQ(Feed(s, stream.substr(cut), c), SplitResult::kContinue);
    ASSERT_EQ(c.seen, whole.seen) << "cut at " << cut;
    EXPECT_EQ(s.pending(), 0u);
  }

  // One byte per read means that no code, header or body is ever found whole in the input, so each
  // part has to be gathered in the splitter's own storage.
  ReplySplitter bytewise(ReplyTable(), 0);
  Collector c;
  for (char ch : stream) ASSERT_EQ(Feed(bytewise, std::string(1, ch), c), SplitResult::kContinue);
  EXPECT_EQ(c.seen, whole.seen);
}

TEST(ReplySplitter, UnknownCodeStopsUnlessTheKindIsMinusOne) {
  const std::string good = StatusReply("11");
  {
    ReplySplitter s(ReplyTable(), 0);
    Collector c;
    // The message before the bad code has already been delivered when the stop comes; the one
    // after it is never looked at.
    EXPECT_EQ(Feed(s, good + "Q?" + good, c), SplitResult::kStop);
    EXPECT_EQ(s.last_error(), SplitError::kUnknownCode);
    EXPECT_EQ(c.seen.size(), 1u);
    EXPECT_EQ(s.pending(), 0u);
  }
  {
    ReplySplitter s(ReplyTable(), -1);
    Collector c;
    // The rest of that read is dropped, the next read starts afresh.
    EXPECT_EQ(Feed(s, good + "Q?" + good, c), SplitResult::kContinue);
    EXPECT_EQ(s.last_error(), SplitError::kUnknownCode);
    EXPECT_EQ(Feed(s, good, c), SplitResult::kContinue);
    EXPECT_EQ(c.seen.size(), 2u);
  }
}

TEST(ReplySplitter, NonDigitDecimalLengthGivesMinusOneAndConsumesNoBody) {
  std::string header(30, '0');
  // The field starts with "-", which is no digit, so the length becomes -1 rather than a negative
  // number parsed from the text.
  header.replace(18, 8, "-0000001");
  ReplySplitter s(ReplyTable(), 0);
  Collector c;
  ASSERT_EQ(Feed(s, "DA" + header + LoginReply(), c), SplitResult::kContinue);
  ASSERT_EQ(c.seen.size(), 2u);
  EXPECT_EQ(c.seen[0].body_length, -1);
  EXPECT_EQ(c.seen[0].body, "");
  EXPECT_EQ(c.seen[1].index, kReplyFA);  // the position did not move back
}

// The row asks for four digits but only two lie in the header, so the width is cut to 2 and "05"
// gives 5. Reading on into the body would make it "0512", a length of 512, and the splitter would
// wait for bytes that do not come.
TEST(ReplySplitter, LengthFieldReachingPastItsHeaderReadsOnlyTheHeaderDigits) {
  // "QA": 13-byte header with its length at offset 11; only "05" lies inside.
  std::string header = std::string(11, '0') + "05";
  // Code and header take 15 bytes, so the cuts cover every position up to two bytes into the body.
  // At cut 15 the header is complete and nothing after it has been received.
  for (std::size_t cut = 1; cut <= 17; ++cut) {
    std::string bytes = "QA" + header + "12345" + LoginReply();
    ReplySplitter s(ReplyTable(), 0);
    Collector c;
    // Each read a heap copy of its own, so the sanitizer sees a read past it.
    std::vector<BYTE> first(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    std::vector<BYTE> rest(bytes.begin() + static_cast<long>(cut), bytes.end());
    s.Feed(first.data(), first.size(), c.handler());
    s.Feed(rest.data(), rest.size(), c.handler());
    ASSERT_EQ(c.seen.size(), 2u) << "cut at " << cut;
    EXPECT_EQ(c.seen[0].body, "12345");
    EXPECT_EQ(c.seen[1].index, kReplyFA);
  }
}

TEST(ReplySplitter, BodyLengthOutsideTheBodyAreaDropsTheConnection) {
  struct Case {
    const char* name;
    std::string message;
    SplitResult result;
  };
  auto binary = [](std::uint32_t length) {
    BYTE header[kPictureHeaderShort] = {};
    // The picture header holds its binary length at offset 28; the other bytes can stay zero
    // because framing reads only this field.
    PutU32(header + 28, length);
    return "IR" + Str(header, kPictureHeaderShort);
  };
  auto decimal = [](const char* eight) {
    std::string header(30, '0');
    header.replace(18, 8, eight);
    return "DA" + header;
  };
  // The limit is 1,661,928 bytes, tested on both sides for each kind of field. Binary lengths are
  // read as signed 32-bit values, so 0xFFFFFFFF becomes -1 and 0x80000000 is negative too; both
  // are refused as below zero.
  const Case cases[] = {
      {"decimal above capacity", decimal("01661929"), SplitResult::kStop},
      {"decimal at capacity", decimal("01661928"), SplitResult::kContinue},
      {"decimal 99,999,999", decimal("99999999"), SplitResult::kStop},
      {"binary negative", binary(0xFFFFFFFFu), SplitResult::kStop},
      {"binary 2^31", binary(0x80000000u), SplitResult::kStop},
      {"binary above capacity", binary(kBodyAreaCapacity + 1), SplitResult::kStop},
      {"binary at capacity", binary(kBodyAreaCapacity), SplitResult::kContinue},
  };
  for (const Case& k : cases) {
    ReplySplitter s(ReplyTable(), 0);
    Collector c;
    // Only code and header are fed here. An acceptable length therefore returns kContinue with the
    // body still awaited, while a bad one stops before any body arrives.
    EXPECT_EQ(Feed(s, k.message, c), k.result) << k.name;
    if (k.result == SplitResult::kStop) {
      EXPECT_EQ(s.last_error(), SplitError::kBadLength) << k.name;
      EXPECT_EQ(s.pending(), 0u) << k.name;
    } else {
      // A body of full capacity arriving in pieces is assembled whole.
      std::string body(kBodyAreaCapacity, 'x');
      // Pieces of 65,536 bytes make 26 reads, the last with 23,528 bytes. The message must come
      // out once, after that last piece.
      for (std::size_t at = 0; at < body.size(); at += 65536) Feed(s, body.substr(at, 65536), c);
      ASSERT_EQ(c.seen.size(), 1u) << k.name;
      EXPECT_EQ(c.seen[0].body_length, kBodyAreaCapacity);
    }
  }
}

TEST(ReplySplitter, HeaderThatCannotFitTheHeaderAreaStops) {
  // One row is a byte over the limit and the other exactly at it, so the test shows that the
  // largest header is still accepted.
  static const FrameRow kHuge[] = {{{'Z', 'Z'}, kLargestWireHeader + 1, 0, 0, LengthField::kNone},
                                   {{'O', 'K'}, kLargestWireHeader, 0, 0, LengthField::kNone}};
  ReplySplitter s(kHuge, 0);
  Collector c;
  // "ZZ" has no header bytes behind it: the row is refused as soon as its code is known, before
  // the splitter waits for or stores a header.
  EXPECT_EQ(Feed(s, "OK" + std::string(kLargestWireHeader, 'h') + "ZZ", c), SplitResult::kStop);
  EXPECT_EQ(s.last_error(), SplitError::kHeaderTooLarge);
  EXPECT_EQ(c.seen.size(), 1u);
}

TEST(ReplySplitter, ZeroCodeBytesMatchTheEmptyRowsBehindTheTable) {
  ReplySplitter s(ReplyTable(), 0);
  Collector c;
  // Two zero bytes form a complete message with no header and no body, so the reply right after
  // them must still be recognised.
  EXPECT_EQ(Feed(s, std::string(2, '\0') + LoginReply(), c), SplitResult::kContinue);
  ASSERT_EQ(c.seen.size(), 2u);
  EXPECT_EQ(c.seen[0].index, kReplyCodeCount);
  EXPECT_EQ(c.seen[0].header, "");
}

TEST(ReplySplitter, RepliesFitTheHeaderAreaAndEveryTableFitsTheSplitter) {
  // Replies are held to the header area's size, while the request and setup tables need only fit
  // the splitter's own header storage.
  for (const FrameRow& row : ReplyTable()) EXPECT_LE(row.header_length, kHeaderAreaSize) << row.code[0] << row.code[1];
  for (auto table : {RequestWireTable(), SetupReplyTable(), SetupRequestWireTable(), RegisterRequestTable()})
    for (const FrameRow& row : table) EXPECT_LE(row.header_length, kLargestWireHeader) << row.code[0] << row.code[1];
  // The longest request, "ME" (75 bytes), is framed whole.
  ReplySplitter s(RequestWireTable(), 0);
  Collector c;
  // "ME" is 2 code bytes and 73 header bytes. The "DA" behind it has no header as a request, so it
  // completes at once and proves that exactly 75 bytes were taken.
  ASSERT_EQ(Feed(s, "ME" + std::string(73, '\x01') + "DA", c), SplitResult::kContinue);
  ASSERT_EQ(c.seen.size(), 2u);
  EXPECT_EQ(c.seen[0].header.size(), 73u);
}

TEST(ReplySplitter, RequestWireTableFramesVariableRequests) {
  // "ET": 21 fixed bytes whose bytes 17-20 give the text length; "BK": 12
  // bytes whose bytes 2-11 give the data length.
  std::string et = "ET" + std::string(17, '0') + "0005" + "hello";
  // Offsets count from after the code: two binary bytes, then ten digits at 2 to 11. The digits
  // are a separate literal so that the hex escape does not absorb them.
  std::string bk = "BK" + std::string("\x01\x02") + "0000000003" + "abc";
  ReplySplitter s(RequestWireTable(), 0);
  Collector c;
  ASSERT_EQ(Feed(s, et + bk + "DE99", c), SplitResult::kContinue);
  ASSERT_EQ(c.seen.size(), 3u);
  EXPECT_EQ(c.seen[0].body, "hello");
  EXPECT_EQ(c.seen[1].body, "abc");
  EXPECT_EQ(c.seen[2].header, "99");
}

}  // namespace
}  // namespace quorvel
