// Edit controls: typing, selection, limits, filters, password painting,
// lines and positions.
#include "platform/ui/controls/controls_test_support.h"
#include "platform/ui/window/caret.h"
#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/controls/edit_text.h"

namespace {

using dvr::ctl::EditText;
using dvr::testing::Canvas;
using dvr::testing::ControlParent;
using dvr::testing::Key;
using dvr::testing::PaintInto;
using dvr::testing::PixelsOf;
using dvr::testing::Pt;
using dvr::testing::TextOf;
using dvr::testing::TypeChars;

// Further controls in a test take kEdit + 1 and kEdit + 2, so that the parent counts their
// notifications apart from those of this one.
constexpr int kEdit = 100;

// Asks through the two DWORD pointers and reads the answers there, not from the message's packed
// result. The smaller position comes first even when the caret is at the start of the selection,
// so the pair does not tell which end the caret is on.
std::pair<int, int> Sel(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

// Byte positions in the text: "one" 0-2, "two" 4-6, the comma 7, "three" 9-13, "\r\n" 14-15,
// "four" 16-19.
TEST(EditText, WordsAndLinesFollowTheText) {
  EditText t;
  t.SetText("one two, three\r\nfour");
  EXPECT_EQ(t.NextWord(0), 4u);
  EXPECT_EQ(t.NextWord(4), 7u);  // "two" then the comma is a word of its own
  EXPECT_EQ(t.PrevWord(14), 9u);
  EXPECT_EQ(t.LineCount(), 2);
  EXPECT_EQ(t.LineStart(1), 16u);
  EXPECT_EQ(t.LineLength(0), 14u);
  EXPECT_EQ(t.LineFromChar(17), 1);
  EXPECT_EQ(t.PrevChar(16), 14u);  // "\r\n" is one step
  std::size_t a = 0, b = 0;
  t.WordAt(10, &a, &b);
  EXPECT_EQ(t.text().substr(a, b - a), "three");
}

// The five bytes must fit in four, so "z" goes and both bytes of the accented letter stay. The
// second call finds no room and no selection: it reports a cut but no change.
TEST(EditText, LimitCutsOnCharacterBoundaries) {
  EditText t;
  t.setLimit(4);
  bool changed = false;
  EXPECT_FALSE(t.ReplaceSelection("ab\xC3\xA9z", &changed));  // "abéz": é is two bytes
  EXPECT_TRUE(changed);
  EXPECT_EQ(t.text(), "ab\xC3\xA9");
  EXPECT_FALSE(t.ReplaceSelection("x", &changed));
  EXPECT_FALSE(changed);
}

// Each test gets a new fixture, hence a new parent whose record of notifications starts empty.
class EditTest : public ::testing::Test {
 protected:
  // Each edit made here has the same place and the same id, so when a test makes several, their
  // notifications add up under kEdit.
  HWND Make(DWORD style, const char* text = "") {
    return parent.Add(WC_EDIT, text, style, 10, 10, 160, 24, kEdit);
  }
  ControlParent parent;
};

// Each WM_CHAR is a change of its own, so five letters give five EN_UPDATE and five EN_CHANGE.
TEST_F(EditTest, TypingInsertsAtTheCaretAndNotifies) {
  HWND edit = Make(ES_AUTOHSCROLL);
  TypeChars(edit, "hello");
  EXPECT_EQ(TextOf(edit), "hello");
  EXPECT_EQ(Sel(edit), std::make_pair(5, 5));
  EXPECT_EQ(parent.Count(kEdit, EN_CHANGE), 5);
  EXPECT_EQ(parent.Count(kEdit, EN_UPDATE), 5);

  // Home and ">" give ">hello". End and Left put the caret at 5, Backspace takes the "l" before it
  // and Delete the "o" after it, which leaves ">hel".
  Key(edit, VK_HOME);
  TypeChars(edit, ">");
  Key(edit, VK_END);
  Key(edit, VK_LEFT);
  SendMessage(edit, WM_CHAR, VK_BACK, 1);
  Key(edit, VK_DELETE);
  EXPECT_EQ(TextOf(edit), ">hel");

  // A selection is replaced by what is typed, and by EM_REPLACESEL.
  SendMessage(edit, EM_SETSEL, 1, 3);
  // "H" replaces the selected "he" and leaves only a caret, so "E" is inserted after it and the
  // final "l" stays.
  TypeChars(edit, "HE");
  EXPECT_EQ(TextOf(edit), ">HEl");
  // An end of -1 stands for the end of the text, so 0 and -1 select everything.
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("new"));
  EXPECT_EQ(TextOf(edit), "new");
  EXPECT_EQ(Sel(edit), std::make_pair(3, 3));
}

// The on-screen keyboard's way: the program moves the focus to the field
// and presses a key itself; the key reaches the edit through the loop as
// a real one would.
TEST_F(EditTest, KeysPressedByTheProgramAreTypedIntoTheFocusedEdit) {
  // Never gets the focus; its text must stay empty, which shows that the keys follow the focus and
  // not the order of creation.
  HWND other = Make(ES_AUTOHSCROLL);
  HWND password = parent.Add(WC_EDIT, "", ES_PASSWORD | ES_AUTOHSCROLL, 10, 40, 160, 24, kEdit + 1);
  SetFocus(password);
  // A digit key, a numeric keypad key and a letter key take different ways to a character. No
  // Shift is down, so the X key types a small "x".
  for (BYTE vk : {BYTE('4'), BYTE(VK_NUMPAD0 + 2), BYTE('X')}) {
    keybd_event(vk, 0, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(vk, 0, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
  }
  // The characters come into being only here: TranslateMessage turns the key messages into
  // WM_CHAR, so the text must not be checked before the pump.
  dvr::testing::PumpInput();
  EXPECT_EQ(TextOf(password), "42x");
  EXPECT_EQ(TextOf(other), "");
}

TEST_F(EditTest, APersonTypesSelectsWithShiftArrowsAndReplaces) {
  HWND edit = Make(ES_AUTOHSCROLL);
  // The injected keys go to whichever window has the focus, so the click has to come first, and
  // the ASSERT stops the test if it did not take the focus.
  dvr::testing::ClickAt(edit, 5, 5);
  ASSERT_EQ(GetFocus(), edit);
  dvr::testing::Type("hello world");
  EXPECT_EQ(TextOf(edit), "hello world");
  dvr::inject::KeyDown(VK_SHIFT);
  // Shift stays down over five separate presses, so each one extends the same selection: from 11
  // back to 6, which is "world".
  for (int i = 0; i < 5; ++i) dvr::testing::Press(VK_LEFT);
  dvr::inject::KeyUp(VK_SHIFT);
  dvr::testing::PumpInput();
  EXPECT_EQ(Sel(edit), std::make_pair(6, 11));
  dvr::testing::Type("there");
  EXPECT_EQ(TextOf(edit), "hello there");
  // Ctrl+Shift+Left takes the word before the caret; Delete removes it.
  dvr::inject::KeyDown(VK_CONTROL);
  // Both modifiers must be down before the arrow is pressed. From 11 the caret goes back to 6, the
  // start of "there", and the anchor stays at 11.
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::testing::Press(VK_LEFT);
  dvr::inject::KeyUp(VK_SHIFT);
  dvr::inject::KeyUp(VK_CONTROL);
  dvr::testing::PumpInput();
  EXPECT_EQ(Sel(edit), std::make_pair(6, 11));
  // Delete removes the selection and leaves "hello " with its blank. Home and Delete then take the
  // "h", and Backspace at position 0 changes nothing.
  dvr::testing::Press(VK_DELETE);
  dvr::testing::Press(VK_HOME);
  dvr::testing::Press(VK_DELETE);
  dvr::testing::Press(VK_BACK);  // nothing before the caret
  EXPECT_EQ(TextOf(edit), "ello ");
}

TEST_F(EditTest, CtrlZUndoesTheLastTypingAsOneStepAndAgainRedoes) {
  HWND edit = Make(ES_AUTOHSCROLL, "cam");
  EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0)) << "text the program set is no step";
  // The x of 150 lies well to the right of the three letters, and a click there puts the caret at
  // position 3. The click also gives the edit the focus that the injected keys below need.
  dvr::testing::ClickAt(edit, 150, 5);  // the caret after the text
  dvr::testing::Type("era 1");
  EXPECT_EQ(TextOf(edit), "camera 1");
  EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
  // Ctrl is released and the queue emptied before returning, so that the typing that follows is
  // not taken for Ctrl shortcuts.
  auto ctrl = [](BYTE key) {
    dvr::inject::KeyDown(VK_CONTROL);
    dvr::testing::Press(key);
    dvr::inject::KeyUp(VK_CONTROL);
    dvr::testing::PumpInput();
  };
  ctrl('Z');
  EXPECT_EQ(TextOf(edit), "cam") << "one run of typing is one step";
  EXPECT_EQ(Sel(edit), std::make_pair(3, 3));
  ctrl('Z');
  EXPECT_EQ(TextOf(edit), "camera 1") << "undoing the undo redoes";

  // A replaced selection is its own step, and the caret moving between two
  // runs of typing splits them.
  SendMessage(edit, EM_SETSEL, 0, 3);
  // Typing over "cam" turns "camera 1" into "Cera 1". End then moves the caret, so the "0" starts
  // a new step and the next undo takes back just that "0".
  dvr::testing::Type("C");
  dvr::testing::Press(VK_END);
  dvr::testing::Type("0");
  EXPECT_EQ(TextOf(edit), "Cera 10");
  ctrl('Z');
  EXPECT_EQ(TextOf(edit), "Cera 1");
  // Five typed characters of "era 1", the undo, the redo, then "C" and "0", and the last undo: ten
  // changes. The text given at creation is not among them.
  EXPECT_EQ(parent.Count(kEdit, EN_CHANGE), 5 + 1 + 1 + 2 + 1);

  // The TRUE in wParam makes the replacement undoable, so EM_UNDO has a step to take back.
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("!"));
  EXPECT_EQ(SendMessage(edit, EM_UNDO, 0, 0), TRUE);
  EXPECT_EQ(TextOf(edit), "Cera 1");
  // With the step forgotten, WM_UNDO has nothing to restore and answers FALSE.
  SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_EQ(SendMessage(edit, WM_UNDO, 0, 0), FALSE);
  // Read-only stops the keyboard but not the program: SetWindowText still changes the text, while
  // the typed "x" and Ctrl+Z leave it alone.
  SendMessage(edit, EM_SETREADONLY, TRUE, 0);
  SetWindowText(edit, "fixed");
  dvr::testing::Type("x");
  ctrl('Z');
  EXPECT_EQ(TextOf(edit), "fixed");
}

