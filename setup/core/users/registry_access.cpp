/*
 * Keeps a separate user list and registry root, and hands both loading and saving to the shared
 * user store functions.
 */
#include "setup/core/users/registry_access.h"

#include "platform/registry/registry.h"
#include "setup/core/users/user_list_io.h"

CRegistryAccess::CRegistryAccess() : m_pUsers(nullptr), m_hRoot(HKEY_CURRENT_USER) {}

CRegistryAccess::~CRegistryAccess() { delete[] m_pUsers; }

void CRegistryAccess::SetLocalMachine(BOOL localMachine) {
  m_hRoot = localMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

int CRegistryAccess::LoadUserList(int channelCount) {
  // Later loads reuse this array, so a pointer from GetUserList stays valid until the object is
  // destroyed.
  if (!m_pUsers) m_pUsers = new USERREC[kMaxUsers]();
  return LoadUserValues(m_hRoot, m_pUsers, channelCount, LevelRule::kUserLevelsOnly);
}

BOOL CRegistryAccess::SaveUserList(const USERREC* users, int count, int channelCount) {
  return SaveUserValues(m_hRoot, users, count, channelCount);
}
