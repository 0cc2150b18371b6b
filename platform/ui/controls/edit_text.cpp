/*
 * Holds an edit's text as UTF-8 bytes with an anchor and a caret, and works out characters, words
 * and lines in it. SetText takes a text whatever the limit, while ReplaceSelection cuts the insert
 * to fit first. Word steps are built on NextChar and PrevChar, so "\r\n" counts as one step and no
 * character is split. Lines are not stored: the line methods scan from the start of the text on
 * each call, so a change leaves nothing to refresh.
 */
#include "platform/ui/controls/edit_text.h"

#include <algorithm>

namespace dvr::ctl {
namespace {

// Bytes of the form 10xxxxxx continue a character: in C3 A9 only A9 does.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

bool IsBreak(char c) { return c == '\r' || c == '\n'; }

// 0 blank, 1 letter or digit (or any non-ASCII character), 2 other.
int CharClass(char c) {
  // A plain char may be signed, and the comparison with 0x80 below would then miss non-ASCII
  // bytes.
  auto u = static_cast<unsigned char>(c);
  if (u == ' ' || u == '\t' || IsBreak(c)) return 0;
  if (u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_') return 1;
  return 2;
}

}  // namespace

// Counts the bytes that begin a character, so "\r\n" counts as two here.
std::size_t CharCount(const std::string& text, std::size_t begin, std::size_t end) {
  std::size_t count = 0;
  for (std::size_t i = begin; i < end && i < text.size(); ++i) {
    if (!IsContinuation(text[i])) ++count;
  }
  return count;
}

std::string CutToBytes(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // The text is longer than `bytes`, so text[end] exists. Cutting "ab" C3 A9 to three bytes finds
  // A9 there and backs up to 2.
  std::size_t end = bytes;
  while (end > 0 && IsContinuation(text[end])) --end;
  // Never split a "\r\n" pair either.
  if (end > 0 && text[end - 1] == '\r' && text[end] == '\n') --end;
  return text.substr(0, end);
}

// A negative position means the end of the text, as does one past it. One inside a character goes
// back to its first byte.
std::size_t EditText::Clamp(long pos) const {
  if (pos < 0 || static_cast<std::size_t>(pos) > text_.size()) return text_.size();
  auto p = static_cast<std::size_t>(pos);
  while (p > 0 && p < text_.size() && IsContinuation(text_[p])) --p;
  return p;
}

void EditText::SetText(const std::string& text) {
  text_ = text;
  anchor_ = caret_ = 0;
}

// A start of -1 drops the selection at the caret and ignores `end`.
void EditText::Select(long start, long end) {
  if (start == -1) {
    anchor_ = caret_;
    return;
  }
  anchor_ = Clamp(start);
  caret_ = Clamp(end);
}

void EditText::MoveCaret(std::size_t pos, bool extend) {
  // Bounded first, because Clamp takes a long.
  caret_ = Clamp(static_cast<long>(std::min(pos, text_.size())));
  if (!extend) anchor_ = caret_;
}

// Returns whether all of `insert` fitted; `changed` tells separately whether the text was altered,
// as a selection is deleted even when nothing fits.
bool EditText::ReplaceSelection(const std::string& insert, bool* changed) {
  std::size_t start = selStart(), end = selEnd();
  std::size_t kept = text_.size() - (end - start);
  // Compared before subtracting: SetText may have left more than the limit, and the unsigned
  // difference would wrap round.
  std::size_t room = limit_ > kept ? limit_ - kept : 0;
  std::string piece = CutToBytes(insert, room);
  bool whole = piece.size() == insert.size();
  *changed = !piece.empty() || end > start;
  if (!*changed) return whole;
  text_.replace(start, end - start, piece);
  anchor_ = caret_ = start + piece.size();
  return whole;
}

std::size_t EditText::NextChar(std::size_t pos) const {
  if (pos >= text_.size()) return text_.size();
  if (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') return pos + 2;
  ++pos;
  while (pos < text_.size() && IsContinuation(text_[pos])) ++pos;
  return pos;
}

// `pos` must not be past the end of the text, as the bytes before it are read.
std::size_t EditText::PrevChar(std::size_t pos) const {
  if (pos == 0) return 0;
  if (pos >= 2 && text_[pos - 1] == '\n' && text_[pos - 2] == '\r') return pos - 2;
  --pos;
  while (pos > 0 && IsContinuation(text_[pos])) --pos;
  return pos;
}

// From a word, stops at the next word or before the line break; from a blank or a break, goes over
// the break. In "three\r\nfour", 0 leads to 5 and 5 to 7.
std::size_t EditText::NextWord(std::size_t pos) const {
  std::size_t n = text_.size();
  if (pos >= n) return n;
  int cls = CharClass(text_[pos]);
  if (cls != 0) {
    while (pos < n && CharClass(text_[pos]) == cls) pos = NextChar(pos);
  }
  while (pos < n && CharClass(text_[pos]) == 0 && !IsBreak(text_[pos])) pos = NextChar(pos);
  if (pos < n && IsBreak(text_[pos]) && cls != 0) return pos;
  if (pos < n && IsBreak(text_[pos])) pos = NextChar(pos);
  return pos;
}

// Breaks count as blanks here, so the step crosses lines: in "three\r\nfour", 7 leads to 0.
std::size_t EditText::PrevWord(std::size_t pos) const {
  if (pos == 0) return 0;
  pos = PrevChar(pos);
  while (pos > 0 && CharClass(text_[pos]) == 0) pos = PrevChar(pos);
  int cls = CharClass(text_[pos]);
  while (pos > 0) {
    std::size_t prev = PrevChar(pos);
    if (CharClass(text_[prev]) != cls || cls == 0) break;
    pos = prev;
  }
  return pos;
}

void EditText::WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const {
  std::size_t n = text_.size();
  // At the end of the text the last character decides, so a double click there still takes a word.
  if (pos >= n && pos > 0) pos = PrevChar(pos);
  if (n == 0) {
    *start = *end = 0;
    return;
  }
  int cls = CharClass(text_[pos]);
  // On a line break the forward loop does not run; the end then comes from NextChar, which takes
  // in the whole break.
  std::size_t s = pos, e = pos;
  while (s > 0) {
    std::size_t prev = PrevChar(s);
    if (CharClass(text_[prev]) != cls || IsBreak(text_[prev])) break;
    s = prev;
  }
  while (e < n && CharClass(text_[e]) == cls && !IsBreak(text_[e])) e = NextChar(e);
  *start = s;
  *end = std::max(e, std::min(NextChar(pos), n));
}

int EditText::LineCount() const {
  int lines = 1;
  for (std::size_t i = 0; i < text_.size(); ++i) {
    // A "\r\n" is counted at its "\n", and a lone "\r" or "\n" counts too. A final break adds an
    // empty last line.
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++lines;
  }
  return lines;
}

int EditText::LineFromChar(std::size_t pos) const {
  int line = 0;
  for (std::size_t i = 0; i < pos && i < text_.size(); ++i) {
    if (text_[i] == '\n' || (text_[i] == '\r' && (i + 1 >= text_.size() || text_[i + 1] != '\n'))) ++line;
  }
  return line;
}

std::size_t EditText::LineStart(int line) const {
  if (line < 0) return npos;
  std::size_t pos = 0;
  for (int l = 0; l < line; ++l) {
    while (pos < text_.size() && !IsBreak(text_[pos])) ++pos;
    // No break is left, so the line does not exist. After a final break the empty last line starts
    // at the text's length instead.
    if (pos >= text_.size()) return npos;
    pos = (text_[pos] == '\r' && pos + 1 < text_.size() && text_[pos + 1] == '\n') ? pos + 2 : pos + 1;
  }
  return pos;
}

std::size_t EditText::LineLength(int line) const {
  std::size_t start = LineStart(line);
  // A missing line gives 0, just as an empty one does.
  if (start == npos) return 0;
  std::size_t end = start;
  while (end < text_.size() && !IsBreak(text_[end])) ++end;
  return end - start;
}

}  // namespace dvr::ctl
