// The load and save loops of the user store, shared by CConfigData (the
// users page, the login) and CRegistryAccess (the configuration backup).
// Both open and close their keys per value (CRegistryHelper); any thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/core/users/user_record.h"

// Reads TotalUser (limited to 0..100) users from the store under `root` into
// `list` (room for kMaxUsers) and returns their number. A missing key or
// value reads as no users, no default user and an empty value.
int LoadUserValues(HKEY root, USERREC* list, int channelCount, LevelRule rule);

// Writes the first `count` users, then TotalUser and DefaultUser (the last
// user marked default; -1 when none is). FALSE, writing nothing, when `list`
// is null, `count` is negative or kMaxUsers or more, or a user cannot be
// stored (AreStorableUsers). FALSE too when TotalUser or DefaultUser cannot
// be written; the values written before stay. A failed write of a user's
// own value is not reported, as the recorder's tools do not report it.
BOOL SaveUserValues(HKEY root, const USERREC* list, int count, int channelCount);
