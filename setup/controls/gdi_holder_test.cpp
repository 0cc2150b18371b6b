// The control factory against a recording skin: which questions each
// operation asks, in which order, and what it builds from the answers.
#include "setup/controls/gdi_holder.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_static.h"
#include "setup/controls/skin_test_window.h"

namespace corvane::controls::testing {
namespace {

// Writes a question the way the logs hold it: Call(51, {11, 1}) gives 51(11,1). The separator is
// empty before the first argument and a comma after that.
std::string Call(int ordinal, std::initializer_list<int> args) {
  std::string s = std::to_string(ordinal) + "(";
  const char* sep = "";
  for (int a : args) {
    s += sep + std::to_string(a);
    sep = ",";
  }
  return s + ")";
}

// Stands in for the skin engine so the test sees every question the
// factory asks; answers come from the tables below.
class RecordingSkin : public corvane::controls::SkinSource {
 public:
  struct Element {
    RECT rect;
    bool font = false;
    std::vector<int> values;
    COLORREF text = RGB(200, 0, 0);
  };

  // Null until the fixture's SetUp sets it; until then Note records nothing but still answers.
  std::vector<std::string>* log = nullptr;
  std::map<int, Element> elements;
  std::map<int, HBITMAP> kinds;
  std::map<int, std::string> texts;
  HBITMAP page = nullptr;

  // The id's presence in the table is the whole answer, so a test adds or erases an element to
  // change what the skin has.
  int Defines(int id) override { return Note(Call(19, {id}), elements.count(id) ? 1 : 0); }
  int GetRect(int id, RECT* rect) override {
    Note(Call(9, {id}), 0);
    *rect = elements.count(id) ? elements[id].rect : RECT{};
    return elements.count(id) ? 1 : 0;
  }
  int HasFont(int id) override { return Note(Call(8, {id}), elements.count(id) && elements[id].font ? 1 : 0); }
  int GetFont(int id, LOGFONT* font) override {
    Note(Call(39, {id}), 0);
    *font = LOGFONT{};
    font->lfHeight = -17;
    font->lfWeight = FW_BOLD;
    std::snprintf(font->lfFaceName, sizeof font->lfFaceName, "%s", "Arial");
    return 1;
  }
  // Like ValueCount, this needs an id already in the table: indexing the map with an unknown one
  // would insert an empty element, and Defines would answer 1 from then on.
  int GetColors(int id, COLORREF* text, COLORREF* back) override {
    Note(Call(16, {id}), 0);
    *text = elements[id].text;
    *back = RGB(1, 2, 3);
    return 1;
  }
  int ValueCount(int id) override { return Note(Call(56, {id}), static_cast<int>(elements[id].values.size())); }
  int Value(int id, int index) override {
    const auto& v = elements[id].values;
    return Note(Call(55, {id, index}), index < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(index)] : 0);
  }
  HBITMAP KindPicture(int kind) override {
    Note(Call(50, {kind}), 0);
    return kinds.count(kind) ? kinds[kind] : nullptr;
  }
  // The kind goes into the log but not into the rectangle: state 3 is {20, 0, 30, 10} for kind 0
  // and kind 11 alike.
  const RECT* KindStateRect(int kind, int state) override {
    Note(Call(51, {kind, state}), 0);
    return &StateRect(state);
  }
  HBITMAP PagePicture() override {
    Note("52", 0);
    return page;
  }
  // Normal takes the first 10-pixel piece and pressed the second, so the two rectangles differ.
  const RECT* ImageRect(int id, int normal) override {
    Note(Call(53, {id, normal}), 0);
    return &StateRect(normal ? 1 : 2);
  }
  const char* Text(int textId) override {
    Note(Call(54, {textId}), 0);
    return texts[textId].c_str();
  }

 private:
  // Returns the answer it is given so that a question can be logged and answered in one
  // expression. Callers with another result to give pass 0 and ignore what comes back.
  int Note(const std::string& call, int answer) {
    if (log) log->push_back(call);
    return answer;
  }
  // Callers hand out the address of the result. Map nodes stay put when others are added, so each
  // rectangle is made once per state and remains valid as long as the skin object. State 11, the
  // last of a list, is {100, 0, 110, 10} and fits the 120-pixel picture.
  const RECT& StateRect(int state) {
    auto [it, added] = states_.try_emplace(state, RECT{(state - 1) * 10, 0, state * 10, 10});
    return it->second;
  }
  std::map<int, RECT> states_;
};

// A parent that writes its font questions into the same log.
class RecordingParent : public SkinTestWindow {
 public:
  std::vector<std::string>* log = nullptr;

