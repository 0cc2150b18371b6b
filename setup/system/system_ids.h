// The skin ids and text numbers of subsystem 6's popups and pages. The
// popups ask the skin in Corvane's skin set (kSkinSet, the default skin's
// set 1), as every popup of Corvane does.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::system {

// Channel selection popup.
inline constexpr int kChannelCellId = 9001;  // one check-box cell: its size, its font
inline constexpr int kChannelCloseId = 9002;
inline constexpr int kChannelOkId = 9003;
inline constexpr int kChannelClearId = 9004;
inline constexpr int kChannelTickAllId = 9005;
// Box ids rise with the channel number: channel 1 is 9006 and channel 32 is 9005 + 32 = 9037. A
// channel 33 would give 9038, which is kChannelPanelId, so the run has room for 32 boxes and no
// more.
inline constexpr int kChannelFirstBoxId = 9006;  // channel n: 9005 + n
inline constexpr int kChannelPanelId = 9038;
inline constexpr int kChannelBackgroundId = 9039;
inline constexpr int kTextChannel = 850;

// Disk event option popup.
inline constexpr int kDiskEventBackgroundId = 4057;
// This popup's numbers lie inside the span the system page uses (4008 to 4135), as do those of the
// hour schedule, logon account and configuration backup popups. No number is used twice among
// these groups, so check a new 4000 number against all of them.
inline constexpr int kDiskEventOkId = 4058;
inline constexpr int kDiskEventCloseId = 4059;
inline constexpr int kDiskEventPanelId = 4060;
inline constexpr int kDiskEventPopupId = 4061;
inline constexpr int kDiskEventEventId = 4062;
inline constexpr int kDiskEventActionsId = 4063;
// Stands apart from the run 4057 to 4063. A loop or range test over that run misses this one, and
// 4064 is not its number.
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
// The two pairs run in opposite directions: option n is 9209 + n, but save n is 9212 - n (save 0
// is 9212, save 1 is 9211). One shared offset formula would swap the save pair.
inline constexpr int kWarningOption0Id = 9209;
inline constexpr int kWarningOption1Id = 9210;
inline constexpr int kWarningSave1Id = 9211;
inline constexpr int kWarningSave0Id = 9212;
// Labels 1 to 4 are 9212 + n, giving 9213 to 9216. The formula ends there: for label 5 it gives
// 9217, which is kWarningDateId. Labels 5 and 6 follow 9218 + n instead, 9223 and 9224.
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
// Text numbers in this header fall into two ranges, those below 900 and those from 20601 to 20802.
// The upper range is shared by several pages and popups, so look through the whole header before
// taking the next number in it.
inline constexpr int kTextBadDate = 20601;      // the start date is no calendar date