TEST_F(EditTest, TheLimitCutsTypingAndPastingButNotSetText) {
  // The limit of 5 refuses "f" and "g" one at a time, hence two EN_MAXTEXT.
  HWND edit = Make(0);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  TypeChars(edit, "abcdefg");
  EXPECT_EQ(TextOf(edit), "abcde");
  EXPECT_EQ(parent.Count(kEdit, EN_MAXTEXT), 2);
  // Replacing the "b" keeps four bytes and leaves room for one, so only the "X" of "XYZ" goes in.
  SendMessage(edit, EM_SETSEL, 1, 2);
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("XYZ"));
  EXPECT_EQ(TextOf(edit), "aXcde");
  SetWindowText(edit, "longer than five");
  EXPECT_EQ(TextOf(edit), "longer than five");
  // A text longer than the limit does not raise it; the limit still holds for later typing.
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(EditTest, StyleFiltersWhatIsTyped) {
  // `shown` is the text after the typing and before the Backspace that follows it in the loop.
  struct Case {
    DWORD style;
    const char* typed;
    const char* shown;
  } cases[] = {
      {ES_NUMBER, "a1b2-3.", "123"},
      {ES_UPPERCASE, "abC1", "ABC1"},
      {ES_LOWERCASE, "AbC1", "abc1"},
      {ES_READONLY, "abc", "keep"},
  };
  for (const Case& c : cases) {
    HWND edit = Make(c.style, "");
    // The read-only edit needs a text to guard, and the program can set one in spite of the style.
    if (c.style == ES_READONLY) SetWindowText(edit, "keep");
    TypeChars(edit, c.typed);
    SendMessage(edit, WM_CHAR, VK_BACK, 1);
    std::string expected = c.shown;
    // Backspace takes the last character in the editable cases, "123" becoming "12", and must do
    // nothing in the read-only one.
    if (c.style != ES_READONLY) expected.pop_back();
    EXPECT_EQ(TextOf(edit), expected) << c.typed;
    DestroyWindow(edit);
  }
  // The style given at creation can be lifted later by message. The caret is still at 0, so "!"
  // lands in front of "keep".
  HWND edit = Make(ES_READONLY, "keep");
  SendMessage(edit, EM_SETREADONLY, FALSE, 0);
  TypeChars(edit, "!");
  EXPECT_EQ(TextOf(edit), "!keep");
}

