/*
 * Checks the binary layouts in three ways: by writing and reading back, by comparing bytes with
 * expected values, and by running written headers through a ReplySplitter over the real reply
 * table. The last ties two separate sources together, since the body length offsets stand both in
 * the layouts and in the table and must agree.
 */
#include "netclient/protocol/frame_layouts.h"

#include <gtest/gtest.h>

#include <vector>

#include "netclient/protocol/byte_order.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/reply_splitter.h"

namespace quorvel {
namespace {

TEST(FrameLayouts, CodecBytesMapToThemselvesExceptTheLetters) {
  // The letters give their own codes, the other values from 1 to 127 give themselves, and 0, 128
  // and 255 probe the limits that give -1.
  const std::pair<int, int> cases[] = {{'J', 0}, {'H', 1}, {'M', 2},  {'V', 3},  {'E', 5},  {'U', 6},
                                       {'D', 7}, {'L', 8}, {0, -1},   {1, 1},    {9, 9},    {10, 10},
                                       {11, 11}, {13, 13}, {14, 14}, {'A', 'A'}, {127, 127}, {128, -1},
                                       {255, -1}};
  for (auto [byte, code] : cases) EXPECT_EQ(CodecFromByte(static_cast<BYTE>(byte)), code) << byte;
}

// The picture and "EH" headers must agree with the reply table on where the
// body length stands: a splitter over the real table cuts the body right.
TEST(FrameLayouts, HeadersPutTheBodyLengthWhereTheTableReadsIt) {
  PictureHeader p;
  p.year = 2024, p.month = 12, p.day = 31, p.hour = 23, p.minute = 59, p.second = 58, p.camera = 31;
  p.millisecond = 999, p.codec = 14, p.frame_kind = 'P', p.key_flag = 0, p.picture_flag = 1;
  p.width = 1920, p.height = 1080, p.image_length = 5, p.position = -7, p.body_length = 5;

  EhHeader e;
  e.year = 2023, e.month = 6, e.day = 1, e.hour = 2, e.minute = 3, e.second = 4, e.camera = 9;
  e.codec = 'H', e.frame_kind = 'I', e.resolution = '5', e.show_mark = '0', e.sound_codec = 8;
  // Image, sound and body lengths differ (3, 2 and 5), so a table that read the image or sound
  // length instead would cut the body wrong.
  e.image_length = 3, e.sound_length = 2, e.body_length = 5;

  struct Case {
    const char* code;
    int header_length;
  };
  for (Case k : {Case{"IR", 42}, Case{"DR", 42}, Case{"SR", 48}, Case{"MD", 48}, Case{"EH", 25}}) {
    // Two bytes for the code, then the header; the body is appended after it.
    std::vector<BYTE> m(2 + static_cast<std::size_t>(k.header_length));
    PutCode(m.data(), k.code);
    if (k.header_length == kEhHeaderLength)
      WriteEhHeader(e, m.data() + 2);
    else
      WritePictureHeader(p, m.data() + 2, k.header_length);
    for (BYTE b : {'a', 'b', 'c', 'd', 'e'}) m.push_back(b);
    // "XX" has a fixed 8-byte header and no body, so these ten bytes are one whole message.
    m.insert(m.end(), {'X', 'X', '0', '1', '0', '0', '0', '0', '0', '0'});  // a following "XX"

    ReplySplitter s(ReplyTable(), 0);
    std::vector<SplitMessage> seen;
    std::vector<std::vector<BYTE>> bodies;
    s.Feed(m.data(), m.size(), [&](const SplitMessage& msg) {
      seen.push_back(msg);
      // The body is copied inside the callback, and a negative length is taken as empty.
      bodies.emplace_back(msg.body, msg.body + std::max(msg.body_length, 0));
    });
    // Two messages come out only if the first body ends exactly where "XX" begins; a wrong length
    // would swallow part of it or leave bytes in front of it.
    ASSERT_EQ(seen.size(), 2u) << k.code;
    EXPECT_EQ(seen[0].header_length, k.header_length) << k.code;
    EXPECT_EQ(bodies[0], (std::vector<BYTE>{'a', 'b', 'c', 'd', 'e'})) << k.code;
    EXPECT_EQ(seen[1].index, kReplyXX) << k.code;
  }

  BYTE h[kPictureHeaderLong];
  WritePictureHeader(p, h, kPictureHeaderLong);
  PictureHeader r = ReadPictureHeader(h);
  EXPECT_EQ(r.year, 2024);
  EXPECT_EQ(r.millisecond, 999);
  EXPECT_EQ(r.width, 1920);
  EXPECT_EQ(r.height, 1080);
  // The position is the signed field of this header, so a negative value shows that the sign
  // survives the unsigned 32-bit form.
  EXPECT_EQ(r.position, -7);
  EXPECT_EQ(r.frame_kind, 'P');
  EXPECT_EQ(r.camera, 31);
  // The array was not initialised, so zeros here come from WritePictureHeader itself.
  for (int i = 32; i < kPictureHeaderLong; ++i) EXPECT_EQ(h[i], 0) << i;

  BYTE eh[kEhHeaderLength];
  WriteEhHeader(e, eh);
  EhHeader er = ReadEhHeader(eh);
  EXPECT_TRUE(EhLengthsAgree(er));
  EXPECT_EQ(er.sound_codec, 8);
  EXPECT_EQ(er.resolution, '5');
  // The parts now add up to 3 + 3 = 6 against a body of 5.
  er.sound_length = 3;
  EXPECT_FALSE(EhLengthsAgree(er));
}

TEST(FrameLayouts, MotionAnswerAndIrRequest) {
  MotionAnswer a{2024, 2, 29, 13, 14, 15, 4, 1};
  BYTE h[kMotionAnswerLength];
  WriteMotionAnswer(a, h);
  // 2024 is 0x07E8, so 0x07 comes first here, while the picture and "EH" headers put 0xE8 first.
  EXPECT_EQ(h[0], 0x07);  // year high byte first
  EXPECT_EQ(h[1], 0xE8);
  MotionAnswer back = ReadMotionAnswer(h);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.camera, 4);
  EXPECT_EQ(back.found, 1);

  IrRequest r{0x01020304, 0x80000001, 5, 6, 2, 3, 7, 8};
  auto body = BuildIrRequestBody(r);
  // The id 0x01020304 goes low byte first as 4, 3, 2, 1. Values 5 and 6 stand at bytes 12 and 13;
  // the option block follows with a zero, '2' for bandwidth, '3' for capacity, the constant '1',
  // then 7 and 8.
  const BYTE expected[kIrRequestBody] = {4, 3, 2, 1, 1, 0, 0, 0x80, 0, 0, 0, 0, 5, 6,
                                         0, '2', '3', '1', 7, 8, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(body.begin(), body.end(), expected));
  IrRequest rb = ReadIrRequestBody(body.data());
  EXPECT_EQ(rb.request_id, r.request_id);
  EXPECT_EQ(rb.camera_mask, r.camera_mask);
  EXPECT_EQ(rb.capacity, 3);
  // The table frames the request with its true 24-byte body.
  EXPECT_EQ(RequestWireTable()[30].header_length, kIrRequestBody);
}

}  // namespace
}  // namespace quorvel