// Event action dialog.
inline constexpr int kActionBackgroundId = 9500;
inline constexpr int kActionCloseId = 9501;
inline constexpr int kActionOkId = 9502;
inline constexpr int kActionTab0Id = 9503;  // tabs 0 to 4: 9503 to 9507
inline constexpr int kActionTab1Id = 9504;
inline constexpr int kActionTab2Id = 9505;
inline constexpr int kActionTab3Id = 9506;
inline constexpr int kActionTab4Id = 9507;
// Breaks the tab formula: 9503 + 5 would be 9508, which is kActionPanelId. Code that turns a tab
// index into an id, or back, has to treat tab 5 as a case of its own.
inline constexpr int kActionTab5Id = 9584;
inline constexpr int kActionPanelId = 9508;
// Bit 0 does not follow the rule of the others. Bits 1 to 5 are 9513 + n, so bit 5 is 9518, but n
// = 0 would give 9513, the speaker's id.
inline constexpr int kActionBit0Id = 9512;
inline constexpr int kActionSpeakerId = 9513;
inline constexpr int kActionBit1Id = 9514;
inline constexpr int kActionBit2Id = 9515;
inline constexpr int kActionBit3Id = 9516;
inline constexpr int kActionBit4Id = 9517;
inline constexpr int kActionBit5Id = 9518;
inline constexpr int kActionScheduleId = 9519;
inline constexpr int kActionPopupXId = 9520;
inline constexpr int kActionPopupYId = 9521;
inline constexpr int kActionDwellId = 9581;
inline constexpr int kActionRelayUseId = 9580;
// Numbers 9564 to 9579 lie between this id and kActionRelayUseId at 9580, which leaves room for 16
// boxes counted up from here. A seventeenth would take the number of the relay use switch.
inline constexpr int kActionFirstRelayBoxId = 9564;
inline constexpr int kActionDelayId = 9563;
inline constexpr int kActionDelayLabelId = 9562;
inline constexpr int kActionMailUseId = 9538;
inline constexpr int kActionSubjectId = 9540;
inline constexpr int kActionBodyId = 9541;
// Comes between kActionMailUseId (9538) and kActionSubjectId (9540), so the numeric order of the
// mail ids differs from the order in which they are listed here.
inline constexpr int kActionAttachId = 9539;
inline constexpr int kActionIntervalId = 9542;
inline constexpr int kActionPresetUseId = 9560;
// Row n has its camera at 9542 + n and its preset at 9547 + n, so the two ids of one row always
// differ by 5: row 3 is 9545 and 9550. A sixth row's camera would be 9548, already the preset of
// row 1.
inline constexpr int kActionFirstCameraId = 9543;  // rows 1 to 5: 9543 to 9547
inline constexpr int kActionFirstPresetId = 9548;  // rows 1 to 5: 9548 to 9552
// Five numbers, 9555 to 9559, are free from here up to kActionPresetUseId at 9560, one for each of
// the five rows.
inline constexpr int kActionFirstRowLabelId = 9555;
inline constexpr int kActionPhoneUseId = 9522;
// The three phone ids are not consecutive in their own order: phone 1 is 9531, while phones 2 and
// 3 are 9528 and 9529. Counting up from phone 1 would reach 9532, the play time, so name each id
// rather than computing it.
inline constexpr int kActionPhone1Id = 9531;
inline constexpr int kActionPhone2Id = 9528;
inline constexpr int kActionPhone3Id = 9529;
inline constexpr int kActionWaveFileId = 9530;
inline constexpr int kActionChooseWaveId = 9533;
inline constexpr int kActionPlayWaveId = 9534;
inline constexpr int kActionPlayTimeId = 9532;
inline constexpr int kActionDialIntervalId = 9582;
inline constexpr int kActionFtpUseId = 9585;
inline constexpr int kActionFtpDurationId = 9588;
inline constexpr int kTextNone = 169;
inline constexpr int kTextCamera = 170;
inline constexpr int kTextSeconds = 63;
inline constexpr int kTextMinutes = 373;
inline constexpr int kTextHours = 426;
inline constexpr int kTextDelayUnit = 526;
inline constexpr int kTextRow = 528;

// Relay settings popup.
inline constexpr int kRelayCloseId = 10319;
inline constexpr int kRelayOkId = 10320;
inline constexpr int kRelayCopyId = 10321;
inline constexpr int kRelayUseId = 10322;
inline constexpr int kRelayNameId = 10323;
inline constexpr int kRelayListId = 10324;
inline constexpr int kRelayTimeId = 10325;
inline constexpr int kRelayTimeLabelId = 10329;
inline constexpr int kRelayPanelId = 10330;
inline constexpr int kRelayNameLength = 19;  // what the relay record holds

// Relay hour schedule popup.
inline constexpr int kScheduleBackgroundId = 4115;
inline constexpr int kScheduleMatrixId = 4116;
inline constexpr int kSchedulePanelId = 4117;
inline constexpr int kSchedulePaintOnId = 4118;
inline constexpr int kSchedulePaintOffId = 4119;
inline constexpr int kScheduleCloseId = 4120;
inline constexpr int kScheduleOkId = 4121;
// A COLORREF holds its bytes as 0x00BBGGRR, blue before red. Neither colour here shows the
// difference: this one is pure green, and the grey below has three equal bytes. For a colour such
// as pure red the order matters, 0x0000FF and not 0xFF0000.
inline constexpr COLORREF kScheduleOn = 0x00FF00;
inline constexpr COLORREF kScheduleOff = 0xDBDBDB;

