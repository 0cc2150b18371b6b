// The skin ids of the popups the camera page and the IP camera page open:
// the camera source file popup, the camera list panel, the VS sensor page,
// the PTZ settings popup and the preset tour dialog's template.
#pragma once

#include "platform/base/wintypes.h"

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
inline constexpr UINT kListPanelButton = 5137;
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

}  // namespace camera_popup_ids