// A focused edit shows a caret only while it takes typing: a read-only one
// shows none, and switching read-only on or off while focused follows.
TEST_F(EditTest, OnlyAnEditThatTakesTypingShowsACaret) {
  // Passed to CaretToDraw for the caret's place; the test looks only at the answer, whether there
  // is a caret to draw for that window.
  RECT caret{};
  HWND open = Make(0, "abc");
  SetFocus(open);
  EXPECT_TRUE(dvr::CaretToDraw(open, &caret));
  HWND fixed = Make(ES_READONLY, "keep");
  // Moving the focus also takes the caret away from the first edit, so neither edit may show one
  // now.
  SetFocus(fixed);
  EXPECT_FALSE(dvr::CaretToDraw(fixed, &caret));
  EXPECT_FALSE(dvr::CaretToDraw(open, &caret));
  // The focus does not move from here on, so the caret has to come and go with the read-only state
  // alone.
  SendMessage(fixed, EM_SETREADONLY, FALSE, 0);
  EXPECT_TRUE(dvr::CaretToDraw(fixed, &caret));
  SendMessage(fixed, EM_SETREADONLY, TRUE, 0);
  EXPECT_FALSE(dvr::CaretToDraw(fixed, &caret));
}

// An input method's character arrives whole: its bytes are one character
// for the caret, the selection and Backspace; a number field refuses it,
// and a window that takes no such characters gets the bytes as WM_CHAR.
TEST_F(EditTest, AnInputMethodCharacterGoesInAsOneCharacter) {
  HWND edit = Make(ES_AUTOHSCROLL, "abc");
  SendMessage(edit, EM_SETSEL, 1, 2);
  SendMessage(edit, WM_IME_CHAR, 0xA9C3, 1);  // "\xC3\xA9", first byte lowest
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \xA9 escape.
  EXPECT_EQ(TextOf(edit), "a\xC3\xA9" "c");
  // The caret counts bytes: one for "a" and two for the accented letter.
  EXPECT_EQ(Sel(edit), std::make_pair(3, 3));
  SendMessage(edit, WM_IME_CHAR, 'x', 1);
  EXPECT_EQ(TextOf(edit), "a\xC3\xA9x" "c");
  // Position 3 is right after the two-byte letter, so one Backspace must remove both bytes;
  // removing one would leave broken UTF-8.
  SendMessage(edit, EM_SETSEL, 3, 3);
  SendMessage(edit, WM_CHAR, VK_BACK, 1);
  EXPECT_EQ(TextOf(edit), "ax" "c");

  HWND number = parent.Add(WC_EDIT, "", ES_NUMBER, 10, 40, 160, 24, kEdit + 1);
  SendMessage(number, WM_IME_CHAR, 0xA9C3, 1);
  SendMessage(number, WM_IME_CHAR, '7', 1);
  EXPECT_EQ(TextOf(number), "7");

  // Static so that the window procedure, a lambda without captures, can reach it. It outlives the
  // test body, so it is cleared before use.
  static std::string s_bytes;
  s_bytes.clear();
  const std::string cls = dvr::testing::RegisterTestClass("ByteTaker", [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_CHAR) s_bytes += static_cast<char>(w);
    return DefWindowProc(h, m, w, l);
  });
  HWND plain = parent.Add(cls.c_str(), "", 0, 10, 70, 40, 20, kEdit + 2);
  // The bytes are packed from the lowest up: E2, 82, AC. DefWindowProc has to split them into
  // three WM_CHAR messages in that order.
  SendMessage(plain, WM_IME_CHAR, 0xAC82E2, 1);  // the euro sign
  EXPECT_EQ(s_bytes, "\xE2\x82\xAC");
}