// Holiday list popup.
inline constexpr int kHolidayBackgroundId = 5150;
inline constexpr int kHolidayCloseId = 5151;
inline constexpr int kHolidayOkId = 5152;
inline constexpr int kHolidayMatrixId = 5153;
inline constexpr int kHolidayPanelId = 5154;
inline constexpr int kHolidayYearId = 5155;
inline constexpr int kHolidayMonthId = 5156;
inline constexpr int kHolidayDayId = 5157;
// Code n is 5157 + n. The run is closed on both sides: 5157 is the day field, and a code 7 would
// be 5164, which is kHolidayAddId.
inline constexpr int kHolidayFirstCodeId = 5158;  // codes 1 to 6: 5158 to 5163
inline constexpr int kHolidayAddId = 5164;
inline constexpr int kHolidayModifyId = 5165;
inline constexpr int kHolidayDeleteId = 5166;
inline constexpr int kHolidayListId = 5170;
inline constexpr int kTextEveryYear = 826;
inline constexpr int kTextDuplicateDate = 827;
inline constexpr int kTextNoRow = 854;
inline constexpr int kTextNoMonthOrDay = 20602;  // Add or Modify without month or day
inline constexpr int kTextTooManyHolidays = 20603;

// Windows logon account popup.
inline constexpr int kLogonBackgroundId = 4102;
inline constexpr int kLogonCancelId = 4103;
inline constexpr int kLogonOkId = 4104;
inline constexpr int kLogonUseId = 4108;
inline constexpr int kLogonAccountId = 4112;
inline constexpr int kLogonPasswordId = 4113;
inline constexpr int kLogonTimeId = 4114;
// A text of this length fits whole into the account and password fields of TARVISKCMD, which take
// up to 259 characters each. Raising the limit above 259 would let MakeTarviskCommand cut the text
// without notice.
inline constexpr int kLogonTextLength = 49;  // Service_ID and Service_PW

// Sound settings popup.
inline constexpr int kSoundCancelId = 9400;
inline constexpr int kSoundOkId = 9401;
inline constexpr int kSoundBackgroundId = 9405;
inline constexpr int kSoundVolumeLabelId = 9407;
// The button's offset does not give the mode by a shift. 1 << offset is right for the first three
// (1, 2, 4), but offset 3 stands for mode 16, not 8, so map the fourth button explicitly.
inline constexpr int kSoundFirstModeId = 9440;  // modes 1, 2, 4, 16: 9440 to 9443
inline constexpr int kSoundVolumeId = 9445;
inline constexpr int kSoundToolId = 9446;
inline constexpr int kSoundFirstDeviceId = 9447;
inline constexpr int kSoundSecondDeviceId = 9448;
inline constexpr int kTextSameDevice = 778;

