#include "setup/controls/control_set.h"

#include <gtest/gtest.h>

#include <vector>

#include "setup/controls/gdi_holder.h"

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

// A window that builds its table again (the camera page on each view
// change) keeps what it has, makes only what is missing, and a control
// destroyed by id is made anew; nothing is made twice or deleted twice.
TEST(ControlSet, HookRowsBuiltAgainKeepTheirControlsAndRemakeOnlyWhatWasDestroyed) {
  int deleted = 0;
  std::vector<UINT> made;
  const ControlHook hook = [&](const ControlSpec& row) -> CWnd* {
    made.push_back(row.id * 10 + static_cast<UINT>(row.own));
    return new CountedWnd(&deleted);
  };
  CGdiHolder factory;  // hook rows never ask it
  ControlSet set;
  auto build = [&] {
    return set.Build({{60, ControlType::kHook, 0, {}, {}, 0, 1}, {61, ControlType::kHook, 0, {}, {}, 0, 2}}, factory,
                     nullptr, hook);
  };
  const std::vector<CWnd*> first = build();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(made, (std::vector<UINT>{601, 612})) << "the hook is told each row's own kind";
  EXPECT_EQ(set.Get(60), first[0]);
  EXPECT_EQ(set.Get(61), first[1]);

  EXPECT_EQ(build(), first);
  EXPECT_EQ(made.size(), 2u) << "controls the set holds are not made again";

  set.Destroy(61);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(set.Get(61), nullptr);
  EXPECT_EQ(set.Get(60), first[0]);
  const std::vector<CWnd*> again = build();
  EXPECT_EQ(made, (std::vector<UINT>{601, 612, 612}));
  EXPECT_EQ(again[0], first[0]);
  EXPECT_EQ(set.Get(61), again[1]);

  set.DestroyAll();
  EXPECT_EQ(deleted, 3);
  set.DestroyAll();
  EXPECT_EQ(deleted, 3);
}

TEST(ControlSet, AHookRowWithoutAHookOrControlBuildsNothing) {
  int deleted = 0;
  CGdiHolder factory;
  ControlSet set;
  EXPECT_EQ(set.Build({61, ControlType::kHook}, factory, nullptr), nullptr);
  EXPECT_EQ(set.Get(61), nullptr);
  const ControlHook none = [](const ControlSpec&) -> CWnd* { return nullptr; };
  EXPECT_EQ(set.Build({62, ControlType::kHook}, factory, nullptr, none), nullptr);
  // A member filled since is the set's under the row's id.
  CountedWnd* member = nullptr;
  set.Build({63, ControlType::kHook, 0, {}, member}, factory, nullptr, none);
  member = new CountedWnd(&deleted);
  EXPECT_EQ(set.Get(63), member);
  set.DestroyAll();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(member, nullptr);
}

}  // namespace
}  // namespace corvane::controls::testing
