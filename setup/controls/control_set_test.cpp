#include "setup/controls/control_set.h"

#include <gtest/gtest.h>

namespace corvane::controls::testing {
namespace {

// Counts deletions, so a test sees a control deleted once and only once.
struct CountedWnd : CWnd {
  explicit CountedWnd(int* deleted) : deleted_(deleted) {}
  ~CountedWnd() override { ++*deleted_; }
  int* deleted_;
};

TEST(ControlSet, FindsNamedMembersByIdAndDeletesEachOnceClearingItsMember) {
  int deleted = 0;
  CountedWnd* ok = nullptr;
  CountedWnd* labels[3] = {};
  CountedWnd* panel = nullptr;
  CountedWnd* never = nullptr;  // the skin lacked it: stays null
  ControlSet set;
  set.Own(ok, 10).Own(labels, 20).Own(panel).Own(never, 30);
  set.Own(ok, 99);  // naming a member again changes nothing
  ok = new CountedWnd(&deleted);
  for (auto*& label : labels) label = new CountedWnd(&deleted);
  panel = new CountedWnd(&deleted);

  EXPECT_EQ(set.Get(10), ok);
  EXPECT_EQ(set.Get(99), nullptr);
  EXPECT_EQ(set.Get(21), labels[1]);
  EXPECT_EQ(set.Get(30), nullptr);
  EXPECT_EQ(set.Get(0), nullptr) << "owned-only controls are not found by id";
  EXPECT_EQ(set.Get<CountedWnd>(22), labels[2]);

  set.DestroyAll();
  EXPECT_EQ(deleted, 5);
  EXPECT_EQ(ok, nullptr);
  EXPECT_EQ(panel, nullptr);
  for (auto* label : labels) EXPECT_EQ(label, nullptr);
  set.DestroyAll();
  EXPECT_EQ(deleted, 5);

  // The names stay: a window built again is owned again.
  ok = new CountedWnd(&deleted);
  EXPECT_EQ(set.Get(10), ok);
  set.DestroyAll();
  EXPECT_EQ(deleted, 6);
}

TEST(ControlSet, KeepsControlsWithoutMemberAndDeletesThemWithTheSet) {
  int deleted = 0;
  {
    ControlSet set;
    CWnd* kept = set.Keep(new CountedWnd(&deleted), 40);
    EXPECT_EQ(set.Get(40), kept);
    set.Keep(new CountedWnd(&deleted), 41);
    set.DestroyAll();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(set.Get(40), nullptr);
    set.Keep(new CountedWnd(&deleted), 42);
  }
  EXPECT_EQ(deleted, 3) << "a kept control the window never destroyed goes with the set";
}

TEST(ControlSet, StateOperationsSkipControlsWithoutWindow) {
  int deleted = 0;
  CountedWnd* plain = nullptr;
  ControlSet set;
  set.Own(plain, 50);
  plain = new CountedWnd(&deleted);
  EXPECT_FALSE(set.IsChecked(50));
  EXPECT_EQ(set.Text(50), "");
  set.SetText(50, "x");
  set.Enable(51, TRUE);
  set.DestroyAll();
}

}  // namespace
}  // namespace corvane::controls::testing
