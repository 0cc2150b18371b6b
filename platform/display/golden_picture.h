// Test support: a window's picture against an expected PNG kept beside the
// tests. Drawing is not anti-aliased, so pictures compare exactly. After a
// wanted change of drawing, run the test once with DVR_UPDATE_GOLDEN=1 to
// write the expected picture anew, look at it, and commit it.
#pragma once

#include <string>

#include "platform/base/wintypes.h"

namespace dvr::testing {

// Saves the top-level window as PNG and compares it pixel for pixel
// (colour only) with expectedPng. Empty on a match; otherwise why not, with
// the path of the saved picture, which is kept for a look.
std::string CompareWindowWithPicture(HWND window, const std::string& expectedPng);

}  // namespace dvr::testing
