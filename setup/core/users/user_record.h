// USERREC and the text of a stored user: the recorder's operators live in the
// registry, one REG_SZ value per user under kUserStoreKey, beside TotalUser
// (the count) and DefaultUser (the default user's index).
//
// A user's value holds five fields joined by commas,
//   id,scrambled password,rights text,carried1,carried2
// where the rights text is eight decimal digits and the channel mask in
// upper-case hexadecimal ("%d%d%d%d%d%d%d%d%04X"). Digits 1 to 7 are yes/no
// rights, digit 8 the level (0 administrator with every channel, 1 user,
// 2 restricted user); bit n of the mask opens channel n + 1. The recorder
// reads the same values, so the format is fixed.
//
// The functions here are pure text work (no registry access) and
// thread-safe; the store operations live in CConfigData and CRegistryAccess.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/wintypes.h"

inline constexpr char kUserStoreKey[] = "SOFTWARE\\VB and VBA Program Settings\\ZulmDVR\\User\\";
// The store keeps at most this many users; a list of this size cannot be
// saved, so the users page refuses to add the 100th user.
inline constexpr int kMaxUsers = 100;
inline constexpr int kUserTextSize = 30;  // id and password: at most 29 characters
inline constexpr int kUserChannels = 32;

// Rights texts of the two accounts the login dialog creates on a fresh
// system: the administrator holds every right at level 0 with all channels;
// the built-in restricted account holds no right.
inline constexpr char kFirstRunAdminRights[] = "11111110FFFFFFFF";
inline constexpr char kFirstRunRestrictedRights[] = "00000002FFFFFFFF";

// The right (a bit of CConfigData::HasRights' mask, digit 1 of the rights
// text) without which a user may not enter the setup program.
inline constexpr int kRightSetup = 4;

struct USERREC {
  char id[kUserTextSize];        // zero-terminated
  char password[kUserTextSize];  // plain text, zero-terminated
  int32_t rights[8];             // the eight digits, digit 1 first; [7] is the level
  int32_t channels[kUserChannels];  // non-zero: channel n + 1 open
  int32_t carried1;              // fourth field, kept as read
  int32_t isDefault;             // 1 for the DefaultUser index
  int32_t carried2;              // fifth field: a yes/no right of the users page
  int32_t mask;                  // channel mask; set by CConfigData::SetCurrentUser only
};

// How a level other than 0 maps the rights text's mask onto channels.
enum class LevelRule {
  kAnyLevel,        // every non-zero level reads the mask
  kUserLevelsOnly,  // levels 1 and 2 read it; other levels get no channel
};

// Fills `rec` from the value of user `index`. Fields missing from the text
// give empty texts and zero values; the carried numbers keep their old
// values when their field is absent; channels at or above `channelCount`
// keep theirs when the mask is read. Id and password keep at most 29
// characters.
void ParseStoredUser(const std::string& text, int index, int defaultIndex, int channelCount, LevelRule rule,
                     USERREC* rec);

// Fills the rights, channels, mask and id of the logged-in user from a
// stored value (password and carried numbers stay). The rights text must
// hold eight characters with a digit as the eighth; otherwise the user gets
// no right, the restricted level and no channel. Channels at or above
// `channelCount` keep their values unless the level is 0.
void ParseCurrentUser(const std::string& text, int channelCount, USERREC* user);

// The value text of `rec`: the mask is FFFFFFFF at level 0, else the open
// channels below `channelCount` (0..32).
std::string FormatStoredUser(const USERREC& rec, int channelCount);

// TRUE when `password` can be stored: neither the text nor its scrambled
// form holds a comma (which would shift the fields of the value) or a NUL
// (which would end it). Pages check a new password with it before saving.
BOOL IsStorablePassword(const char* password);

// TRUE when every one of the first `count` users can be stored: a storable
// password, an id without a comma and rights values of one digit each.
BOOL AreStorableUsers(const USERREC* list, int count);
