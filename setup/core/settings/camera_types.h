// The cameras' types as the settings file holds them (TYPE of section
// Camera%d for cameras 1 .. SYSTEM / BD_CHANNEL): the model's type reset and
// the configuration restore both read them here, and the restore turns IP
// cameras back into board cameras in the file when the IP camera library is
// missing.
//
// Errors: a missing file, section or key yields the key's default (a
// channel count of 16, a type of 0); the saver tells whether the file took
// the write.
//
// Threads: any; each call opens the file anew.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace corvane::camera_types {

// Element i is the TYPE of camera i + 1, for cameras 1 .. BD_CHANNEL, at
// most `limit` of them (none for a count below 1).
std::vector<int> Load(const std::string& path, int limit);

// Every camera 1 .. BD_CHANNEL whose TYPE is above 0 gets TYPE and
// Image_Resolution "0", in one replacement of the file. TRUE when the file
// holds the writes or nothing needed changing.
BOOL ResetIpCameras(const std::string& path);

}  // namespace corvane::camera_types
