// The binary change log: byte layout, reopening, rotation at the size limit,
// the free-space rule and concurrent writers.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/base/clock.h"
#include "platform/base/time_class.h"
#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "platform/kernel/kernel_time.h"
#include "platform/testing/child_process.h"
#include "setup/core/log/setting_log.h"

namespace corvane::core::testing {
namespace {

constexpr char kLogPath[] = "c:\\SettingLog.dat";
constexpr ULONGLONG kMB = 1048576;

// The real drive of a test machine may be nearly full; the free space the
// log sees is this test's answer unless a test measures the rule itself.
ULONGLONG g_freeBytes = 500 * kMB;
BOOL TestFreeSpace(LPCSTR, ULONGLONG* freeBytes) {
  *freeBytes = g_freeBytes;
  return TRUE;
}
// FALSE means the free space is unknown, which Write must treat like a full drive.
BOOL UnknownFreeSpace(LPCSTR, ULONGLONG*) { return FALSE; }

// Uses EXPECT_TRUE because gtest's ASSERT macros cannot be used in a function that returns a
// value.
std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host));
  return host;
}

std::string Bytes(const char* windowsPath = kLogPath) {
  std::string bytes;
  dvr::ReadWholeFile(Host(windowsPath), &bytes);
  return bytes;
}

// Reads little-endian from the highest byte down: CC 00 00 00 gives 204. The cast to unsigned char
// keeps a byte such as CC from being sign-extended into the upper bits.
uint32_t U32At(const std::string& b, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The low byte comes first: E8 07 gives 0x07E8, which is 2024.
uint16_t U16At(const std::string& b, std::size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

SETTINGLOGREC Record(DWORD kind, DWORD item, const char* text) {
  SETTINGLOGREC rec{};
  rec.kind = kind;
  rec.itemIndex = item;
  // SYSTEMTIME puts the day of the week before the day, so this is Tuesday, 5 March 2024,
  // 14:30:15.250. The eight values all differ, so two swapped fields would show in the byte
  // checks.
  rec.time = SYSTEMTIME{2024, 3, 2, 5, 14, 30, 15, 250};
  SetSettingLogText(&rec, text);
  return rec;
}

// Picks files by extension alone, so backups of other logs are listed too, in no particular order.
std::vector<std::string> Backups() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Host("c:\\")))
    if (entry.path().extension() == ".bak") names.push_back(entry.path().filename().string());
  return names;
}

// "SettingLog", eight date digits, a blank, six time digits, ".bak".
bool IsDatedBackupName(const std::string& name) {
  // Each # stands for one digit and other characters must match exactly. The sizes are compared
  // first, so the loop stays inside both strings.
  const std::string form = "SettingLog######## ######.bak";
  if (name.size() != form.size()) return false;
  for (std::size_t i = 0; i < form.size(); ++i)
    if (form[i] == '#' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != form[i]) return false;
  return true;
}

// Gives each test a fresh log in write mode that is not yet open. The free space is a global, so
// SetUp puts it back to 500 MB in case an earlier test in the process changed it.
class SettingLog : public ::testing::Test {
 protected:
  void SetUp() override {
    g_freeBytes = 500 * kMB;
    log.SetFreeSpaceProbe(&TestFreeSpace);
    const BYTE header[kSettingLogRecordSize] = {2};
    log.SetMode(1, header, nullptr, 0);
  }
  CSettingLog log;
};

TEST_F(SettingLog, RecordBytesAfterAZeroHeader) {
  ASSERT_EQ(log.Open(kLogPath, 5), 1);
  SETTINGLOGREC rec = Record(kLogKindCamera, 7, "admin, camera 8 renamed");
  std::memset(rec.reserved1, 0xEE, sizeof rec.reserved1);  // reserved bytes are stored as zeros
  ASSERT_EQ(log.Write(&rec), 1);
  ASSERT_EQ(log.Close(), 1);

  const std::string b = Bytes();
  // One 404-byte header and one 404-byte record.
  ASSERT_EQ(b.size(), 808u);
  EXPECT_EQ(b.substr(0, 404), std::string(404, '\0'));
  const std::size_t r = 404;
  EXPECT_EQ(b.substr(r, 56), std::string(56, '\0'));
  EXPECT_EQ(U32At(b, r + 56), 7u);
  EXPECT_EQ(U32At(b, r + 60), 204u);
  const uint16_t time[8] = {2024, 3, 2, 5, 14, 30, 15, 250};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(U16At(b, r + 64 + 2 * i), time[i]) << i;
  EXPECT_EQ(b.substr(r + 80, 24), std::string(24, '\0'));
  EXPECT_EQ(std::string(b.c_str() + r + 104), "admin, camera 8 renamed");
  // The text is 23 bytes long, so the other 277 bytes of its field must be zero.
  EXPECT_EQ(b.substr(r + 104 + 23), std::string(300 - 23, '\0'));
}

