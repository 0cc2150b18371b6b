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
inline constexpr int kTextClose = 351;
inline constexpr int kTextFtpTitle = 530;
inline constexpr int kTextServerAddress = 604;
inline constexpr int kTextPassiveMode = 888;
inline constexpr int kTextPort = 890;
inline constexpr int kTextUserName = 891;
inline constexpr int kTextPassword = 892;
inline constexpr int kTextPasswordTooLong = 763;
inline constexpr int kTextTextTooLong = 764;

}  // namespace corvane::network
