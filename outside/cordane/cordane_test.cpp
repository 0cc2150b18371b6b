// The PTZ library's preset test over its protocol table, by its name and
// through its ordinal table.
#include "outside/cordane/cordane.h"

#include <gtest/gtest.h>

#include "platform/kernel/module.h"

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

}  // namespace
