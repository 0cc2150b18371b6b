// Skin ids and text numbers of the POS popups: the section list, the
// section entry editor, the capture monitor, the log database popup, the
// item search element popup and the user-table dialog.
#pragma once

namespace corvane::pos {

// Skin set of the popups opened from the POS page (the page's own set).
inline constexpr int kPosPopupSkinSet = 0;
// Their background colour (one value).
inline constexpr int kPosPopupBackground = 13032;

// The OK and Close captions sit outside the per-popup groups below, so changing either number
// changes the caption wherever it is used.
inline constexpr int kTextOk = 350;
inline constexpr int kTextClose = 351;

// Section list.
inline constexpr int kSectionClose = 13033;
// Ids in this header are taken in runs that interleave between popups, so search the whole header
// before giving a number to a new control of skin set 0.
inline constexpr int kSectionOk = 13034;
inline constexpr int kSectionTitle = 13035;
// The controls run add, modify, delete (13036, 13037, 13038) while their texts run add, delete,
// modify (614, 615, 616). Pair them by name; pairing them by offset would swap Modify and Delete.
inline constexpr int kSectionAdd = 13036;
inline constexpr int kSectionModify = 13037;
inline constexpr int kSectionDelete = 13038;
inline constexpr int kSectionList = 13039;
inline constexpr int kTextSectionTitle = 541;
inline constexpr int kTextAdd = 614;
inline constexpr int kTextDelete = 615;
inline constexpr int kTextModify = 616;
// The column headings fill the unbroken run 836 to 844, and the user-table headings continue it at
// 845.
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
// The editor's ids have gaps: 13160 is skipped here, and 13169 to 13171 further on belong to the
// capture monitor. A loop from the first id to the last would reach another popup's controls.
inline constexpr int kEntryComparison = 13161;
inline constexpr int kEntryLabel1 = 13162;
inline constexpr int kEntryLabel2 = 13163;
inline constexpr int kEntryLabel3 = 13164;
inline constexpr int kEntryLabel4 = 13165;
inline constexpr int kEntryData = 13166;
inline constexpr int kEntryText = 13167;
// Label 5 does not follow label 4 (13165), so the labels cannot be addressed as label 1 plus an
// offset.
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
// The editor's offset and length captions are separate texts from the list's column headings 842
// and 844, so a change of wording has to be made in both places.
inline constexpr int kTextOffset = 704;
inline constexpr int kTextLength = 705;

}  // namespace corvane::pos

namespace corvane::pos {

// Capture monitor.
inline constexpr int kMonitorOutput = 13169;
// These three ids lie inside the section entry editor's range, between its text (13167) and its
// fifth label (13173).
inline constexpr int kMonitorToggle = 13170;
inline constexpr int kMonitorClose = 13171;
inline constexpr int kTextSourceOpen = 668;
inline constexpr int kTextSourceClosed = 669;
inline constexpr int kTextCaptureRunning = 670;

}  // namespace corvane::pos

namespace corvane::pos {

// Log database connection popup (skin set 1).
inline constexpr int kDbSkinSet = 1;
// Ids from 10000 up are looked up in skin set 1. They mean nothing without kDbSkinSet, and the
// popups of set 0 must not use them.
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
// This number identifies a group and not a control, and so lies outside the run 10000 to 10022.
inline constexpr int kDbModeGroup = 500;

}  // namespace corvane::pos

namespace corvane::pos {

// Item search element popup (skin set 0).
inline constexpr int kItemLabelName = 13124;
inline constexpr int kItemName = 13125;
inline constexpr int kItemKindValues = 13127;
inline constexpr int kItemKindTable = 13128;
inline constexpr int kItemLabel2 = 13129;
// The labels jump from 13129 to 13220 here and to 13247 at label 6, so they need an explicit list
// of ids and not a computed one.
inline constexpr int kItemLabel3 = 13220;
inline constexpr int kItemLabel4 = 13221;
inline constexpr int kItemLabel5 = 13222;
inline constexpr int kItemValue1 = 13223;
inline constexpr int kItemValue2 = 13224;
inline constexpr int kItemTables = 13225;
inline constexpr int kItemFields = 13226;
inline constexpr int kItemOk = 13227;
inline constexpr int kItemClose = 13228;
inline constexpr int kItemPanel1 = 13229;
// Panel 2 does not follow panel 1 (13229), because 13233 to 13237 between them are the buttons of
// the user-table dialog.
inline constexpr int kItemPanel2 = 13245;
inline constexpr int kItemPanel3 = 13246;
inline constexpr int kItemLabel6 = 13247;
inline constexpr int kItemLabel7 = 13248;
inline constexpr int kItemLabel8 = 13249;
inline constexpr int kItemText1 = 13250;
inline constexpr int kItemText2 = 13251;
inline constexpr int kItemExtra = 13252;
inline constexpr int kItemLinks = 13253;
inline constexpr int kItemPositions = 13254;
inline constexpr int kItemOptionValues = 13255;
// The third kind lies apart from the first two (13127 and 13128), so a range test on the ids would
// miss it.
inline constexpr int kItemKindParse = 13256;
inline constexpr int kItemLinkCheck = 13257;
inline constexpr int kItemExtraCheck = 13258;
inline constexpr int kItemOptionCheck = 13260;
inline constexpr int kTextEmptyName = 755;
inline constexpr int kTextNoField = 779;
inline constexpr int kTextNoValues = 780;

// User-table dialog (skin set 0; dialog template 139).
inline constexpr int kUserTableTemplate = 139;
// The grid's id is far from the skin ids of the buttons below.
inline constexpr int kUserTableGrid = 1008;
inline constexpr int kUserTableClose = 13233;
inline constexpr int kUserTableAdd = 13234;
inline constexpr int kUserTableDelete = 13235;
inline constexpr int kUserTableCreate = 13236;
inline constexpr int kUserTableCheck = 13237;
// Index 0 to 4 gives texts 845 to 849. As an inline variable the array is one object shared by the
// sources that include this header.
inline constexpr int kTextHeadings[5] = {845, 846, 847, 848, 849};
// The four result texts form two pairs, each with the good outcome first: 743 and 744 for the
// check, 745 and 746 for the creation.
inline constexpr int kTextTablesExist = 743;
inline constexpr int kTextTablesMissing = 744;
inline constexpr int kTextCreated = 745;
inline constexpr int kTextNotCreated = 746;

}  // namespace corvane::pos
