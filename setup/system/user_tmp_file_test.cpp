// user.tmp as the users page reads and writes it in remote setup: both
// record layouts byte for byte, and the files it refuses.
#include "setup/system/user_tmp_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/host_path.h"

namespace corvane::system::testing {
namespace {

// The helpers resolve this path through HostPath, so they look at the file that the functions
// under test use. Both tests share it, and each writes its own content first.
constexpr const char* kPath = "C:\\Windows\\user.tmp";

// The seed makes the records differ: seed 1 gives rights 1 to 8 and channels 1, 0, 1..., seed 2
// gives rights 2 to 9 and channels 0, 1, 0... The mask of 99 is there to show that it is not
// carried through the file.
USERREC User(const char* id, int seed) {
  USERREC u{};
  std::strcpy(u.id, id);
  std::strcpy(u.password, "pw");
  for (int i = 0; i < 8; ++i) u.rights[i] = seed + i;
  for (int c = 0; c < 32; ++c) u.channels[c] = (c + seed) % 2;
  u.carried1 = 7;
  u.isDefault = seed == 1;
  u.carried2 = -3;
  u.mask = 99;
  return u;
}

std::string Bytes() {
  std::filesystem::path host;
  dvr::HostPath(kPath, &host);
  std::ifstream file(host, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

void PutBytes(const std::string& bytes) {
  std::filesystem::path host;
  dvr::HostPath(kPath, &host);
  std::filesystem::create_directories(host.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the next read.
  std::ofstream(host, std::ios::binary) << bytes;
}

TEST(UserTmp, BothLayoutsRoundTripAndModeSixteenLeavesTheHighChannels) {
  const USERREC written[2] = {User("admin", 1), User("bob", 2)};
  for (const int mode : {32, 16}) {
    SCOPED_TRACE(mode);
    ASSERT_TRUE(WriteUserTmp(kPath, mode, written, 2));
    const std::string bytes = Bytes();
    // Two records make 4 + 464 = 468 bytes in mode 32 and 4 + 336 = 340 in mode 16.
    ASSERT_EQ(bytes.size(), 4u + 2u * UserTmpRecordSize(mode));
    EXPECT_EQ(UserTmpRecordSize(mode), mode == 32 ? 232 : 168);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x02\x00\x00\x00", 4));
    EXPECT_EQ(std::string(bytes.c_str() + 4 + UserTmpRecordSize(mode)), "bob");
    USERREC read[kMaxUsers];
    // The fill makes a field that the read left alone recognisable as 0x11111111.
    for (USERREC& u : read) std::memset(&u, 0x11, sizeof u);
    int count = -1;
    ASSERT_TRUE(ReadUserTmp(kPath, mode, read, &count));
    ASSERT_EQ(count, 2);
    for (int n = 0; n < 2; ++n) {
      EXPECT_STREQ(read[n].id, written[n].id);
      EXPECT_STREQ(read[n].password, "pw");
      EXPECT_EQ(std::memcmp(read[n].rights, written[n].rights, sizeof read[n].rights), 0);
      // Index 15 is the last channel both modes store, index 16 the first that only mode 32
      // stores.
      EXPECT_EQ(read[n].channels[15], written[n].channels[15]);
      EXPECT_EQ(read[n].channels[16], mode == 32 ? written[n].channels[16] : 0x11111111);
      EXPECT_EQ(read[n].isDefault, written[n].isDefault);
      EXPECT_EQ(read[n].carried2, -3);
      EXPECT_EQ(read[n].mask, 0);
    }
  }
}

TEST(UserTmp, FilesOfTheWrongShapeAreUnreadableAndChangeNothing) {
  const USERREC one[1] = {User("bob", 2)};
  ASSERT_TRUE(WriteUserTmp(kPath, 16, one, 1));
  const std::string good = Bytes();
  std::string noZero = good;
  // Fills the 30 id bytes behind the count; the length stays right, so only the missing zero can
  // cause the refusal.
  std::memset(noZero.data() + 4, 'x', 30);
  // 0x65 is 101, and the length fits 101 records, so only the limit on the count can refuse it.
  std::string tooMany = std::string("\x65\x00\x00\x00", 4) + std::string(101 * 168, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    int mode;
  };
  const Case cases[] = {
      {"short by a byte", good.substr(0, good.size() - 1), 16},
      {"a byte too many", good + "x", 16},
      {"count -1", std::string("\xFF\xFF\xFF\xFF", 4), 16},
      {"count 101", tooMany, 16},
      {"an id without its zero", noZero, 16},
      {"the other mode's length", good, 32},
      {"mode 8", good, 8},
      {"empty", "", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutBytes(c.bytes);
    USERREC users[kMaxUsers] = {};
    std::strcpy(users[0].id, "kept");
    // The 42 and the id "kept" reveal whether a refused read wrote to either output.
    int count = 42;
    EXPECT_FALSE(ReadUserTmp(kPath, c.mode, users, &count));
    EXPECT_EQ(count, 42);
    EXPECT_STREQ(users[0].id, "kept");
  }
  // A zero count with nothing behind it is a valid empty list.
  PutBytes(std::string("\x00\x00\x00\x00", 4));
  USERREC users[kMaxUsers] = {};
  int count = 42;
  EXPECT_TRUE(ReadUserTmp(kPath, 32, users, &count));
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(WriteUserTmp(kPath, 16, users, 101));
  EXPECT_FALSE(WriteUserTmp(kPath, 24, users, 1));
}

}  // namespace
}  // namespace corvane::system::testing