 protected:
  // WM_GETFONT is how a window is asked for its font, so a fallback to the parent shows up in the
  // log at its place among the skin's questions.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETFONT && log) log->push_back("parent font");
    return SkinTestWindow::WindowProc(message, wParam, lParam);
  }
};

// The fixture's skin holds kWithFont and kPlainFont; kMissing is absent until a test adds it.
constexpr int kWithFont = 5;
constexpr int kPlainFont = 6;
constexpr int kMissing = 9;
constexpr int kText = 7;

// Declared early because the fixture's Build takes a Case by reference before the struct is
// defined.
struct Case;

class ControlFactoryTest : public ::testing::Test {
 protected:
  // The holder keeps the skin's address, and skin is declared before holder, so it is constructed
  // first and destroyed later. The kinds listed are those the tests build with: 0 for buttons, 1
  // and 2 for check boxes, 5 for lists, 6 for combos and 11 for panels.
  ControlFactoryTest() : holder(&skin) {
    parent.log = &asked;
    skin.elements[kWithFont] = {RECT{10, 10, 110, 40}, true, {}};
    skin.elements[kPlainFont] = {RECT{10, 50, 110, 80}, false, {}};
    for (int kind : {0, 1, 2, 5, 6, 11}) skin.kinds[kind] = picture;
    skin.page = picture;
    skin.texts[kText] = "Caption";
  }
  void SetUp() override { skin.log = &asked; }
  // Handles waiting messages while the parent window still exists, then drops MFC's temporary CWnd
  // objects.
  void TearDown() override {
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  // Empties the log as it returns it, so each comparison sees just the questions since the last
  // call.
  std::vector<std::string> Took() {
    std::vector<std::string> out;
    out.swap(asked);
    return out;
  }
  // The case's control, built in one call that asked the skin the case's
  // questions (null when none was built).
  CWnd* Build(const Case& c);

  std::vector<std::string> asked;
  Picture picture{MakePicture(120, 20, RGB(0, 0, 255), {})};
  RecordingSkin skin;
  RecordingParent parent;
  CGdiHolder holder;
};

// The first list comes by value, so the caller's copy, such as a shared constant, is not extended.
std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// States count from 1: States(0, 4) gives 51(0,1) to 51(0,4).
std::vector<std::string> States(int kind, int count) {
  std::vector<std::string> s;
  for (int i = 1; i <= count; ++i) s.push_back(Call(51, {kind, i}));
  return s;
}
// Written out for id 5, so it fits cases built with kWithFont: first whether there is a font, then
// which.
const std::vector<std::string> kSkinFont{"8(5)", "39(5)"};

// Builds one control into a fresh slot, checks what it became, deletes it.
struct Case {
  const char* name;
  // The last parameter receives the slot as a CWnd*, which lets one loop handle controls of
  // different classes; the caller deletes the control.
  std::function<int(CGdiHolder&, CWnd*, CWnd*&)> build;
  std::vector<std::string> questions;
};

// The operation's signature picks the overload; this one fits operations that take just an id and
// a parent. The factory wants a reference to a pointer of the exact class, so a local T* is filled
// and then converted. It starts null at each call, otherwise the factory would treat the slot as
// filled.
template <class T>
std::function<int(CGdiHolder&, CWnd*, CWnd*&)> Op(int (CGdiHolder::*op)(T*&, UINT, CWnd*), UINT id) {
  return [op, id](CGdiHolder& h, CWnd* p, CWnd*& out) {
    T* slot = nullptr;
    const int r = (h.*op)(slot, id, p);
    out = slot;
    return r;
  };
}
// For operations with a text id. They are all given kText, hence 54(7) in the expected questions.
template <class T>
std::function<int(CGdiHolder&, CWnd*, CWnd*&)> Op(int (CGdiHolder::*op)(T*&, UINT, UINT, CWnd*), UINT id) {
  return [op, id](CGdiHolder& h, CWnd* p, CWnd*& out) {
    T* slot = nullptr;
    const int r = (h.*op)(slot, id, kText, p);
    out = slot;
    return r;
  };
}
// CreateSkinCombo has two overloads, and the int parameter here selects the one that takes a kind
// number.
template <class T>
std::function<int(CGdiHolder&, CWnd*, CWnd*&)> Op(int (CGdiHolder::*op)(T*&, UINT, int, CWnd*), UINT id, int kind) {
  return [op, id, kind](CGdiHolder& h, CWnd* p, CWnd*& out) {
    T* slot = nullptr;
    const int r = (h.*op)(slot, id, kind, p);
    out = slot;
    return r;
  };
}
// The check box takes both a kind and a text id, a signature that none of the Op templates
// matches.
std::function<int(CGdiHolder&, CWnd*, CWnd*&)> CheckOp(UINT id, int kind) {
  return [id, kind](CGdiHolder& h, CWnd* p, CWnd*& out) {
    CSkinButton* slot = nullptr;
    const int r = h.CreateSkinCheckBox(slot, id, kind, kText, p);
    out = slot;
    return r;
  };
}

// Uses EXPECT rather than ASSERT because gtest's fatal checks need a function returning void, so
// callers test the pointer themselves. The log must match in content and in order.
CWnd* ControlFactoryTest::Build(const Case& c) {
  CWnd* built = nullptr;
  EXPECT_EQ(c.build(holder, &parent, built), 1);
  EXPECT_EQ(Took(), c.questions);
  return built;
}

// The number before the parentheses names the question. A button with a skin font logs 19(5),
// 9(5), 50(0), four 51s, 54(7), 8(5) and 39(5). With kPlainFont, 39 gives way to a question to the
// parent, except for the combo, which stops after 8(6).
TEST_F(ControlFactoryTest, EachOperationAsksTheSkinInItsOrder) {
  const std::vector<Case> cases = {
      {"panel", Op(&CGdiHolder::CreateSkinPanel, kWithFont),
       Then({"19(5)", "9(5)", "50(11)", "51(11,1)", "56(5)", "54(7)"}, kSkinFont)},
      {"image button", Op(&CGdiHolder::CreateSkinImageButton, kWithFont),
       {"19(5)", "9(5)", "52", "53(5,1)", "53(5,0)"}},
      {"button", Op(&CGdiHolder::CreateSkinButton, kWithFont),
       Then(Then(Then({"19(5)", "9(5)", "50(0)"}, States(0, 4)), {"54(7)"}), kSkinFont)},
      {"button, parent's font", Op(&CGdiHolder::CreateSkinButton, kPlainFont),
       Then(Then({"19(6)", "9(6)", "50(0)"}, States(0, 4)), {"54(7)", "8(6)", "parent font"})},
      {"combo", Op(&CGdiHolder::CreateSkinCombo, kWithFont, 6),
       Then(Then({"19(5)", "9(5)", "50(6)"}, States(6, 3)), kSkinFont)},
      {"combo without a skin font takes none", Op(&CGdiHolder::CreateSkinCombo, kPlainFont, 6),
       Then(Then({"19(6)", "9(6)", "50(6)"}, States(6, 3)), {"8(6)"})},
      {"list", Op(&CGdiHolder::CreateSkinList, kWithFont),
       Then(Then({"19(5)", "9(5)", "50(5)"}, States(5, 11)), kSkinFont)},
      {"list, parent's font", Op(&CGdiHolder::CreateSkinList, kPlainFont),
       Then(Then({"19(6)", "9(6)", "50(5)"}, States(5, 11)), {"8(6)", "parent font"})},
      {"static", Op(&CGdiHolder::CreateSkinStatic, kWithFont), Then({"19(5)", "9(5)", "16(5)", "54(7)"}, kSkinFont)},
      {"edit", Op(&CGdiHolder::CreateSkinEdit, kPlainFont), {"19(6)", "9(6)", "8(6)", "parent font"}},
      {"edit, skin font", Op(&CGdiHolder::CreateSkinEdit, kWithFont), Then({"19(5)", "9(5)"}, kSkinFont)},
      {"check box", CheckOp(kWithFont, 1),
       Then(Then(Then({"19(5)", "9(5)", "50(1)"}, States(1, 5)), {"54(7)"}), kSkinFont)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd* built = Build(c);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->GetSafeHwnd(), nullptr);
    EXPECT_EQ(built->GetParent(), &parent);
    CRect where;
    built->GetWindowRect(&where);
    // GetWindowRect gives screen coordinates while the skin's rectangles are relative to the
    // parent, so they are converted before the comparison.
    parent.ScreenToClient(&where);
    // Combo boxes size themselves below and lists keep a one-pixel line at
    // their left; where they start is the skin's.
    const RECT expected = skin.elements[built->GetDlgCtrlID()].rect;
    EXPECT_LE(std::abs(where.left - expected.left), 1);
    EXPECT_EQ(where.top, expected.top);
    delete built;
  }
}

TEST_F(ControlFactoryTest, ControlsCarryTheSkinsTextsStylesAndColours) {
  CSkinButton* button = nullptr;
  CSkinButton* check = nullptr;
  CSkinStatic* label = nullptr;
  CSkinEdit* edit = nullptr;
  CSkinList* list = nullptr;
  holder.CreateSkinButton(button, kWithFont, kText, &parent);
  holder.CreateSkinCheckBox(check, kPlainFont, 2, kText, &parent);
  holder.CreateSkinStatic(label, kWithFont + 100, kText, &parent);  // not in the skin
  // The call above left label null, so adding this id now lets the next call fill the same slot.
  skin.elements[kMissing] = {RECT{0, 90, 100, 110}, false, {}, RGB(9, 8, 7)};
  holder.CreateSkinStatic(label, kMissing, kText, &parent);
  holder.CreateSkinEdit(edit, kWithFont, &parent);
  holder.CreateSkinList(list, kPlainFont, &parent);

  CString text;
  button->GetWindowText(text);
  EXPECT_STREQ(text, "Caption");
  EXPECT_EQ(check->GetKind(), CSkinButton::kCheckBox);
  ASSERT_NE(label, nullptr);
  label->GetText(text);
  EXPECT_STREQ(text, "Caption");
  EXPECT_EQ(label->GetBkMode(), CSkinStatic::kTransparent);
  EXPECT_TRUE(edit->GetStyle() & ES_AUTOHSCROLL);
  EXPECT_EQ(list->SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE), 0x31);
  EXPECT_TRUE(list->GetStyle() & LVS_REPORT);
  // The list was built from kPlainFont, and the edit's skin font does not pass through the holder.
  EXPECT_EQ(holder.GetFontHandle(), nullptr) << "the holder builds a font only for a list with a skin font";
  for (CWnd* w : std::initializer_list<CWnd*>{button, check, label, edit, list}) delete w;
}

