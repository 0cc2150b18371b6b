// The camera page's keys in the settings file beside the model's records:
// what it reads of the System section (board, sound, overlay), a camera's
// keys the IP camera page stores in the Camera section, and a camera's
// preset tour.
//
// `path` is the settings file the caller edits; a bare name is looked up
// in the Windows directory ("Tobrin.dat" whatever the program mode).
//
// Errors: a missing file, section or key yields the key's default; the
// savers tell whether the file took the write.
//
// Threads: any; each call opens the file anew.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace corvane::camera_page_settings {

// System section.
int LoadSoundUse(const std::string& path);           // SoundUse, default 1
int LoadWebcamAllowCount(const std::string& path);   // WEBCAMERA_ALLOW_COUNT, default 16
int LoadBoardType(const std::string& path);          // BD_TYPE, default 0
int LoadBoardSubType(const std::string& path);       // BD_TYPE_SUB, default 0
int LoadSoundChannels(const std::string& path);      // SoundChannel, default 0
int LoadKiroOverlay(const std::string& path);        // Kiro_Overlay, default 0
int LoadOverlaySetting(const std::string& path);     // OVERLAYSETTING, default 0
int LoadOverlayInterUpdate(const std::string& path); // OVR_INTER_UPDATE, default 0

// Camera<index+1> section of the 0-based camera `index`.
int LoadCameraType(const std::string& path, int index);  // TYPE, default 0
int LoadWebResolution(const std::string& path, int index, int def);
// Any key the IP camera page's layouts name in the Camera section, at
// most limit-1 characters.
std::string LoadCameraText(const std::string& path, int index, const char* key, const char* def, std::size_t limit);
BOOL SaveCameraText(const std::string& path, int index, const char* key, const char* text);

// A preset tour: PT_PROTOURCNT entries PT_PROTOURCMD<k> of "preset, term".
struct TourEntry {
  int preset = 0;
  int term = 0;
};
// At most `limit` entries; a count below 0 gives none. An entry that is
// not two numbers keeps the preset it begins with and term 0.
std::vector<TourEntry> LoadPresetTour(const std::string& path, int index, int limit);
// The count and the entries replace the file together; FALSE, with nothing
// written, when the file could not be locked, read or replaced.
BOOL SavePresetTour(const std::string& path, int index, const std::vector<TourEntry>& entries);

}  // namespace corvane::camera_page_settings
