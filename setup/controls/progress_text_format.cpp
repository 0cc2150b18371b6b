/*
 * Decides whether a text can serve as a printf format for one int, and formats a value only
 * through a text that passed, so snprintf is never handed a conversion without a matching
 * argument.
 */
#include "setup/controls/progress_text_format.h"

#include <cstdio>
#include <cstring>

namespace corvane::controls {
namespace {

// Skips up to three digits; false when more follow.
bool SkipNumber(const char*& p) {
  for (int n = 0; *p >= '0' && *p <= '9'; ++p, ++n)
    if (n == 3) return false;
  return true;
}

}  // namespace

bool IsSafeIntegerFormat(const char* format) {
  if (!format) return false;
  int conversions = 0;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    if (!SkipNumber(p)) return false;
    if (*p == '.') {
      ++p;
      if (!SkipNumber(p)) return false;
    }
    // strchr also finds the terminating zero, so the end of the text is tested first; a lone
    // trailing '%' is refused here.
    if (!*p || !std::strchr("diouxX", *p)) return false;
    ++conversions;
  }
  return conversions == 1;
}

std::string FormatProgressValue(const char* format, int value) {
  if (!IsSafeIntegerFormat(format)) return format ? format : "";
  char text[1024];
  // Longer output is cut to 1023 characters and still returned.
  const int length = std::snprintf(text, sizeof text, format, value);
  if (length < 0) return format;
  return text;
}

}  // namespace corvane::controls