TEST_F(EditTest, APasswordNeverShowsItsText) {
  HWND edit = Make(ES_PASSWORD);
  SetWindowText(edit, "secret");
  char buffer[32] = {};
  EXPECT_EQ(GetWindowText(edit, buffer, sizeof buffer), 6);
  EXPECT_STREQ(buffer, "secret");  // the program still reads it
  EXPECT_EQ(SendMessage(edit, EM_GETPASSWORDCHAR, 0, 0), '*');

  // The canvases have the size of the edit, 160 by 24, and equal sizes are needed to compare them
  // pixel by pixel.
  Canvas secret(160, 24), other(160, 24), empty(160, 24), plain(160, 24);
  PaintInto(edit, secret);
  SetWindowText(edit, "qwerty");
  PaintInto(edit, other);
  // Two passwords of one length paint the same picture, and it is not blank.
  EXPECT_EQ(PixelsOf(secret), PixelsOf(other));
  SetWindowText(edit, "");
  PaintInto(edit, empty);
  EXPECT_NE(PixelsOf(secret), PixelsOf(empty));
  // With the password character taken away the texts do show (so the
  // comparison above could see them).
  SetWindowText(edit, "secret");
  // A password character of 0 turns the masking off, although the window keeps its ES_PASSWORD
  // style.
  SendMessage(edit, EM_SETPASSWORDCHAR, 0, 0);
  PaintInto(edit, plain);
  EXPECT_NE(PixelsOf(secret), PixelsOf(plain));
}

