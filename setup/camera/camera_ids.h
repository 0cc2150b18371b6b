// The camera page's skin ids: its controls (set 0) and its texts.
#pragma once

#include "platform/base/wintypes.h"

namespace camera_ids {

// Views and cameras.
inline constexpr UINT kView1 = 5001;
inline constexpr UINT kView3 = 5003;
inline constexpr UINT kCopyToAll = 5004;
inline constexpr UINT kFirstCameraButton = 5005;  // 5005 .. 5036: cameras 0 .. 31
inline constexpr UINT kLastCameraButton = 5036;
inline constexpr UINT kTitle = 5045;

// Controls the enabling rules name.
inline constexpr UINT kUse = 5037;
inline constexpr UINT kCompressEdit = 5060;
inline constexpr UINT kCompressSlider = 5069;
inline constexpr UINT kMotionActions = 5095;
inline constexpr UINT kMotionEvent = 5096;
inline constexpr UINT kPtzUse = 5097;
inline constexpr UINT kShowMasks = 5098;
inline constexpr UINT kBright = 5099;
inline constexpr UINT kContrast = 5100;
inline constexpr UINT kSaturation = 5101;
inline constexpr UINT kHue = 5102;
inline constexpr UINT kSensitivity = 5103;
inline constexpr UINT kPercent = 5104;
inline constexpr UINT kCompareWhole = 5105;
inline constexpr UINT kCompareAreas = 5106;
inline constexpr UINT kEditAreas = 5107;
inline constexpr UINT kPtzSettings = 5111;
inline constexpr UINT kMotionTest = 5112;
inline constexpr UINT kDefaultColours = 5113;
inline constexpr UINT kInputSource = 5133;
inline constexpr UINT kMaskEditing = 5146;
inline constexpr UINT kAreaAction = 5147;
inline constexpr UINT kPreview = 1242;

// Texts.
inline constexpr int kTextPageTitle = 74;
// The schedule grids' day captions: Sunday to Saturday, 241 to 247.
inline constexpr int kTextSunday = 241;
inline constexpr int kTextPreview = 579;
// A write the settings file refused (the page and its popups stay as they
// were, with the operator's values).
inline constexpr int kTextSettingsNotSaved = 20704;

}  // namespace camera_ids
