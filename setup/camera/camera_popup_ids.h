// The skin ids of the popups the camera page and the IP camera page open:
// the camera source file popup, the camera list panel, the VS sensor page,
// the PTZ settings popup and the preset tour dialog's template.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/camera/camera_ids.h"

namespace camera_popup_ids {

// The camera source file popup (set 1).
inline constexpr UINT kFileClose = 10200;
inline constexpr UINT kFileOk = 10201;
inline constexpr UINT kFilePanel = 10202;
inline constexpr UINT kFileLabel1 = 10203;
inline constexpr UINT kFileLabel2 = 10204;
inline constexpr UINT kFilePath = 10205;
inline constexpr UINT kFileSelect = 10206;
inline constexpr UINT kFileSlider = 10207;
inline constexpr UINT kFileValue = 10208;
inline constexpr UINT kFileBackground = 10209;

// The camera list panel (set 0) and the page's button that opens it.
inline constexpr UINT kListPanelButton = camera_ids::kListPanel;  // on the camera page
inline constexpr UINT kListPanelBackground = 5138;
inline constexpr UINT kListPanelClose = 5139;
inline constexpr UINT kListPanelList = 5140;

// The VS sensor page (set 1).
inline constexpr UINT kVsBackground = 9900;
inline constexpr UINT kVsCancel = 10301;
inline constexpr UINT kVsOk = 10302;
inline constexpr UINT kVsPanel = 10303;
inline constexpr UINT kVsForceSave = 10304;
inline constexpr UINT kVsUse = 10305;
inline constexpr UINT kVsEvent = 10306;
inline constexpr UINT kVsPosition = 10307;
inline constexpr UINT kVsCamera = 10308;
inline constexpr UINT kVsActions = 10309;
inline constexpr UINT kVsType = 10310;
inline constexpr UINT kVsInterval = 10311;
inline constexpr UINT kVsFirstLabel = 10313;  // 10313 .. 10317

// The PTZ settings popup (set 1).
inline constexpr UINT kPtzBackground = 9800;
inline constexpr UINT kPtzClose = 9801;
inline constexpr UINT kPtzOk = 9802;
inline constexpr UINT kPtzTest = 9803;
inline constexpr UINT kPtzPanel1 = 9804;
inline constexpr UINT kPtzPanel2 = 9805;
inline constexpr UINT kPtzProtocol = 9815;
inline constexpr UINT kPtzPort = 9816;
inline constexpr UINT kPtzBaud = 9817;
inline constexpr UINT kPtzDataBits = 9818;
inline constexpr UINT kPtzParity = 9819;
inline constexpr UINT kPtzStopBits = 9820;
inline constexpr UINT kPtzOption1 = 9821;  // 9821 .. 9823
inline constexpr UINT kPtzAddress = 9825;
inline constexpr UINT kPtzTourCheck = 9826;
inline constexpr UINT kPtzTourButton = 9827;
inline constexpr UINT kPtzPlace = 9828;

// The preset tour dialog's template and controls.
inline constexpr int kPresetTourTemplate = 143;
inline constexpr UINT kTourList = 1000;
inline constexpr UINT kTourPreset = 1001;
inline constexpr UINT kTourTerm = 1002;
inline constexpr UINT kTourFirstDigit = 1003;  // 1003 .. 1011: digits 1 .. 9
inline constexpr UINT kTourDigitZero = 1012;
inline constexpr UINT kTourInsert = 1015;
inline constexpr UINT kTourUpdate = 1016;
inline constexpr UINT kTourDelete = 1017;
inline constexpr UINT kTourDeleteAll = 1018;
inline constexpr UINT kTourSave = 1019;
inline constexpr UINT kTourClose = 1020;
inline constexpr UINT kTourUp = 1021;
inline constexpr UINT kTourDown = 1022;

}  // namespace camera_popup_ids
