// Skin ids and text numbers of the network and mail popups.
#pragma once

namespace corvane::network {

// The popups' background colour (one value).
inline constexpr int kPopupBackground = 9310;

// FTP settings popup (skin set 1).
inline constexpr int kFtpSkinSet = 1;
inline constexpr int kFtpClose = 9731;
inline constexpr int kFtpOk = 9732;
inline constexpr int kFtpTitle = 9733;
// The four labels, 9734 to 9737, stand in the same order as their edits, 9738 to 9741, so each
// edit's id is its label's id plus 4: the port label 9735 goes with the edit 9739.
inline constexpr int kFtpAddressLabel = 9734;
inline constexpr int kFtpPortLabel = 9735;
inline constexpr int kFtpUserLabel = 9736;
inline constexpr int kFtpPasswordLabel = 9737;
inline constexpr int kFtpAddress = 9738;
inline constexpr int kFtpPort = 9739;
inline constexpr int kFtpUser = 9740;
inline constexpr int kFtpPassword = 9741;
inline constexpr int kFtpPassive = 9742;

// Skin texts.
inline constexpr int kTextOk = 350;
// The blocks of this file reopen one namespace, so the names up here also serve the popups further
// down. Defining kTextOk or kTextClose again in a later block would not compile.
inline constexpr int kTextClose = 351;
inline constexpr int kTextFtpTitle = 530;
inline constexpr int kTextMailTitle = 530;  // both popups carry the same title text
inline constexpr int kTextServerAddress = 604;
inline constexpr int kTextPassiveMode = 888;
// Four text numbers concern a port: 890 here, 605 (kTextPortLabel), 792 (kTextCmsPort) and 856
// (kTextPortColumn). They are separate entries of the text table, so one cannot stand in for
// another.
inline constexpr int kTextPort = 890;
inline constexpr int kTextUserName = 891;
inline constexpr int kTextPassword = 892;
// The messages about typed texts run from 761 to 767 but are spread over three blocks: 763 and 764
// here, 762, 765 and 766 with the mail popup, 761 and 767 with the transfer popup.
inline constexpr int kTextPasswordTooLong = 763;
inline constexpr int kTextTextTooLong = 764;

}  // namespace corvane::network

namespace corvane::network {

// E-mail settings popup (skin set 0).
inline constexpr int kMailSkinSet = 0;
inline constexpr int kMailCancel = 9701;
inline constexpr int kMailOk = 9702;
inline constexpr int kMailTest = 9703;
inline constexpr int kMailTitle = 9704;
// Label i has the id 9705 + i and the text kTextMailLabels[i]: label 2 is 9707 with text 532. A
// seventh label would land on 9711, which is kMailServer.
inline constexpr int kMailFirstLabel = 9705;  // 9705 to 9710
inline constexpr int kMailServer = 9711;
inline constexpr int kMailUser = 9712;
inline constexpr int kMailPassword = 9713;
inline constexpr int kMailSender = 9714;
inline constexpr int kMailRecipients = 9715;
inline constexpr int kMailMode = 9716;
inline constexpr int kMailTls = 9717;
// Lies outside the run of six labels that ends at 9710, so kTextMailLabels has no entry for it.
inline constexpr int kMailPortLabel = 9718;
inline constexpr int kMailPort = 9719;
inline constexpr int kMailUnsettled = 9720;

inline constexpr int kTextSendTest = 529;
inline constexpr int kTextMailLabels[6] = {531, 334, 532, 188, 533, 534};  // 9705 to 9710
// Mode m has the text 557 + m, so mode 3 is 560. The five texts must stay consecutive and in the
// order of the modes.
inline constexpr int kTextFirstMode = 557;  // 557 to 561: send modes 0 to 4
inline constexpr int kTextTestSubject = 570;
inline constexpr int kTextTestBody = 571;
// 572 has no name here, so the test texts cannot be reached by counting up from kTextTestSubject.
inline constexpr int kTextTestSenderName = 573;
inline constexpr int kTextTestFailed = 574;
inline constexpr int kTextTestSent = 575;
inline constexpr int kTextPortLabel = 605;
inline constexpr int kTextServerTooLong = 762;
inline constexpr int kTextSenderTooLong = 765;
inline constexpr int kTextRecipientsTooLong = 766;
inline constexpr int kTextTls = 866;
inline constexpr int kTextUnsettled = 870;

}  // namespace corvane::network

