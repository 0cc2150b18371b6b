// The users page's texts and records that need no window: the list's cells,
// the channels summary, a blank user, the id's length as the operator counts
// it, and the text of a change-log record. Any thread; no state.
#pragma once

#include <cstdint>
#include <string>

#include "setup/core/users/user_record.h"

inline constexpr int kUserColumns = 11;
inline constexpr int kLevelSlot = 7;     // rights[7] holds the level: 0 Admin, 1 User, 2 Guest
inline constexpr int kMaxUserIdCharacters = 10;
inline constexpr int kMaxUserPasswordBytes = 10;
inline constexpr int kValue2Digits = 7;  // the second number keeps at most this many digits

// Column `column` (0..10) of a user's row, texts from the skin (set 1).
std::string UserColumnText(const USERREC& user, int column);

// "1,3," for channels 1 and 3 (of the first `channelCount`), `allText` when
// every one of them is set (and there is at least one).
std::string ChannelSummary(const int32_t* channels, int channelCount, const char* allText);

// A new user: level Admin, the seven rights and the channels below
// `channelCount` set, everything else zero.
USERREC BlankUserRecord(int channelCount);

// Characters of an id, a byte of 128 or more and the byte after it
// counting as one (a double-byte character).
int UserIdCharacters(const char* id);

// "<operator>, <id>, <level>, " and the nine marks O/X in the list's column
// order, the last without separator.
std::string UserChangeText(const char* operatorId, const USERREC& user);
