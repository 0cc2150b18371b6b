// Small rules the popups share: cutting typed texts to their field
// limits.
#pragma once

#include <cstdio>
#include <cstring>

#include "platform/mfc.h"

namespace corvane::controls {

// The length of the longest start of `text` of at most `limit` bytes that
// ends on a whole UTF-8 character.
inline int CutLength(const CString& text, int limit) {
  if (text.GetLength() <= limit) return text.GetLength();
  int length = limit;
  while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  return length;
}

// The field zero-filled, then as much of the text as it holds.
template <std::size_t N>
void StoreText(char (&field)[N], const CString& text) {
  std::memset(field, 0, N);
  std::snprintf(field, N, "%s", text.GetString());
}

}  // namespace corvane::controls