// Users page (skin set 0 for geometry and fonts, set 1 for texts).
inline constexpr UINT kUserIdEditId = 7009;
inline constexpr UINT kUserPasswordId = 7010;
inline constexpr UINT kUserConfirmId = 7011;
inline constexpr UINT kUserChannelsId = 7012;
inline constexpr UINT kUserDefaultId = 7013;
// The right numbers do not follow the ids: 7014 to 7019 stand for rights 1, 6, 5, 2, 7 and 4, and
// right 3 is away at 7033. Adding to this id gives the wrong right (7015 is right 6, not 2), so
// pair ids and rights through a table.
inline constexpr UINT kUserRight1Id = 7014;
inline constexpr UINT kUserRight6Id = 7015;
inline constexpr UINT kUserRight5Id = 7016;
inline constexpr UINT kUserRight2Id = 7017;
inline constexpr UINT kUserRight7Id = 7018;
inline constexpr UINT kUserRight4Id = 7019;
// The three levels are adjacent, so the range 7020 to 7022 covers this radio group and nothing
// else. A number put between them, or a changed order, breaks code that relies on the range or on
// the offset from Admin.
inline constexpr UINT kUserAdminId = 7020;  // level radios: Admin, User, Guest
inline constexpr UINT kUserUserId = 7021;
inline constexpr UINT kUserGuestId = 7022;
inline constexpr UINT kUserChannelButtonId = 7023;
inline constexpr UINT kUserAddId = 7024;
inline constexpr UINT kUserModifyId = 7025;
inline constexpr UINT kUserDeleteId = 7026;
inline constexpr UINT kUserListId = 7027;
inline constexpr UINT kUserValue1Id = 7029;
inline constexpr UINT kUserValue2SwitchId = 7030;
inline constexpr UINT kUserValue2Id = 7031;
inline constexpr UINT kUserRight3Id = 7033;
// These three numbers lie outside the page's own run, 7009 to 7033, so a range test over that run
// does not cover them.
inline constexpr UINT kPageOkId = 1202;
inline constexpr UINT kPageKeyboardId = 1203;
inline constexpr UINT kPageApplyId = 1204;
inline constexpr int kTextUsersTitle = 184;
inline constexpr int kTextAllChannels = 565;
// The level texts have the same order as the level radios: offset 0, 1 and 2 from 211 match offset
// 0, 1 and 2 from kUserAdminId. Guest, for example, is 213 and 7022.
inline constexpr int kTextAdmin = 211;
inline constexpr int kTextUser = 212;
inline constexpr int kTextGuest = 213;
inline constexpr int kTextYes = 214;
inline constexpr int kTextNo = 215;
inline constexpr int kTextListFull = 290;
inline constexpr int kTextNoUserId = 295;
inline constexpr int kTextUserIdTooLong = 710;
inline constexpr int kTextUserIdUsed = 299;
inline constexpr int kTextNoPassword = 297;
inline constexpr int kTextPasswordsDiffer = 298;
inline constexpr int kTextUserPasswordTooLong = 711;
inline constexpr int kTextDefaultUserKept = 302;
inline constexpr int kTextDeleteUser = 304;  // "%s": the user's id
inline constexpr int kTextUserNotStorable = 20701;  // a comma in the id or the scrambled password
inline constexpr int kTextUsersNotSaved = 20702;    // the store or user.tmp refused the list
inline constexpr int kTextNoRemoteUsers = 20703;    // user.tmp was never read: nothing to send back
// Any page or popup of this folder whose save the settings file refused.
inline constexpr int kTextSettingsNotSaved = 20704;

// Configuration backup popup.
inline constexpr int kBackupBackgroundId = 4083;
// The prefix kBackup is shared with the backup schedule page, whose ids run from 8003 to 8031.
// Names come close (kBackupFolderId is 4091, kBackupFolderEditId is 8021), and since both are
// plain integers the compiler does not object to the wrong one.
inline constexpr int kBackupPanelId = 4084;
inline constexpr int kRestorePanelId = 4085;
inline constexpr int kBackupCloseId = 4086;
inline constexpr int kBackupFolderId = 4091;
inline constexpr int kBackupNameId = 4092;
inline constexpr int kRestoreFolderId = 4093;
inline constexpr int kRestoreTitleId = 4094;
inline constexpr int kBackupBrowseId = 4097;
inline constexpr int kBackupRunId = 4098;
inline constexpr int kRestoreBrowseId = 4099;
inline constexpr int kRestoreRunId = 4100;
inline constexpr int kTextOtherVersion = 814;      // the backup comes from another recorder version
inline constexpr int kTextBackupFailed = 20610;    // no backup file was written
inline constexpr int kTextBackupDamaged = 20611;   // length or settings size does not fit the header
inline constexpr int kTextBackupTooMany = 20612;   // more users than the store keeps
inline constexpr int kTextBackupBadUser = 20613;   // a user entry that cannot be decrypted or stored
inline constexpr int kTextSettingsNotWritten = 20614;
inline constexpr int kTextUsersNotWritten = 20615;

// Automatic shutdown times popup.
inline constexpr UINT kShutdownCancelId = 9100;
inline constexpr UINT kShutdownStoreId = 9101;
inline constexpr int kShutdownBackgroundId = 9102;
inline constexpr UINT kShutdownPanelId = 9103;
inline constexpr UINT kShutdownLabel1Id = 9104;
inline constexpr UINT kShutdownLabel2Id = 9105;
// Day n is 9105 + n. Day 7 is 9112, and the next number already belongs to the hour of day 1, so a
// loop over the days must stop at 7.
inline constexpr int kShutdownFirstDayId = 9106;   // days 1 to 7: 9106 to 9112
// Hours and minutes alternate: day 1 has 9113 and 9114, day 7 has 9125 and 9126. Hours are odd and
// minutes even, and (id - 9111) / 2 in whole numbers gives the day for both: 9125 and 9126 both
// yield 7.
inline constexpr int kShutdownFirstHourId = 9113;  // day n: hour 9111 + 2n, minute 9112 + 2n
inline constexpr UINT kTextShutdownPanel = 360;
inline constexpr UINT kTextShutdownHour = 234;
inline constexpr UINT kTextShutdownMinute = 235;

