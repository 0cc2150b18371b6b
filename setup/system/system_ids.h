// The skin ids and text numbers of subsystem 6's popups and pages. The
// popups ask the skin in Corvane's skin set (kSkinSet, the default skin's
// set 1), as every popup of Corvane does.
#pragma once

namespace corvane::system {

// Channel selection popup.
inline constexpr int kChannelCellId = 9001;  // one check-box cell: its size, its font
inline constexpr int kChannelCloseId = 9002;
inline constexpr int kChannelOkId = 9003;
inline constexpr int kChannelClearId = 9004;
inline constexpr int kChannelTickAllId = 9005;
inline constexpr int kChannelFirstBoxId = 9006;  // channel n: 9005 + n
inline constexpr int kChannelPanelId = 9038;
inline constexpr int kChannelBackgroundId = 9039;
inline constexpr int kTextChannel = 850;

// Disk event option popup.
inline constexpr int kDiskEventBackgroundId = 4057;
inline constexpr int kDiskEventOkId = 4058;
inline constexpr int kDiskEventCloseId = 4059;
inline constexpr int kDiskEventPanelId = 4060;
inline constexpr int kDiskEventPopupId = 4061;
inline constexpr int kDiskEventEventId = 4062;
inline constexpr int kDiskEventActionsId = 4063;
inline constexpr int kDiskEventRestartId = 4124;
inline constexpr int kTextDiskEventPanel = 781;
inline constexpr int kTextDiskEventPopup = 782;
inline constexpr int kTextDiskEventEvent = 783;
inline constexpr int kTextDiskEventRestart = 871;
inline constexpr int kTextActions = 433;

// Disk and date warning popup.
inline constexpr int kWarningCloseId = 9200;
inline constexpr int kWarningSaveId = 9201;
inline constexpr int kWarningBackgroundId = 9203;
inline constexpr int kWarningPanelDiskId = 9204;
inline constexpr int kWarningPanelOptionId = 9205;
inline constexpr int kWarningPanelDateId = 9206;
inline constexpr int kWarningNoDiskId = 9207;
inline constexpr int kWarningAtThresholdId = 9208;
inline constexpr int kWarningOption0Id = 9209;
inline constexpr int kWarningOption1Id = 9210;
inline constexpr int kWarningSave1Id = 9211;
inline constexpr int kWarningSave0Id = 9212;
inline constexpr int kWarningLabel1Id = 9213;
inline constexpr int kWarningLabel2Id = 9214;
inline constexpr int kWarningLabel3Id = 9215;
inline constexpr int kWarningLabel4Id = 9216;
inline constexpr int kWarningDateId = 9217;
inline constexpr int kWarningTermId = 9218;
inline constexpr int kWarningHourId = 9219;
inline constexpr int kWarningMinuteId = 9220;
inline constexpr int kWarningThresholdId = 9221;
inline constexpr int kWarningDateUseId = 9222;
inline constexpr int kWarningLabel5Id = 9223;
inline constexpr int kWarningLabel6Id = 9224;
inline constexpr int kWarningEventUseId = 9225;
inline constexpr int kWarningActionsId = 9226;
inline constexpr int kTextTooLong = 767;        // "%d": the longest allowed
inline constexpr int kTextBadDate = 20601;      // the start date is no calendar date

// Texts every popup's buttons share.
inline constexpr int kTextClose = 73;
inline constexpr int kTextOk = 350;
inline constexpr int kTextCloseNoSave = 351;
inline constexpr int kTextClearAll = 435;
inline constexpr int kTextTickAll = 436;

// Event action notifications of the wave device.
inline constexpr int kWaveNotifyId = 10000;

}  // namespace corvane::system
