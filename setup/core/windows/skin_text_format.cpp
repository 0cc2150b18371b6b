/*
 * Looks up skin texts by id and fills in their values: both FormatSkinText overloads turn the
 * value into a string and let ReplaceFirst copy the text with it.
 */
#include "setup/core/windows/skin_text_format.h"

#include "outside/vizedod/ordinals.h"
#include "setup/core/skin_ids.h"

#include <string>

namespace {

CString ReplaceFirst(const char* text, char conversion, const std::string& value) {
  if (!text) return CString();
  std::string out;
  bool done = false;
  for (const char* p = text; *p; ++p) {
    if (!done && p[0] == '%' && p[1] == conversion) {
      out += value;
      done = true;
      // Moves to the letter, which the loop's own increment then passes: "%d files" with 7 gives
      // "7 files".
      ++p;
      continue;
    }
    out += *p;
  }
  return CString(out.c_str());
}

}  // namespace

CString FormatSkinText(const char* text, int number) { return ReplaceFirst(text, 'd', std::to_string(number)); }

CString FormatSkinText(const char* text, const char* value) {
  return ReplaceFirst(text, 's', value ? std::string(value) : std::string());
}

const char* SkinText(int id) {
  const char* text = id ? Vizedod_54(id, kSkinSet) : nullptr;
  return text ? text : "";
}
