// The text of an edit control with its selection, apart from any window:
// positions are byte offsets on UTF-8 character boundaries, lines end at
// "\r\n" (a lone "\n" or "\r" also ends one), and every change keeps the
// text limit. Internal to the controls.
#pragma once

#include <cstddef>
#include <string>

namespace dvr::ctl {

class EditText {
 public:
  const std::string& text() const { return text_; }
  std::size_t anchor() const { return anchor_; }
  std::size_t caret() const { return caret_; }
  std::size_t selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  std::size_t limit() const { return limit_; }
  void setLimit(std::size_t limit) { limit_ = limit; }

  // Replaces the whole text, whatever the limit; the caret goes to the
  // start.
  void SetText(const std::string& text);
  // Both ends clamped and moved back onto character boundaries; a start
  // of -1 removes the selection (caret kept), an end of -1 means the end.
  void Select(long start, long end);
  // Moves the caret; `extend` keeps the anchor (Shift).
  void MoveCaret(std::size_t pos, bool extend);
  // Puts `insert` in place of the selection, cut at a character boundary
  // to what the limit allows; the caret ends after it. Answers false when
  // something had to be cut (EN_MAXTEXT); `changed` tells whether the
  // text changed at all.
  bool ReplaceSelection(const std::string& insert, bool* changed);

  std::size_t NextChar(std::size_t pos) const;
  std::size_t PrevChar(std::size_t pos) const;
  std::size_t NextWord(std::size_t pos) const;
  std::size_t PrevWord(std::size_t pos) const;
  // The word (run of letters and digits, or of other non-blank
  // characters) around `pos`: [*start, *end).
  void WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const;

  int LineCount() const;
  int LineFromChar(std::size_t pos) const;
  std::size_t LineStart(int line) const;  // npos past the last line
  std::size_t LineLength(int line) const;  // without the line break
  std::size_t LineEnd(int line) const { return LineStart(line) + LineLength(line); }

  static constexpr std::size_t npos = std::string::npos;

 private:
  std::size_t Clamp(long pos) const;
  std::string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::size_t limit_ = 30000;
};

// The count of UTF-8 characters in text[begin, end).
std::size_t CharCount(const std::string& text, std::size_t begin, std::size_t end);
// `text` cut at a character boundary to at most `bytes` bytes.
std::string CutToBytes(const std::string& text, std::size_t bytes);

}  // namespace dvr::ctl
