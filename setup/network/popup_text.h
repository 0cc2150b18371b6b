// Small rules the network popups share: cutting typed texts to their field
// limits and the key filter that keeps the popups open on Enter and Escape.
#pragma once

#include <cstdio>
#include <cstring>

#include "platform/mfc.h"

namespace corvane::network {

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

// Key-downs of Enter and Escape are swallowed: only a popup's own buttons close it.
inline bool IsEnterOrEscape(const MSG* msg) {
  return msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
}

}  // namespace corvane::network
