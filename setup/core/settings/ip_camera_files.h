// The IP camera files beside the settings: the layout file
// (skin\WebcamString.ini: camera types, their classes and their pages'
// layouts) and the optional device map (IpDevMap.ini: named devices).
// Only reads; the camera folder gives them meaning.
//
// Errors: a missing file, section or key yields the key's default.
//
// Threads: any; each call opens the file anew.
#pragma once

#include <string>
#include <vector>

namespace corvane::ip_camera_files {

// A number or a text of any section of the layout file at `path`; texts
// are at most 254 characters.
int LoadLayoutInt(const std::string& path, const char* section, const char* key, int def);
std::string LoadLayoutText(const std::string& path, const char* section, const char* key);

// One device of the map: [WEB_DEV_<i>] NAME, DEVICE, TYPE (i from 0).
struct MappedDevice {
  std::string name;    // NAME, shown in the list
  std::string device;  // DEVICE, looked up in the layout file's type list
  std::string kind;    // TYPE, a kind word ("mega…", "remote…", "panorama…", other)
};
// The devices [WEB_DEV_SYS] count names, limited to 0..limit; texts are at
// most 255 characters.
std::vector<MappedDevice> LoadDeviceMap(const std::string& path, int limit);

}  // namespace corvane::ip_camera_files