TEST_F(EditTest, PasswordTextDoesNotReachTheClipboard) {
  std::string clipboard = "untouched";
  // Both functions hold a reference to the local string, so this clipboard must be taken out again
  // before the test returns.
  dvr::SetEditClipboard({[&](const std::string& text) { clipboard = text; }, [&] { return clipboard; }});
  HWND edit = Make(ES_PASSWORD, "secret");
  SendMessage(edit, EM_SETSEL, 0, -1);
  SendMessage(edit, WM_COPY, 0, 0);
  // A refused cut must leave the text in place as well; deleting it without having copied it would
  // lose it.
  SendMessage(edit, WM_CUT, 0, 0);
  EXPECT_EQ(clipboard, "untouched");
  EXPECT_EQ(TextOf(edit), "secret");
  // An ordinary edit shows that the plugged-in clipboard does work, so the untouched string above
  // is due to the password style.
  HWND plain = parent.Add(WC_EDIT, "copy me", 0, 10, 40, 160, 24, kEdit + 1);
  SendMessage(plain, EM_SETSEL, 0, 4);
  SendMessage(plain, WM_CUT, 0, 0);
  EXPECT_EQ(clipboard, "copy");
  // The cut left " me". It is selected whole, and the paste replaces it with "copy".
  SendMessage(plain, EM_SETSEL, 0, -1);
  SendMessage(plain, WM_PASTE, 0, 0);
  EXPECT_EQ(TextOf(plain), "copy");
  // An empty pair brings back the system clipboard, which the next test relies on.
  dvr::SetEditClipboard({});
}

