#include "setup/controls/control_set.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_test_window.h"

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

// A skin of a few elements with their rectangles, a picture for every kind
// and a text for every text id.
class SmallSkin : public SkinSource {
 public:
  std::map<int, RECT> elements;

  int Defines(int id) override { return elements.count(id) ? 1 : 0; }
  int GetRect(int id, RECT* rect) override {
    *rect = elements.count(id) ? elements[id] : RECT{};
    return elements.count(id) ? 1 : 0;
  }
  int HasFont(int) override { return 0; }
  int GetFont(int, LOGFONT*) override { return 0; }
  int GetColors(int, COLORREF*, COLORREF*) override { return 0; }
  int ValueCount(int) override { return 0; }
  int Value(int, int) override { return 0; }
  HBITMAP KindPicture(int) override { return picture_; }
  const RECT* KindStateRect(int, int) override { return &state_; }
  HBITMAP PagePicture() override { return nullptr; }
  const RECT* ImageRect(int, int) override { return &state_; }
  const char* Text(int textId) override { return (texts_[textId] = "text " + std::to_string(textId)).c_str(); }

 private:
  HBITMAP picture_ = MakePicture(40, 10, RGB(90, 90, 90), {});
  RECT state_{0, 0, 10, 10};
  std::map<int, std::string> texts_;
};

// The rows a popup needs beyond the factory's: a push button that exists
// even where the skin lacks its id (a popup must be closable), radios of
// the row's group and the skin's scroll bar, both only where the skin has
// the id; each at the skin's rectangle, named by its id.
TEST(ControlSet, PushButtonRadioAndScrollBarRowsFollowTheSkin) {
  SmallSkin skin;
  skin.elements = {{71, {5, 6, 65, 26}}, {72, {5, 30, 95, 46}}, {74, {5, 50, 105, 60}}};
  CGdiHolder factory(&skin);
  SkinTestWindow parent;
  CSkinButton* ok = nullptr;
  CSkinButton* close = nullptr;
  CSkinButton* radio = nullptr;
  CSkinButton* missingRadio = nullptr;
  CSkinHScrollBar* bar = nullptr;
  CSkinHScrollBar* missingBar = nullptr;
  ControlSet set;
  set.Build({{71, ControlType::kPushButton, 350, {}, ok},
             {70, ControlType::kPushButton, 351, {}, close},
             {72, ControlType::kRadio, 500, {}, radio, 0, 0, 9},
             {73, ControlType::kRadio, 501, {}, missingRadio, 0, 0, 9},
             {74, ControlType::kScrollBar, 0, {}, bar},
             {75, ControlType::kScrollBar, 0, {}, missingBar}},
            factory, &parent);

  struct Expected {
    CWnd* control;
    UINT id;
    CRect rect;
    const char* text;
  };
  for (const Expected& e : {Expected{ok, 71, {5, 6, 65, 26}, "text 350"}, Expected{close, 70, {}, "text 351"},
                            Expected{radio, 72, {5, 30, 95, 46}, "text 500"}, Expected{bar, 74, {5, 50, 105, 60}, ""}}) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(e.control, nullptr);
    ASSERT_NE(e.control->GetSafeHwnd(), nullptr);
    EXPECT_EQ(set.Get(e.id), e.control);
    EXPECT_EQ(e.control->GetDlgCtrlID(), static_cast<int>(e.id));
    CRect rect;
    e.control->GetWindowRect(&rect);
    parent.ScreenToClient(&rect);
    EXPECT_EQ(rect, e.rect);
    if (e.text[0]) {
      EXPECT_EQ(set.Text(e.id), e.text);
    }
  }
  EXPECT_EQ(ok->GetKind(), CSkinButton::kPushButton);
  EXPECT_EQ(radio->GetKind(), CSkinButton::kRadioButton);
  EXPECT_EQ(radio->GetGroup(), 9) << "a radio row's group is its radio group";
  EXPECT_EQ(missingRadio, nullptr);
  EXPECT_EQ(missingBar, nullptr);
  EXPECT_EQ(set.Get(73), nullptr);
  EXPECT_EQ(set.Get(75), nullptr);

  // Built again, the rows keep what they made.
  CWnd* const first[] = {ok, bar};
  set.Build({{71, ControlType::kPushButton, 350, {}, ok}, {74, ControlType::kScrollBar, 0, {}, bar}}, factory, &parent);
  EXPECT_EQ(ok, first[0]);
  EXPECT_EQ(bar, first[1]);
  set.DestroyAll();
  EXPECT_EQ(ok, nullptr);
  EXPECT_EQ(bar, nullptr);
}

}  // namespace
}  // namespace corvane::controls::testing
