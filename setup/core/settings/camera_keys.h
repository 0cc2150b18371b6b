// Section and key names and count limits of the camera sections. Internal
// to setup/core.
#pragma once

#include <string>

namespace corvane::cam {

// "Camera%d" of a 0-based camera.
std::string Section(int index);
// `pattern` holding one "%d", filled with n.
std::string Numbered(const char* pattern, int n);

// Counts as the file may hold them, limited to the room of the record:
// motion areas above 50 count as 50; privacy mask areas above 50 count as
// 5, the record holds 30; mask rectangles above 6 count as 5. Negative
// counts are 0.
int MotionCount(int stored);
int MaskAreaCount(int stored);
int MaskRectCount(int stored);

}  // namespace corvane::cam
