// Skin ids and text numbers of the POS popups: the section list, the
// section entry editor, the capture monitor, the log database popup, the
// item search element popup and the user-table dialog.
#pragma once

namespace corvane::pos {

// Skin set of the popups opened from the POS page (the page's own set).
inline constexpr int kPosPopupSkinSet = 0;
// Their background colour (one value).
inline constexpr int kPosPopupBackground = 13032;

inline constexpr int kTextOk = 350;
inline constexpr int kTextClose = 351;

// Section list.
inline constexpr int kSectionClose = 13033;
inline constexpr int kSectionOk = 13034;
inline constexpr int kSectionTitle = 13035;
inline constexpr int kSectionAdd = 13036;
inline constexpr int kSectionModify = 13037;
inline constexpr int kSectionDelete = 13038;
inline constexpr int kSectionList = 13039;
inline constexpr int kTextSectionTitle = 541;
inline constexpr int kTextAdd = 614;
inline constexpr int kTextDelete = 615;
inline constexpr int kTextModify = 616;
inline constexpr int kTextColumnRepresentation = 836;
inline constexpr int kTextColumnSearch = 837;
inline constexpr int kTextColumnReplacement = 838;
inline constexpr int kTextColumnData = 839;
inline constexpr int kTextColumnEvent = 840;
inline constexpr int kTextColumnPosition = 841;
inline constexpr int kTextColumnOffset = 842;
inline constexpr int kTextColumnComparison = 843;
inline constexpr int kTextColumnLength = 844;

// Section entry editor.
inline constexpr int kEntryOk = 13156;
inline constexpr int kEntryClose = 13157;
inline constexpr int kEntryRepresentation = 13158;
inline constexpr int kEntryPosition = 13159;
inline constexpr int kEntryComparison = 13161;
inline constexpr int kEntryLabel1 = 13162;
inline constexpr int kEntryLabel2 = 13163;
inline constexpr int kEntryLabel3 = 13164;
inline constexpr int kEntryLabel4 = 13165;
inline constexpr int kEntryData = 13166;
inline constexpr int kEntryText = 13167;
inline constexpr int kEntryLabel5 = 13173;
inline constexpr int kEntryReplacePosition = 13174;
inline constexpr int kEntryReplaceOffsetLabel = 13175;
inline constexpr int kEntryReplaceOffset = 13176;
inline constexpr int kEntryEventCheck = 13186;
inline constexpr int kEntryEventAction = 13187;
inline constexpr int kEntryOffsetLabel = 13189;
inline constexpr int kEntryLengthLabel = 13190;
inline constexpr int kEntryOffset = 13191;
inline constexpr int kEntryLength = 13192;
inline constexpr int kTextEventAction = 569;
inline constexpr int kTextEventInUse = 830;
inline constexpr int kTextRepresentation = 655;
inline constexpr int kTextSearchText = 656;
inline constexpr int kTextReplaceText = 657;
inline constexpr int kTextPosition = 95;
inline constexpr int kTextComparison = 617;
inline constexpr int kTextData = 618;
inline constexpr int kTextNotify = 126;
inline constexpr int kTextOffset = 704;
inline constexpr int kTextLength = 705;

}  // namespace corvane::pos

namespace corvane::pos {

// Capture monitor.
inline constexpr int kMonitorOutput = 13169;
inline constexpr int kMonitorToggle = 13170;
inline constexpr int kMonitorClose = 13171;
inline constexpr int kTextSourceOpen = 668;
inline constexpr int kTextSourceClosed = 669;
inline constexpr int kTextCaptureRunning = 670;

}  // namespace corvane::pos

namespace corvane::pos {

// Log database connection popup (skin set 1).
inline constexpr int kDbSkinSet = 1;
inline constexpr int kDbLabelMode = 10000;
inline constexpr int kDbBackground = 10001;
inline constexpr int kDbClose = 10002;
inline constexpr int kDbOk = 10003;
inline constexpr int kDbPanelFile = 10004;
inline constexpr int kDbPanelServer = 10005;
inline constexpr int kDbLabelFile = 10006;
inline constexpr int kDbLabelName = 10007;
inline constexpr int kDbLabelUser = 10008;
inline constexpr int kDbLabelPassword = 10009;
inline constexpr int kDbLabelSize = 10010;
inline constexpr int kDbFile = 10011;
inline constexpr int kDbSize = 10012;
inline constexpr int kDbUser = 10013;
inline constexpr int kDbPassword = 10014;
inline constexpr int kDbName = 10015;
inline constexpr int kDbLabelType = 10016;
inline constexpr int kDbBrowse = 10017;
inline constexpr int kDbServerType = 10018;
inline constexpr int kDbModeFile = 10019;
inline constexpr int kDbModeServer = 10020;
inline constexpr int kDbLabelServer = 10021;
inline constexpr int kDbServer = 10022;
inline constexpr int kDbModeGroup = 500;

}  // namespace corvane::pos
