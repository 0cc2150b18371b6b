// SITE_LOG_RECORD: one status or event record as the connection manager
// reports it to the main window and the event log stores it: 404 bytes,
// little-endian, zero-filled before its fields are set. Every text field
// is cut to its width and always ends with a zero byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/wintypes.h"

// Record codes.
inline constexpr int kRecordStatus = 106;      // connection status of a site
inline constexpr int kRecordEventAlarm = 103;  // notify event 50
inline constexpr int kRecordEventState = 102;  // notify event 51
inline constexpr int kRecordEventOther = 101;  // notify event 52
// A camera value saying that the mask field holds a camera number.
inline constexpr int kCameraInMask = -2;

struct SITE_LOG_RECORD {
  char siteName[20];
  char address[32];
  uint32_t cameraMask;
  int32_t cameraValue;
  int32_t code;
  SYSTEMTIME time;
  int32_t reserved;
  char profileName[20];
  char text[300];
};
static_assert(sizeof(SYSTEMTIME) == 16);
static_assert(offsetof(SITE_LOG_RECORD, address) == 20);
static_assert(offsetof(SITE_LOG_RECORD, cameraMask) == 52);
static_assert(offsetof(SITE_LOG_RECORD, cameraValue) == 56);
static_assert(offsetof(SITE_LOG_RECORD, code) == 60);
static_assert(offsetof(SITE_LOG_RECORD, time) == 64);
static_assert(offsetof(SITE_LOG_RECORD, reserved) == 80);
static_assert(offsetof(SITE_LOG_RECORD, profileName) == 84);
static_assert(offsetof(SITE_LOG_RECORD, text) == 104);
static_assert(sizeof(SITE_LOG_RECORD) == 404);

// Copies `text` (null: empty) into a field of `size` bytes, cut to size - 1
// characters and zero-terminated.
template <std::size_t N>
void SetRecordField(char (&field)[N], const char* text) {
  std::size_t n = 0;
  if (text)
    while (n + 1 < N && text[n]) {
      field[n] = text[n];
      ++n;
    }
  field[n] = '\0';
}
