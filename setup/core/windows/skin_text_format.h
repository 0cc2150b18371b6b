// Skin texts that carry a value: a message such as "at most %d characters"
// or "delete the user %s?" comes from the skin's string table, which the
// program does not control, so it never becomes a printf format. Only the
// first conversion of the expected kind ("%d" for a number, "%s" for a
// text) is replaced by the value; every other '%' (a second "%d", "%n",
// "%5d", "100%", "%%") is shown as it stands. The value itself is copied
// as data and never scanned.
//
// Any thread; no state. A null text formats as "", a null value as "".
#pragma once

#include "platform/base/string_class.h"

// Text `id` of Corvane's skin set; "" when the skin has none (or id is 0),
// so a caller can hand it on as a string without checking.
const char* SkinText(int id);

CString FormatSkinText(const char* text, int number);
CString FormatSkinText(const char* text, const char* value);
