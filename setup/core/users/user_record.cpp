// Text of a stored user: parsing and formatting of one registry value.
#include "setup/core/users/user_record.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/password_scramble.h"

namespace {

// Every comma ends a field, so empty fields keep the later ones in place.
std::vector<std::string> SplitFields(const std::string& text) {
  // The last field ends with the text, not with a comma, so there is at least one field: "" gives
  // one empty field and "a,,b" gives "a", "" and "b".
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

// Clearing the whole buffer first supplies the closing zero and wipes the tail of a longer earlier
// text.
void CopyBounded(char (&out)[kUserTextSize], std::string_view text) {
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kUserTextSize - 1));
  std::memset(out, 0, sizeof out);
  std::memcpy(out, text.data(), n);
}

// The length limit keeps the read inside the buffer even if no zero is found in it.
std::string_view Bounded(const char (&text)[kUserTextSize]) {
  return std::string_view(text, strnlen(text, kUserTextSize - 1));
}

// The hexadecimal digits at the start of `text` (low 32 bits); FALSE when
// there are none.
BOOL ReadHexMask(std::string_view text, uint32_t* mask) {
  uint32_t value = 0;
  std::size_t digits = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else break;
    // Each digit pushes the earlier ones up by four bits: "1A" goes from 1 to 26. Past eight
    // digits the first ones fall off the top.
    value = (value << 4) | static_cast<uint32_t>(d);
    ++digits;
  }
  *mask = value;
  return digits > 0;
}

// Bounds both the index into the 32 channels and the shift by n, which must stay below 32.
int ClampChannels(int channelCount) { return std::clamp(channelCount, 0, kUserChannels); }

// Mask 5 with 16 channels opens entries 0 and 2, closes the others up to 15 and leaves 16 to 31
// alone.
void ApplyMask(uint32_t mask, int channelCount, USERREC* rec) {
  for (int n = 0; n < ClampChannels(channelCount); ++n) rec->channels[n] = (mask >> n) & 1u ? 1 : 0;
}

// Reads the level from rights[7], so the caller must have parsed the rights digits first.
void SetChannels(const std::string& rightsText, int channelCount, LevelRule rule, USERREC* rec) {
  const int level = rec->rights[7];
  if (level == 0) {
    std::fill(std::begin(rec->channels), std::end(rec->channels), 1);
    return;
  }
  // Level 3 reads its mask under kAnyLevel but loses its channels under kUserLevelsOnly.
  const bool readsMask = rule == LevelRule::kAnyLevel || level == 1 || level == 2;
  if (!readsMask) {
    std::fill(std::begin(rec->channels), std::end(rec->channels), 0);
    return;
  }
  if (rule == LevelRule::kAnyLevel && rightsText.size() <= 8) {
    std::fill(std::begin(rec->channels), std::end(rec->channels), 0);
    return;
  }
  uint32_t mask = 0;
  // The size test also guards substr, which throws when the text is shorter than eight characters.
  if (rightsText.size() > 8) ReadHexMask(std::string_view(rightsText).substr(8), &mask);
  ApplyMask(mask, channelCount, rec);
}

// A record whose rights cannot be read holds nothing: no right (so the login
// is refused), the restricted level and no channel.
void ClearRights(USERREC* user) {
  std::fill(std::begin(user->rights), std::end(user->rights), 0);
  user->rights[7] = 2;
  std::fill(std::begin(user->channels), std::end(user->channels), 0);
  user->mask = 0;
}

}  // namespace

