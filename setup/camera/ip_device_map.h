// The optional IP device map IpDevMap.ini in the current directory: named
// devices, each pointing at a camera type of the layout file by its device
// text and kind word. The camera page's input-source list is filled from
// it, or, without it, from the layout file's type list.
//
//   [WEB_DEV_SYS]  count
//   [WEB_DEV_<i>]  NAME, DEVICE, TYPE   (i from 0)
//
// Read through the settings folder; nothing is kept between calls.
#pragma once

#include <string>
#include <vector>

#include "setup/camera/webcam_string_file.h"
#include "setup/core/settings/ip_camera_files.h"

// Device lists beyond this are damage; the list stays bounded.
inline constexpr int kMaxIpDevices = 255;

using IpDevice = corvane::ip_camera_files::MappedDevice;

// One item of the input-source list: its text and the camera TYPE it
// stands for (0 the capture board).
struct InputSource {
  std::string text;
  int type = 0;
};

// "<current directory>\IpDevMap.ini".
std::string IpDeviceMapPath();

// The devices of the map at `path` (count limited to 0..kMaxIpDevices).
std::vector<IpDevice> ReadIpDeviceMap(const std::string& path);

// The type number k (1..Len) of the first type whose DATA<k> matches
// `device` without regard to case over the shorter of the two texts and
// whose class fits `kindWord`: a word beginning with "mega" needs class 1,
// "remote" class 2, "panorama" class 3, and any word not beginning with
// "mega" also fits class 0. -1 for an empty or null device or no match.
int FindWebcamEntry(const CWebcamStringFile& types, const char* device, const char* kindWord);

// The input-source list: "Board" (type 0) first; then each named device of
// the map whose entry is found, or, without devices, every named type of
// the layout file. `count` gets the map's device count, or Len when the
// map has none.
std::vector<InputSource> ReadInputSources(const std::vector<IpDevice>& devices,
                                          const CWebcamStringFile& types, int* count);
