// Numbers of the site setup pages and the site dialogs: their templates,
// their controls and the skin texts they show (GetSkinText).
#pragma once

#include "viewer/profile/login_ids.h"  // kTextCommaInUser
#include "viewer/skin/skin_ids.h"   // kTextOk, kTextCancel

// Templates.
inline constexpr int kConnectionPageTemplate = 132;
// A template number ties a dialog class to its entry in RegisterSiteSetupResources; the two must
// agree, and no two dialogs there may share a number.
inline constexpr int kSitePropertyTemplate = 142;
inline constexpr int kDialUpTemplate = 147;
inline constexpr int kSitePortsTemplate = 149;
inline constexpr int kSiteListPageTemplate = 150;

// Connection page.
inline constexpr int IDC_CONN_SINGLE = 1008;
// Control numbers need to be unique only within one template: 1009 is also IDC_PW_CONFIRM on the
// password page.
inline constexpr int IDC_CONN_MULTI = 1009;
inline constexpr int IDC_CONN_SITE_COMBO = 1010;
inline constexpr int IDC_CONN_GRID = 1011;
// The same number as IDC_PAGE_SAVE, so a click on 1013 means save on this page too.
inline constexpr int IDC_CONN_SAVE = 1013;
inline constexpr int IDC_CONN_AUTOLOGIN = 1018;
inline constexpr int IDC_CONN_CONNECTTYPE = 1019;

// Site list page.
inline constexpr int IDC_SITES_LIST = 1012;
// The site setup dialog has its own button 1014, IDC_SETUP_DELETE. The two do not clash, because a
// button notifies its direct parent and GetDlgItem searches direct children only.
inline constexpr int IDC_SITES_DELETE = 1014;
// Save is 1015 here, not 1013 as on the connection page; code that looks for IDC_PAGE_SAVE does
// not find it.
inline constexpr int IDC_SITES_SAVE = 1015;
inline constexpr int IDC_SITES_NEW = 1016;
inline constexpr int IDC_SITES_EDIT = 1017;
inline constexpr int IDC_SITES_SPIN = 1030;

// Site property dialog.
inline constexpr int IDC_PROP_PORTS = 1040;
inline constexpr int IDC_PROP_USER_LABEL = 1041;
inline constexpr int IDC_PROP_PASSWORD_LABEL = 1042;
// Opens no clash with the dial-up dialog, where 1043 is a label: the two are separate windows with
// controls of their own.
inline constexpr int IDC_PROP_DIALUP = 1043;
inline constexpr int IDC_PROP_USER = 1045;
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
inline constexpr int IDC_PORTS_PORT2 = 1048;
// The numbers follow the rows of the dialog, where port 4 stands before port 3. An id worked out
// as 1046 + 2 * (n - 1) would give 1050 for port 3 and so reach port 4's edit.
inline constexpr int IDC_PORTS_PORT4 = 1050;
inline constexpr int IDC_PORTS_PORT3 = 1052;
// The fifth and last row. Ports 5 and 6 have no edit, so the number after port 3's belongs to port
// 7.
inline constexpr int IDC_PORTS_PORT7 = 1054;

// Dial-up dialog.
inline constexpr int IDC_DIALUP_USER = 1042;
inline constexpr int IDC_DIALUP_USER_LABEL = 1043;
inline constexpr int IDC_DIALUP_PASSWORD_LABEL = 1044;
inline constexpr int IDC_DIALUP_PASSWORD = 1046;

// Skin texts.
inline constexpr unsigned kTextSave = 19;
inline constexpr unsigned kTextBadPositions = 21;
inline constexpr unsigned kTextNoSingleSite = 22;
inline constexpr unsigned kTextMethodLan = 24;
inline constexpr unsigned kTextMethodDialUp = 25;
inline constexpr unsigned kTextMethodOther = 26;
inline constexpr unsigned kTextCameraChoice = 50;
inline constexpr unsigned kTextCameraList = 51;
inline constexpr unsigned kTextSite = 57;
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
// The texts run in the row order of the edits, so row i, counted from 0, has text kTextPort1 + i:
// port 3, in row 3, has 574.
inline constexpr unsigned kTextPort1 = 571;  // 571 to 575: ports 1, 2, 4, 3, 7
inline constexpr unsigned kTextDuplicateKey = 1009;
inline constexpr unsigned kTextNew = 1213;
inline constexpr unsigned kTextDelete = 1215;

// The site setup dialog and its small pages.
inline constexpr int kPasswordPageTemplate = 130;
inline constexpr int kSiteSetupTemplate = 131;
inline constexpr int kFoldersPageTemplate = 133;
inline constexpr int kIPServerPageTemplate = 134;
// Equal to kSiteSetupTemplate without a clash, because dialogs and bitmaps are registered in
// separate lists.
inline constexpr int kSiteSetupTreeBitmap = 131;

inline constexpr int IDC_SETUP_TREE = 1001;
inline constexpr int IDC_SETUP_PAGE_AREA = 1002;
inline constexpr int IDC_SETUP_CAPTION = 1004;
// Deletes nothing in the site list; that is IDC_SITES_DELETE, the same number on a child page.
inline constexpr int IDC_SETUP_DELETE = 1014;
// The OK button: an id of its own, not IDOK; it ends the dialog with IDOK.
inline constexpr int IDC_SETUP_OK = 3;
// With IDC_SETUP_OK these take 3, 4 and 5, the values of IDABORT, IDRETRY and IDIGNORE in the
// Windows headers, so this dialog cannot use those standard ids for other buttons.
inline constexpr int IDC_SETUP_BACKUP = 4;
inline constexpr int IDC_SETUP_RESTORE = 5;