// Sensor page (skin set 0 for geometry, Corvane's set for texts).
inline constexpr UINT kSensorFirstButtonId = 6001;  // sensor n: 6000 + n
// The last sensor button is included in the range: 6032 - 6001 + 1 = 32 sensors. The frame follows
// at 6033, so a further sensor button cannot simply extend the run.
inline constexpr UINT kSensorLastButtonId = 6032;
inline constexpr UINT kSensorFrameId = 6033;
inline constexpr UINT kSensorHeadingId = 6034;
inline constexpr UINT kSensorForceSaveId = 6039;
inline constexpr UINT kSensorUseId = 6040;
inline constexpr UINT kSensorEventId = 6041;
inline constexpr UINT kSensorNameId = 6042;
inline constexpr UINT kSensorCamerasId = 6043;
inline constexpr UINT kSensorCameraButtonId = 6044;
inline constexpr UINT kSensorActionsId = 6045;
inline constexpr UINT kSensorTypeId = 6046;
inline constexpr UINT kSensorIntervalId = 6047;
inline constexpr UINT kSensorRelayFrameId = 6049;
inline constexpr UINT kSensorRelayId = 6051;
inline constexpr UINT kTextSensorTitle = 155;
inline constexpr UINT kTextSensorTypeOpen = 167;
inline constexpr UINT kTextSensorTypeClosed = 168;
inline constexpr int kSensorNameLength = 99;  // what SENSOR_POS holds
inline constexpr int kSensorEventKind = 4;    // the event action popup's kind for a sensor

// Texts every popup's buttons share.
inline constexpr int kTextClose = 73;
// Several popups take their captions from this group, so a changed number here changes the label
// in each place that uses it.
inline constexpr int kTextOk = 350;
inline constexpr int kTextCloseNoSave = 351;
inline constexpr int kTextClearAll = 435;
inline constexpr int kTextTickAll = 436;

// Event action notifications of the wave device.
inline constexpr int kWaveNotifyId = 10000;

// Backup schedule page (page ids, set 0).
inline constexpr UINT kBackupSundayId = 8003;  // days Sunday to Saturday: 8003 to 8009
// Saturday is 8003 + 6, so the offset from Sunday equals the weekday count of SYSTEMTIME, where
// Sunday is 0. A count that starts with Sunday as 1 needs 8002 + n. The startup switch follows at
// 8010, so loops must end with this id.
inline constexpr UINT kBackupSaturdayId = 8009;
inline constexpr UINT kBackupStartupId = 8010;
inline constexpr UINT kBackupCamerasId = 8011;
inline constexpr UINT kBackupFolderButtonId = 8012;
inline constexpr UINT kBackupAddId = 8013;
inline constexpr UINT kBackupChangeId = 8014;
inline constexpr UINT kBackupDeleteId = 8015;
// Its counterpart kBackupMethodOtherId is 8028, not the next number. A range from one to the other
// also takes in the edits, the list, the time fields and the overwrite switch.
inline constexpr UINT kBackupMethodCamerasId = 8018;
inline constexpr UINT kBackupCameraEditId = 8020;
inline constexpr UINT kBackupFolderEditId = 8021;
inline constexpr UINT kBackupListId = 8022;
inline constexpr UINT kBackupHourId = 8023;
inline constexpr UINT kBackupMinuteId = 8024;
inline constexpr UINT kBackupOverwriteId = 8027;
inline constexpr UINT kBackupMethodOtherId = 8028;
inline constexpr UINT kBackupFolderSizeId = 8031;
inline constexpr int kTextBackupTitle = 229;
inline constexpr int kTextBackupAdd = 225;
inline constexpr int kTextBackupDelete = 226;
inline constexpr int kTextBackupChange = 320;
inline constexpr int kTextBackupFull = 549;
inline constexpr int kTextBackupNoDay = 550;
inline constexpr int kTextBackupNoCamera = 551;
inline constexpr int kTextBackupNoFolder = 552;
inline constexpr int kTextBackupOtherMethod = 686;

