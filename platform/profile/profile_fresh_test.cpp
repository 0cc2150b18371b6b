// A read right after this process changed the file by other means than the
// profile functions sees the change, without waiting for the watcher thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/files/file_api.h"
#include "platform/profile/profile.h"

// Named after the file: its helpers share names with profile_test.cpp's.
namespace profile_fresh_test {
namespace {

constexpr const char* kFile = "C:\\Windows\\tobrin.tmp";

std::string Read(const char* file = kFile) {
  char buffer[64];
  GetPrivateProfileString("S", "k", "<missing>", buffer, sizeof buffer, file);
  return buffer;
}

// CREATE_ALWAYS empties an existing file first, so each call passes through a zero-length state
// before the new text lands. The handle is closed before the result is judged, so a short write
// leaves none open.
bool WriteThroughHandle(const char* file, const std::string& text) {
  HANDLE h = CreateFile(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(h);
  return ok && written == text.size();
}

TEST(ProfileFreshness, ReadsRightAfterAWriteThroughTheFileApiSeeIt) {
  CreateDirectory("C:\\Windows", nullptr);
  // The read that ends one round leaves the file cached, so from the second round on a write has a
  // stale entry to beat.
  for (int i = 0; i < 300; ++i) {
    const std::string value = "v" + std::to_string(i);
    ASSERT_TRUE(WriteThroughHandle(kFile, "[S]\r\nk=" + value + "\r\n"));
    ASSERT_EQ(Read(), value) << "round " << i;
  }
}

TEST(ProfileFreshness, ReadsRightAfterCopyMoveAndDeleteSeeThem) {
  CreateDirectory("C:\\Windows", nullptr);
  const char* other = "C:\\Windows\\received.tmp";
  for (int i = 0; i < 100; ++i) {
    const std::string value = "r" + std::to_string(i);
    ASSERT_TRUE(WriteThroughHandle(other, "[S]\r\nk=" + value + "\r\n"));
    // Writing the other file must leave kFile's answer alone: round 1 still expects "r0m", moved
    // there in round 0. Round 0 needs kFile to be absent at the start.
    ASSERT_EQ(Read(), i == 0 ? "<missing>" : "r" + std::to_string(i - 1) + "m");
    ASSERT_TRUE(CopyFile(other, kFile, FALSE));
    ASSERT_EQ(Read(), value);
    ASSERT_TRUE(WriteThroughHandle(other, "[S]\r\nk=" + value + "m\r\n"));
    ASSERT_TRUE(MoveFileEx(other, kFile, MOVEFILE_REPLACE_EXISTING));
    ASSERT_EQ(Read(), value + "m");
    if (i % 10 == 9) {
      ASSERT_TRUE(DeleteFile(kFile));
      ASSERT_EQ(Read(), "<missing>");
      // Puts back what the delete took, since round 10 begins by expecting "r9m".
      ASSERT_TRUE(WriteThroughHandle(kFile, "[S]\r\nk=" + value + "m\r\n"));
    }
  }
}

TEST(ProfileFreshness, AWriteKeptOpenIsSeenBeforeTheClose) {
  CreateDirectory("C:\\Windows", nullptr);
  ASSERT_TRUE(WriteThroughHandle(kFile, "[S]\r\nk=old\r\n"));
  ASSERT_EQ(Read(), "old");
  HANDLE h = CreateFile(kFile, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // As long as the old text (12 bytes), because OPEN_EXISTING does not truncate and a shorter text
  // would leave a tail of the old one.
  const char text[] = "[S]\r\nk=new\r\n";
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, text, sizeof text - 1, &written, nullptr));
  // Only the modify event can report this change, as the close-after-write event has not happened
  // yet.
  EXPECT_EQ(Read(), "new");
  CloseHandle(h);
}

}  // namespace
}  // namespace profile_fresh_test
