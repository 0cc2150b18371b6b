// The text a progress bar shows for its value. The format comes from the
// window text, which a page may take from a skin or an operator may have
// typed, so it is used as a printf format only when that is safe: exactly
// one integer conversion (d, i, o, u, x or X, with flags and a width and
// precision of at most three digits each) and any number of literal "%%".
// Any other text is shown as it is.
#pragma once

#include <string>

namespace corvane::controls {

bool IsSafeIntegerFormat(const char* format);
// The format applied to `value` when it is safe, else the format itself.
std::string FormatProgressValue(const char* format, int value);

}  // namespace corvane::controls
