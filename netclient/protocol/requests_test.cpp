/*
 * Checks request bytes at three levels: the table-driven encoder that puts a code in front of body
 * pieces, the form that writes into a caller's buffer, and the builders that lay out single raw
 * messages. Sending tests write to an in-memory sink and compare its contents as well as the
 * returned length, because a refusal shows as 0 or -2 with nothing written. Builder tests turn the
 * result into a string, where an empty string means the builder refused its arguments. Expected
 * messages are literals, so a changed offset, width or byte order shows as a mismatch.
 */
#include "netclient/protocol/requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/raw_requests.h"

namespace quorvel {
namespace {

// Collects what a session would have written to its socket.
class MemorySink : public ByteSink {
 public:
  bool IsValid() const override { return valid; }
  // Takes the whole block in one call and returns its length, so a partial write never occurs
  // here. A length below 1 returns 0 before the cast to size_t, which would turn a negative value
  // into a huge one.
  int SendAll(const BYTE* data, int length) override {
    if (length < 1) return 0;
    bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
  }
  bool valid = true;
  std::string bytes;
};

// Makes vectors comparable with literals; zero bytes survive because the iterator range, not a
// terminator, sets the length.
std::string AsText(const std::vector<BYTE>& v) { return std::string(v.begin(), v.end()); }
template <std::size_t N>
std::string AsText(const std::array<BYTE, N>& v) { return std::string(v.begin(), v.end()); }

// Each request with a body of its recorded length, as its encoder would fill
// it; the expected bytes are written out in full.
template <std::size_t N>
std::string Lit(const char (&s)[N]) { return std::string(s, N - 1); }

struct TableCase {
  int index;
  std::string message;
};
// Literals with zero bytes need Lit, since building a string from a plain char pointer stops at
// the first zero: the IF message would shrink from 4 bytes to 2. The BK literal is split after its
// second binary byte because a hex escape takes in as many hex digits as follow it.
const TableCase kTable[] = {
    {kRequestDA, Lit("DA")},
    {kRequestDB, Lit("DB03SS")},
    {kRequestDC, Lit("DC07")},
    {kRequestEA, Lit("EA20240131FFFF")},
    {kRequestEB, Lit("EB202401311205")},
    {kRequestEC, Lit("EC20240131120530")},
    {kRequestED, Lit("ED2024013112050A")},
    {kRequestFA, Lit("FAadmin\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0pw\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\xD9\x1F")},
    {kRequestCA, Lit("CA05")},
    {kRequestCB, Lit("CB05128064200100")},
    {kRequestDE, Lit("DE99")},
    {kRequestGA, Lit("GA02L")},
    {kRequestPT, Lit("PT04UU")},
    {kRequestDD, Lit("DD")},
    {kRequestDF, Lit("DF03")},
    {kRequestRA, Lit("RA012345678901234567890123")},
    {kRequestQA, Lit("QA01234")},
    {kRequestEF, Lit("EF202402")},
    {kRequestDG, Lit("DG1122")},
    {kRequestEG, Lit("EG2024013112050A")},
    {kRequestEH, Lit("EH2024013112050A\x01\xFF\xFF\xFF\xFF")},
    {kRequestEI, Lit("EI01234567")},
    {kRequestET, Lit("ET012345678901234567890")},
    {kRequestEL, Lit("EL\0\0\0\0")},
    {kRequestES, Lit("ES0123456789012345678901234567890123456789012345678901234567890")},
    {kRequestTS, Lit("TS2024013112\x05\x1E")},
    {kRequestTC, Lit("TC20240131120530")},
    {kRequestBT, Lit("BT03")},
    {kRequestTI, Lit("TI00")},
    {kRequestGC, Lit("GC012345678901234567890123456789")},
    {kRequestIR, Lit("IR0123456789012345678901")},
    {kRequestAO, Lit("AO\x01\x02")},
    {kRequestAS, Lit("AS")},
    {kRequestSR, Lit("SR01234567890123456789012345678901234567890123456789")},
    {kRequestIF, Lit("IF\0\0")},
    {kRequestAC, Lit("AC0123456789012345678901")},
    {kRequestBH, Lit("BH\x01\0")},
    {kRequestBK, Lit("BK\x01\x02" "0000000000")},
    {kRequestBL, Lit("BL012345678901")},
    {kRequestMS, Lit("MS01234567890123456789012345678901234567890123456")},
    {kRequestMM, Lit("MM0123456789")},
    {kRequestMA, Lit("MA\x01\x02")},
    {kRequestNC, Lit("NC01234567890123456789012345678901")},
    {kRequestMD, Lit("MD01234567890123456789012345678901234567890123456789")},
    {kRequestER, Lit("ER0123456789012345678901234567890123456789012345678901234567890")},
    {kRequestDR, Lit("DR0123456789012345678901")},
    {kRequestME, Lit("ME012345678901234567890123456789012345678901234567890123456789012345678901234")},
    {kRequestAD, Lit("AD02S")},
    {kRequestUD, Lit("UD012345678901234567890123456789")},
    {kRequestNS, Lit("NS01234567890123456789012345678901")},
    {kRequestCC, Lit("CC")},
};


TEST(Requests, EveryRequestOfTheTableIsEncodedAsExpected) {
  // A request added to the table without a row here fails at once, as the counts then differ.
  ASSERT_EQ(std::size(kTable), static_cast<std::size_t>(kRequestCount));
  for (const TableCase& k : kTable) {
    const RequestRow& row = RequestTable()[static_cast<std::size_t>(k.index)];
    const std::string& expected = k.message;
    // The recorded length leaves out the two code characters: DB03SS has 6 bytes, so its row
    // records 4.
    EXPECT_EQ(expected.size(), 2 + static_cast<std::size_t>(row.recorded_length)) << expected;
    ASSERT_EQ(std::string(row.code, 2), expected.substr(0, 2)) << "index " << k.index;
    MemorySink sink;
    std::string body = expected.substr(2);
    // The body goes in as one piece without the code, which SendRequest puts in front; the result
    // counts both. DA, DD, AS and CC pass a piece of length 0.
    int sent = SendRequest(&sink, k.index, {{body.data(), static_cast<int>(body.size())}});
    EXPECT_EQ(sent, static_cast<int>(expected.size())) << k.message;
    EXPECT_EQ(sink.bytes, expected) << "index " << k.index;
  }
}

TEST(Requests, FieldsAreConcatenatedAndBadCallsSendNothing) {
  MemorySink sink;
  // Two pieces are joined in order behind the code: 2 + 2 + 2 = 6 bytes.
  EXPECT_EQ(SendRequest(&sink, kRequestDB, {{"03", 2}, {"SS", 2}}), 6);
  EXPECT_EQ(sink.bytes, "DB03SS");

  struct Case {
    const char* name;
    ByteSink* sink;
    int index;
    int expected;
  };
  MemorySink fresh;
  MemorySink closed;
  closed.valid = false;
  // A refused index gives 0, while a missing or invalid sink gives -2, so a caller can tell a bad
  // request from an unusable sink.
  const Case cases[] = {
      {"index above 50", &fresh, 51, 0},
      {"negative index", &fresh, -1, 0},
      {"no sink", nullptr, kRequestDA, -2},
      {"closed sink", &closed, kRequestDA, -2},
  };
  for (const Case& k : cases) EXPECT_EQ(SendRequest(k.sink, k.index, {{"99", 2}}), k.expected) << k.name;
  EXPECT_EQ(fresh.bytes, "");

  // The body alone is as long as the buffer, so the two code characters make the message too long;
  // it is dropped whole instead of being cut.
  std::string big(kRequestBufferSize, 'x');
  EXPECT_EQ(SendRequest(&fresh, kRequestDA, {{big.data(), static_cast<int>(big.size())}}), 0);
  EXPECT_EQ(fresh.bytes, "");
  // SendRaw takes a finished message, code included, with an explicit length because the zeros are
  // part of it.
  EXPECT_EQ(SendRaw(nullptr, reinterpret_cast<const BYTE*>("IF\0\0"), 4), -2);
  EXPECT_EQ(SendRaw(&fresh, reinterpret_cast<const BYTE*>("IF\0\0"), 4), 4);
}

TEST(Requests, CallerBufferFormReturnsTheLengthWithinItsScratchArea) {
  BYTE out[300];
  EXPECT_EQ(BuildRequest(kRequestEF, {{"2024", 4}, {"02", 2}}, out, sizeof out), 8);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), "EF202402");
  // The code takes two bytes of the scratch area, so this body fills it exactly; the single byte
  // appended below makes the next call return 0.
  std::string body(kRequestScratchSize - 2, 'x');
  EXPECT_EQ(BuildRequest(kRequestDA, {{body.data(), static_cast<int>(body.size())}}, out, sizeof out),
            kRequestScratchSize);
  body += 'x';
  EXPECT_EQ(BuildRequest(kRequestDA, {{body.data(), static_cast<int>(body.size())}}, out, sizeof out), 0);
  EXPECT_EQ(BuildRequest(kRequestEF, {{"202402", 6}}, out, 7), 0) << "does not fit the caller's buffer";
  EXPECT_EQ(BuildRequest(kLastRequestIndex + 1, {}, out, sizeof out), 0);
}

