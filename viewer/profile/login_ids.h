// The login, new-profile, site choice and drop list dialogs: templates,
// control ids, skin elements (set 1) and text numbers.
#pragma once

#include "viewer/skin/skin_ids.h"  // kTextOk, kTextCancel

inline constexpr int kLoginTemplate = 129;
inline constexpr int kSiteChoiceTemplate = 135;
inline constexpr int kNewProfileTemplate = 138;
inline constexpr int kListPopupTemplate = 153;

// The login window's controls and the skin elements they stand on.
inline constexpr int IDC_LOGIN_LIST_BUTTON = 1012;  // shows or hides the drop list
inline constexpr int IDC_LOGIN_PASSWORD = 1148;
inline constexpr int IDC_LOGIN_LOGIN = 1010;
inline constexpr int IDC_LOGIN_EXIT = 1001;
inline constexpr int IDC_LOGIN_NEW = 1016;
inline constexpr int IDC_LOGIN_EDIT = 1017;
inline constexpr int IDC_LOGIN_HIDE = 1014;  // start hidden in the tray
inline constexpr int kSkinLoginWindow = 133;
inline constexpr int kSkinLoginName = 134;
inline constexpr int kSkinLoginListButton = 136;
inline constexpr int kSkinLoginPassword = 137;
inline constexpr int kSkinLoginLogin = 138;
inline constexpr int kSkinLoginExit = 139;
inline constexpr int kSkinLoginNew = 140;
inline constexpr int kSkinLoginEdit = 141;
inline constexpr int kSkinLoginHide = 142;

// The new-profile dialog.
inline constexpr int IDC_NEW_USER = 1045;
inline constexpr int IDC_NEW_PASSWORD = 1148;
inline constexpr int IDC_NEW_CONFIRM = 1009;
// Text 506 is the viewer's "User" label, so label 1005 (text 506) stands
// by the user name and label 1004 (text 504) by the password.
inline constexpr int IDC_NEW_USER_LABEL = 1005;
inline constexpr int IDC_NEW_PASSWORD_LABEL = 1004;
inline constexpr int IDC_NEW_CONFIRM_LABEL = 1006;

// The site choice dialog and the drop list.
inline constexpr int IDC_CHOICE_LIST = 1012;
inline constexpr int IDC_POPUP_LIST = 1008;

// A user name or password holds at most this many characters: longer ones
// could never be read back from the store.
inline constexpr int kLoginFieldChars = 19;
// A login user with a comma could not be read back from the registry.
inline constexpr unsigned kTextCommaInUser = 1410;

inline constexpr unsigned kTextWrongPassword = 1001;
inline constexpr unsigned kTextConfigLocked = 1397;
inline constexpr unsigned kTextPasswordMismatch = 1358;
inline constexpr unsigned kTextUserExists = 1355;
inline constexpr unsigned kTextLoginFieldEmpty = 1411;
inline constexpr unsigned kTextNewUserLabel = 506;
inline constexpr unsigned kTextNewPasswordLabel = 504;
inline constexpr unsigned kTextNewConfirmLabel = 507;
inline constexpr unsigned kTextSiteChoiceCaption = 174;
inline constexpr unsigned kTextNoSites = 1007;
inline constexpr unsigned kTextNoSiteChosen = 68;
