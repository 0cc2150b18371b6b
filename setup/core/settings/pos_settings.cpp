// The POS page's keys: the image size in the settings file and the hidden
// strings in a device's definition file.
#include "setup/core/settings/pos_settings.h"

#include <algorithm>
#include <string>

#include "platform/profile/profile.h"
#include "setup/core/settings/profile_io.h"

namespace corvane::pos_settings {
namespace {

constexpr char kImageSizeKey[] = "POSDATA_IMAGESIZE";
constexpr char kHideSection[] = "HIDESTRING";
constexpr char kHideCountKey[] = "TOT";
constexpr std::size_t kHideStringLength = 255;

}  // namespace

int LoadImageSize(const std::string& path) { return ini::Profile(path).Int(ini::kSystem, kImageSizeKey, 0); }

BOOL SaveImageSize(const std::string& path, int size) {
  // One key: the write replaces the file at once, and its result is the
  // save's.
  return WritePrivateProfileString(ini::kSystem, kImageSizeKey, std::to_string(size).c_str(), path.c_str());
}

std::vector<std::string> LoadHideStrings(const std::string& path, int limit) {
  const ini::Profile file(path);
  const int count = std::min(file.Int(kHideSection, kHideCountKey, 0), limit);
  std::vector<std::string> strings;
  for (int i = 1; i <= count; ++i) {
    strings.push_back(file.String(kHideSection, std::to_string(i).c_str(), "", kHideStringLength + 1));
  }
  return strings;
}

BOOL SaveHideStrings(const std::string& path, const std::vector<std::string>& strings) {
  ini::SaveSession save(path);
  if (!save.ready()) return FALSE;
  const ini::Profile file(path);
  file.PutInt(kHideSection, kHideCountKey, static_cast<int>(strings.size()));
  for (std::size_t i = 0; i < strings.size(); ++i) {
    file.PutText(kHideSection, std::to_string(i + 1).c_str(), strings[i]);
  }
  return save.Commit();
}

}  // namespace corvane::pos_settings
