// The PTZ library's preset test over its protocol table, by its name and
// through its ordinal table.
#include "outside/cordane/cordane.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/kernel/module.h"
#include "platform/profile/profile.h"

extern "C" const DvrOrdinalExport dvr_ordinal_table[];

namespace {

TEST(Cordane, PresetTestFollowsTheProtocolTable) {
  const std::pair<int, int> cases[] = {{1, 1}, {8, 0}, {12, 0}, {14, 1}, {15, 0}, {16, 1}, {0, 0}, {17, 0}, {-1, 0}};
  for (const auto& [id, presets] : cases) EXPECT_EQ(Cordane_11(id) != 0, presets != 0) << id;
}

TEST(Cordane, OrdinalElevenIsThePresetTest) {
  FARPROC found = nullptr;
  for (const DvrOrdinalExport* e = dvr_ordinal_table; e->function; ++e) {
    if (e->ordinal == 11) found = e->function;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(reinterpret_cast<int (*)(int)>(found)(14), 1);
}

TEST(Cordane, TheProtocolListEndsWithZeroAndCutsNamesToTheBuffer) {
  char name[255];
  int count = 0;
  while (Cordane_20(count, name, sizeof name) != 0) ++count;
  EXPECT_EQ(count, 18);
  ASSERT_NE(Cordane_20(17, name, sizeof name), 0);
  EXPECT_EQ(std::strlen(name), 60u);
  char small[6] = "xxxxx";
  ASSERT_NE(Cordane_20(1, small, sizeof small), 0);
  EXPECT_STREQ(small, "Orvik");
  std::strcpy(small, "keep");
  EXPECT_EQ(Cordane_20(-1, small, sizeof small), 0);
  EXPECT_STREQ(small, "keep");
}

TEST(Cordane, OptionValuesStayWithinTheirCountsAndPersistInTheLibrarysFile) {
  EXPECT_EQ(Cordane_9(1, 3), 0);  // no second option
  EXPECT_EQ(Cordane_10(1, 3), 0);
  EXPECT_EQ(Cordane_9(0, 1), 8);
  EXPECT_EQ(Cordane_10(0, 1), 1);  // never set
  Cordane_15(0, 5, 1);
  Cordane_15(0, 9, 1);   // beyond the count: ignored
  Cordane_15(1, 1, 3);   // an option the protocol lacks: ignored
  Cordane_15(3, 1, 1);   // no fourth option
  EXPECT_EQ(Cordane_10(0, 1), 5);
  EXPECT_EQ(Cordane_10(0, 2), 1);  // each protocol its own
  // Kept in the Windows directory, where a later run finds it.
  EXPECT_EQ(GetPrivateProfileInt("Protocol1", "Option1", 0, "Cordane.ini"), 5u);
  EXPECT_EQ(Cordane_9(0, 18), 0);
  EXPECT_EQ(Cordane_9(0, -1), 0);
}

TEST(Cordane, TheTourFlagIsKeptPerCamera) {
  EXPECT_EQ(Cordane_25(2), 0);
  Cordane_26(2, 7);
  EXPECT_EQ(Cordane_25(2), 1);
  EXPECT_EQ(Cordane_25(3), 0);
  Cordane_26(2, 0);
  EXPECT_EQ(Cordane_25(2), 0);
}

}  // namespace
