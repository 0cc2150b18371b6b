// Write sessions: many writes, one replacement of the file, the same bytes.
#include "platform/profile/profile_session.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/files/atomic_file.h"
#include "platform/files/host_path.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_test_files.h"

// Named after the file: its helpers share names with profile_test.cpp's.
namespace profile_session_test {
namespace {

namespace fs = std::filesystem;
constexpr const char* kFile = "C:\\Settings\\Tobrin.dat";

using profile_testing::FileText;
using profile_testing::Host;
using profile_testing::PutFile;

// The default "<missing>" tells an absent key from one with an empty value.
std::string Read(const char* section, const char* key, const char* file = kFile) {
  char buffer[256];
  GetPrivateProfileString(section, key, "<missing>", buffer, sizeof buffer, file);
  return buffer;
}

// A replacement puts a new file under the name, so an unchanged inode number shows that no write
// took place, which comparing text could not show when the bytes are equal. A missing file gives 0
// from the zeroed struct.
ino_t InodeOf(const char* windows) {
  struct stat st {};
  ::stat(Host(windows).c_str(), &st);
  return st.st_ino;
}

// Bare "\n" endings, a comment between keys, uneven spacing, a header without its bracket and a
// doubled key: details that a session must carry through exactly as single writes do.
const char* const kStart =
    "; top comment\n[A]\none=1\n; note\ntwo = 2\n\n[Broken\nhidden=1\n[B]\nx=y\nDup=1\nDup=2\n";

// Edits of every kind, each seeing what the ones before it did.
using Edit = std::function<void(const char* file)>;
// The order matters: "Three" is added and then changed as "three", and section A is deleted before
// "back" creates it again. The list literals end in an explicit \0, which together with the
// literal's own zero makes the closing double zero.
const Edit kEdits[] = {
    [](const char* f) { WritePrivateProfileString("a", "Three", "3", f); },
    [](const char* f) { WritePrivateProfileString("B", "after", "the insert above", f); },
    [](const char* f) { WritePrivateProfileString("A", "three", "33", f); },
    [](const char* f) { WritePrivateProfileString("A", "TWO", "22", f); },
    [](const char* f) { WritePrivateProfileString("C", "k", "  spaced  ", f); },
    [](const char* f) { WritePrivateProfileString("b", "dup", "3", f); },
    [](const char* f) { WritePrivateProfileString("A", "one", nullptr, f); },
    [](const char* f) { WritePrivateProfileString("Broken", "k", "v", f); },
    [](const char* f) { WritePrivateProfileSection("B", "p=1\0q=2\0", f); },
    [](const char* f) { WritePrivateProfileString("C", "k", nullptr, f); },
    [](const char* f) { WritePrivateProfileString("C", "z", "\"quoted\"", f); },
    [](const char* f) { WritePrivateProfileString("a", nullptr, nullptr, f); },
    [](const char* f) { WritePrivateProfileString("A", "back", "again", f); },
    [](const char* f) { WritePrivateProfileSection("D", nullptr, f); },
};

// Both files start with the same text and get the same edits, one file per call and the other
// through a session. The result of the single writes is the yardstick, so this test holds no
// opinion on what the right bytes are.
TEST(ProfileWriteSession, WritesTheSameBytesAsSingleWrites) {
  const char* single = "C:\\Settings\\single.ini";
  for (const char* start : {kStart, "", "[A]\r\nk=1\r\n"}) {
    PutFile(single, start);
    PutFile(kFile, start);
    for (const auto& edit : kEdits) edit(single);
    {
      dvr::ProfileWriteSession session(kFile);
      ASSERT_TRUE(session.active());
      for (const auto& edit : kEdits) edit(kFile);
      // Must be checked while the session is open; it shows that all the edits are still only in
      // memory.
      EXPECT_EQ(FileText(kFile), start) << "written before the session ended";
    }
    EXPECT_EQ(FileText(kFile), FileText(single)) << "start: " << start;
  }
  // A file that does not exist yet is created once, as a single write would.
  fs::remove(Host(kFile));
  {
    // The session treats a file that is not found as empty text and stays active. With no line
    // ending to copy, the new file gets "\r\n".
    dvr::ProfileWriteSession session(kFile);
    WritePrivateProfileString("New", "Key", "-5", kFile);
  }
  EXPECT_EQ(FileText(kFile), "[New]\r\nKey=-5\r\n");
}

TEST(ProfileWriteSession, ReadsSeePendingEditsAndFlushWritesThem) {
  PutFile(kFile, kStart);
  const ino_t before = InodeOf(kFile);
  // Sessions are matched by normalized full path without regard to case, so the calls below, which
  // use kFile, still find this one. It stays open until the test returns.
  dvr::ProfileWriteSession session("c:/settings/TOBRIN.DAT");  // any spelling of the file
  WritePrivateProfileString("A", "one", "pending", kFile);
  EXPECT_EQ(Read("a", "ONE"), "pending");
  EXPECT_EQ(GetPrivateProfileInt("A", "two", 0, kFile), 2u);
  EXPECT_EQ(InodeOf(kFile), before);
  std::string otherThread;
  // The list of open sessions is per thread, so this thread finds none and reads the file's own
  // contents. Its read must not wait for the session's lock, or the join would never return.
  std::thread([&] { otherThread = Read("A", "one"); }).join();
  EXPECT_EQ(otherThread, "1") << "other threads see the file as it is";

  // With all three names null inside a session, the call writes the pending edits, so the text is
  // on disk before the session ends.
  EXPECT_TRUE(WritePrivateProfileString(nullptr, nullptr, nullptr, kFile));
  EXPECT_NE(FileText(kFile).find("one=pending"), std::string::npos);
  // Nothing is pending after the flush above, and that counts as success.
  EXPECT_TRUE(session.Flush());
}

TEST(ProfileWriteSession, UnchangedSessionsAndNestedSessionsWriteOnceOrNever) {
  PutFile(kFile, kStart);
  const ino_t before = InodeOf(kFile);
  {
    dvr::ProfileWriteSession session(kFile);
    // Setting a key to its present value must not mark the document as changed, otherwise the end
    // of the session would replace the file.
    WritePrivateProfileString("A", "one", "1", kFile);  // the value it has
  }
  EXPECT_EQ(InodeOf(kFile), before);
  {
    dvr::ProfileWriteSession outer(kFile);
    {
      // A bare name means the Windows directory, while kFile is in C:\Settings, so the equal last
      // part must not make this session join the outer one.
      dvr::ProfileWriteSession inner("Tobrin.dat");  // another file: a session of its own
      dvr::ProfileWriteSession joined(kFile);        // joins the outer one
      WritePrivateProfileString("A", "one", "inner", kFile);
    }
    // Ending the joined session only lowers the shared depth from 2 to 1. The check has to stand
    // inside the outer block, because the file is replaced when that one ends.
    EXPECT_EQ(InodeOf(kFile), before) << "the inner end wrote the file";
  }
  EXPECT_EQ(Read("A", "one"), "inner");
}

TEST(ProfileWriteSession, OtherWritersWaitAndLoseNothing) {
  PutFile(kFile, kStart);
  std::atomic<bool> written{false};
  // Declared outside the block so that it can be joined after the session ends. A join inside
  // would wait forever for a thread that is itself waiting for the session's lock.
  std::thread writer;
  {
    dvr::ProfileWriteSession session(kFile);
    writer = std::thread([&] {
      WritePrivateProfileString("Other", "k", "from the other thread", kFile);
      written = true;
    });
    for (int i = 0; i < 200; ++i) WritePrivateProfileString("Mine", ("k" + std::to_string(i)).c_str(), "v", kFile);
    // Gives the writer time to start and reach the lock. A slow start cannot make the next check
    // fail, only make it prove less.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // EXPECT rather than ASSERT: an early return would destroy a thread that is still joinable,
    // which ends the whole process.
    EXPECT_FALSE(written) << "a writer got past the session's lock";
  }
  writer.join();
  // The waiting writer reads the file again once it has the lock, so its key is added to the
  // session's 200 keys instead of replacing them.
  EXPECT_EQ(Read("Other", "k"), "from the other thread");
  EXPECT_EQ(Read("Mine", "k199"), "v");
}

}  // namespace
}  // namespace profile_session_test
