// The camera page's keys beside the model's records.
#include "setup/core/settings/camera_page_settings.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/profile_io.h"

namespace corvane::camera_page_settings {
namespace {

// Reads and writes single settings that the camera page needs, each call working on the file at
// the given path with no state kept between calls. System-wide numbers go through one helper, and
// per-camera values build their section name from a 0-based index. The preset tour is the one
// setting spread over several keys, a count and numbered entries, so its save runs inside a
// SaveSession.
int SystemInt(const std::string& path, const char* key, int def) { return ini::Profile(path).Int(ini::kSystem, key, def); }

// Entry 0 is stored as PT_PROTOURCMD1; load and save both take the name from here.
std::string TourKey(int entry) { return cam::Numbered("PT_PROTOURCMD%d", entry + 1); }

}  // namespace

int LoadSoundUse(const std::string& path) { return SystemInt(path, "SoundUse", 1); }
int LoadWebcamAllowCount(const std::string& path) { return SystemInt(path, "WEBCAMERA_ALLOW_COUNT", 16); }
int LoadBoardType(const std::string& path) { return SystemInt(path, "BD_TYPE", 0); }
int LoadBoardSubType(const std::string& path) { return SystemInt(path, "BD_TYPE_SUB", 0); }
int LoadSoundChannels(const std::string& path) { return SystemInt(path, "SoundChannel", 0); }
int LoadKiroOverlay(const std::string& path) { return SystemInt(path, "Kiro_Overlay", 0); }
int LoadOverlaySetting(const std::string& path) { return SystemInt(path, "OVERLAYSETTING", 0); }
int LoadOverlayInterUpdate(const std::string& path) { return SystemInt(path, "OVR_INTER_UPDATE", 0); }

int LoadCameraType(const std::string& path, int index) {
  return ini::Profile(path).Int(cam::Section(index).c_str(), "TYPE", 0);
}

// The default comes from the caller, so a missing key cannot be told from a stored value equal to
// it.
int LoadWebResolution(const std::string& path, int index, int def) {
  return ini::Profile(path).Int(cam::Section(index).c_str(), "Web_Resolution", def);
}

std::string LoadCameraText(const std::string& path, int index, const char* key, const char* def, std::size_t limit) {
  return ini::Profile(path).String(cam::Section(index).c_str(), key, def, limit);
}

// A null text removes the key, as WritePrivateProfileString defines it.
BOOL SaveCameraText(const std::string& path, int index, const char* key, const char* text) {
  return WritePrivateProfileString(cam::Section(index).c_str(), key, text, path.c_str()) ? TRUE : FALSE;
}

std::vector<TourEntry> LoadPresetTour(const std::string& path, int index, int limit) {
  const ini::Profile f(path);
  const std::string section = cam::Section(index);
  const int stored = f.Int(section.c_str(), "PT_PROTOURCNT", 0);
  // The limit must not be negative, since std::clamp needs its lower bound to be no greater than
  // the upper one. New entries start as preset 0, term 0.
  std::vector<TourEntry> entries(static_cast<std::size_t>(std::clamp(stored, 0, limit)));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string value = f.String(section.c_str(), TourKey(static_cast<int>(i)).c_str(), "", 256);
    TourEntry& e = entries[i];
    // Blanks before each number are skipped, so " 3, 10" gives 3 and 10. A lone "9" matches one
    // number and the term is set to 0; a missing or blank entry is not parsed and stays 0, 0.
    if (!value.empty() && std::sscanf(value.c_str(), "%d, %d", &e.preset, &e.term) < 2) e.term = 0;
  }
  return entries;
}

BOOL SavePresetTour(const std::string& path, int index, const std::vector<TourEntry>& entries) {
  ini::SaveSession save(path);
  if (!save.ready()) return FALSE;
  const ini::Profile f(path);
  const std::string section = cam::Section(index);
  // Each number after a blank, as the file has always held them.
  f.PutText(section.c_str(), "PT_PROTOURCNT", " " + std::to_string(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Two numbers of up to 11 characters with their blanks, comma and terminator need 26 bytes, so
    // the text is never cut.
    char value[32];
    std::snprintf(value, sizeof value, " %d, %d", entries[i].preset, entries[i].term);
    f.PutText(section.c_str(), TourKey(static_cast<int>(i)).c_str(), value);
  }
  return save.Commit();
}

}  // namespace corvane::camera_page_settings
