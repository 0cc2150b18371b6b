/*
 * Moves the user list between the registry and a caller's array, one value per user, named by the
 * user's index in decimal. Loading reads the default index before the users, because a user's own
 * value doesn't say whether it is the default. Saving checks the whole list before the first
 * write, then writes the users ahead of the count.
 */
#include "setup/core/users/user_list_io.h"

#include <cstdlib>
#include <string>

#include "common/registry_helper.h"

int LoadUserValues(HKEY root, USERREC* list, int channelCount, LevelRule rule) {
  CRegistryHelper registry;
  int count = std::atoi(registry.ReadString(root, kUserStoreKey, "TotalUser", "0"));
  if (count < 0) count = 0;
  if (count > kMaxUsers) count = kMaxUsers;
  // -1 equals no loop index, so without a stored default no user is flagged.
  const int defaultIndex = std::atoi(registry.ReadString(root, kUserStoreKey, "DefaultUser", "-1"));
  for (int i = 0; i < count; ++i) {
    const CString text = registry.ReadString(root, kUserStoreKey, std::to_string(i).c_str(), "");
    ParseStoredUser(text.GetString(), i, defaultIndex, channelCount, rule, &list[i]);
  }
  return count;
}

BOOL SaveUserValues(HKEY root, const USERREC* list, int count, int channelCount) {
  if (!list || count < 0 || count >= kMaxUsers || !AreStorableUsers(list, count)) return FALSE;
  CRegistryHelper registry;
  // Stays -1 unless a flagged user is met.
  int defaultIndex = -1;
  for (int i = 0; i < count; ++i) {
    const std::string text = FormatStoredUser(list[i], channelCount);
    registry.WriteString(root, kUserStoreKey, std::to_string(i).c_str(), text.c_str(),
                         static_cast<DWORD>(text.size()));
    if (list[i].isDefault != 0) defaultIndex = i;
  }
  const std::string total = std::to_string(count);
  if (!registry.WriteString(root, kUserStoreKey, "TotalUser", total.c_str(), static_cast<DWORD>(total.size())))
    return FALSE;
  // No user marked: -1, as an unset value reads. A 0 would make the first
  // user the default on the next load.
  const std::string def = std::to_string(defaultIndex);
  return registry.WriteString(root, kUserStoreKey, "DefaultUser", def.c_str(), static_cast<DWORD>(def.size()));
}