TEST_F(ControlFactoryTest, AFilledSlotBuildsNothingAndAnswersWhetherTheSkinStillHasTheId) {
  CSkinButton* button = nullptr;
  ASSERT_EQ(holder.CreateSkinButton(button, kWithFont, kText, &parent), 1);
  CSkinButton* first = button;
  // Drops the questions of the first build so that the next comparison covers the second call
  // alone.
  Took();
  EXPECT_EQ(holder.CreateSkinButton(button, kWithFont, kText, &parent), 1);
  EXPECT_EQ(Took(), std::vector<std::string>{"19(5)"});
  skin.elements.erase(kWithFont);
  EXPECT_EQ(holder.CreateSkinButton(button, kWithFont, kText, &parent), 0);
  EXPECT_EQ(button, first);

  CSkinButton* check = first;
  Took();
  // kPlainFont is in the skin, so the 0 comes from the filled slot and not from a missing id.
  EXPECT_EQ(holder.CreateSkinCheckBox(check, kPlainFont, 1, kText, &parent), 0);
  EXPECT_TRUE(Took().empty()) << "a filled check-box slot answers at once";
  EXPECT_EQ(check, first);
  // button, check and first point to one object, so it is deleted once.
  delete first;
}

TEST_F(ControlFactoryTest, AnIdTheSkinLacksLeavesTheSlotEmpty) {
  const std::vector<Case> cases = {
      {"panel", Op(&CGdiHolder::CreateSkinPanel, kMissing), {}},
      {"image button", Op(&CGdiHolder::CreateSkinImageButton, kMissing), {}},
      {"button", Op(&CGdiHolder::CreateSkinButton, kMissing), {}},
      {"combo", Op(&CGdiHolder::CreateSkinCombo, kMissing, 6), {}},
      {"list", Op(&CGdiHolder::CreateSkinList, kMissing), {}},
      {"static", Op(&CGdiHolder::CreateSkinStatic, kMissing), {}},
      {"edit", Op(&CGdiHolder::CreateSkinEdit, kMissing), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as a non-null marker that is not dereferenced, so the null check below shows that the
    // operation's empty slot was written back.
    CWnd* built = reinterpret_cast<CWnd*>(1);
    // Calls build directly because Build would compare the log with the case's empty question
    // list; the one question expected is the same for each row.
    EXPECT_EQ(c.build(holder, &parent, built), 1);
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(Took(), std::vector<std::string>{"19(9)"});
  }
  CWnd* check = nullptr;
  // The check box differs from the rows above: a missing id answers 0.
  EXPECT_EQ(CheckOp(kMissing, 1)(holder, &parent, check), 0);
  EXPECT_EQ(check, nullptr);
}

TEST_F(ControlFactoryTest, AKindWithoutAPictureGivesAControlWithoutAWindow) {
  // The image button, label and edit are not in the table because they ask for no kind picture.
  // For the listed controls the questions end at 50, before any state, text or font.
  skin.kinds.clear();
  const std::vector<Case> cases = {
      {"panel", Op(&CGdiHolder::CreateSkinPanel, kWithFont), {"19(5)", "9(5)", "50(11)"}},
      {"button", Op(&CGdiHolder::CreateSkinButton, kWithFont), {"19(5)", "9(5)", "50(0)"}},
      {"combo", Op(&CGdiHolder::CreateSkinCombo, kWithFont, 6), {"19(5)", "9(5)", "50(6)"}},
      {"list", Op(&CGdiHolder::CreateSkinList, kWithFont), {"19(5)", "9(5)", "50(5)"}},
      {"check box", CheckOp(kWithFont, 2), {"19(5)", "9(5)", "50(2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CWnd* built = Build(c);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetSafeHwnd(), nullptr);
    built->ShowWindow(SW_SHOW);  // harmless without a window
    built->SetWindowText("x");
    delete built;
  }
}

TEST_F(ControlFactoryTest, APanelIsFramedOnlyByExactlyOneNonzeroValue) {
  struct Row {
    std::vector<int> values;
    bool border;
    std::vector<std::string> questions;
  };
  // The value itself (55) is asked for only when the count (56) is 1, so {1, 1} gives no border
  // without being read, while {0} is read and gives none either.
  const std::vector<Row> rows = {
      {{}, false, {"56(5)"}},
      {{1}, true, {"56(5)", "55(5,0)"}},
      {{7}, true, {"56(5)", "55(5,0)"}},
      {{0}, false, {"56(5)", "55(5,0)"}},
      {{1, 1}, false, {"56(5)"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(row.values));
    skin.elements[kWithFont].values = row.values;
    CSkinPanel* panel = nullptr;
    holder.CreateSkinPanel(panel, kWithFont, kText, &parent);
    // Keeps just the two value questions, since the first test covers the order of the rest.
    std::vector<std::string> valueQuestions;
    for (const std::string& q : Took())
      if (q.rfind("55(", 0) == 0 || q.rfind("56(", 0) == 0) valueQuestions.push_back(q);
    EXPECT_EQ(valueQuestions, row.questions);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ((panel->GetStyle() & WS_BORDER) != 0, row.border);
    EXPECT_STREQ(panel->GetCaption(), "Caption");
    EXPECT_EQ(panel->GetTextPos(), CPoint(10, 10));
    delete panel;
  }
}

TEST_F(ControlFactoryTest, IdsAreMaskedToSixteenBits) {
  // 0x12345 & 0xFFFF = 0x2345 = 9029, so the table holds the masked id, and the window must carry
  // it as its control id.
  skin.elements[0x2345] = {RECT{5, 5, 60, 30}, false, {}};
  CSkinButton* button = nullptr;
  ASSERT_EQ(holder.CreateSkinButton(button, 0x12345, kText, &parent), 1);
  const std::vector<std::string> questions = Took();
  ASSERT_GE(questions.size(), 2u);
  EXPECT_EQ(questions[0], "19(9029)");  // 0x2345
  EXPECT_EQ(questions[1], "9(9029)");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetDlgCtrlID(), 0x2345);
  delete button;
}

TEST_F(ControlFactoryTest, TheListFontLivesAsLongAsTheHolderAndIsShared) {
  HFONT font = nullptr;
  {
    CGdiHolder own(&skin);
    CSkinList* first = nullptr;
    CSkinList* second = nullptr;
    own.CreateSkinList(first, kWithFont, &parent);
    // A copy of the first element, skin font included, gives the second list an id of its own with
    // the same font answer.
    skin.elements[kMissing] = skin.elements[kWithFont];
    own.CreateSkinList(second, kMissing, &parent);
    font = own.GetFontHandle();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(first->SendMessage(WM_GETFONT)), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(second->SendMessage(WM_GETFONT)), font);
    EXPECT_EQ(::GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    // The lists go before the holder does, because they use its font handle without owning it.
    delete first;
    delete second;
  }
  // The handle serves as a bare number here: GetObjectType answers 0 for one that names no object.
  EXPECT_EQ(::GetObjectType(font), 0u) << "the holder deletes its font";
}

// The loaded default skin: every operation builds its control in one call.
TEST(ControlFactoryDefaultSkin, BuildsEachKindOfControlFromTheDefaultSkin) {
  ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 0), 1) << vizedod::LastLoadError();
  {
    // The inner block ends before UnloadSkin, so the controls, the holder and the parent are gone
    // by the time the skin is unloaded.
    SkinTestWindow parent(1024, 700);
    CGdiHolder holder;
    CSkinPanel* panel = nullptr;
    CSkinButton* button = nullptr;
    CSkinButton* image = nullptr;
    CSkinButton* check = nullptr;
    CSkinCombo* combo = nullptr;
    CSkinList* list = nullptr;
    CSkinStatic* title = nullptr;
    CSkinEdit* edit = nullptr;
    // The default skin's page ids stand in for a page's own controls.
    EXPECT_EQ(holder.CreateSkinPanel(panel, 1101, 1, &parent), 1);
    EXPECT_EQ(holder.CreateSkinButton(button, 1201, 1, &parent), 1);
    EXPECT_EQ(holder.CreateSkinImageButton(image, 1202, &parent), 1);
    EXPECT_EQ(holder.CreateSkinCheckBox(check, 1203, 1, 1, &parent), 1);
    EXPECT_EQ(holder.CreateSkinCombo(combo, 1204, 6, &parent), 1);
    // Reuses the panel's id 1101: a filled slot stops a second build, but an id already in use
    // does not.
    EXPECT_EQ(holder.CreateSkinList(list, 1101, &parent), 1);
    EXPECT_EQ(holder.CreateSkinStatic(title, 1205, 1, &parent), 1);
    EXPECT_EQ(holder.CreateSkinEdit(edit, 1205, &parent), 1);
    for (CWnd* w : std::initializer_list<CWnd*>{panel, button, image, check, combo, list, title, edit}) {
      ASSERT_NE(w, nullptr);
      EXPECT_NE(w->GetSafeHwnd(), nullptr);
    }
    CRect where;
    button->GetWindowRect(&where);
    parent.ScreenToClient(&where);
    EXPECT_EQ(where, CRect(930, 8, 1012, 36));
    EXPECT_EQ(holder.GetFontHandle(), nullptr) << "1101 has no font of its own: the list takes the parent's";
    for (CWnd* w : std::initializer_list<CWnd*>{panel, button, image, check, combo, list, title, edit}) delete w;
    SkinTestWindow::Pump();
    CWnd::DeleteTempMap();
  }
  vizedod::UnloadSkin();
}

}  // namespace
}  // namespace corvane::controls::testing