TEST_F(SettingLog, TextKeeps299BytesAndItsZero) {
  SETTINGLOGREC rec{};
  // Filling the field directly bypasses SetSettingLogText, so the cut checked here is the one made
  // by EncodeSettingLogRecord.
  std::memset(rec.text, 'x', sizeof rec.text);  // a writer that filled the field to the brim
  ASSERT_EQ(log.Open(kLogPath, 5), 1);
  ASSERT_EQ(log.Write(&rec), 1);
  const std::string b = Bytes();
  EXPECT_EQ(b.substr(404 + 104, 299), std::string(299, 'x'));
  // Byte 403 of the record is the last byte of the text field (104 + 299), kept as the terminator.
  EXPECT_EQ(b[404 + 403], '\0');

  struct Case {
    std::string text;
    std::size_t kept;
  } cases[] = {
      {std::string(400, 'y'), 299},
      {std::string(298, 'y') + "\xC3\xBC", 298},  // a two-byte character that would end at 300 is left out
      {std::string(297, 'y') + "\xC3\xBC", 299},
      {"short", 5},
  };
  // The same record is reused, so a case also shows that the previous text is cleared: \"short\"
  // follows a 299-byte text and must still measure 5.
  for (const auto& c : cases) {
    SetSettingLogText(&rec, c.text.c_str());
    EXPECT_EQ(strnlen(rec.text, sizeof rec.text), c.kept);
    EXPECT_EQ(std::memcmp(rec.text, c.text.data(), c.kept), 0);
  }
}

TEST_F(SettingLog, ReopeningZeroesTheHeaderAndAppends) {
  ASSERT_EQ(log.Open(kLogPath, 5), 1);
  SETTINGLOGREC first = Record(kLogKindSystem, 1, "first");
  ASSERT_EQ(log.Write(&first), 1);
  log.Close();
  {
    // Opening for both input and output does not truncate, so only the first 7 header bytes are
    // overwritten and the record behind them stays.
    std::fstream f(Host(kLogPath), std::ios::in | std::ios::out | std::ios::binary);
    f.write("garbage", 7);
  }
  CSettingLog again;
  again.SetFreeSpaceProbe(&TestFreeSpace);
  again.SetMode(1, nullptr, nullptr, 0);
  ASSERT_EQ(again.Open(kLogPath, 5), 1);
  SETTINGLOGREC second = Record(kLogKindSystem, 2, "second");
  ASSERT_EQ(again.Write(&second), 1);
  const std::string b = Bytes();
  // The header and two records: the second open must neither truncate the file nor add another
  // header.
  ASSERT_EQ(b.size(), 3u * 404);
  EXPECT_EQ(b.substr(0, 404), std::string(404, '\0'));
  EXPECT_STREQ(b.c_str() + 404 + 104, "first");
  EXPECT_STREQ(b.c_str() + 808 + 104, "second");
}

// The fields of a stored time in order, the day of the week left out.
std::array<uint16_t, 7> StampAt(const std::string& b, std::size_t at) {
  std::array<uint16_t, 7> stamp{};
  int field = 0;
  // Index 2, the day of the week, is skipped because the arrays are compared field by field from
  // the year down. It would come before the day, and going from Saturday (6) to Sunday (0) would
  // make a later time look earlier.
  for (int i : {0, 1, 3, 4, 5, 6, 7}) stamp[static_cast<std::size_t>(field++)] = U16At(b, at + 2 * i);
  return stamp;
}

