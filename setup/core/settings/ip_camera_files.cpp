// Reads of the IP camera layout file and the IP device map.
#include "setup/core/settings/ip_camera_files.h"

#include <algorithm>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/profile_io.h"

namespace corvane::ip_camera_files {

int LoadLayoutInt(const std::string& path, const char* section, const char* key, int def) {
  return ini::Profile(path).Int(section, key, def);
}

std::string LoadLayoutText(const std::string& path, const char* section, const char* key) {
  // A read of this file has always stopped at 254 characters.
  return ini::Profile(path).String(section, key, "", 255);
}

std::vector<MappedDevice> LoadDeviceMap(const std::string& path, int limit) {
  const ini::Profile f(path);
  const int count = std::clamp(f.Int("WEB_DEV_SYS", "count", 0), 0, limit);
  std::vector<MappedDevice> devices;
  devices.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string section = cam::Numbered("WEB_DEV_%d", i);
    auto text = [&](const char* key) { return f.String(section.c_str(), key, "", 256); };
    devices.push_back({text("NAME"), text("DEVICE"), text("TYPE")});
  }
  return devices;
}

}  // namespace corvane::ip_camera_files
