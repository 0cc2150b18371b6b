// The cameras' types in the settings file.
#include "setup/core/settings/camera_types.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "setup/core/settings/camera_keys.h"
#include "setup/core/settings/profile_io.h"

namespace corvane::camera_types {

std::vector<int> Load(const std::string& path, int limit) {
  const ini::Profile file(path);
  const int count = std::clamp(file.Int(ini::kSystem, "BD_CHANNEL", 16), 0, std::max(limit, 0));
  std::vector<int> types;
  types.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) types.push_back(file.Int(cam::Section(i).c_str(), "TYPE", 0));
  return types;
}

BOOL ResetIpCameras(const std::string& path) {
  // The file itself is adjusted, not the model's 32 records, so every
  // channel the file counts is seen.
  const std::vector<int> types = Load(path, INT_MAX);
  if (std::none_of(types.begin(), types.end(), [](int type) { return type > 0; })) return TRUE;
  ini::SaveSession save(path);
  if (!save.ready()) return FALSE;
  const ini::Profile file(path);
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] <= 0) continue;
    const std::string section = cam::Section(static_cast<int>(i));
    file.PutInt(section.c_str(), "TYPE", 0);
    file.PutInt(section.c_str(), "Image_Resolution", 0);
  }
  return save.Commit();
}

}  // namespace corvane::camera_types
