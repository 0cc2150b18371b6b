// The main window's control panels: dialog templates, control ids, skin
// elements (set 1) and text numbers.
#pragma once

// Templates.
inline constexpr int kPacingPanelTemplate = 136;
inline constexpr int kPresetPadTemplate = 137;
inline constexpr int kColorPanelTemplate = 151;
inline constexpr int kPtzPanelTemplate = 152;
inline constexpr int kViewOptionPanelTemplate = 154;

// Backgrounds: the panel stands where its element stands in the main
// window's client area.
inline constexpr int kSkinPtzPanel = 129;
inline constexpr int kSkinColorPanel = 130;
inline constexpr int kSkinPacingPanel = 131;
inline constexpr int kSkinPresetPad = 98;
inline constexpr int kSkinViewOptionPanel = 176;

// The colour panel: value i (0 to 3) has its up and down buttons and its
// display; the values are in the order of the colour record (B, CO, S, H).
inline constexpr int IDC_COLOR_UP[4] = {1008, 1010, 1012, 1014};
inline constexpr int IDC_COLOR_DOWN[4] = {1009, 1011, 1013, 1015};
inline constexpr int kSkinColorUp[4] = {111, 114, 117, 120};
inline constexpr int kSkinColorDown[4] = {112, 115, 118, 121};
inline constexpr int kSkinColorValue[4] = {113, 116, 119, 122};
inline constexpr int kTipColorUp[4] = {187, 188, 189, 190};
inline constexpr int kTipColorDown[4] = {182, 183, 184, 185};

// The preset keypad: digits one to nine, then zero.
inline constexpr int IDC_PRESET_DIGIT_FIRST = 1009;  // 1009 to 1017: 1 to 9
inline constexpr int IDC_PRESET_ZERO = 1018;
inline constexpr int IDC_PRESET_MOVE = 1019;
inline constexpr int IDC_PRESET_SAVE = 1020;
inline constexpr int kSkinPresetDigitFirst = 99;  // 99 to 107: 1 to 9
inline constexpr int kSkinPresetZero = 108;
inline constexpr int kSkinPresetMove = 109;
inline constexpr int kSkinPresetNumber = 110;
inline constexpr int kSkinPresetSave = 186;

// The PTZ panel (the direction, zoom and focus buttons are in its table).
inline constexpr int IDC_PTZ_NORTH_EAST = 1013;
inline constexpr int IDC_PTZ_P1 = 1016;
inline constexpr int IDC_PTZ_P2 = 1017;
inline constexpr int IDC_PTZ_SECOND_P2 = 1018;
inline constexpr int IDC_PTZ_AUTO_PAN = 1019;
inline constexpr int IDC_PTZ_TOUR = 1020;
inline constexpr int IDC_PTZ_PRESET = 1021;

// The pacing panel.
inline constexpr int IDC_PACING_LEVEL_UP = 1004;
inline constexpr int IDC_PACING_LEVEL_DOWN = 1005;
inline constexpr int IDC_PACING_DIVISOR_DOWN = 1006;  // "R+": a faster rate, a smaller divisor
inline constexpr int IDC_PACING_DIVISOR_UP = 1007;
inline constexpr int kSkinPacingLevelUp = 123;
inline constexpr int kSkinPacingLevelDown = 124;
inline constexpr int kSkinPacingLevel = 125;
inline constexpr int kSkinPacingDivisorDown = 126;
inline constexpr int kSkinPacingDivisorUp = 127;
inline constexpr int kSkinPacingDivisor = 128;

// The view option panel: the six caption and overlay options, then the
// switching interval and the mute.
inline constexpr int IDC_VIEW_OPTION[6] = {1028, 1029, 1036, 1030, 1031, 1032};
inline constexpr int kViewOptionBit[6] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20};
inline constexpr int kSkinViewOption[6] = {179, 180, 185, 181, 182, 183};
inline constexpr int kTipViewOption[6] = {55, 56, 1365, 57, 58, 59};
inline constexpr int IDC_VIEW_FAST = 1033;
inline constexpr int IDC_VIEW_SLOW = 1034;
inline constexpr int IDC_VIEW_MUTE = 1035;

// Texts.
inline constexpr int kTextSavePreset = 1381;  // Yes/No before a preset is saved
