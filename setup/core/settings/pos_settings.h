// The POS page's keys in the settings files, beside the model's records:
// the size of the POS text on camera pictures, and a device's hidden
// strings (the texts the recorder blanks out of a device's text).
//
// Errors: a missing file, section or key yields the key's default; the
// savers tell whether the file took the write.
//
// Threads: any; each call opens the file anew.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace corvane::pos_settings {

// POSDATA_IMAGESIZE of section SYSTEM (0 small, 1 large; default 0), any
// stored number as it is. `path` is the page's own settings file, not the
// application's: in remote setup the remote recorder's copy is edited.
int LoadImageSize(const std::string& path);
BOOL SaveImageSize(const std::string& path, int size);

// Section HIDESTRING of a device's definition file `path`: TOT strings
// under the keys 1..TOT, each of at most 255 characters. The load gives at
// most `limit` of them.
std::vector<std::string> LoadHideStrings(const std::string& path, int limit);
// TOT and the strings replace the file together; FALSE, with nothing
// written, when the file could not be locked, read or replaced.
BOOL SaveHideStrings(const std::string& path, const std::vector<std::string>& strings);

}  // namespace corvane::pos_settings
