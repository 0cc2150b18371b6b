/*
 * Finds the camera a record concerns and words the record for display. TakeRecordCamera goes
 * first, as it may rewrite the mask; its result is then passed to FormatRecordTexts, which chooses
 * the wording by the record's code.
 */
#include "viewer/records/site_record_text.h"

#include <string>

#include "viewer/records/records_ids.h"
#include "viewer/skin/skin_text.h"

namespace {

constexpr int kCameras = 32;

// Stops at the field's width, so a field without a zero byte is not read past its end.
std::string Field(const char* text, std::size_t size) {
  std::size_t n = 0;
  while (n < size && text[n]) ++n;
  return std::string(text, n);
}

}  // namespace

int TakeRecordCamera(SITE_LOG_RECORD& record) {
  if (record.cameraValue == kCameraInMask) {
    const uint32_t number = record.cameraMask;
    // Only a camera number forms a bit; anything else names no camera.
    if (number >= kCameras) {
      record.cameraMask = 0;
      return -1;
    }
    // Call this once per record: the camera value stays -2, so a second call would take the new
    // bit for a number. Number 2 becomes mask 4, which would then be read as camera 4.
    record.cameraMask = 1u << number;
    return static_cast<int>(number);
  }
  for (int bit = 0; bit < kCameras; ++bit)
    if (record.cameraMask & (1u << bit)) return bit;
  return -1;
}

BOOL FormatRecordTexts(const SITE_LOG_RECORD& record, int camera, const char* when, CString* shortText,
                       CString* longText) {
  const std::string site = Field(record.siteName, sizeof record.siteName);
  const std::string text = Field(record.text, sizeof record.text);
  // Cameras count from 0 but are shown from 1: camera 2 reads "[3]".
  const std::string cameraNumber = std::to_string(camera + 1);
  const std::string valueNumber = std::to_string(record.cameraValue + 1);
  std::string shown;
  switch (record.code) {
    case kRecordStatus:
      shown = text + " [" + site + "]";
      break;
    case kRecordEventAlarm:
      if (camera < 0) return FALSE;
      shown = site + "[" + cameraNumber + "] " + std::string(GetSkinText(kTextEventAlarm));
      break;
    case kRecordEventState:
      if (record.cameraValue == kCameraInMask) {
        if (camera < 0) return FALSE;
        shown = site + "[" + cameraNumber + "] " + std::string(GetSkinText(kTextEventSensor));
      } else {
        shown = site + " " + std::string(GetSkinText(kTextEventSensor)) + "[" + valueNumber + "]";
      }
      break;
    // Codes without a case of their own are worded like kRecordEventOther.
    default:
      shown = site + " " + std::string(GetSkinText(kTextEventOther)) + "[" + valueNumber + "] " + text;
      break;
  }
  if (shortText) *shortText = shown.c_str();
  if (longText) *longText = (shown + " (" + (when ? when : "") + ")").c_str();
  return TRUE;
}
