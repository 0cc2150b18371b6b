/*
 * Turns user records into the strings that the list and the change log show, and builds the record
 * a new user starts from. The yes/no cells and the O/X marks go through the same column-to-flag
 * mapping, so both agree on what a column means. Cell texts come from the skin, while the change
 * log uses fixed English words.
 */
#include "setup/system/user_page_text.h"

#include <algorithm>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/core/skin_ids.h"
#include "setup/system/system_ids.h"
#include "setup/system/linked_numbers.h"

using namespace corvane::system;

namespace {

const char* Text(int id) {
  const char* text = Vizedod_54(id, kSkinSet);
  return text ? text : "";
}

// The flags of the list's columns 2 to 10, in column order.
bool ColumnFlag(const USERREC& u, int column) {
  // The rights are not stored in column order: column 4 reads rights[5] and column 10 reads
  // rights[2]. A right counts only when it is exactly 1, whereas carried2 counts at any value but
  // 0.
  switch (column) {
    case 2: return u.isDefault == 1;
    case 3: return u.rights[0] == 1;
    case 4: return u.rights[5] == 1;
    case 5: return u.rights[6] == 1;
    case 6: return u.rights[1] == 1;
    case 7: return u.rights[4] == 1;
    case 8: return u.rights[3] == 1;
    case 9: return u.carried2 != 0;
    case 10: return u.rights[2] == 1;
    default: return false;
  }
}

}  // namespace

std::string UserColumnText(const USERREC& user, int column) {
  if (column == 0) return std::string(user.id, strnlen(user.id, sizeof user.id));
  if (column == 1) {
    const int level = user.rights[kLevelSlot];
    // The three level texts must have consecutive ids, as level 2 is looked up at kTextAdmin + 2.
    return level >= 0 && level <= 2 ? Text(kTextAdmin + level) : "";
  }
  return Text(ColumnFlag(user, column) ? kTextYes : kTextNo);
}

std::string ChannelSummary(const int32_t* channels, int channelCount, const char* allText) {
  const int shown = std::min(channelCount, kUserChannels);
  // The count is tested first because all_of is true for an empty range.
  const bool all = channelCount > 0 && std::all_of(channels, channels + shown, IsLinked);
  return all ? std::string(allText ? allText : "") : LinkedNumbers(channels, shown, "%d,");
}

USERREC BlankUserRecord(int channelCount) {
  USERREC user{};
  // Stops before slot 7, whose zero already means Admin.
  for (int i = 0; i < 7; ++i) user.rights[i] = 1;
  for (int n = 0; n < channelCount && n < kUserChannels; ++n) user.channels[n] = 1;
  return user;
}

int UserIdCharacters(const char* id) {
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(id); *p; ++p, ++count) {
    // The p[1] test keeps a lone high byte at the end from skipping the terminator: B0 A1 61
    // counts 2, B0 alone counts 1.
    if (*p >= 128 && p[1]) ++p;
  }
  return count;
}

std::string UserChangeText(const char* operatorId, const USERREC& user) {
  std::string text = std::string(operatorId ? operatorId : "") + ", ";
  text += std::string(user.id, strnlen(user.id, sizeof user.id)) + ", ";
  static const char* const kLevels[3] = {"Admin, ", "User, ", "Guest, "};
  const int level = user.rights[kLevelSlot];
  if (level >= 0 && level <= 2) text += kLevels[level];
  for (int column = 2; column < kUserColumns; ++column) {
    text += ColumnFlag(user, column) ? "O" : "X";
    if (column + 1 < kUserColumns) text += ", ";
  }
  return text;
}
