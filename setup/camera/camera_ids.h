// The camera page's skin ids: its controls (set 0) and its texts.
#pragma once

#include "platform/base/wintypes.h"

namespace camera_ids {

// Views and cameras.
inline constexpr UINT kView1 = 5001;  // general settings
inline constexpr UINT kView2 = 5002;  // schedules
inline constexpr UINT kView3 = 5003;  // picture and motion
inline constexpr UINT kCopyToAll = 5004;
inline constexpr UINT kFirstCameraButton = 5005;  // cameras 0 .. 31, to kLastCameraButton
inline constexpr UINT kLastCameraButton = 5036;
inline constexpr UINT kTitle = 5045;
inline constexpr UINT kListPanel = 5137;  // opens the camera list panel

// The page's own buttons.
inline constexpr UINT kOk = 1202;
inline constexpr UINT kCancel = 1203;
inline constexpr UINT kApply = 1204;

// View 1: general settings.
inline constexpr UINT kUse = 5037;
inline constexpr UINT kStoreImageOnly = 5054;
inline constexpr UINT kStoreImageOnlyTv = 5055;
inline constexpr UINT kStoreImageOnlyNetwork = 5056;
inline constexpr UINT kLossEvent = 5057;
inline constexpr UINT kLossActions = 5058;
inline constexpr UINT kName = 5059;
inline constexpr UINT kCompressEdit = 5060;
inline constexpr UINT kSound = 5061;
inline constexpr UINT kResolution = 5062;
inline constexpr UINT kNormalSaveFrame = 5063;
inline constexpr UINT kEventSaveFrame = 5064;
inline constexpr UINT kPreSave = 5065;
inline constexpr UINT kPostSave = 5066;
inline constexpr UINT kCompressSlider = 5069;
inline constexpr UINT kSpeedOff = 5071;  // radio: every frame saved
inline constexpr UINT kSpeedOn = 5072;   // radio: the save-frame lists apply
inline constexpr UINT kPictureModeOn = 5073;
inline constexpr UINT kPictureModeOff = 5074;
inline constexpr UINT kInputTypeSettings = 5132;
inline constexpr UINT kInputSource = 5133;
inline constexpr UINT kCameraMoveCheck = 5134;
inline constexpr UINT kCameraMoveLevel = 5135;
inline constexpr UINT kCameraMoveActions = 5143;
inline constexpr UINT kHolidays = 5149;
inline constexpr UINT kFtpUpload = 5174;
inline constexpr UINT kIvaLive = 5176;
inline constexpr UINT kIvaActions = 5178;

// View 2: the schedules and their paint radios.
inline constexpr UINT kRecordSchedule = 5079;
inline constexpr UINT kNotifySchedule = 5080;
inline constexpr UINT kFirstRecordPaint = 5081;  // record kinds 1 .. 6, to kLastRecordPaint
inline constexpr UINT kLastRecordPaint = 5086;
inline constexpr UINT kNotifyOnPaint = 5087;
inline constexpr UINT kNotifyOffPaint = 5088;

// View 3: picture, motion, PTZ and masks.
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
inline constexpr UINT kWholeArea = 5108;   // one area over the whole picture
inline constexpr UINT kClearAreas = 5109;
inline constexpr UINT kPtzSettings = 5111;
inline constexpr UINT kMotionTest = 5112;
inline constexpr UINT kDefaultColours = 5113;
// The values beside kBright .. kPercent, every second id from here.
inline constexpr UINT kFirstReadout = 5115;
inline constexpr UINT kMaskErase = 5145;
inline constexpr UINT kMaskEditing = 5146;
inline constexpr UINT kAreaAction = 5147;  // clears the mask area
inline constexpr UINT kPreview = 1242;

// Frames and labels, where the skin places them.
inline constexpr UINT kPanelGeneral = 5038;
inline constexpr UINT kPanelRecording = 5039;
inline constexpr UINT kPanelSpeed = 5040;
inline constexpr UINT kPanelPreSave = 5041;
inline constexpr UINT kPanelPostSave = 5042;
inline constexpr UINT kPanelPicture = 5043;
inline constexpr UINT kPanelEvent = 5044;
inline constexpr UINT kPanelRecordSchedule = 5077;
inline constexpr UINT kPanelNotifySchedule = 5078;
inline constexpr UINT kPanelPreview = 5089;
inline constexpr UINT kPanelColours = 5090;
inline constexpr UINT kPanelMotion = 5091;
inline constexpr UINT kPanelMotionCompare = 5092;
inline constexpr UINT kPanelMotionAreas = 5093;
inline constexpr UINT kPanelPtz = 5094;
inline constexpr UINT kPanelMasks = 5144;
inline constexpr UINT kLabelName = 5046;
inline constexpr UINT kLabelType = 5047;
inline constexpr UINT kLabelQualityLow = 5048;
inline constexpr UINT kLabelResolution = 5049;
inline constexpr UINT kLabelQuality = 5050;
inline constexpr UINT kLabelNormalFps = 5051;
inline constexpr UINT kLabelEventSpeed = 5052;
inline constexpr UINT kLabelEventFps = 5053;
inline constexpr UINT kLabelPreSeconds = 5067;
inline constexpr UINT kLabelPostSeconds = 5068;
inline constexpr UINT kLabelNormal = 5075;
inline constexpr UINT kLabelEvent = 5076;
inline constexpr UINT kLabelPictureMode = 5130;
inline constexpr UINT kLabelMaskKind = 5148;
inline constexpr UINT kLabelBright = 5114;
inline constexpr UINT kLabelContrast = 5116;
inline constexpr UINT kLabelSaturation = 5118;
inline constexpr UINT kLabelHue = 5120;
inline constexpr UINT kLabelSensitivity = 5122;
inline constexpr UINT kLabelPercent = 5124;
inline constexpr UINT kLabelSensitivityLow = 5126;
inline constexpr UINT kLabelSensitivityHigh = 5127;
inline constexpr UINT kLabelPercentLow = 5128;
inline constexpr UINT kLabelPercentHigh = 5129;
inline constexpr UINT kLabelSound = 5191;
inline constexpr UINT kLabelNormalSpeed = 5192;

// Texts.
inline constexpr int kTextPageTitle = 74;
// The schedule grids' day captions: Sunday to Saturday, 241 to 247.
inline constexpr int kTextSunday = 241;
inline constexpr int kTextPreview = 579;
inline constexpr int kTextNoSound = 698;
// A write the settings file refused (the page and its popups stay as they
// were, with the operator's values).
inline constexpr int kTextSettingsNotSaved = 20704;

}  // namespace camera_ids