TEST(RawRequests, LayoutsMatchTheirBytes) {
  // SYSTEMTIME puts the day of the week between month and day, so 3 is Wednesday and 31 the day.
  // Weekday and milliseconds do not appear in the MS, ME and ET bytes expected below.
  SYSTEMTIME from = {2024, 1, 3, 31, 12, 5, 30, 999};
  SYSTEMTIME to = {2024, 2, 4, 1, 23, 59, 58, 0};
  const BYTE opts[3] = {7, 8, 9};
  // The first two values need two bytes, which tells the layouts apart: MS carries only the low
  // byte 0x34, while ME carries 0x12 0x34. The eighth value checks that just seven rows are sent.
  const std::vector<int> rows = {0x1234, 0x0102, 3, 4, 5, 6, 7, 8};
  BYTE mask[32] = {};
  // Marking both ends shows that the full 32 bytes are copied in order.
  mask[0] = 0xAA;
  mask[31] = 0x55;

  const BYTE text[] = {'a', 'b', 'c'};
  // The text length travels as four digits, so 10000 is one more than the field can express and
  // the builder returns nothing.
  const std::vector<BYTE> long_text(10000, 'x');
  // The two texts are right-aligned with spaces in 10 and 30 characters. That makes 2 + 16 + 2 +
  // 10 + 30 = 60 bytes, and the resize adds a closing zero byte.
  std::string es = "ES20240517123456  03" + std::string(5, ' ') + "pos-1" + std::string(24, ' ') + "text-2";
  es.resize(61, '\0');

  std::string md(50, '\0');
  md.replace(0, 2, "MD");
  // Positions count from the code, so each is 2 higher than the offset in the 48-byte record.
  // Numbers are little-endian: 2024 is 0x07E8, stored as E8 07, and 999 is 0x03E7, stored as E7
  // 03.
  md[6] = static_cast<char>(0xE8), md[7] = 0x07, md[8] = 1;  // year 2024, month 1
  // The day goes to 12 because the weekday slot at 10 stays zero.
  md[12] = 31, md[14] = 12, md[16] = 5, md[18] = 30, md[20] = static_cast<char>(0xE7), md[21] = 3;
  // Camera 13 falls in the second byte of the mask, as bit 13 - 8 = 5, which is 0x20.
  md[23] = 0x20;  // camera 13: bit 13 of the mask at 22
  md[36] = 5, md[37] = 1;

  struct Case {
    const char* name;
    std::string actual;
    std::string expected;
  };
  // Camera 32 gives no MD message because the mask has bits for 0 to 31 only. TS mixes a binary
  // hour and minute with a last field in two digits. A null time text in ES takes up no room, so
  // the number follows the code directly, while the other two texts still fill their 40 columns
  // with spaces.
  const Case cases[] = {
      {"EL", AsText(BuildPosEventList()), Lit("EL\0\0\0\0")},
      {"EL 2", AsText(BuildPosEventList2(9)), Lit("EL\x01\x09\0\0")},
      {"IF", AsText(BuildRecorderInfoRequest()), Lit("IF\0\0")},
      {"BH", AsText(BuildBackupTable(3)), Lit("BH\x03\0")},
      {"BK", AsText(BuildBackupHead(1, 2, 1234)), Lit("BK\x01\x02" "0000001234")},
      {"TS", AsText(BuildSecondTable(2024, 1, 31, 12, 5, 7)), Lit("TS20240131\x0c\x05" "07")},
      {"MD", AsText(BuildPlaybackMove({2024, 1, 31, 12, 5, 30, 999, 13})), md},
      {"MD camera 32", AsText(BuildPlaybackMove({2024, 1, 31, 12, 5, 30, 0, 32})), ""},
      {"AD 0", AsText(BuildSoundMode(2, 0)), "AD02N"},
      {"AD 1", AsText(BuildSoundMode(2, 1)), "AD02L"},
      {"AD 2", AsText(BuildSoundMode(2, 2)), "AD02S"},
      {"AD 3", AsText(BuildSoundMode(12, 3)), "AD12D"},
      {"AD 4 sends nothing", AsText(BuildSoundMode(2, 4)), ""},
      {"AD -1 sends nothing", AsText(BuildSoundMode(2, -1)), ""},
      {"GC", AsText(BuildMainControl(3, 45)), "GC0345" + std::string(24, '\0')},
      {"AO", AsText(BuildAudioOutQuery(1, 2)), Lit("AO\x01\x02")},
      {"AS", AsText(BuildAudioOutQuery(-1, 2)), "AS"},
      {"MA", AsText(BuildSoundOutput(3, 4)), Lit("MA\x03\x04")},
      {"MS", AsText(BuildMotionSearch(false, from, to, opts, rows)),
       Lit("MS\x07\xE8\x01\x1F\x0C\x05\x1E\x07\xE8\x02\x01\x17\x3B\x3A\x07\x08\x09\x34\x02\x03\x04\x05\x06\x07") +
           std::string(47 - 26, '\0')},
      {"ME", AsText(BuildMotionSearch(true, from, to, opts, rows)),
       Lit("ME\x07\xE8\x01\x1F\x0C\x05\x1E\x07\xE8\x02\x01\x17\x3B\x3A\x07\x08\x09"
           "\x12\x34\x01\x02\0\x03\0\x04\0\x05\0\x06\0\x07") +
           std::string(75 - 33, '\0')},
      {"NC", AsText(BuildFastOnOff(mask)), Lit("NC\xAA") + std::string(30, '\0') + "\x55"},
      {"NS", AsText(BuildSlowLiveOption(42)), "NS00042" + std::string(27, '\0')},
      {"UD", AsText(BuildDivision(DivisionCode(16))), Lit("UD\0\x01") + std::string(38, '\0')},
      {"DC", AsText(BuildRemoveCamera(7)), "DC07"},
      {"ET", AsText(BuildSearchText(from, to, opts, std::span<const BYTE>(text, 3))),
       Lit("ET\x07\xE8\x01\x1F\x0C\x05\x1E\x07\xE8\x02\x01\x17\x3B\x3A\x07\x08\x09" "0003abc")},
      {"ET empty text", AsText(BuildSearchText(from, to, opts, {})),
       Lit("ET\x07\xE8\x01\x1F\x0C\x05\x1E\x07\xE8\x02\x01\x17\x3B\x3A\x07\x08\x09" "0000")},
      {"ET text too long", AsText(BuildSearchText(from, to, opts, long_text)), ""},
      {"MM", AsText(BuildMoveMilliSecond({2024, 1, 31, 12, 5, 30, 999, 13})),
       Lit("MM\x07\xE8\x01\x1F\x0C\x05\x1E\x03\xE7\x0D")},
      {"ES", AsText(BuildMovePos(false, "20240517123456  ", 3, "pos-1", "text-2")), es},
      {"ER", AsText(BuildMovePos(true, "20240517123456  ", 3, "pos-1", "text-2")), "ER" + es.substr(2)},
      {"ES null texts", AsText(BuildMovePos(false, nullptr, 7, nullptr, nullptr)),
       "ES07" + std::string(40, ' ') + std::string(17, '\0')},
      {"ES cut at 61 bytes", AsText(BuildMovePos(false, std::string(70, 'p').c_str(), 1, "", "")),
       "ES" + std::string(59, 'p')},
  };
  for (const Case& k : cases) EXPECT_EQ(k.actual, k.expected) << k.name;
}

TEST(RawRequests, DivisionCodes) {
  // The ranges are sampled at their edges: 1 to 4 gives 4, 6 to 15 gives 3, 16 to 32 gives 1, 33
  // to 48 gives 2 and 49 to 64 gives 5. The codes do not rise with the count, and 0 and 5 belong
  // to no range.
  const std::pair<int, int> cases[] = {{0, -1}, {1, 4}, {4, 4}, {5, -1}, {6, 3}, {15, 3}, {16, 1},
                                       {32, 1}, {33, 2}, {48, 2}, {49, 5}, {64, 5}};
  for (auto [n, code] : cases) EXPECT_EQ(DivisionCode(n), code) << n;
  // The -1 goes straight into the builder, which answers with an empty message.
  EXPECT_TRUE(BuildDivision(DivisionCode(5)).empty());
}

}  // namespace
}  // namespace quorvel
