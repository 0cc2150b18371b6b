// The user store operations of the settings model: the users page's list,
// the login's current user and its rights.
#include "setup/core/settings/config_data.h"

#include "common/registry_helper.h"
#include "setup/core/users/user_list_io.h"
#include "setup/core/users/user_record.h"

namespace {

// Signs and spaces fail as well as letters, so "-1" counts as no index. Without this test a
// DefaultUser of "TotalUser" would fetch the count as if it were a user record.
bool IsIndexText(const CString& text) {
  return !text.IsEmpty() && text.SpanIncluding("0123456789").GetLength() == text.GetLength();
}

}  // namespace

int CConfigData::LoadUserList(int channelCount) {
  // Allocated once, zeroed, and reused by later loads; entries at or above the loaded count keep
  // what they held.
  if (!m_pUsers) m_pUsers = std::make_unique<USERREC[]>(kMaxUsers);
  return LoadUserValues(m_hUserRoot, m_pUsers.get(), channelCount, LevelRule::kAnyLevel);
}

BOOL CConfigData::SaveUserList(int count, int channelCount) {
  return SaveUserValues(m_hUserRoot, m_pUsers.get(), count, channelCount);
}

CString CConfigData::GetDefaultUserRecord() {
  CRegistryHelper registry;
  const CString index = registry.ReadString(m_hUserRoot, kUserStoreKey, "DefaultUser", "");
  if (!IsIndexText(index)) return CString();
  return registry.ReadString(m_hUserRoot, kUserStoreKey, index, "");
}

void CConfigData::SetCurrentUser(BOOL useGiven, const CString& record, int channelCount) {
  if (!m_pCurrentUser) m_pCurrentUser = std::make_unique<USERREC>();
  const CString text = useGiven ? record : GetDefaultUserRecord();
  // No text leaves the current user as it was; on a first call that is a zeroed record, which
  // holds no right.
  if (text.IsEmpty()) return;
  ParseCurrentUser(text.GetString(), channelCount, m_pCurrentUser.get());
}

// Bits 1, 2, 4 and 8 stand for digits 6, 2, 1 and 7 of the rights text. Rights "1000..." with mask
// 6 give held = 4: enough for any, not for all. A higher bit is never held, so requiring all of 16
// fails.
BOOL CConfigData::HasRights(int mask, BOOL requireAll) {
  if (!m_pCurrentUser) return FALSE;
  const int32_t* r = m_pCurrentUser->rights;
  int held = 0;
  if ((mask & 1) && r[5] == 1) held |= 1;
  if ((mask & 2) && r[1] == 1) held |= 2;
  if ((mask & 4) && r[0] == 1) held |= 4;
  if ((mask & 8) && r[6] == 1) held |= 8;
  return (requireAll ? held == mask : held != 0) ? TRUE : FALSE;
}