TEST_F(EditTest, CopyAndPasteGoThroughTheSystemClipboard) {
  // Needs the system clipboard, so no clipboard may be plugged in when this runs.
  HWND from = Make(0, "camera 12");
  HWND to = parent.Add(WC_EDIT, "", 0, 10, 40, 160, 24, kEdit + 1);
  dvr::testing::ClickAt(from, 5, 5);
  // End first, then Shift+Home, selects the whole text backwards, from 9 to 0; the copy must come
  // out in text order all the same.
  dvr::testing::Press(VK_END);
  dvr::inject::KeyDown(VK_SHIFT);
  dvr::testing::Press(VK_HOME);
  dvr::inject::KeyUp(VK_SHIFT);
  dvr::inject::KeyDown(VK_CONTROL);
  dvr::testing::Press('C');
  dvr::inject::KeyUp(VK_CONTROL);
  dvr::testing::PumpInput();
  ASSERT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(parent.hwnd()));
  // The block belongs to the clipboard: it is read only while locked and is not freed here.
  const auto* held = static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT)));
  EXPECT_STREQ(held, "camera 12");
  GlobalUnlock(GetClipboardData(CF_TEXT));
  // Must be closed before the paste, because ReadClipboardText gives an empty string when it
  // cannot open the clipboard.
  CloseClipboard();

  dvr::testing::ClickAt(to, 5, 5);
  dvr::inject::KeyDown(VK_CONTROL);
  dvr::testing::Press('V');
  // The first paste leaves the caret behind the pasted text, so the second one is appended to it.
  dvr::testing::Press('V');
  dvr::inject::KeyUp(VK_CONTROL);
  dvr::testing::PumpInput();
  EXPECT_EQ(TextOf(to), "camera 12camera 12");
}

TEST_F(EditTest, PositionsAndCharactersMapBothWays) {
  HWND edit = Make(0, "abcdef");
  // Goes from character to point and back. One pixel right and two down from the corner lies
  // inside the character, away from the border with its neighbour.
  for (int i = 0; i < 6; ++i) {
    auto pos = static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0));
    // The coordinates are signed 16-bit halves of the result, so they go through SHORT to keep a
    // negative one negative.
    int x = static_cast<SHORT>(LOWORD(pos)), y = static_cast<SHORT>(HIWORD(pos));
    auto back = static_cast<std::uintptr_t>(SendMessage(edit, EM_CHARFROMPOS, 0, Pt(x + 1, y + 2)));
    EXPECT_EQ(LOWORD(back), i);
  }
  // A single-line edit has no position past its last character.
  EXPECT_EQ(SendMessage(edit, EM_POSFROMCHAR, 6, 0), -1);
  EXPECT_EQ(SendMessage(edit, EM_POSFROMCHAR, 7, 0), -1);
  // In an empty text even position 0 is past the last character.
  EXPECT_EQ(SendMessage(Make(0, ""), EM_POSFROMCHAR, 0, 0), -1);
  // A multi-line edit answers the place after its last character.
  HWND multi = Make(ES_MULTILINE, "abcdef");
  // Position 6 is the end of "abcdef" and must lie to the right of the last letter; 7 is past the
  // end and gets -1.
  auto end = static_cast<std::uintptr_t>(SendMessage(multi, EM_POSFROMCHAR, 6, 0));
  auto last = static_cast<std::uintptr_t>(SendMessage(multi, EM_POSFROMCHAR, 5, 0));
  EXPECT_NE(static_cast<LRESULT>(end), -1);
  EXPECT_GT(static_cast<SHORT>(LOWORD(end)), static_cast<SHORT>(LOWORD(last)));
  EXPECT_EQ(SendMessage(multi, EM_POSFROMCHAR, 7, 0), -1);
}

