// Translation of host errno values into the Windows codes callers test for.
// Internal to platform/files.
#pragma once

#include <filesystem>

#include "platform/base/wintypes.h"

namespace dvr {

DWORD Win32ErrorOf(int error);

// Sets the last error for a failed call on `hostPath`: ENOENT becomes
// ERROR_PATH_NOT_FOUND when the folder of the path is missing too, else
// ERROR_FILE_NOT_FOUND.
void SetErrorForPath(int error, const std::filesystem::path& hostPath);

// FILETIME (100 ns since 1601) of a host time.
FILETIME FileTimeOf(const struct timespec& time);
struct timespec TimespecOf(const FILETIME& time);

}  // namespace dvr
