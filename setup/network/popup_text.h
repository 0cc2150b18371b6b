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

namespace corvane::network {

// A skin text with its one "%d" replaced by `value`; every other "%" stays
// as it is, so a text never acts as a format of its own.
inline CString FormatSkinNumber(const char* text, int value) {
  CString out(text);
  int at = out.Find("%d");
  if (at >= 0) {
    CString number;
    number.Format("%d", value);
    out = out.Left(at) + number + out.Mid(at + 2);
  }
  return out;
}

}  // namespace corvane::network