// Must list the fields in the same order as StampAt, since the two results are compared with each
// other.
std::array<uint16_t, 7> StampOf(const SYSTEMTIME& t) {
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

TEST_F(SettingLog, WriteChangeAppendsOneRecordStampedNowAndLeavesTheLogClosed) {
  SYSTEMTIME before{};
  GetLocalTime(&before);
  // The fixture's log is still closed here; WriteChange opens the default change log itself, which
  // is the same path as kLogPath.
  EXPECT_EQ(log.WriteChange(kLogKindDisk, 3, "admin, volumes made"), 1);
  SYSTEMTIME after{};
  GetLocalTime(&after);
  EXPECT_EQ(log.Close(), 0) << "the change log is closed again";
  EXPECT_EQ(log.WriteChange(kLogKindSystem, 0, "admin, O, X, "), 1);

  const std::string b = Bytes();
  ASSERT_EQ(b.size(), 3u * 404);
  EXPECT_EQ(b.substr(0, 404), std::string(404, '\0'));
  EXPECT_EQ(U32At(b, 404 + 56), 3u);
  EXPECT_EQ(U32At(b, 404 + 60), kLogKindDisk);
  EXPECT_STREQ(b.c_str() + 404 + 104, "admin, volumes made");
  // The stamp is taken inside WriteChange, so it has to lie between the two times read around the
  // call.
  EXPECT_LE(StampOf(before), StampAt(b, 404 + 64));
  EXPECT_LE(StampAt(b, 404 + 64), StampOf(after));
  EXPECT_EQ(U32At(b, 808 + 56), 0u);
  EXPECT_EQ(U32At(b, 808 + 60), kLogKindSystem);
  EXPECT_STREQ(b.c_str() + 808 + 104, "admin, O, X, ");
}

TEST_F(SettingLog, ResultsOutsideWriting) {
  SETTINGLOGREC rec = Record(kLogKindDisk, 0, "x");
  EXPECT_EQ(log.Close(), 0);
  // With 500 MB reported free the room check passes, so the missing open file decides the answer:
  // 0, not -2.
  EXPECT_EQ(log.Write(&rec), 0);
  ASSERT_EQ(log.Open(kLogPath, 5), 1);
  EXPECT_EQ(log.Open("c:\\Other.dat", 5), 0);  // already open: the first file stays the target
  ASSERT_EQ(log.Write(&rec), 1);
  EXPECT_FALSE(std::filesystem::exists(Host("c:\\Other.dat")));
  EXPECT_EQ(log.Close(), 1);

  // The path has 263 characters and is refused by its length, while the next one is short enough
  // and fails in the open itself. Both need the log closed first, or Open would answer 0.
  EXPECT_EQ(log.Open(("c:\\" + std::string(260, 'n')).c_str(), 5), -1);
  EXPECT_EQ(log.Open("q:\\nodrive\\SettingLog.dat", 5), -1);
  CSettingLog none;
  EXPECT_EQ(none.Open(kLogPath, 5), 0);  // mode 0
  CSettingLog reader;
  const DWORD keys[] = {201, 204};
  reader.SetMode(2, nullptr, keys, 2);
  EXPECT_EQ(reader.Open("c:\\Missing.dat", 5), -2);
  ASSERT_EQ(reader.Open(kLogPath, 5), 2);
  // The file is open here, so it is the mode that makes Write answer 0.
  EXPECT_EQ(reader.Write(&rec), 0);  // a reader writes nothing
  EXPECT_EQ(reader.Close(), 2);
  // Still the header and the one record from above: the open for reading and the refused write
  // left the file as it was.
  EXPECT_EQ(Bytes().size(), 808u);
}

TEST_F(SettingLog, FreeSpaceRule) {
  struct Case {
    ULONGLONG freeBytes;
    int result;
  } cases[] = {
      {100 * kMB, -2},
      {100 * kMB + kMB / 3, -2},  // rounds to 100
      {101 * kMB, 1},
      {100 * kMB + 2 * kMB / 3, 1},  // rounds to 101
      {0, -2},
  };
  ASSERT_EQ(log.Open(kLogPath, 5), 1);
  SETTINGLOGREC rec = Record(kLogKindSensor, 3, "sensor 4");
  // Counts the accepted records, so the size check after each case also proves that a refused
  // write adds no bytes.
  std::size_t written = 0;
  for (const auto& c : cases) {
    g_freeBytes = c.freeBytes;
    EXPECT_EQ(log.Write(&rec), c.result) << c.freeBytes;
    if (c.result == 1) ++written;
    EXPECT_EQ(Bytes().size(), 404 * (1 + written));
  }
  log.SetFreeSpaceProbe(&UnknownFreeSpace);
  EXPECT_EQ(log.Write(&rec), -2);
  EXPECT_EQ(Bytes().size(), 404 * (1 + written));
}

class Rotation : public SettingLog {
 protected:
  // A log of `size` bytes holding a marker where its first record would be.
  void MakeLog(std::uintmax_t size) {
    // A failed ASSERT in this helper returns only from the helper; the calling test goes on.
    ASSERT_EQ(log.Open(kLogPath, 5), 1);
    SETTINGLOGREC old = Record(kLogKindSystem, 0, "old");
    ASSERT_EQ(log.Write(&old), 1);
    // Growing the file pads it with zeros, which reaches the size limit without writing thousands
    // of records. The log keeps its file open meanwhile.
    std::filesystem::resize_file(Host(kLogPath), size);
  }
};

TEST_F(Rotation, LimitIsInclusive) {
  // Exactly 5242880 bytes is not yet past the limit, so the record is appended and the size
  // becomes 5243284 without a backup.
  MakeLog(5 * kMB);
  SETTINGLOGREC rec = Record(kLogKindSystem, 1, "new");
  ASSERT_EQ(log.Write(&rec), 1);
  EXPECT_EQ(std::filesystem::file_size(Host(kLogPath)), 5 * kMB + 404);
  EXPECT_TRUE(Backups().empty());
}

TEST_F(Rotation, LongLogMovesToOneDatedBackup) {
  // Two old backups are laid out: the one of this log must go when it rotates, the one of the
  // other log must stay, because its name does not begin with \"SettingLog\".
  std::ofstream(Host("c:\\SettingLog20000101 000000.bak")) << "earlier backup";
  std::ofstream(Host("c:\\HalbrekLog20000101 000000.bak")) << "another log's backup";
  // One byte past the limit is enough for the next write to move the log.
  MakeLog(5 * kMB + 1);
  SETTINGLOGREC rec = Record(kLogKindSystem, 1, "new");
  ASSERT_EQ(log.Write(&rec), 1);

  const std::string b = Bytes();
  ASSERT_EQ(b.size(), 808u);
  EXPECT_EQ(b.substr(0, 404), std::string(404, '\0'));
  EXPECT_STREQ(b.c_str() + 404 + 104, "new");
  std::vector<std::string> backups = Backups();
  // Taking out the other log's backup leaves the SettingLog ones, of which only the new one may
  // remain.
  std::erase(backups, "HalbrekLog20000101 000000.bak");
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_TRUE(IsDatedBackupName(backups[0])) << backups[0];
  // The backup has its old size, so the new record went to the fresh log and not into the moved
  // file.
  EXPECT_EQ(std::filesystem::file_size(Host(("c:\\" + backups[0]).c_str())), 5 * kMB + 1);
  EXPECT_TRUE(std::filesystem::exists(Host("c:\\HalbrekLog20000101 000000.bak")));

  // Later records go to the fresh log.
  ASSERT_EQ(log.Write(&rec), 1);
  EXPECT_EQ(Bytes().size(), 3u * 404);
}

TEST_F(Rotation, RefusedMoveKeepsWritingToTheLog) {
  // Virtual time keeps the second in the backup name built below the same as the one the rotation
  // uses; otherwise the folder would not stand in its way.
  dvr::clock::UseVirtualTime(1'700'000'000'000'000);
  std::ofstream(Host("c:\\SettingLog20000101 000000.bak")) << "earlier backup";
  const std::string blocked = "c:\\SettingLog" + std::string(CTime::GetCurrentTime().Format("%Y%m%d %H%M%S")) + ".bak";
  std::filesystem::create_directories(Host(blocked.c_str()) / "inside");  // the backup name is taken by a folder
  MakeLog(5 * kMB + 1);
  SETTINGLOGREC rec = Record(kLogKindSystem, 1, "kept");
  ASSERT_EQ(log.Write(&rec), 1);
  const std::string b = Bytes();
  // Nothing was moved, so the record follows the 5242881 bytes already there. It therefore starts
  // at an offset that is not a multiple of 404.
  ASSERT_EQ(b.size(), 5 * kMB + 1 + 404);
  EXPECT_STREQ(b.c_str() + 5 * kMB + 1 + 104, "kept");
  EXPECT_TRUE(std::filesystem::exists(Host("c:\\SettingLog20000101 000000.bak")));  // nothing removed
}

// Body of one writer process; its arguments are the writer's number and its record count. The exit
// codes 2, 3 and 4 tell a failed open, a failed write and a start signal that never came apart.
DVR_TEST_CHILD(SettingLogWriter) {
  const int writer = std::stoi(args.at(0));
  const int count = std::stoi(args.at(1));
  CSettingLog log;
  // This process makes its own log object, so the probe and the mode set by the fixture do not
  // reach it.
  log.SetFreeSpaceProbe(&TestFreeSpace);
  log.SetMode(1, nullptr, nullptr, 0);
  if (log.Open(kLogPath, 5) != 1) return 2;
  // Both writers start together, so that their writes really interleave.
  for (int waited = 0; !std::filesystem::exists(Host("c:\\go")); ++waited) {
    // Gives up after about 10000 waits of at least 1 ms, so a missing start file cannot hang the
    // child.
    if (waited > 10000) return 4;
    usleep(1000);
  }
  for (int i = 0; i < count; ++i) {
    const std::string text = "writer " + std::to_string(writer) + " record " + std::to_string(i);
    // The item number carries both writer and position: record 17 of writer 2 is 200017. This
    // works while the count stays below 100000.
    SETTINGLOGREC rec = Record(kLogKindUsers, static_cast<DWORD>(writer * 100000 + i), text.c_str());
    if (log.Write(&rec) != 1) return 3;
  }
  log.Close();
  return 0;
}

TEST_F(SettingLog, ConcurrentWritersLeaveWholeRecords) {
  constexpr int kCount = 1000;
  const pid_t a = dvr::testing::SpawnChild("SettingLogWriter", {"1", std::to_string(kCount)});
  const pid_t b = dvr::testing::SpawnChild("SettingLogWriter", {"2", std::to_string(kCount)});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // Created only after both children were spawned; until then they wait with their logs open.
  std::ofstream(Host("c:\\go")) << "go";
  EXPECT_EQ(dvr::testing::WaitChild(a), 0);
  EXPECT_EQ(dvr::testing::WaitChild(b), 0);

  const std::string bytes = Bytes();
  // 2001 blocks make 808404 bytes, far below the 5 MB limit, so no rotation can take records out
  // of this file.
  ASSERT_EQ(bytes.size(), 404u * (1 + 2 * kCount));
  EXPECT_EQ(bytes.substr(0, 404), std::string(404, '\0'));
  // Indexed by writer number; entry 0 is unused.
  int next[3] = {0, 0, 0};
  for (std::size_t at = 404; at < bytes.size(); at += 404) {
    ASSERT_EQ(U32At(bytes, at + 60), kLogKindUsers) << at;
    const uint32_t item = U32At(bytes, at + 56);
    const int writer = static_cast<int>(item / 100000);
    ASSERT_TRUE(writer == 1 || writer == 2) << at;
    const int i = static_cast<int>(item % 100000);
    // Compares the position with the writer's running count and then raises the count, so a lost,
    // doubled or reordered record fails here.
    EXPECT_EQ(i, next[writer]++) << "each writer's records stay in order";
    EXPECT_EQ(std::string(bytes.c_str() + at + 104),
              "writer " + std::to_string(writer) + " record " + std::to_string(i));
  }
  EXPECT_EQ(next[1], kCount);
  EXPECT_EQ(next[2], kCount);
}

}  // namespace
}  // namespace corvane::core::testing
