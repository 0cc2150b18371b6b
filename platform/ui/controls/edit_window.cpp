// Edit controls: messages, keys, mouse and notifications.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>

#include "platform/ui/controls/edit_state.h"

namespace dvr {
namespace {
// Guards g_clipboard and stays locked while its put or get runs, so neither function may call
// SetEditClipboard.
std::mutex g_clipboardLock;
EditClipboard g_clipboard;
}  // namespace

void SetEditClipboard(EditClipboard clipboard) {
  std::lock_guard lock(g_clipboardLock);
  g_clipboard = std::move(clipboard);
}

}  // namespace dvr

namespace dvr::ctl {
namespace {

// The limit a multi-line edit starts with, what EM_LIMITTEXT sets for 0, and the most it accepts.
constexpr std::size_t kNoLimit = 0x7FFFFFFE;

bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// A clipboard plugged in with SetEditClipboard, else the system's.
void PutOnClipboard(HWND hwnd, const std::string& text) {
  {
    std::lock_guard lock(g_clipboardLock);
    // One plugged-in function is enough to leave the system's clipboard alone: with only get set a
    // copied text is dropped, and with only put set FromClipboard answers an empty string.
    if (g_clipboard.put || g_clipboard.get) {
      if (g_clipboard.put) g_clipboard.put(text);
      return;
    }
  }
  WriteClipboardText(hwnd, text);
}

std::string FromClipboard(HWND hwnd) {
  {
    std::lock_guard lock(g_clipboardLock);
    if (g_clipboard.put || g_clipboard.get) return g_clipboard.get ? g_clipboard.get() : std::string();
  }
  // The inner block has released the lock by now; it is held only for the plugged-in clipboard.
  return ReadClipboardText(hwnd);
}

// After any change of the text: view, notifications, caret. The parent
// may change the text again or destroy the edit while it is notified.
// `notifyChange` false: EN_CHANGE is not sent (a multi-line edit's text set
// by WM_SETTEXT, as Windows does).
void AfterChange(HWND hwnd, bool notifyChange = true) {
  if (auto* s = StateOf<EditState>(hwnd)) {
    ScrollToCaret(*s);
    Redraw(hwnd);
  }
  Command(hwnd, EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  if (notifyChange) Command(hwnd, EN_CHANGE);
  // Looked up afresh, because a pointer taken before the notifications may belong to a destroyed
  // edit.
  if (auto* s = StateOf<EditState>(hwnd)) PlaceCaret(*s);
}

// Replaces the selection; EN_MAXTEXT when the limit cut the insertion.
// `typed`: a character typed at the caret (it joins the typing before it
// in one undo step).
void Replace(HWND hwnd, const std::string& insert, bool typed = false) {
  auto* s = StateOf<EditState>(hwnd);
  if (!s) return;
  bool changed = false;
  // Before has to see the text and selection as they were. After has to run ahead of AfterChange,
  // whose notifications may bring in another change that uses the undo state itself.
  s->undo.Before(s->model, typed);
  bool whole = s->model.ReplaceSelection(insert, &changed);
  s->undo.After(s->model, changed, typed);
  if (changed) {
    s->modified = true;
    AfterChange(hwnd);
  }
  // Also sent when nothing at all fitted. The state is not touched here, as the edit may be gone
  // after AfterChange.
  if (!whole && IsWindow(hwnd)) Command(hwnd, EN_MAXTEXT);
}

// Called once the model has its new selection. Interrupt makes the next typed character start a
// new undo step, even if the caret has come back to where typing ended. Scrolling comes before
// PlaceCaret, which needs the final offsets.
void SelectionMoved(EditState& s) {
  s.undo.Interrupt();
  ScrollToCaret(s);
  Redraw(s.hwnd, false);
  PlaceCaret(s);
}

void Copy(EditState& s) {
  // Works from the style, so password text is not copied even when passwordChar is 0 and the text
  // shows plainly.
  if (!s.model.hasSelection() || (StyleOf(s.hwnd) & ES_PASSWORD)) return;
  PutOnClipboard(s.hwnd, s.model.text().substr(s.model.selStart(), s.model.selEnd() - s.model.selStart()));
}

// What typing `c` inserts after the style's filters; empty when refused.
std::string Filtered(HWND hwnd, unsigned char c) {
  DWORD style = StyleOf(hwnd);
  if ((style & ES_NUMBER) && !(c >= '0' && c <= '9')) return {};
  if (style & ES_UPPERCASE) c = static_cast<unsigned char>(std::toupper(c));
  if (style & ES_LOWERCASE) c = static_cast<unsigned char>(std::tolower(c));
  return std::string(1, static_cast<char>(c));
}

void OnChar(EditState& s, WPARAM ch) {
  HWND hwnd = s.hwnd;
  // These control codes come before the read-only test, so that selecting all and copying work in
  // a read-only edit too.
  switch (ch) {
    case 1:  // Ctrl+A
      s.model.Select(0, -1);
      SelectionMoved(s);
      return;
    case 3:  // Ctrl+C
      Copy(s);
      return;
    case 22:  // Ctrl+V
      // Sent as a message rather than called, so a subclassed window procedure sees a paste from
      // the keyboard like any other.
      SendMessage(hwnd, WM_PASTE, 0, 0);
      return;
    case 24:  // Ctrl+X
      SendMessage(hwnd, WM_CUT, 0, 0);
      return;
    case 26:  // Ctrl+Z
      // Undo does not look at the style, so the key is held back here.
      if (!ReadOnly(hwnd)) SendMessage(hwnd, WM_UNDO, 0, 0);
      return;
  }
  if (ReadOnly(hwnd)) return;
  // 0x7F is what Ctrl+Backspace types; it deletes back to the start of a word. Without a selection
  // the caret is first moved back with the anchor kept, so that Replace has a selection to remove.
  // An existing selection is removed as it is.
  if (ch == VK_BACK || ch == 0x7F) {
    if (!s.model.hasSelection()) {
      std::size_t to = ch == 0x7F ? s.model.PrevWord(s.model.caret()) : s.model.PrevChar(s.model.caret());
      s.model.MoveCaret(to, true);
    }
    Replace(hwnd, "");
    return;
  }
  // Either code becomes the full line break "\r\n". A single-line edit ignores the key.
  if (ch == '\r' || ch == '\n') {
    if (Multi(hwnd)) Replace(hwnd, "\r\n");
    return;
  }
  if (ch == '\t') {
    if (Multi(hwnd)) Replace(hwnd, "\t");
    return;
  }
  if (ch < 0x20 || ch > 0xFF) return;
  std::string piece = Filtered(hwnd, static_cast<unsigned char>(ch));
  // The only call in this function with `typed` set: letters in a row share one undo step, while a
  // line break, tab or deletion makes its own.
  if (!piece.empty()) Replace(hwnd, piece, true);
}

// A character from an input method: its UTF-8 bytes (first byte lowest)
// go in as one character; a single byte is typed as WM_CHAR types it.
void OnImeChar(EditState& s, WPARAM packed) {
  std::string bytes;
  // 0xA9C3 gives the bytes C3 A9, the letter é. It stops at a zero byte or after four, the longest
  // UTF-8 character.
  for (WPARAM rest = packed; rest != 0 && bytes.size() < 4; rest >>= 8) bytes += static_cast<char>(rest & 0xFF);
  if (bytes.size() <= 1) {
    OnChar(s, packed & 0xFF);
    return;
  }
  // A character of several bytes is never a digit from 0 to 9, so ES_NUMBER refuses it outright.
  if (ReadOnly(s.hwnd) || (StyleOf(s.hwnd) & ES_NUMBER)) return;
  Replace(s.hwnd, bytes, true);
}

// Keys a combo box's field hands to its combo box.
bool ForwardToCombo(EditState& s, UINT message, WPARAM vk, LPARAM lParam) {
  if (!s.combo) return false;
  bool dropped = SendMessage(s.combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  // Enter and Escape go to the combo box only while its list is dropped; otherwise they stay with
  // the field. Up, Down and the page keys always go, so OnKeyDown does not see them in a combo
  // box.
  bool take = vk == VK_F4 || vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
              (dropped && (vk == VK_RETURN || vk == VK_ESCAPE)) || message == WM_SYSKEYDOWN;
  if (!take) return false;
  SendMessage(s.combo, message, vk, lParam);
  return true;
}

void OnKeyDown(EditState& s, WPARAM vk) {
  HWND hwnd = s.hwnd;
  bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  const EditText& t = s.model;
  // Caret and line as they were when the key came; `t` itself follows the model as it changes.
  std::size_t caret = t.caret();
  int line = t.LineFromChar(caret);
  auto move = [&](std::size_t pos) {
    s.model.MoveCaret(pos, shift);
    SelectionMoved(s);
  };
  auto lineMove = [&](int lines) {
    if (!Multi(hwnd)) return;
    POINT p = PosFromChar(s, caret);
    EditLayout layout = LayoutOf(s);
    int target = std::clamp(line + lines, 0, t.LineCount() - 1);
    int firstLine = s.firstLine;
    p.y += (target - line) * layout.lineHeight;
    std::size_t pos = CharFromPos(s, p);
    s.firstLine = firstLine;
    move(pos);
  };
  switch (vk) {
    case VK_LEFT:
      // Without Shift or Ctrl an arrow drops the selection and goes to its edge: with 3 to 8
      // selected, Left gives 3 and Right gives 8, wherever the caret was.
      if (!shift && t.hasSelection() && !ctrl) return move(t.selStart());
      return move(ctrl ? t.PrevWord(caret) : t.PrevChar(caret));
    case VK_RIGHT:
      if (!shift && t.hasSelection() && !ctrl) return move(t.selEnd());
      return move(ctrl ? t.NextWord(caret) : t.NextChar(caret));
    case VK_HOME:
      return move(ctrl ? 0 : t.LineStart(line));
    case VK_END:
      return move(ctrl ? t.text().size() : t.LineEnd(line));
    case VK_UP:
      return lineMove(-1);
    case VK_DOWN:
      return lineMove(1);
    case VK_PRIOR:
      return lineMove(-LayoutOf(s).visibleLines);
    case VK_NEXT:
      return lineMove(LayoutOf(s).visibleLines);
    case VK_DELETE:
      // Ahead of the read-only test because Clipboard makes that test itself.
      if (shift) return void(SendMessage(hwnd, WM_CUT, 0, 0));
      if (ReadOnly(hwnd)) return;
      // As with Backspace, what is to go is selected first and then replaced by nothing.
      if (!t.hasSelection()) s.model.MoveCaret(ctrl ? t.NextWord(caret) : t.NextChar(caret), true);
      return Replace(hwnd, "");
    case VK_INSERT:
      if (ctrl) return Copy(s);
      if (shift) SendMessage(hwnd, WM_PASTE, 0, 0);
      return;
  }
}

void OnButtonDown(EditState& s, LPARAM lParam, WPARAM keys, bool word) {
  HWND hwnd = s.hwnd;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus runs the parent's EN_SETFOCUS handler, which may destroy the edit, so the state is
  // fetched again and `s` is not used from here on.
  auto* st = StateOf<EditState>(hwnd);
  if (!st) return;
  std::size_t pos = CharFromPos(*st, PointOf(lParam));
  // A double click selects the word and takes no capture, so moving the mouse afterwards does not
  // stretch the selection.
  if (word) {
    std::size_t a = 0, b = 0;
    st->model.WordAt(pos, &a, &b);
    st->model.Select(static_cast<long>(a), static_cast<long>(b));
  } else {
    st->model.MoveCaret(pos, (keys & MK_SHIFT) != 0);
    // OnMouseMove wants both this flag and the capture. The capture keeps the moves coming when
    // the pointer leaves the window.
    st->selecting = true;
    SetCapture(hwnd);
  }
  SelectionMoved(*st);
}

void OnMouseMove(EditState& s, LPARAM lParam) {
  if (!s.selecting || GetCapture() != s.hwnd) return;
  // CharFromPos answers the nearest position for a point outside the text, and SelectionMoved then
  // scrolls there, so a drag past the edge pulls the view along.
  s.model.MoveCaret(CharFromPos(s, PointOf(lParam)), true);
  SelectionMoved(s);
}

// A read-only edit shows no caret: a caret would invite typing that the
// edit ignores. Its text can still be selected and copied.
void ShowTypingCaret(EditState& s) {
  if (ReadOnly(s.hwnd)) return;
  CreateCaret(s.hwnd, nullptr, 1, LayoutOf(s).lineHeight);
  PlaceCaret(s);
  ShowCaret(s.hwnd);
}

void OnFocus(EditState& s, bool gained, HWND other) {
  HWND hwnd = s.hwnd;
  // Set before ShowTypingCaret, since PlaceCaret does nothing while this is false.
  s.focused = gained;
  if (gained) {
    ShowTypingCaret(s);
  } else {
    s.selecting = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    DestroyCaret();
  }
  // The selection is painted only with the focus, unless ES_NOHIDESEL is set, so it has to appear
  // or vanish now.
  Redraw(hwnd, false);
  // Sent last: the parent may destroy the edit here, and `s` is not used after it.
  Command(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
  (void)other;
}

UINT DialogCode(HWND hwnd) {
  UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // Without ES_WANTRETURN a dialog keeps Enter for its default button.
  if (Multi(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
  return code;
}

// Takes the low 32 bits as signed, so -1 is understood whether the sender widened it to 64 bits or
// passed 0xFFFFFFFF.
long SignedParam(WPARAM w) { return static_cast<long>(static_cast<int>(static_cast<std::uint32_t>(w))); }

// Last in the chain of message functions: what is not known here either is answered with 0.
LRESULT LineMessages(EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  const EditText& t = s.model;
  int caretLine = t.LineFromChar(t.caret());
  switch (message) {
    case EM_GETLINECOUNT:
      return t.LineCount();
    case EM_LINEINDEX: {
      int line = SignedParam(wParam) < 0 ? caretLine : static_cast<int>(wParam);
      std::size_t start = t.LineStart(line);
      return start == EditText::npos ? -1 : static_cast<LRESULT>(start);
    }
    case EM_LINEFROMCHAR:
      return SignedParam(wParam) < 0 ? caretLine : t.LineFromChar(wParam);
    case EM_LINELENGTH: {
      if (SignedParam(wParam) < 0) {
        if (!t.hasSelection()) return static_cast<LRESULT>(t.LineLength(caretLine));
        int a = t.LineFromChar(t.selStart()), b = t.LineFromChar(t.selEnd());
        // Counts the unselected characters on the lines the selection touches: in "hello\r\nworld"
        // with 2 to 9 selected, "he" and "rld" are left, which makes 5.
        return static_cast<LRESULT>((t.selStart() - t.LineStart(a)) + (t.LineEnd(b) - t.selEnd()));
      }
      if (wParam > t.text().size()) return 0;
      return static_cast<LRESULT>(t.LineLength(t.LineFromChar(wParam)));
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<char*>(lParam);
      if (!buffer) return 0;
      // The caller puts the buffer's size in its first WORD, so it must be read before the line is
      // copied over it. No terminating zero is written; the answer is the length.
      WORD room = 0;
      std::memcpy(&room, buffer, sizeof room);
      // A single-line edit ignores the line number.
      int line = Multi(s.hwnd) ? static_cast<int>(wParam) : 0;
      std::size_t start = t.LineStart(line);
      if (start == EditText::npos) return 0;
      std::size_t n = std::min<std::size_t>(t.LineLength(line), room);
      std::memcpy(buffer, t.text().data() + start, n);
      return static_cast<LRESULT>(n);
    }
  }
  return 0;
}

LRESULT Undo(EditState& s) {
  if (!s.undo.Undo(s.model)) return FALSE;
  // Set after an undo as well, even if the text is back to what the program put in.
  s.modified = true;
  AfterChange(s.hwnd);
  return TRUE;
}

LRESULT TextMessages(EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  switch (message) {
    case WM_SETTEXT: {
      std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      // The limit is the user's: text the program sets is taken whole.
      s.model.SetText(text);
      // All state is reset before AfterChange, so a parent that reads or changes the text while
      // notified finds the edit settled.
      s.undo.Clear();
      s.modified = false;
      s.xOffset = 0;
      s.firstLine = 0;
      AfterChange(hwnd, !Multi(hwnd));
      return TRUE;
    }
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // wParam counts the terminating zero: with 6, "hello world" gives "hello" and the zero. The
      // cut falls on a character boundary, so the answer can be smaller than the room.
      std::string text = CutToBytes(s.model.text(), wParam - 1);
      std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
      return static_cast<LRESULT>(text.size());
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.model.text().size());
    case EM_GETSEL: {
      auto start = static_cast<DWORD>(s.model.selStart()), end = static_cast<DWORD>(s.model.selEnd());
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      // The full offsets go out through the pointers; the packed answer holds 16 bits for each and
      // stops at 65535.
      return static_cast<LRESULT>(MAKELONG(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF)));
    }
    case EM_SETSEL:
      s.model.Select(SignedParam(wParam), static_cast<long>(static_cast<int>(lParam)));
      SelectionMoved(s);
      return 0;
    case EM_REPLACESEL:
      Replace(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      if (!wParam) s.undo.Clear();  // the caller said it cannot be undone
      return 0;
    case EM_CANUNDO:
      return s.undo.CanUndo() ? TRUE : FALSE;
    case EM_UNDO:
      return Undo(s);
    case EM_EMPTYUNDOBUFFER:
      s.undo.Clear();
      return 0;
    case EM_LIMITTEXT:
      // Only later insertions are measured against it; text already longer stays.
      s.model.setLimit(wParam == 0 ? kNoLimit : std::min<std::size_t>(wParam, kNoLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s.model.limit());
    case EM_GETMODIFY:
      return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.modified = wParam != 0;
      return 0;
  }
  return LineMessages(s, message, wParam, lParam);
}

// First in the chain: what it does not know goes to TextMessages and from there to LineMessages.
LRESULT ViewMessages(EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = s.hwnd;
  switch (message) {
    case EM_POSFROMCHAR: {
      // Past the last character: -1. A multi-line edit still answers the
      // place after its last character, where its caret can stand.
      if (wParam > s.model.text().size() || (wParam == s.model.text().size() && !Multi(hwnd))) return -1;
      POINT p = PosFromChar(s, wParam);
      // Each coordinate keeps its low 16 bits, so a place scrolled off to the left or top has to
      // be read back as signed.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case EM_CHARFROMPOS: {
      std::size_t pos = CharFromPos(s, PointOf(lParam));
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<std::size_t>(pos, 0xFFFF)),
                                           static_cast<WORD>(s.model.LineFromChar(pos))));
    }
    case EM_SCROLLCARET:
      if (ScrollToCaret(s)) Redraw(hwnd, false);
      PlaceCaret(s);
      return TRUE;
    case EM_GETFIRSTVISIBLELINE:
      // A multi-line edit answers a line; a single-line one answers the first character in view.
      return Multi(hwnd) ? s.firstLine : static_cast<LRESULT>(CharFromPos(s, POINT{LayoutOf(s).format.left, 0}));
    case EM_SETREADONLY: {
      DWORD style = StyleOf(hwnd);
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_READONLY) : (style & ~ES_READONLY)));
      if (s.focused) {
        // Destroyed in either case; ShowTypingCaret makes a new one only if the edit can now be
        // typed in.
        DestroyCaret();
        ShowTypingCaret(s);
      }
      Redraw(hwnd);
      return TRUE;
    }
    case EM_SETPASSWORDCHAR: {
      s.passwordChar = static_cast<char>(wParam);
      DWORD style = StyleOf(hwnd);
      // Style and character change together because Shown masks only when both are set.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
      Redraw(hwnd);
      return 0;
    }
    case EM_GETPASSWORDCHAR:
      // Through unsigned char, so that a mask above 127 does not come back negative.
      return (StyleOf(hwnd) & ES_PASSWORD) ? static_cast<unsigned char>(s.passwordChar) : 0;
    case EM_SETMARGINS: {
      // EC_USEFONTINFO in the low word gives 2 pixels to whichever sides wParam names; a side not
      // named keeps its margin.
      bool fromFont = LOWORD(static_cast<std::uintptr_t>(lParam)) == EC_USEFONTINFO;
      if (wParam & EC_LEFTMARGIN) s.leftMargin = fromFont ? 2 : LOWORD(static_cast<std::uintptr_t>(lParam));
      if (wParam & EC_RIGHTMARGIN) s.rightMargin = fromFont ? 2 : HIWORD(static_cast<std::uintptr_t>(lParam));
      Redraw(hwnd);
      return 0;
    }
    case EM_GETMARGINS:
      return static_cast<LRESULT>(
          MAKELONG(static_cast<unsigned>(s.leftMargin), static_cast<unsigned>(s.rightMargin)));
  }
  return TextMessages(s, message, wParam, lParam);
}

LRESULT Clipboard(EditState& s, UINT message) {
  HWND hwnd = s.hwnd;
  // Before the read-only test, as copying changes nothing.
  if (message == WM_COPY) {
    Copy(s);
    return 0;
  }
  if (ReadOnly(hwnd)) return 0;
  if (message == WM_CUT) {
    // Copy refuses password text, so cutting it would delete it with no copy kept.
    if (StyleOf(hwnd) & ES_PASSWORD) return 0;
    Copy(s);
    Replace(hwnd, "");
  } else if (message == WM_CLEAR) {
    Replace(hwnd, "");
  } else {
    std::string text = FromClipboard(hwnd);
    // A single-line edit takes the first line only: "ab\r\ncd" pastes "ab". Without a break
    // find_first_of answers npos and the whole text stays.
    if (!Multi(hwnd)) text = text.substr(0, text.find_first_of("\r\n"));
    // An empty clipboard leaves the selection alone instead of deleting it.
    if (!text.empty()) Replace(hwnd, text);
  }
  return 0;
}

bool IsEditMessage(UINT message) {
  // Takes in the whole EM_ range, so an edit message that none of the three functions handles is
  // answered with 0 and does not reach ControlDefault.
  return (message >= EM_GETSEL && message <= EM_CHARFROMPOS) || message == WM_SETTEXT || message == WM_GETTEXT ||
         message == WM_GETTEXTLENGTH;
}

}  // namespace

