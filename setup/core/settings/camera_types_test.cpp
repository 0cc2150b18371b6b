// The cameras' types read over the file's channel count, and the restore's
// reset of IP cameras in the file itself.
#include "setup/core/settings/camera_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"

// Named after the file: its names stay its own when a unity build compiles
// it together with the other settings tests.
namespace camera_types_test {
namespace {

using corvane::testing::FileText;
using corvane::testing::KeyChanges;
using corvane::testing::PutFile;
using corvane::testing::ReadOnly;
using corvane::testing::WindowsFile;
namespace types = corvane::camera_types;

// Sections are numbered from 1, and no SYSTEM section is included: a case either puts its own
// BD_CHANNEL in front or relies on the default count.
std::string Cameras(int count, int type) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "[Camera" + std::to_string(i) + "]\nTYPE=" + std::to_string(type) + "\nImage_Resolution=3\n";
  }
  return text;
}

// The limit and the file's count both bound the result: 40 cameras give 32 types with a limit of
// 32, and 40 with a limit of 1000. Cameras without a section read as 0, so two sections under the
// default count of 16 give fourteen zeros. Negative types are returned unchanged.
TEST(CameraTypes, LoadReadsTheChannelCountUpToTheLimit) {
  struct Case {
    const char* name;
    std::string file;
    int limit;
    std::vector<int> types;
  } cases[] = {
      {"no channel count reads 16", Cameras(2, 1), 32, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"three channels", "[SYSTEM]\nBD_CHANNEL=3\n[Camera1]\nTYPE=2\n[Camera3]\nTYPE=-1\n", 32, {2, 0, -1}},
      {"cut to the limit", "[SYSTEM]\nBD_CHANNEL=40\n" + Cameras(40, 4), 32, std::vector<int>(32, 4)},
      {"beyond 32 when asked", "[SYSTEM]\nBD_CHANNEL=40\n" + Cameras(40, 4), 1000, std::vector<int>(40, 4)},
      {"a count below 1", "[SYSTEM]\nBD_CHANNEL=-2\n" + Cameras(2, 1), 32, {}},
  };
  for (const Case& c : cases) {
    PutFile(c.file);
    EXPECT_EQ(types::Load(WindowsFile(), c.limit), c.types) << c.name;
  }
}

// Camera2 with type -1 and the uncounted Camera4 keep their values. Camera3 has no resolution key
// and gains one with 0, shown as "(none) -> 0".
TEST(CameraTypes, ResetIpCamerasZeroesTypeAndResolutionOfEveryCountedIpCamera) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> changes;
  } cases[] = {
      {"only types above 0, only counted cameras",
       "[SYSTEM]\nBD_CHANNEL=3\n[Camera1]\nTYPE=2\nImage_Resolution=5\n[Camera2]\nTYPE=-1\nImage_Resolution=4\n"
       "[Camera3]\nTYPE=1\n[Camera4]\nTYPE=2\nImage_Resolution=3\n",
       {"camera1/image_resolution: 5 -> 0", "camera1/type: 2 -> 0", "camera3/image_resolution: (none) -> 0",
        "camera3/type: 1 -> 0"}},
      {"cameras beyond 32 as the file counts them", "[SYSTEM]\nBD_CHANNEL=33\n[Camera33]\nTYPE=1\nImage_Resolution=2\n",
       {"camera33/image_resolution: 2 -> 0", "camera33/type: 1 -> 0"}},
      {"a count below 1 changes nothing", "[SYSTEM]\nBD_CHANNEL=0\n[Camera1]\nTYPE=1\n", {}},
  };
  for (const Case& c : cases) {
    PutFile(c.file);
    // TRUE is also expected when nothing needs changing, as in the last case.
    EXPECT_TRUE(types::ResetIpCameras(WindowsFile())) << c.name;
    // Comparing the whole file before and after also catches changes to keys that should have been
    // left alone.
    EXPECT_EQ(KeyChanges(c.file, FileText()), c.changes) << c.name;
  }
}

TEST(CameraTypes, RefusedResetTellsAndLeavesTheFile) {
  // The type has to be above 0; otherwise the reset would return TRUE before trying to save.
  const std::string before = "[SYSTEM]\nBD_CHANNEL=1\n[Camera1]\nTYPE=1\n";
  PutFile(before);
  // Held in a named variable so that it lasts through both checks below.
  ReadOnly refused = ReadOnly::At(WindowsFile());
  EXPECT_FALSE(types::ResetIpCameras(WindowsFile()));
  EXPECT_EQ(FileText(), before);
}

}  // namespace
}  // namespace camera_types_test
