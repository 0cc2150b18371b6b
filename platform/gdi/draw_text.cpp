/*
 * Lays out a string inside a rectangle and paints it line by line. The text loses its '&'
 * prefixes, is split at line breaks and, if asked, wrapped into Line records. The underline mark
 * is then matched to its line, long lines are shortened, and widths are measured. Sizes and
 * positions stay in the units of the caller's rectangle until each line is rendered. A DT_CALCRECT
 * call ends after measuring and paints nothing.
 */
#include <glib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "platform/gdi/text.h"
#include "platform/gdi/text_render.h"

using namespace dvr;

namespace {

struct Line {
  std::string text;
  // Byte offsets into `text`, end exclusive; both stay 0 on a line without the mark.
  size_t underlineFrom = 0, underlineTo = 0;  // the prefixed character, if any
  int width = 0;
};

// Removes '&' prefixes: "&&" becomes "&", "&x" marks x for underlining.
std::string StripPrefixes(std::string_view in, size_t* markedAt) {
  std::string out;
  *markedAt = std::string::npos;
  // A marking '&' is not copied, so out.size() is the offset its character is about to take:
  // "&File" gives "File" with mark 0. With several marks the last one wins: "&a&b" gives "ab" with
  // mark 1.
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out += in[i];
      continue;
    }
    if (i + 1 >= in.size()) break;  // a lone '&' at the end shows nothing
    if (in[i + 1] == '&') {
      out += '&';
      ++i;
      continue;
    }
    *markedAt = out.size();
  }
  return out;
}

size_t NextChar(const std::string& s, size_t at) {
  if (at >= s.size()) return s.size();
  return static_cast<size_t>(g_utf8_next_char(s.c_str() + at) - s.c_str());
}

// Starts with one entry, so empty text still yields one empty line, and a trailing break adds an
// empty last one. "\r\n" counts as one break. In single mode the break characters are dropped and
// the text around them is joined.
std::vector<std::string> Paragraphs(const std::string& s, bool single) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' || s[i] == '\n') {
      if (single) continue;
      if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out.emplace_back();
      continue;
    }
    out.back() += s[i];
  }
  return out;
}

// Greedy breaking between words; a word wider than `width` stands alone,
// or with `cutWords` is cut between characters.
void Wrap(const FontObject& font, const std::string& para, int width, bool cutWords, std::vector<Line>& out) {
  size_t start = 0;
  while (true) {
    while (start < para.size() && para[start] == ' ' && start > 0) ++start;
    const std::string_view rest(para.data() + start, para.size() - start);
    if (font.TextWidth(rest) <= width) {
      out.push_back({std::string(rest)});
      return;
    }
    // The last space where the line still fits.
    size_t end = std::string::npos;
    // With letters and spaces 10 wide and a width of 55, "ab cd ef" fits up to the space at 2 (20)
    // and at 5 (50), so the line is "ab cd" and the next pass starts at 6.
    for (size_t i = start; i < para.size(); ++i)
      if (para[i] == ' ') {
        if (font.TextWidth(std::string_view(para.data() + start, i - start)) > width) break;
        end = i;
      }
    if (end == std::string::npos || end == start) {
      size_t wordEnd = para.find(' ', start);
      if (wordEnd == std::string::npos) wordEnd = para.size();
      if (cutWords) {
        // The first character is taken without measuring, so each pass moves forward and the loop
        // ends even when `width` is narrower than one character.
        size_t cut = NextChar(para, start);
        while (cut < wordEnd && font.TextWidth(std::string_view(para.data() + start, NextChar(para, cut) - start)) <= width)
          cut = NextChar(para, cut);
        wordEnd = cut;
      }
      end = wordEnd;
    }
    std::string text = para.substr(start, end - start);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out.push_back({text});
    start = end;
    while (start < para.size() && para[start] == ' ') ++start;
    // Spaces at the end of the paragraph do not open another, empty line.
    if (start >= para.size()) return;
  }
}