// WM_NCCREATE attaches the state that all other handling needs; while there is none, messages go
// to DefWindowProc. After that fonts come first, then the edit messages, then keys, mouse, focus
// and clipboard.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto state = std::make_unique<EditState>();
    auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
    bool multi = (static_cast<DWORD>(cs->style) & ES_MULTILINE) != 0;
    state->model.setLimit(multi ? kNoLimit : 30000);
    // Goes straight into the model, so the first text sends no notification, leaves no undo step
    // and does not count as modified.
    if (cs->lpszName) state->model.SetText(cs->lpszName);
    AttachState(hwnd, std::move(state));
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  auto* s = StateOf<EditState>(hwnd);
  if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
  LRESULT result = 0;
  if (HandleFont(*s, message, wParam, lParam, &result)) return result;
  if (IsEditMessage(message)) return ViewMessages(*s, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      PaintEdit(*s, wParam);
      return 0;
    case WM_SIZE:
      // A narrower or lower window may have left the caret outside the view.
      ScrollToCaret(*s);
      return 0;
    case WM_ENABLE:
      return DefaultThenRedraw(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      return DialogCode(hwnd);
    case WM_CHAR:
      OnChar(*s, wParam);
      return 0;
    case WM_IME_CHAR:
      OnImeChar(*s, wParam);
      return 0;
    case WM_KEYDOWN:
      if (!ForwardToCombo(*s, message, wParam, lParam)) OnKeyDown(*s, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      // ForwardToCombo accepts any WM_SYSKEYDOWN, so the keys are narrowed to Alt+Up and Alt+Down
      // here; otherwise Alt+F4 in a combo box would not reach DefWindowProc.
      if ((wParam == VK_DOWN || wParam == VK_UP) && ForwardToCombo(*s, message, wParam, lParam)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(*s, lParam, wParam, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      OnMouseMove(*s, lParam);
      return 0;
    case WM_LBUTTONUP:
      s->selecting = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      // Another window may take the capture in the middle of a drag; the selection stays as it
      // stands.
      s->selecting = false;
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnFocus(*s, message == WM_SETFOCUS, HwndFromParam(static_cast<LPARAM>(wParam)));
      return 0;
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case WM_CLEAR:
      return Clipboard(*s, message);
    case WM_UNDO:
      return Undo(*s);
  }
  return ControlDefault(hwnd, message, wParam, lParam);
}

}  // namespace dvr::ctl
