// Numbers of the site setup pages and the site dialogs: their templates,
// their controls and the skin texts they show (GetSkinText).
#pragma once

// Templates.
inline constexpr int kConnectionPageTemplate = 132;
inline constexpr int kSitePropertyTemplate = 142;
// The number is also kBitmapSwitchOn. They do not collide, because a resource table keeps dialogs
// and bitmaps in separate lists.
inline constexpr int kDialUpTemplate = 147;
inline constexpr int kSitePortsTemplate = 149;
inline constexpr int kSiteListPageTemplate = 150;

// Connection page.
inline constexpr int IDC_CONN_SINGLE = 1008;
inline constexpr int IDC_CONN_MULTI = 1009;
inline constexpr int IDC_CONN_SITE_COMBO = 1010;
inline constexpr int IDC_CONN_GRID = 1011;
// CPageIPServer uses 1013 and 1018 as well, for its own Save button and use check. Control numbers
// need to differ only within one dialog.
inline constexpr int IDC_CONN_SAVE = 1013;
inline constexpr int IDC_CONN_AUTOLOGIN = 1018;
inline constexpr int IDC_CONN_CONNECTTYPE = 1019;

// Site list page.
inline constexpr int IDC_SITES_LIST = 1012;
// The site list's numbers fit into the gaps of the connection page's, so no number is shared
// between these two pages.
inline constexpr int IDC_SITES_DELETE = 1014;
inline constexpr int IDC_SITES_SAVE = 1015;
inline constexpr int IDC_SITES_NEW = 1016;
inline constexpr int IDC_SITES_EDIT = 1017;
inline constexpr int IDC_SITES_SPIN = 1030;

// Site property dialog.
inline constexpr int IDC_PROP_PORTS = 1040;
inline constexpr int IDC_PROP_USER_LABEL = 1041;
// The dial-up dialog uses 1042 and 1043 again for other controls, so a number means something only
// together with its dialog.
inline constexpr int IDC_PROP_PASSWORD_LABEL = 1042;
inline constexpr int IDC_PROP_DIALUP = 1043;
inline constexpr int IDC_PROP_USER = 1045;
// Labels and fields are not a fixed distance apart: the key has 1138 and 1142, the address 1141
// and 1143. One cannot be worked out from the other.
inline constexpr int IDC_PROP_KEY_LABEL = 1138;
inline constexpr int IDC_PROP_METHOD_LABEL = 1140;
inline constexpr int IDC_PROP_ADDRESS_LABEL = 1141;
inline constexpr int IDC_PROP_KEY = 1142;
inline constexpr int IDC_PROP_ADDRESS = 1143;
inline constexpr int IDC_PROP_METHOD = 1144;
inline constexpr int IDC_PROP_PASSWORD = 1148;
inline constexpr int IDC_PROP_LOGIN_LABEL = 1153;

// Ports dialog: the edit of port n and its label before it.
inline constexpr int IDC_PORTS_PORT1 = 1046;
// The edits are two apart, which leaves the number below each for its label, such as 1047 for port
// 2.
inline constexpr int IDC_PORTS_PORT2 = 1048;
// Port 4 comes before port 3, in the same order as the texts from kTextPort1. Port 3 is the fourth
// in both rows: edit 1052 and text 574. A loop over the rows must not take the position for the
// port number.
inline constexpr int IDC_PORTS_PORT4 = 1050;
inline constexpr int IDC_PORTS_PORT3 = 1052;
inline constexpr int IDC_PORTS_PORT7 = 1054;

// Dial-up dialog.
inline constexpr int IDC_DIALUP_USER = 1042;
inline constexpr int IDC_DIALUP_USER_LABEL = 1043;
inline constexpr int IDC_DIALUP_PASSWORD_LABEL = 1044;
// Shared with IDC_PORTS_PORT1, which belongs to another dialog.
inline constexpr int IDC_DIALUP_PASSWORD = 1046;

// Skin texts.
inline constexpr unsigned kTextSave = 19;
inline constexpr unsigned kTextBadPositions = 21;
inline constexpr unsigned kTextNoSingleSite = 22;
// The three method names have consecutive numbers, 24 to 26.
inline constexpr unsigned kTextMethodLan = 24;
inline constexpr unsigned kTextMethodDialUp = 25;
inline constexpr unsigned kTextMethodOther = 26;
inline constexpr unsigned kTextCameraChoice = 50;
inline constexpr unsigned kTextCameraList = 51;
inline constexpr unsigned kTextSite = 57;
// Not the same text as kTextSiteAddress (539); likewise kTextUserLabel (506) and kTextDialUpUser
// (552) are separate entries.
inline constexpr unsigned kTextAddressLabel = 69;
inline constexpr unsigned kTextPasswordLabel = 70;
inline constexpr unsigned kTextNoSite = 140;
inline constexpr unsigned kTextUserLabel = 506;
inline constexpr unsigned kTextSingleMode = 522;
inline constexpr unsigned kTextMultiMode = 523;
inline constexpr unsigned kTextMethod = 538;
inline constexpr unsigned kTextSiteAddress = 539;
inline constexpr unsigned kTextLogin = 546;
inline constexpr unsigned kTextAllCameras = 549;
inline constexpr unsigned kTextListedCameras = 550;
inline constexpr unsigned kTextSetting = 551;
inline constexpr unsigned kTextDialUpUser = 552;
inline constexpr unsigned kTextDialUpPassword = 553;
inline constexpr unsigned kTextPort1 = 571;  // 571 to 575: ports 1, 2, 4, 3, 7
// Equal to IDC_CONN_MULTI without conflict: text numbers go to GetSkinText, control numbers to a
// dialog.
inline constexpr unsigned kTextDuplicateKey = 1009;
inline constexpr unsigned kTextNew = 1213;
inline constexpr unsigned kTextDelete = 1215;
inline constexpr unsigned kTextOk = 1324;
inline constexpr unsigned kTextCancel = 1325;
// A login user with a comma could not be read back from the registry.
inline constexpr unsigned kTextCommaInUser = 1410;