// Shortens a line that does not fit to a head and "...".
void Ellipsis(const FontObject& font, Line& line, int width) {
  if (font.TextWidth(line.text) <= width) return;
  std::string head = line.text;
  while (!head.empty()) {
    // Takes one whole character off per pass, stepping back over UTF-8 continuation bytes. If not
    // even "..." fits, the head runs empty and the dots stand alone.
    size_t cut = head.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80) --cut;
    head.resize(cut);
    if (font.TextWidth(head + "...") <= width) break;
  }
  line.text = head + "...";
  if (line.underlineFrom >= head.size()) line.underlineFrom = line.underlineTo = 0;
}

}  // namespace

int DrawText(HDC dcHandle, LPCSTR text, int count, LPRECT rect, UINT format) {
  auto dc = LookupGdi<DeviceContext>(dcHandle);
  if (!dc) return 0;
  auto font = dc->Font();
  if (!font || !rect || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // A negative count means the text ends at its NUL. A null pointer gets here only with a count of
  // 0 and is laid out as empty text.
  const std::string_view given = !text ? std::string_view() : count < 0 ? std::string_view(text)
                                                                        : std::string_view(text, static_cast<size_t>(count));
  size_t marked = std::string::npos;
  const std::string body = (format & DT_NOPREFIX) ? std::string(given) : StripPrefixes(given, &marked);
  const bool single = format & DT_SINGLELINE;
  const int boxWidth = rect->right - rect->left;

  // Lines, with the prefix mark carried to the line that holds it.
  std::vector<Line> lines;
  for (const std::string& para : Paragraphs(body, single)) {
    if (!single && (format & DT_WORDBREAK))
      Wrap(*font, para, std::max(boxWidth, 1), format & DT_EDITCONTROL, lines);
    else
      lines.push_back({para});
  }
  if (marked != std::string::npos) {
    // Searching on from the end of the previous line keeps repeated words apart. In "ab cd"
    // wrapped to "ab" and "cd" with mark 3, "cd" is found at 3 and underlines its bytes 0 to 1.
    // This has to precede Ellipsis, whose dots are not in `body`.
    size_t at = 0;
    for (Line& l : lines) {
      const size_t found = body.find(l.text, at);
      if (found != std::string::npos && marked >= found && marked < found + l.text.size()) {
        l.underlineFrom = marked - found;
        l.underlineTo = NextChar(l.text, l.underlineFrom);
        break;
      }
      if (found != std::string::npos) at = found + l.text.size();
    }
  }
  const int lineHeight = font->Height();
  int widest = 0;
  for (Line& l : lines) {
    if (format & DT_END_ELLIPSIS) Ellipsis(*font, l, boxWidth);
    l.width = font->TextWidth(l.text);
    widest = std::max(widest, l.width);
  }
  int height = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + height;
    return height;
  }
  if ((format & DT_EDITCONTROL) && lines.size() > 1) {
    // Keeps only lines that fit in full, but at least one: 50 pixels at a line height of 16 leave
    // 3 lines.
    const size_t fit = std::max<size_t>(1, static_cast<size_t>(std::max(0L, static_cast<long>(rect->bottom - rect->top)) / lineHeight));
    if (lines.size() > fit) lines.resize(fit);
    height = lineHeight * static_cast<int>(lines.size());
  }
  int top = rect->top;
  if (single && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - height) / 2;
  if (single && (format & DT_BOTTOM)) top = rect->bottom - height;

  const RECT box = dc->ToDevice(*rect);
  DeviceContext::Paint paint(*dc, true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& l = lines[i];
    int left = rect->left;
    if (format & DT_CENTER) left = rect->left + (boxWidth - l.width) / 2;
    else if (format & DT_RIGHT) left = rect->right - l.width;
    const POINT at = dc->ToDevice(left, top + static_cast<int>(i) * lineHeight);
    RenderTextLine(*dc, paint, *font, l.text, at.x, at.y, (format & DT_NOCLIP) ? nullptr : &box, l.underlineFrom,
                   l.underlineTo);
  }
  // Distance from the rectangle's top to the bottom of the text, offset included: a 16-pixel line
  // centred in 40 starts at 12 and returns 28.
  return top - rect->top + height;
}
