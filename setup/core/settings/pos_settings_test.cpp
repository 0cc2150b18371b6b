// The POS page's keys: the image size in the settings file and a device's
// hidden strings, read with their defaults and limits and written whole.
#include "setup/core/settings/pos_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/core/settings/refused_save_test_support.h"
#include "setup/core/settings/test_file.h"

// Named after the file: its names stay its own when a unity build compiles
// it together with the other settings tests.
namespace pos_settings_test {
namespace {

using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::PutFile;
using corvane::testing::ReadOnly;
using corvane::testing::WindowsFile;
namespace pos = corvane::pos_settings;

constexpr char kDevice[] = "devtype1.ini";

// The number of strings is the smaller of TOT and the limit: TOT=5 with limit 2 gives two, and
// TOT=-1 gives none because the loop never starts.
TEST(PosHideStrings, LoadTakesTotStringsUpToTheLimit) {
  // Longer than the 255 characters a string may have, so the last case shows the cut.
  const std::string longText(300, 'x');
  struct Case {
    const char* name;
    std::string file;
    int limit;
    std::vector<std::string> strings;
  } cases[] = {
      {"no section", "[DEVICE]\nName=till\n", 10, {}},
      {"two strings", "[HIDESTRING]\nTOT=2\n1=PIN\n2=CARD NO\n", 10, {"PIN", "CARD NO"}},
      {"a key missing reads empty", "[HIDESTRING]\nTOT=3\n1=a\n3=c\n", 10, {"a", "", "c"}},
      {"keys beyond TOT are not read", "[HIDESTRING]\nTOT=1\n1=a\n2=b\n", 10, {"a"}},
      {"cut to the limit", "[HIDESTRING]\nTOT=5\n1=a\n2=b\n3=c\n4=d\n5=e\n", 2, {"a", "b"}},
      {"a negative count", "[HIDESTRING]\nTOT=-1\n1=a\n", 10, {}},
      {"a string over 255 characters is cut", "[HIDESTRING]\nTOT=1\n1=" + longText + "\n", 10,
       {std::string(255, 'x')}},
  };
  for (const Case& c : cases) {
    PutFile(c.file, kDevice);
    EXPECT_EQ(pos::LoadHideStrings(WindowsFile(kDevice), c.limit), c.strings) << c.name;
  }
  // Without a file TOT reads as its default 0, so the list is empty and no error is raised.
  EXPECT_TRUE(pos::LoadHideStrings(WindowsFile("missing.ini"), 10).empty());
}

TEST(PosHideStrings, SaveWritesTheCountAndEveryStringAndReadsBack) {
  PutFile("[DEVICE]\nName=till\n[HIDESTRING]\nTOT=1\n1=old\n", kDevice);
  // The empty string in the middle must keep its place: key 2 is written blank, so "CARD NO" stays
  // under key 3 and the list reads back equal.
  const std::vector<std::string> strings = {"PIN", "", "CARD NO"};
  ASSERT_TRUE(pos::SaveHideStrings(WindowsFile(kDevice), strings));
  const auto file = IniAsMap(FileText(kDevice));
  EXPECT_EQ(file.at("hidestring"), (std::map<std::string, std::string>{
                                       {"tot", "3"}, {"1", "PIN"}, {"2", ""}, {"3", "CARD NO"}}));
  EXPECT_EQ(file.at("device").at("name"), "till") << "other sections stay";
  EXPECT_EQ(pos::LoadHideStrings(WindowsFile(kDevice), 10), strings);
}

TEST(PosHideStrings, RefusedSaveTellsAndLeavesTheFile) {
  const std::string before = "[HIDESTRING]\nTOT=1\n1=old\n";
  PutFile(before, kDevice);
  // This has to be a named object, since a temporary would be destroyed before the save below
  // runs.
  ReadOnly refused = ReadOnly::At(WindowsFile(kDevice));
  EXPECT_FALSE(pos::SaveHideStrings(WindowsFile(kDevice), {"new", "more"}));
  // The count and the strings go out together or not at all, so neither TOT=2 nor "new" may show
  // up in the file.
  EXPECT_EQ(FileText(kDevice), before);
}

TEST(PosImageSize, LoadsAnyStoredNumberAndSavesTheKey) {
  PutFile("[SYSTEM]\nChannel=4\n");
  EXPECT_EQ(pos::LoadImageSize(WindowsFile()), 0) << "missing key";
  PutFile("[SYSTEM]\nPOSDATA_IMAGESIZE=2\n");
  EXPECT_EQ(pos::LoadImageSize(WindowsFile()), 2) << "kept as stored, not cut to 0 or 1";

  PutFile("[SYSTEM]\nChannel=4\n");
  ASSERT_TRUE(pos::SaveImageSize(WindowsFile(), 1));
  const auto file = IniAsMap(FileText());
  EXPECT_EQ(file.at("system").at("posdata_imagesize"), "1");
  // The save writes one key, so its neighbour in the same section must survive.
  EXPECT_EQ(file.at("system").at("channel"), "4");
  EXPECT_EQ(pos::LoadImageSize(WindowsFile()), 1);

  ReadOnly refused = ReadOnly::At(WindowsFile());
  // The result comes straight from the profile write. The file can still be read, and the next
  // line finds the earlier 1 and not the refused 0.
  EXPECT_FALSE(pos::SaveImageSize(WindowsFile(), 0));
  EXPECT_EQ(pos::LoadImageSize(WindowsFile()), 1);
}

}  // namespace
}  // namespace pos_settings_test