namespace corvane::network {

// CMS server list popup (skin set 0).
inline constexpr int kCmsSkinSet = 0;
// An id apart from the shared kPopupBackground (9310), as the stream and transfer popups have
// theirs in 4147 and 9900.
inline constexpr int kCmsBackground = 4064;
inline constexpr int kCmsTitle = 4065;
inline constexpr int kCmsList = 4066;
inline constexpr int kCmsClose = 4067;
inline constexpr int kCmsOk = 4068;
inline constexpr int kCmsAddressLabel = 4069;
inline constexpr int kCmsPortLabel = 4070;
inline constexpr int kCmsAdd = 4071;
// The ids skip 4072 between kCmsAdd and this one, so they cannot be derived by counting.
inline constexpr int kCmsReplace = 4073;
inline constexpr int kCmsDelete = 4074;
inline constexpr int kCmsAddress = 4075;
inline constexpr int kCmsPort = 4076;

// Network stream popup (skin set 0).
inline constexpr int kStreamSkinSet = 0;
inline constexpr int kStreamOk = 4141;
inline constexpr int kStreamClose = 4142;
inline constexpr int kStreamApply = 4145;
inline constexpr int kStreamApplyAll = 4146;
inline constexpr int kStreamBackground = 4147;
inline constexpr int kStreamList = 4148;
inline constexpr int kStreamTitle = 4149;
inline constexpr int kStreamChannelLabel = 4150;
inline constexpr int kStreamStreamLabel = 4151;
inline constexpr int kStreamCombo = 4152;
inline constexpr int kStreamChannel = 4153;

inline constexpr int kTextAdd = 136;
inline constexpr int kTextDelete = 138;
inline constexpr int kTextSet = 320;
inline constexpr int kTextSetAll = 428;
inline constexpr int kTextCmsTitle = 789;
inline constexpr int kTextCmsAddress = 791;
inline constexpr int kTextCmsPort = 792;
inline constexpr int kTextChannel = 850;
inline constexpr int kTextAddressColumn = 855;
inline constexpr int kTextPortColumn = 856;
// The same number closes kTextRemoteLabels, so a new wording of text 903 shows in both places.
inline constexpr int kTextStreamTitle = 903;
inline constexpr int kTextStream = 904;

}  // namespace corvane::network

namespace corvane::network {

// Network transfer popup (skin set 1).
inline constexpr int kRemoteSkinSet = 1;
inline constexpr int kRemoteBackground = 9900;
inline constexpr int kRemoteClose = 9901;
inline constexpr int kRemoteOk = 9902;
inline constexpr int kRemoteTitle = 9903;
// Goes with kTextRemoteLabels by index: entry 7 is the id 9923 with the text 701. The ids have
// gaps, hence a list instead of a first id and a count. Both arrays must keep the same order and
// length. An entry dropped from one would still compile, with the later pairs shifted and a 0 at
// the end.
inline constexpr int kRemoteLabels[11] = {9904, 9907, 9914, 9915, 9916, 9917, 9921, 9923, 9926, 9932, 9934};
inline constexpr int kTextRemoteLabels[11] = {531, 539, 424, 425, 426, 427, 423, 701, 787, 788, 903};
inline constexpr int kRemoteMethod = 9908;
inline constexpr int kRemoteNotifyIp = 9911;
inline constexpr int kRemoteNotify = 9912;
inline constexpr int kRemoteServer = 9913;
inline constexpr int kRemoteServerIp = 9918;
inline constexpr int kRemoteHour = 9919;
inline constexpr int kRemoteMinute = 9920;
inline constexpr int kRemoteMainCode = 9922;
inline constexpr int kRemoteSpeed = 9924;
inline constexpr int kRemoteBlocking = 9925;
inline constexpr int kRemoteEntry = 9927;
inline constexpr int kRemoteAdd = 9928;
inline constexpr int kRemoteDelete = 9929;
inline constexpr int kRemoteReplace = 9930;
inline constexpr int kRemoteListPlace = 9931;  // the list stands at this id's rectangle
inline constexpr int kRemoteCms = 9933;
inline constexpr int kRemoteStreams = 9935;
// The list's own id. Its rectangle comes from 9931 (kRemoteListPlace), not from this id.
inline constexpr int kRemoteList = 9936;

inline constexpr int kTextRemoteTitle = 47;
inline constexpr int kTextNotify = 49;
inline constexpr int kTextServerUse = 376;
inline constexpr int kTextFirstMethod = 553;
// Not kTextFirstMethod + 1: the two methods are 553 and 555, so they cannot be indexed like the
// send modes.
inline constexpr int kTextSecondMethod = 555;
inline constexpr int kTextOpen = 569;
inline constexpr int kTextNotifyTooLong = 761;
// The number has to be put in before the text is shown; FormatSkinNumber in popup_text.h does that
// without using the text as a format.
inline constexpr int kTextAtMostCharacters = 767;  // one %d: the limit
inline constexpr int kTextBlocking = 786;
// The same text as entry 1 of kTextRemoteLabels, the label 9907.
inline constexpr int kTextBlockedColumn = 539;

}  // namespace corvane::network
