// The recording codes of the hour plans (camera week schedules and
// holidays): each code has the text a list shows for it and the colour a
// schedule cell paints it in (COLORREF 0x00BBGGRR). Code 0 is "no code":
// an empty text and a light grey cell. What the recorder does for each
// code lies outside the setup program, which stores the numbers.
//
// Matching is exact (texts case-sensitive); what is not in the table
// matches no code (-1). Header only; no state.
#pragma once

#include <cstring>

#include "platform/base/wintypes.h"

struct RecordingCode {
  int code;
  const char* text;
  COLORREF color;
};

inline constexpr RecordingCode kRecordingCodes[] = {
    {0, "", 0xDBDBDB},  {1, "N", 0x00FF00},  {2, "S", 0x00FFFF},  {3, "M", 0x808000},
    {4, "D", 0xFFFFFF}, {5, "SM", 0xFF00FF}, {6, "NE", 0x8080FF},
};
inline constexpr int kRecordingCodeCount = 7;

inline bool IsRecordingCode(int code) { return code >= 0 && code < kRecordingCodeCount; }
// "" for 0 and for codes outside the table.
inline const char* RecordingCodeText(int code) { return IsRecordingCode(code) ? kRecordingCodes[code].text : ""; }
// Codes outside the table have no colour: false.
inline bool RecordingCodeColor(int code, COLORREF* color) {
  if (!IsRecordingCode(code)) return false;
  *color = kRecordingCodes[code].color;
  return true;
}
// The code of a list text (1 to 6; the empty text is no code), else -1.
inline int RecordingCodeOfText(const char* text) {
  if (!text || !*text) return -1;
  for (const RecordingCode& c : kRecordingCodes) {
    if (c.code != 0 && std::strcmp(c.text, text) == 0) return c.code;
  }
  return -1;
}
// The code of a cell colour (0 to 6), else -1.
inline int RecordingCodeOfColor(COLORREF color) {
  for (const RecordingCode& c : kRecordingCodes) {
    if (c.color == color) return c.code;
  }
  return -1;
}
