/*
 * Prepares a record for the log: SetSettingLogText fills the text field, and
 * EncodeSettingLogRecord writes each value byte by byte at a fixed offset, so the stored form does
 * not depend on the machine's byte order.
 */
#include "setup/core/log/setting_log_record.h"

#include <cstring>

namespace {

void PutU16(BYTE* at, WORD value) {
  at[0] = static_cast<BYTE>(value & 0xFF);
  at[1] = static_cast<BYTE>(value >> 8);
}

void PutU32(BYTE* at, DWORD value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

void SetSettingLogText(SETTINGLOGREC* record, const char* text) {
  std::memset(record->text, 0, sizeof record->text);
  if (!text) return;
  std::size_t n = strnlen(text, kSettingLogTextSize);
  if (n == kSettingLogTextSize) {
    // For 298 one-byte characters and a two-byte one, n starts at 299 on the pair's second byte,
    // steps back to 298 and leaves the pair out.
    n = kSettingLogTextSize - 1;
    while (n > 0 && IsContinuationByte(text[n])) --n;  // text[n] starts the character that is cut off
  }
  std::memcpy(record->text, text, n);
}

void EncodeSettingLogRecord(const SETTINGLOGREC& record, BYTE out[kSettingLogRecordSize]) {
  std::memset(out, 0, kSettingLogRecordSize);
  PutU32(out + 56, record.itemIndex);
  PutU32(out + 60, record.kind);
  const SYSTEMTIME& t = record.time;
  const WORD parts[8] = {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
  for (int i = 0; i < 8; ++i) PutU16(out + 64 + 2 * i, parts[i]);
  // The bound of 299 leaves byte 403 zero even when the field has no terminator.
  const std::size_t n = strnlen(record.text, kSettingLogTextSize - 1);
  std::memcpy(out + 104, record.text, n);
}
