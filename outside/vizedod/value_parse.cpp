/*
 * Turns the text of a skin value into a number, list, rectangle or font, or into nothing when a
 * piece is off. ParseInt reads one number, ParseIntList runs it over the comma-separated pieces,
 * and ParseRect adds count and order; ParseFont splits for itself because its first piece is a
 * name.
 */
#include "outside/vizedod/value_parse.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace vizedod {
namespace {

// Empty pieces are kept, so "1,,3" gives three and the middle one fails in ParseInt.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    parts.push_back(Trim(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
    if (comma == std::string::npos) return parts;
    at = comma + 1;
  }
}

}  // namespace

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<int> ParseInt(const std::string& raw) {
  const std::string text = Trim(raw);
  if (text.empty()) return std::nullopt;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  errno = 0;
  char* end = nullptr;
  const long long value = hex ? std::strtoll(text.c_str() + 2, &end, 16) : std::strtoll(text.c_str(), &end, 10);
  // *end catches trailing letters, errno an overflow. The sign test is for 0x-1, which strtoll
  // would read as -1 behind the skipped prefix.
  if (errno || *end != '\0' || (hex && text[2] == '-')) return std::nullopt;
  // Colours are written as 0xBBGGRR and may use the whole unsigned range.
  if (value < INT_MIN || value > (hex ? static_cast<long long>(UINT_MAX) : INT_MAX)) return std::nullopt;
  // Through unsigned, 0xFFFFFFFF (4294967295) becomes -1 with the same bits.
  return static_cast<int>(static_cast<unsigned>(value));
}

std::optional<std::vector<int>> ParseIntList(const std::string& text) {
  std::vector<int> values;
  // Handled ahead, since SplitCommas gives one empty piece for empty text and ParseInt refuses
  // that.
  if (Trim(text).empty()) return values;
  for (const std::string& part : SplitCommas(text)) {
    const auto value = ParseInt(part);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

std::optional<RECT> ParseRect(const std::string& text) {
  const auto values = ParseIntList(text);
  if (!values || values->size() != 4) return std::nullopt;
  const RECT rect{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
  if (rect.right < rect.left || rect.bottom < rect.top) return std::nullopt;
  return rect;
}

std::optional<LOGFONT> ParseFont(const std::string& text) {
  const std::vector<std::string> parts = SplitCommas(text);
  // The face must be shorter than LF_FACESIZE to leave room for its closing zero.
  if (parts.size() < 2 || parts.size() > 4 || parts[0].empty() || parts[0].size() >= LF_FACESIZE) {
    return std::nullopt;
  }
  LOGFONT font{};
  const auto height = ParseInt(parts[1]);
  const auto weight = parts.size() > 2 ? ParseInt(parts[2]) : std::optional<int>(FW_NORMAL);
  const auto italic = parts.size() > 3 ? ParseInt(parts[3]) : std::optional<int>(0);
  if (!height || *height == 0 || !weight || *weight < 0 || *weight > 1000 || !italic) return std::nullopt;
  font.lfHeight = *height;
  font.lfWeight = *weight;
  font.lfItalic = *italic ? 1 : 0;
  font.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(font.lfFaceName, parts[0].c_str(), LF_FACESIZE - 1);
  return font;
}

}  // namespace vizedod
