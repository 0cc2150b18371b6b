/*
 * Builds the list of input sources from the device map or, when that has no devices, from the type
 * names in the layout file. ReadInputSources turns each named device into a type number through
 * FindWebcamEntry, which compares the texts and then lets KindFits judge the class.
 */
#include "setup/camera/ip_device_map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/base/crt.h"
#include "platform/files/file_api.h"
#include "setup/core/settings/ip_camera_files.h"

namespace {

bool BeginsWith(const char* word, const char* prefix) {
  return _strnicmp(word, prefix, std::strlen(prefix)) == 0;
}

bool KindFits(int typeClass, const char* word) {
  // Tested before class 0 accepts everything else: "megapixel" with class 0 fails, while "remote"
  // with class 0 passes.
  if (BeginsWith(word, "mega")) return typeClass == 1;
  if (typeClass == 0) return true;
  if (BeginsWith(word, "remote")) return typeClass == 2;
  if (BeginsWith(word, "panorama")) return typeClass == 3;
  return false;
}

}  // namespace

std::string IpDeviceMapPath() {
  char current[MAX_PATH] = {};
  GetCurrentDirectory(sizeof current, current);
  char path[MAX_PATH + 16];
  std::snprintf(path, sizeof path, "%s\\%s", current, "IpDevMap.ini");
  return path;
}

std::vector<IpDevice> ReadIpDeviceMap(const std::string& path) {
  return corvane::ip_camera_files::LoadDeviceMap(path, kMaxIpDevices);
}

int FindWebcamEntry(const CWebcamStringFile& types, const char* device, const char* kindWord) {
  if (!device || !*device) return -1;
  const char* word = kindWord ? kindWord : "";
  const int count = types.GetTypeCount();
  // Every type of the list, the last one included: the list fill offers it.
  for (int k = 1; k <= count; ++k) {
    char name[kWebcamTextSize];
    types.GetTypeName(k, name, sizeof name);
    // An empty name would make the compare length 0 and so match every device.
    if (!name[0]) continue;
    const size_t shorter = std::min(std::strlen(device), std::strlen(name));
    if (_strnicmp(device, name, shorter) != 0) continue;
    // A class that does not fit lets the search go on: "AXCam" with "megapixel" passes over a
    // class 0 "AXCam Basic" and can still reach a class 1 "AXCam Mega".
    if (KindFits(types.GetStoredClass(k), word)) return k;
  }
  return -1;
}

std::vector<InputSource> ReadInputSources(const std::vector<IpDevice>& devices,
                                          const CWebcamStringFile& types, int* count) {
  std::vector<InputSource> sources{{"Board", 0}};
  // Having devices settles the choice: if none of them matches a type, the list is "Board" alone,
  // without falling back to the type names.
  if (!devices.empty()) {
    for (const IpDevice& d : devices) {
      if (d.name.empty()) continue;
      const int k = FindWebcamEntry(types, d.device.c_str(), d.kind.c_str());
      if (k > 0) sources.push_back({d.name, k});
    }
    // Counts skipped devices as well, so it is not the list's size: five devices with two skipped
    // give 5, while the list holds four items.
    if (count) *count = static_cast<int>(devices.size());
    return sources;
  }
  const int len = types.GetTypeCount();
  for (int k = 1; k <= len; ++k) {
    char name[kWebcamTextSize];
    types.GetTypeName(k, name, sizeof name);
    // The type number is stored because skipped names shift positions: with type 5 unnamed, type 6
    // sits at index 5.
    if (name[0]) sources.push_back({name, k});
  }
  if (count) *count = len;
  return sources;
}