void ParseCurrentUser(const std::string& text, int channelCount, USERREC* user) {
  const std::size_t first = text.find(',');
  const std::string id = text.substr(0, first);
  CopyBounded(user->id, id);
  // Without a first comma npos is passed on; a search from npos + 1 would wrap to 0 and start
  // over.
  const std::size_t second = first == std::string::npos ? first : text.find(',', first + 1);
  // If no third comma follows, the computed length is huge and substr cuts it at the end of the
  // text.
  const std::string rights =
      second == std::string::npos ? std::string() : text.substr(second + 1, text.find(',', second + 1) - second - 1);
  // The size is tested first so that rights[7] exists. The id has already been copied by now, so a
  // refused record still changes it.
  if (rights.size() < 8 || rights[7] < '0' || rights[7] > '9') {
    ClearRights(user);
    return;
  }
  // Only '1' grants a right here: '2' becomes 0, whereas ParseStoredUser keeps it as 2.
  for (int k = 0; k < 7; ++k) user->rights[k] = rights[k] == '1' ? 1 : 0;
  user->rights[7] = rights[7] - '0';
  if (user->rights[7] == 0) {
    std::fill(std::begin(user->channels), std::end(user->channels), 1);
    user->mask = static_cast<int32_t>(0xFFFFFFFFu);
    return;
  }
  uint32_t mask = 0;
  // With exactly eight characters the view is empty, no digit is read and the mask stays 0.
  ReadHexMask(std::string_view(rights).substr(8), &mask);
  user->mask = static_cast<int32_t>(mask);
  for (int n = 0; n < std::clamp(channelCount, 0, kUserChannels); ++n) user->channels[n] = (mask >> n) & 1u ? 1 : 0;
}

void ParseStoredUser(const std::string& text, int index, int defaultIndex, int channelCount, LevelRule rule,
                     USERREC* rec) {
  const std::vector<std::string> fields = SplitFields(text);
  // Stands in an empty text for a field the value lacks, so a short value needs no special case
  // below.
  auto field = [&](std::size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  CopyBounded(rec->id, field(0));
  CopyBounded(rec->password, DecodePassword(kPasswordKey, field(1)));
  const std::string rights = field(2);
  for (std::size_t d = 0; d < 8; ++d) {
    // A one-character string lets atoi convert a single digit; a missing character or a non-digit
    // gives 0.
    const char digit[2] = {d < rights.size() ? rights[d] : '\0', '\0'};
    rec->rights[d] = std::atoi(digit);
  }
  rec->isDefault = index == defaultIndex ? 1 : 0;
  SetChannels(rights, channelCount, rule, rec);
  if (fields.size() > 3) rec->carried1 = std::atoi(fields[3].c_str());
  if (fields.size() > 4) rec->carried2 = std::atoi(fields[4].c_str());
}

// Joins the fields in the order ParseStoredUser splits them. Neither commas nor wide rights values
// are caught here, so a list must pass AreStorableUsers before it is saved.
std::string FormatStoredUser(const USERREC& rec, int channelCount) {
  uint32_t mask = 0xFFFFFFFFu;
  if (rec.rights[7] != 0) {
    mask = 0;
    for (int n = 0; n < ClampChannels(channelCount); ++n)
      if (rec.channels[n] != 0) mask |= 1u << n;
  }
  // "%04X" sets a minimum width: mask 5 prints as 0005, a full mask as eight digits. The mask
  // starts at the ninth character only while each rights value is one digit.
  char rights[64];
  std::snprintf(rights, sizeof rights, "%d%d%d%d%d%d%d%d%04X", rec.rights[0], rec.rights[1], rec.rights[2],
                rec.rights[3], rec.rights[4], rec.rights[5], rec.rights[6], rec.rights[7], mask);
  std::string out(Bounded(rec.id));
  out += ',';
  out += EncodePassword(kPasswordKey, Bounded(rec.password));
  out += ',';
  out += rights;
  out += ',' + std::to_string(rec.carried1) + ',' + std::to_string(rec.carried2);
  return out;
}

// Judges the text at full length; the 29-character limit is applied by AreStorableUsers before it
// calls this.
BOOL IsStorablePassword(const char* password) {
  if (!password) return FALSE;
  const std::string_view plain(password);
  const std::string stored = EncodePassword(kPasswordKey, plain);
  auto clean = [](std::string_view s) { return s.find(',') == s.npos && s.find('\0') == s.npos; };
  return clean(plain) && clean(stored) ? TRUE : FALSE;
}

// Returns TRUE for a count of 0, which lets an empty list be saved.
BOOL AreStorableUsers(const USERREC* list, int count) {
  for (int i = 0; i < count; ++i) {
    const USERREC& rec = list[i];
    const std::string password(Bounded(rec.password));
    if (!IsStorablePassword(password.c_str())) return FALSE;
    if (Bounded(rec.id).find(',') != std::string_view::npos) return FALSE;
    for (int32_t digit : rec.rights)
      if (digit < 0 || digit > 9) return FALSE;
  }
  return TRUE;
}