// Recording disk page (page ids, set 0).
inline constexpr UINT kDiskPanelDrivesId = 3001;
inline constexpr UINT kDiskPanelDetailsId = 3002;
// Each of these two labels is two below its value: 3003 belongs to 3005 and 3004 to 3006. Numbers
// 1 and 3 sit side by side, so adding one moves to the other value and not from label to value.
inline constexpr UINT kDiskValue1LabelId = 3003;
inline constexpr UINT kDiskValue3LabelId = 3004;
inline constexpr UINT kDiskValue1Id = 3005;
inline constexpr UINT kDiskValue3Id = 3006;
inline constexpr UINT kDiskGaugeId = 3007;
inline constexpr UINT kDiskSpinId = 3008;
inline constexpr UINT kDiskSetVolumesId = 3009;
inline constexpr UINT kDiskPanelVolumesId = 3010;
inline constexpr UINT kDiskStatusId = 3011;
inline constexpr UINT kDiskDeleteId = 3012;
inline constexpr UINT kDiskClearId = 3013;
inline constexpr UINT kDiskCreateId = 3014;
inline constexpr UINT kDiskListId = 3015;
// The values go up in twos, 3017 to 3025, because each has its label one number below: the used
// space is 3019 and its label 3018. The label numbers have no constants here, so the even numbers
// 3016 to 3024 look free but are taken.
inline constexpr UINT kDiskTotalId = 3017;  // labels 3016 to 3024 stand before their values
inline constexpr UINT kDiskUsedId = 3019;
inline constexpr UINT kDiskFreeId = 3021;
inline constexpr UINT kDiskPossibleId = 3023;
inline constexpr UINT kDiskExistingId = 3025;
inline constexpr UINT kDiskProgressId = 3027;
inline constexpr UINT kDiskNameId = 3028;
inline constexpr UINT kDiskPanelDatabaseId = 3029;
inline constexpr UINT kDiskDayLimitUseId = 3030;
inline constexpr UINT kDiskDayLimitId = 3031;
inline constexpr int kTextDiskTitle = 256;
inline constexpr int kTextDeleteData = 287;
inline constexpr int kTextVolumesDone = 305;
inline constexpr int kTextNoVolumesToAdd = 309;
inline constexpr int kTextAskAdd = 310;
inline constexpr int kTextAskNew = 311;
inline constexpr int kTextMakingDatabase = 312;
inline constexpr int kTextDatabaseNotMade = 313;
inline constexpr int kTextDatabaseNotOpened = 314;
inline constexpr int kTextCreatingVolume = 315;
inline constexpr int kTextDataDeleted = 318;
inline constexpr int kTextClearDatabase = 380;
inline constexpr int kTextDeleteDone = 412;
inline constexpr int kTextDatabaseCleared = 476;
inline constexpr int kTextVolumesAdded = 542;
inline constexpr int kTextVolumesNew = 543;
inline constexpr int kTextNoDrive = 544;
inline constexpr int kTextDatabaseDamaged = 590;
inline constexpr int kTextClearedLog = 785;
inline constexpr int kTextVolumeFailed = 20640;  // AddVolume stopped the run
inline constexpr int kTextDeleteFailed = 20641;  // a recorded file stayed
inline constexpr int kTextClearFailed = 20642;   // the database refused the clear
// System page (page ids, set 0).
inline constexpr UINT kSysNameId = 4008;
inline constexpr UINT kSysLocationId = 4009;
inline constexpr UINT kSysRemoteButtonId = 4010;
inline constexpr UINT kSysStartupEventId = 4011;
inline constexpr UINT kSysStartupButtonId = 4012;
inline constexpr UINT kSysRelayScheduleButtonId = 4013;
inline constexpr UINT kSysRemoteUseId = 4014;
// Item numbers do not follow the ids: 4017 to 4020 are items 1, 3, 2 and 4, and 4053 and 4054 are
// items 6 and 5. Computing an id from the item number would tie a switch to the wrong item.
inline constexpr UINT kSysLogItem1Id = 4017;
inline constexpr UINT kSysLogItem3Id = 4018;
inline constexpr UINT kSysLogItem2Id = 4019;
inline constexpr UINT kSysLogItem4Id = 4020;
inline constexpr UINT kSysSplitId = 4024;
inline constexpr UINT kSysFullScreenId = 4025;
inline constexpr UINT kSysSpotIntervalId = 4026;
inline constexpr UINT kSysAutoChangeId = 4027;
inline constexpr UINT kSysWatchdogId = 4031;
// The switches 4032 to 4035 and their buttons 4041 to 4044 mirror each other: every pair adds up
// to 8076. Automatic shutdown is 4032 with 4044, the disk warning 4035 with 4041. A fixed offset
// therefore finds the button of one pair only.
inline constexpr UINT kSysAutoShutdownId = 4032;
inline constexpr UINT kSysSoundUseId = 4033;
inline constexpr UINT kSysEmailUseId = 4034;
inline constexpr UINT kSysDiskWarningUseId = 4035;
inline constexpr UINT kSysBurnerProgramId = 4037;  // external burner program
inline constexpr UINT kSysBurnerPathId = 4038;
inline constexpr UINT kSysBurnerBrowseId = 4039;
inline constexpr UINT kSysLogoffId = 4040;
inline constexpr UINT kSysDiskWarningButtonId = 4041;
inline constexpr UINT kSysEmailButtonId = 4042;
inline constexpr UINT kSysSoundButtonId = 4043;
inline constexpr UINT kSysShutdownButtonId = 4044;
inline constexpr UINT kSysSpotModeId = 4046;
// The label is far from its field at 4046, and the number before the field is unnamed here, so the
// label cannot be reached by counting back from the field.
inline constexpr UINT kSysSpotModeLabelId = 4135;
inline constexpr UINT kTextSpotMonitor = 20802;
inline constexpr UINT kSysDbConnectButtonId = 4047;
inline constexpr UINT kSysSystemBurnerId = 4048;  // the system's own burner
inline constexpr UINT kSysSpeakOutId = 4049;
inline constexpr UINT kSysAutoStartId = 4050;
inline constexpr UINT kSysLogItem6Id = 4053;
inline constexpr UINT kSysLogItem5Id = 4054;
inline constexpr UINT kSysDiskErrorButtonId = 4055;
inline constexpr UINT kSysDiskErrorId = 4056;
inline constexpr UINT kSysConfigBackupButtonId = 4081;
inline constexpr UINT kSysAccountButtonId = 4101;
// The switch itself; kSysRelayScheduleButtonId (4013) is the button. The two names differ by one
// word, while their numbers are more than a hundred apart.
inline constexpr UINT kSysRelayScheduleId = 4122;
inline constexpr UINT kSysUnkeyedOptionId = 4123;
inline constexpr UINT kSysLogSizeId = 4126;
inline constexpr UINT kSysFtpButtonId = 4128;
// Here the switch comes after its button (4129 after 4128), while for the map the switch 4130
// comes before its button 4131. Neither pair follows the mirrored numbering of 4032 to 4044.
inline constexpr UINT kSysFtpUseId = 4129;
inline constexpr UINT kSysMapUseId = 4130;
inline constexpr UINT kSysMapButtonId = 4131;
inline constexpr UINT kSysHdSpotModeId = 4133;
inline constexpr UINT kSysHdSpotIntervalId = 4134;
inline constexpr int kTextSystemTitle = 43;
inline constexpr int kTextSplitUnit = 59;      // after the split number: "4 <text>"
inline constexpr int kTextLogoffNever = 375;
// The name's length message: the skin's text 761 speaks of the notify
// address of the network transfer popup.
inline constexpr int kTextNameTooLong = 20621;
inline constexpr int kTextNoBurner = 768;
inline constexpr int kTextSettingsRestored = 867;
// The relay schedule switch's caption: the skin's text 854 tells the
// holiday popup's operator to choose a row.
inline constexpr int kTextRelayScheduleUse = 20620;

}  // namespace corvane::system