// Text the program sets notifies EN_CHANGE in a single-line edit only.
TEST_F(EditTest, SetTextNotifiesChangeOnlyInASingleLineEdit) {
  // Made without text, so that the one EN_CHANGE counted comes from SetWindowText.
  HWND single = Make(ES_AUTOHSCROLL);
  SetWindowText(single, "one");
  EXPECT_EQ(parent.Count(kEdit, EN_CHANGE), 1);
  EXPECT_EQ(parent.Count(kEdit, EN_UPDATE), 1);
  DestroyWindow(single);
  // Has the same id as the destroyed edit, so the count carries on from 1 and stays there if this
  // edit is silent.
  HWND multi = Make(ES_MULTILINE | ES_AUTOVSCROLL);
  SetWindowText(multi, "one\r\ntwo");
  EXPECT_EQ(TextOf(multi), "one\r\ntwo");
  EXPECT_EQ(parent.Count(kEdit, EN_CHANGE), 1) << "none from the multi-line edit";
  TypeChars(multi, "x");
  EXPECT_EQ(parent.Count(kEdit, EN_CHANGE), 2) << "typing still notifies";
}

TEST_F(EditTest, MouseClickPlacesTheCaretDragSelectsDoubleClickTakesAWord) {
  HWND edit = Make(0, "alpha beta gamma");
  // Gives the point of a character as mouse lParam, two pixels below its top so that it falls
  // within the line.
  auto at = [&](int index) {
    auto pos = static_cast<std::uintptr_t>(SendMessage(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0));
    return Pt(static_cast<SHORT>(LOWORD(pos)), static_cast<SHORT>(HIWORD(pos)) + 2);
  };
  SendMessage(edit, WM_LBUTTONDOWN, MK_LBUTTON, at(6));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Sel(edit), std::make_pair(6, 6));
  // The press at 6 set the anchor, and the move to 10 takes the caret behind "beta", which is 6 to
  // 9.
  SendMessage(edit, WM_MOUSEMOVE, MK_LBUTTON, at(10));
  SendMessage(edit, WM_LBUTTONUP, 0, at(10));
  EXPECT_EQ(Sel(edit), std::make_pair(6, 10));
  SendMessage(edit, WM_MOUSEMOVE, 0, at(2));  // no button: nothing changes
  EXPECT_EQ(Sel(edit), std::make_pair(6, 10));
  // Position 13 is inside "gamma", so the word from 11 up to the end of the text at 16 is
  // selected.
  SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, at(13));
  EXPECT_EQ(Sel(edit), std::make_pair(11, 16));
  EXPECT_GE(parent.Count(kEdit, EN_SETFOCUS), 1);
}

TEST_F(EditTest, MultiLineEditKeepsLines) {
  // Byte positions: "first" 0-4, "second" 7-12, "third" 15-19, with a two-byte break after each of
  // the first two lines.
  HWND edit = parent.Add(WC_EDIT, "first\r\nsecond\r\nthird", ES_MULTILINE | ES_WANTRETURN, 10, 10, 160, 80, kEdit);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 2, 0), 15);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 3, 0), -1);
  // EM_LINELENGTH takes a character position, not a line number: 8 lies in "second", which has six
  // characters.
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 8, 0), 6);
  // EM_GETLINE reads the buffer's size from its first WORD, which the text then overwrites. It
  // adds no terminator, so the length it answers bounds the comparison.
  char line[16] = {};
  *reinterpret_cast<WORD*>(line) = sizeof line;
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 6);
  EXPECT_EQ(std::string(line, 6), "second");

  SendMessage(edit, EM_SETSEL, 5, 5);
  TypeChars(edit, "\r");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 4);
  EXPECT_EQ(TextOf(edit), "first\r\n\r\nsecond\r\nthird");
  Key(edit, VK_DOWN);
  Key(edit, VK_DOWN);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 3);
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
}

}  // namespace
