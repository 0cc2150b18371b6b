// The skin ids Corvane's files share: the skin sets every call names, every
// skin text id of the core, and the button, area and picture ids that more
// than one file uses. An id used by one file only is named in that file; a
// section folder keeps its own ids in its folder's ids header.
#pragma once

#include "platform/base/wintypes.h"

// Corvane's skin set in the skin engine's calls (the default skin's
// Corvane.ini, and the login skin LoginMSkin.ini).
inline constexpr int kSkinSet = 1;
// The set of the ids every section page shares (its close button, title and
// page picture).
inline constexpr int kPageSkinSet = 0;

// ---- Texts of the skin's string table (skin ordinal 54, set 1) ----

// The launcher's description lines: seven per section button, the first
// button's from text 1 on.
inline constexpr int kTextFirstDescription = 1;

// Login.
inline constexpr int kTextEnterId = 17;
inline constexpr int kTextEnterPassword = 18;
inline constexpr int kTextIdTooLong = 19;
inline constexpr int kTextPasswordTooLong = 20;
inline constexpr int kTextWrongPassword = 21;
inline constexpr int kTextNoSuchUser = 27;
inline constexpr int kTextNotStorable = 29;

// A sibling program is missing: the recorder, the authority tool, the
// backup program.
inline constexpr int kTextRecorderMissing = 306;
inline constexpr int kTextAuthorityMissing = 307;
inline constexpr int kTextBackupMissing = 308;

// Start-up and main windows.
inline constexpr int kTextNoLoginRight = 578;
inline constexpr int kTextRemoteOnly = 580;  // section 1 cannot be opened in remote or called setup
inline constexpr int kTextSectionRefused = 588;  // the frame's or launcher's section module refused
inline constexpr int kTextStartPageRefused = 589;  // the skin's start page module refused
inline constexpr int kTextNotAdministrator = 828;

// Remote setup.
inline constexpr int kTextNoSite = 581;
inline constexpr int kTextConnecting = 582;
inline constexpr int kTextReceiving = 583;
inline constexpr int kTextRemoteFailed = 584;
inline constexpr int kTextSending = 585;

// The program log's start and end records.
inline constexpr int kTextProgramStarted = 868;
inline constexpr int kTextProgramEnded = 869;

// ---- Pictures and areas (set 1) ----

// The main window's picture and area (the frame, the launcher; the notice
// window centres itself in it).
inline constexpr int kMainPicture = 1101;
// The notice window's panel.
inline constexpr int kNoticePanel = 1102;
// The main setup frame's window area and its status text.
inline constexpr int kFrameArea = 1501;
inline constexpr UINT kFrameStatusTextId = 1503;
// The launcher's panel and its description areas (kDescriptionLines areas
// from this one on).
inline constexpr UINT kLauncherPanelId = 2018;
inline constexpr int kFirstDescriptionArea = 2011;

// ---- Buttons of the frame and the launcher (set 1) ----

inline constexpr UINT kSectionButton1 = 2002;  // sections 1 to 6: 2002 to 2007
inline constexpr UINT kSectionButton2 = 2003;
inline constexpr UINT kSectionButton3 = 2004;
inline constexpr UINT kSectionButton4 = 2005;  // the sensor section in the launcher
inline constexpr UINT kSectionButton5 = 2006;
inline constexpr UINT kSectionButton6 = 2007;
inline constexpr UINT kAuthorityButtonId = 2008;
inline constexpr UINT kBackupButtonId = 2009;
inline constexpr UINT kExitButtonId = 2010;
inline constexpr UINT kSectionButton7 = 2011;
inline constexpr UINT kLogViewerButtonId = 2019;
inline constexpr UINT kBackupViewerButtonId = 2020;

// The buttons of the frame's section row, section 1 first.
inline constexpr UINT kSectionButtonIds[7] = {kSectionButton1, kSectionButton2, kSectionButton3, kSectionButton4,
                                              kSectionButton5, kSectionButton6, kSectionButton7};

// ---- Login window elements (set 1 of LoginMSkin) ----

inline constexpr int kLoginWindow = 11301;
inline constexpr int kLoginIdField = 11302;
inline constexpr int kLoginPasswordField = 11303;
inline constexpr int kLoginButton = 11304;
inline constexpr int kLoginCancelButton = 11305;
inline constexpr int kLoginKeyboardButton = 11306;

// ---- Ids every section page shares (set 0) ----

inline constexpr UINT kPageCloseButtonId = 1201;
inline constexpr UINT kPageTitleId = 1205;