inline constexpr int IDC_PAGE_SAVE = 1013;  // every page's save button

// 1004 is also the caption of the surrounding dialog, so look this label up through the page, not
// through its parent.
inline constexpr int IDC_PW_OLD_LABEL = 1004;
inline constexpr int IDC_PW_NEW_LABEL = 1005;
inline constexpr int IDC_PW_CONFIRM_LABEL = 1006;
inline constexpr int IDC_PW_OLD = 1007;
inline constexpr int IDC_PW_NEW = 1008;
inline constexpr int IDC_PW_CONFIRM = 1009;

inline constexpr int IDC_FOLDERS_AVI_LABEL = 1007;
inline constexpr int IDC_FOLDERS_LOG_LABEL = 1008;
inline constexpr int IDC_FOLDERS_SIZE_LABEL = 1010;
inline constexpr int IDC_FOLDERS_SIZE_UNIT = 1016;
inline constexpr int IDC_FOLDERS_AVI_BROWSE = 1014;
// The same number as the site list's Save; which button is meant depends on the page that receives
// the click.
inline constexpr int IDC_FOLDERS_LOG_BROWSE = 1015;
inline constexpr int IDC_FOLDERS_AUTOHIDE = 1018;
inline constexpr int IDC_FOLDERS_SIZE = 1025;
inline constexpr int IDC_FOLDERS_AVI = 1026;
inline constexpr int IDC_FOLDERS_LOG = 1027;

inline constexpr int IDC_IPS_ADDRESS_LABEL = 1004;
inline constexpr int IDC_IPS_CODE_LABEL = 1005;
inline constexpr int IDC_IPS_INTERVAL_LABEL = 1006;
inline constexpr int IDC_IPS_INTERVAL = 1016;
inline constexpr int IDC_IPS_USE = 1018;
inline constexpr int IDC_IPS_ADDRESS = 1022;
inline constexpr int IDC_IPS_CODE = 1023;

inline constexpr unsigned kTextOkButton = 18;
inline constexpr unsigned kTextSaved = 20;
inline constexpr unsigned kTextAviFolder = 64;
inline constexpr unsigned kTextLogFolder = 65;
inline constexpr unsigned kTextLogSize = 66;
inline constexpr unsigned kTextBrowse = 67;
inline constexpr unsigned kTextMegabytes = 91;
// Equal to the number of the setup dialog's template, but looked up as a skin text.
inline constexpr unsigned kTextSetupTitle = 131;
inline constexpr unsigned kTextIPServerItem = 499;
inline constexpr unsigned kTextPasswordItem = 500;
inline constexpr unsigned kTextSiteListItem = 501;
inline constexpr unsigned kTextConnectionItem = 502;
inline constexpr unsigned kTextFoldersItem = 503;
inline constexpr unsigned kTextOldPassword = 519;
inline constexpr unsigned kTextNewPassword = 520;
inline constexpr unsigned kTextConfirmPassword = 521;
inline constexpr unsigned kTextDeleteProfile = 527;
inline constexpr unsigned kTextPasswordRefused = 1003;
inline constexpr unsigned kTextDeleteQuestion = 1207;
inline constexpr unsigned kTextClose = 1216;
inline constexpr unsigned kTextUseIPServer = 1366;
inline constexpr unsigned kTextServerCode = 1367;
inline constexpr unsigned kTextServerAddress = 1368;
inline constexpr unsigned kTextInterval = 1376;
inline constexpr unsigned kTextMinutes = 1377;
inline constexpr unsigned kTextHours = 1378;
inline constexpr unsigned kTextBadLogSize = 1396;
inline constexpr unsigned kTextLoadFailed = 1398;

// The configuration backup and restore launch dialogs.
inline constexpr int kBackupFileTemplate = 156;
inline constexpr int kRestoreFileTemplate = 157;
// The backup and restore dialogs use 1000 and 1001 the other way round: 1000 starts the backup
// here but is the "..." button in the restore dialog, where 1001 starts. A handler shared by both
// would mix them up.
inline constexpr int IDC_BACKUP_START = 1000;
inline constexpr int IDC_BACKUP_BROWSE = 1001;
inline constexpr int IDC_BACKUP_FILE = 1022;
inline constexpr int IDC_BACKUP_FOLDER = 1023;
inline constexpr int IDC_BACKUP_FOLDER_LABEL = 1031;
inline constexpr int IDC_BACKUP_FILE_LABEL = 1032;
inline constexpr int IDC_RESTORE_CHOOSE = 1000;
inline constexpr int IDC_RESTORE_START = 1001;
inline constexpr int IDC_RESTORE_FILE = 1022;
inline constexpr int IDC_RESTORE_FILE_LABEL = 1032;

inline constexpr unsigned kTextExit = 1382;
inline constexpr unsigned kTextRestoreButton = 1383;
inline constexpr unsigned kTextRestoreStarted = 1384;
inline constexpr unsigned kTextLaunchFailed = 1385;
inline constexpr unsigned kTextBackupStarted = 1386;
inline constexpr unsigned kTextSetDirectory = 1387;
inline constexpr unsigned kTextFileName = 1388;
inline constexpr unsigned kTextBackupButton = 1389;
inline constexpr unsigned kTextRestoreQuestion = 1390;
