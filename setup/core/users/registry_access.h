// CRegistryAccess: the user store as the configuration backup sees it, with
// its own user list and its own registry root (HKEY_CURRENT_USER until
// SetLocalMachine picks HKEY_LOCAL_MACHINE).
//
// The channel count is an argument (the caller passes the application's
// camera count), so this class does not reach into the application object.
// One object is used by one thread at a time.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/core/users/user_record.h"

class CRegistryAccess {
 public:
  CRegistryAccess();
  ~CRegistryAccess();  // frees the list
  CRegistryAccess(const CRegistryAccess&) = delete;
  CRegistryAccess& operator=(const CRegistryAccess&) = delete;

  void SetLocalMachine(BOOL localMachine);

  // Loads the store into the object's list (kMaxUsers records, allocated
  // zero-filled on the first load) and returns the number of users. Unlike
  // CConfigData::LoadUserList, only levels 1 and 2 read their channel mask;
  // any other non-zero level gets no channel.
  int LoadUserList(int channelCount);
  // The loaded list (null before the first load); owned by this object.
  USERREC* GetUserList() const { return m_pUsers; }

  // Writes `count` users of the caller's array; see SaveUserValues for the
  // refusals (null array, count out of 0..99, a user that cannot be stored).
  BOOL SaveUserList(const USERREC* users, int count, int channelCount);

 private:
  USERREC* m_pUsers;
  HKEY m_hRoot;
};
