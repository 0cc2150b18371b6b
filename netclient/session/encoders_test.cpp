// Golden bytes of every request encoder and version branch.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "netclient/session/request_encoders.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/session/resolution.h"
#include "netclient/session/session_test_support.h"

namespace {

using quorvel::SearchState;
using quorvel::testing::MemorySink;

// Text with "\xNN" escapes for the binary bytes.
std::vector<BYTE> B(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }
// A literal that may hold zero bytes.
#define Z(literal) B(std::string(literal, sizeof(literal) - 1))

// One encoder call with the message it must produce. The state parameter is there for encoders
// that store or read the search position; the others ignore it.
struct Golden {
  const char* name;
  std::function<int(quorvel::ByteSink*, SearchState*)> encode;
  std::vector<BYTE> bytes;  // empty: nothing is sent (result 0)
};

// The 5 after the month is the weekday, Friday, and 17 is the day. Neither the weekday nor the 999
// milliseconds appear in the expected ET, MS and ME bytes.
const SYSTEMTIME kFrom{2024, 5, 5, 17, 12, 30, 15, 999};
const SYSTEMTIME kTo{2024, 5, 5, 17, 13, 0, 1, 0};

// Expected MD message for 17 May 2024, 12:34, camera 3; only second and millisecond vary between
// the cases that use it.
std::vector<BYTE> Md(int second, int millisecond) {
  std::vector<BYTE> m = B("MD");
  m.resize(50, 0);
  // Points past the code, so the indexes below are offsets in the 48-byte record. The weekday at 8
  // is left zero.
  BYTE* r = m.data() + 2;
  r[4] = 0xE8, r[5] = 0x07;  // 2024
  r[6] = 5;
  r[10] = 17, r[12] = 12, r[14] = 34, r[16] = static_cast<BYTE>(second);
  // Low byte first: 300 is 0x012C, stored as 2C 01.
  r[18] = static_cast<BYTE>(millisecond & 0xff), r[19] = static_cast<BYTE>(millisecond >> 8);
  // One bit per camera, so camera 3 is 1 << 3 = 0x08.
  r[20] = 0x08;  // camera 3
  r[34] = 5, r[35] = 1;
  return m;
}

TEST(Encoders, GoldenBytes) {
  using namespace quorvel;
  const BYTE text[] = {'a', 'b', 'c'};
  BYTE mask[32] = {};
  mask[0] = 0x0F;
  mask[31] = 0x80;
  std::vector<BYTE> nc = B("NC");
  nc.insert(nc.end(), mask, mask + 32);
  // Each text is padded on the left, to 10 and 30 characters. The content ends at 60 bytes, and
  // the resize brings it to 61 with a zero.
  std::vector<BYTE> es = B("ES20240517123456  03" + std::string(5, ' ') + "pos-1" + std::string(24, ' ') + "text-2");
  es.resize(61, 0);
  // ER differs from ES only in its second letter.
  std::vector<BYTE> er = es;
  er[1] = 'R';
  std::vector<BYTE> slow = B("NS00042");
  slow.resize(34, 0);
  // Z is needed because the end time 13:00:01 holds a zero byte for the minute, where a string
  // built from a char pointer would stop. Years are big-endian here, 07 E8, unlike in MD.
  std::vector<BYTE> ms = Z("MS\x07\xE8\x05\x11\x0C\x1E\x0F\x07\xE8\x05\x11\x0D\x00\x01\x01\x02\x03");
  // MS takes one byte for each row; the 19 bytes before and these 7 are then padded to 47.
  for (int row = 1; row <= 7; ++row) ms.push_back(static_cast<BYTE>(row));
  ms.resize(47, 0);
  std::vector<BYTE> me = Z("ME\x07\xE8\x05\x11\x0C\x1E\x0F\x07\xE8\x05\x11\x0D\x00\x01\x01\x02\x03");
  // ME takes two bytes for each row, high byte first, so 19 + 14 = 33 bytes are padded to 75.
  for (int row = 1; row <= 7; ++row) me.insert(me.end(), {static_cast<BYTE>(row >> 8), static_cast<BYTE>(row)});
  me.resize(75, 0);
  // Nine values go in, but the expected messages hold the first seven only.
  const int area[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // Fills the state that EncodeSearchImage reads, in place of an earlier table or move call. The
  // 34 is the minute, sent after hour 12; the 3 before it does not appear in the expected bytes.
  // The 0x42 is sent only in the EH form. The position argument becomes one character, digits
  // first and then letters: 0 gives 0, 11 gives B and 35 gives Z.
  auto kept = [](SearchState* s) { *s = {2024, 5, 17, 12, 3, 34, 0x42, 0}; };

  // Version cases sit on both sides of a switch where the form changes: 1000 and 1001 for DB and
  // DG, 1010 and 1011 for TC and MD, MM and MD, ES and ER, MS and ME, GA and AD. An empty byte
  // list means the encoder must refuse, as for a second move at version 1002 or sound mode 4. The
  // move encoders take the camera before the minute, while EC sends the minute first: arguments
  // 12, 3, 34 become 123403.
  Golden cases[] = {
      {"DB below 1001", [](ByteSink* k, SearchState*) { return EncodeNextPicture(k, 1000, 7, "SS"); }, B("DB07SS")},
      {"DG from 1001", [](ByteSink* k, SearchState*) { return EncodeNextPicture(k, 1001, 12, "22"); }, B("DG1222")},
      {"EF", [](ByteSink* k, SearchState*) { return EncodeDateTable(k, 2024, 5); }, B("EF202405")},
      {"EA", [](ByteSink* k, SearchState*) { return EncodeTimeTable(k, 2024, 5, 17); }, B("EA20240517FFFF")},
      {"EB", [](ByteSink* k, SearchState*) { return EncodeMinuteTable(k, 2024, 5, 17, 12, 3); }, B("EB202405171203")},
      {"TS", [](ByteSink* k, SearchState* s) { return EncodeSecondTable(k, s, 2024, 5, 17, 12, 34, 3); },
       B("TS20240517\x0C\x22" "03")},
      {"EC below 1011", [](ByteSink* k, SearchState* s) { return EncodeMoveMinute(k, 1007, s, 2024, 5, 17, 12, 3, 34); },
       B("EC20240517123403")},
      {"MD move minute", [](ByteSink* k, SearchState* s) { return EncodeMoveMinute(k, 1011, s, 2024, 5, 17, 12, 3, 34); },
       Md(0, 0)},
      {"move second below 1004",
       [](ByteSink* k, SearchState* s) { return EncodeMoveSecond(k, 1002, s, 2024, 5, 17, 12, 3, 34, 56); }, {}},
      {"TC 1004-1010",
       [](ByteSink* k, SearchState* s) { return EncodeMoveSecond(k, 1010, s, 2024, 5, 17, 12, 3, 34, 56); },
       B("TC20240517123456")},
      {"MD move second",
       [](ByteSink* k, SearchState* s) { return EncodeMoveSecond(k, 1011, s, 2024, 5, 17, 12, 3, 34, 56); }, Md(56, 0)},
      {"MM below 1011",
       [](ByteSink* k, SearchState* s) { return EncodeMoveMilliSecond(k, 1010, s, 2024, 5, 17, 12, 3, 34, 56, 300); },
       B("MM\x07\xE8\x05\x11\x0C\x22\x38\x01\x2C\x03")},
      {"MD move millisecond",
       [](ByteSink* k, SearchState* s) { return EncodeMoveMilliSecond(k, 1011, s, 2024, 5, 17, 12, 3, 34, 56, 300); },
       Md(56, 300)},
      {"ED below 1001", [&](ByteSink* k, SearchState* s) { kept(s); return EncodeSearchImage(k, 1000, s, 1, 11, nullptr); },
       B("ED2024051712" "34" "B1")},
      {"EG 1001", [&](ByteSink* k, SearchState* s) { kept(s); return EncodeSearchImage(k, 1001, s, 1, 0, nullptr); },
       B("EG2024051712" "34" "01")},
      {"EH from 1002", [&](ByteSink* k, SearchState* s) { kept(s); return EncodeSearchImage(k, 1002, s, 1, 35, nullptr); },
       B("EH2024051712" "34" "Z1\x42\xFF\xFF\xFF\xFF")},
      {"mode 2 below 1004", [&](ByteSink* k, SearchState* s) { kept(s); return EncodeSearchImage(k, 1003, s, 2, 0, nullptr); },
       {}},
      {"ET", [&](ByteSink* k, SearchState*) { return EncodeSearchText(k, kFrom, kTo, 1, 2, 3, text, 3); },
       Z("ET\x07\xE8\x05\x11\x0C\x1E\x0F\x07\xE8\x05\x11\x0D\x00\x01\x01\x02\x03" "0003abc")},
      {"EL", [](ByteSink* k, SearchState*) { return EncodePosEventList(k); }, B(std::string("EL\0\0\0\0", 6))},
      {"EL 2", [](ByteSink* k, SearchState*) { return EncodePosEventList2(k, 9); }, B(std::string("EL\x01\x09\0\0", 6))},
      {"ES below 1011", [](ByteSink* k, SearchState*) { return EncodeMovePos(k, 1010, "20240517123456  ", 3, "pos-1", "text-2"); }, es},
      {"ER from 1011", [](ByteSink* k, SearchState*) { return EncodeMovePos(k, 1011, "20240517123456  ", 3, "pos-1", "text-2"); }, er},
      {"MS below 1011, 7 rows", [&](ByteSink* k, SearchState*) { return EncodeMotionSearch(k, 1010, kFrom, kTo, 1, 2, 3, area); }, ms},
      {"ME from 1011, 7 rows", [&](ByteSink* k, SearchState*) { return EncodeMotionSearch(k, 1011, kFrom, kTo, 1, 2, 3, area); }, me},
      {"IF", [](ByteSink* k, SearchState*) { return EncodeDvrInfo(k); }, B(std::string("IF\0\0", 4))},
      {"NC", [&](ByteSink* k, SearchState*) { return EncodeFastOnOff(k, mask); }, nc},
      {"slow live", [](ByteSink* k, SearchState*) { return EncodeSlowLiveOption(k, 42); }, slow},
      {"GA below 1011", [](ByteSink* k, SearchState*) { return EncodeSoundMode(k, 1010, 4, 1); }, B("GA04L")},
      {"AD from 1011", [](ByteSink* k, SearchState*) { return EncodeSoundMode(k, 1011, 4, 3); }, B("AD04D")},
      {"sound mode 4", [](ByteSink* k, SearchState*) { return EncodeSoundMode(k, 1011, 4, 4); }, {}},
      {"BH", [](ByteSink* k, SearchState*) { return EncodeBackupTable(k, 2); }, B(std::string("BH\x02\0", 4))},
      {"BK empty", [](ByteSink* k, SearchState*) { return EncodeBackupData(k, 1, 2, nullptr, 0); },
       B(std::string("BK\x01\x02" "0000000000", 14))},
      {"DE 99", [](ByteSink* k, SearchState*) { return EncodeTitlesRequest(k); }, B("DE99")},
      {"DA", [](ByteSink* k, SearchState*) { return EncodeStatusRequest(k); }, B("DA")},
  };
  for (const Golden& g : cases) {
    SCOPED_TRACE(g.name);
    MemorySink sink;
    // A fresh state for each case keeps one encoder's stored position from reaching the next;
    // cases that need a position set it in their own lambda.
    SearchState state;
    // Encoders report 1 for sent and 0 for not sent, not the number of bytes as SendRequest does.
    EXPECT_EQ(g.encode(&sink, &state), g.bytes.empty() ? 0 : 1);
    EXPECT_EQ(sink.bytes, g.bytes);
  }
}

TEST(Encoders, StateKeptForTheNextStepAndBackupPieces) {
  using namespace quorvel;
  MemorySink sink;
  SearchState s;
  // Building the table request also stores its date and hour for a later step; the last argument,
  // 7, ends up in value5.
  EncodeSecondTable(&sink, &s, 2023, 12, 31, 23, 59, 7);
  EXPECT_EQ(s.year, 2023);
  EXPECT_EQ(s.hour, 23);
  EXPECT_EQ(s.value5, 7);
  std::vector<BYTE> data(2500);
  // The bytes count up and wrap at 256, so pieces sent out of order or lost would normally break
  // the comparison below.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  MemorySink backup;
  EXPECT_EQ(EncodeBackupData(&backup, 1, 2, data.data(), 2500), 1);
  // The head is 2 code characters, 2 binary bytes and 10 length digits; the data follows directly,
  // without further heads between pieces.
  ASSERT_EQ(backup.bytes.size(), 14u + 2500u);
  EXPECT_EQ(std::string(backup.bytes.begin() + 4, backup.bytes.begin() + 14), "0000002500");
  EXPECT_TRUE(std::equal(data.begin(), data.end(), backup.bytes.begin() + 14));
  IrRequest ir;
  EXPECT_EQ(EncodeSecondLiveRequest(&sink, ir), 0);  // no id: nothing
}

TEST(PictureSizes, TablesAndRefusals) {
  using namespace quorvel;
  // The same code can mean different sizes live and in playback: q is 720x288 live but 720x480 in
  // playback. A size of 0x0 marks a code that the direction does not know, as with s in playback
  // and j live.
  struct {
    BYTE code;
    PictureSize live, playback;
  } cases[] = {{'0', {320, 240}, {320, 240}}, {'3', {704, 288}, {704, 288}}, {'q', {720, 288}, {720, 480}},
               {'r', {720, 480}, {720, 576}}, {'s', {720, 576}, {0, 0}},     {'j', {0, 0}, {176, 144}},
               {131, {0, 0}, {1920, 1080}},  {'z', {0, 0}, {0, 0}}};
  for (const auto& k : cases) {
    EXPECT_EQ(LiveResolution(k.code).width, k.live.width) << k.code;
    EXPECT_EQ(LiveResolution(k.code).height, k.live.height) << k.code;
    EXPECT_EQ(PlaybackResolution(k.code).width, k.playback.width) << k.code;
    EXPECT_EQ(PlaybackResolution(k.code).height, k.playback.height) << k.code;
  }
  // The codec can change the width that the code stands for: E turns 704 into 720, while L turns
  // 320 into 352 and 720 into 704 but leaves 640 alone.
  EXPECT_EQ(AdjustForCodec({704, 576}, 'E').width, 720);
  EXPECT_EQ(AdjustForCodec({320, 240}, 'L').width, 352);
  EXPECT_EQ(AdjustForCodec({720, 480}, 'L').width, 704);
  EXPECT_EQ(AdjustForCodec({640, 480}, 'L').width, 640);
  // Four bytes are reserved per pixel: 5000 * 5000 * 4 = 100,000,000. A side of 5000 is still
  // accepted.
  EXPECT_EQ(FrameBufferBytes(5000, 5000), 100'000'000u);
  EXPECT_EQ(FrameBufferBytes(5001, 10), 0u);  // either side too large refuses
  EXPECT_EQ(FrameBufferBytes(10, 0), 0u);
  EXPECT_EQ(FrameBufferBytes(0, 0), 0u);
  // A negative side counts by its size: 704 * 480 * 4 = 1,351,680 bytes.
  EXPECT_EQ(FrameBufferBytes(-704, 480), 704u * 480u * 4u);
}

}  // namespace
