// The login check against the user store, and the first accounts.
#include <cstdlib>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/core/windows/dlg_login.h"
#include "common/password_scramble.h"
#include "common/registry_helper.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/users/user_record.h"
#include "setup/core/skin_ids.h"

namespace {

// The store holds one record per value, named "0", "1" and so on; this value holds their number as
// text.
constexpr char kTotalUser[] = "TotalUser";
constexpr char kDefaultUser[] = "DefaultUser";
// The built-in restricted account; its ID is its password.
constexpr char kRestrictedId[] = "vexar";
// Rights, level and channel mask of the two first accounts: every right at
// level 0 for the administrator, no right at the restricted level for the
// other.
constexpr char kAdministratorRights[] = "11111110FFFFFFFF";
constexpr char kRestrictedRights[] = "00000002FFFFFFFF";

// The field `n` (from 0) of a stored record.
CString Field(const CString& record, int n) {
  // Steps over `n` commas. For "a,b,c" and n = 1, `start` becomes 2, the next comma is at 3, and
  // the result is "b". The last field runs to the end of the text, and a record with too few
  // fields gives "".
  int start = 0;
  for (int i = 0; i < n; ++i) {
    start = record.Find(',', start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = record.Find(',', start);
  return end < 0 ? record.Mid(start) : record.Mid(start, end - start);
}

// CheckLogin turns this form back with DecodeUserPassword, which must use the same key.
CString Scrambled(const CString& password) {
  return CString(EncodeUserPassword(password.GetString(), kPasswordKey).c_str());
}

}  // namespace

HKEY CDlgLogin::StoreRoot() const { return m_nAllUser == 1 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER; }

int CDlgLogin::UserCount() const {
  CRegistryHelper helper;
  // A missing value reads as "0", which CheckLogin takes for an empty store.
  return std::atoi(helper.ReadString(StoreRoot(), kUserStoreKey, kTotalUser, "0").GetString());
}

CString CDlgLogin::UserValue(int index) const {
  CRegistryHelper helper;
  CString name;
  name.Format("%d", index);
  // A missing record reads as "", and CheckLogin skips it.
  return helper.ReadString(StoreRoot(), kUserStoreKey, name, "");
}

void CDlgLogin::Tell(int textId) { AfxMessageBox(Vizedod_54(textId, kSkinSet), MB_ICONINFORMATION); }

// A typing error: told, and the dialog stays open (TRUE).
BOOL CDlgLogin::InputRefused() {
  // The first test that fails is the only one told. A length of exactly 10 passes; 11 is refused.
  if (m_strUserId.IsEmpty()) {
    Tell(kTextEnterId);
  } else if (m_strPassword.IsEmpty()) {
    Tell(kTextEnterPassword);
  } else if (m_strUserId.GetLength() > kMaxLoginLength) {
    Tell(kTextIdTooLong);
  } else if (m_strPassword.GetLength() > kMaxLoginLength) {
    Tell(kTextPasswordTooLong);
  } else if (m_strUserId.Find(',') >= 0 || !IsStorablePassword(m_strPassword.GetString())) {
    // Such a text would shift the fields of the stored record.
    Tell(kTextNotStorable);
  } else {
    return FALSE;
  }
  return TRUE;
}

void CDlgLogin::CheckLogin() {
  UpdateData(TRUE);
  if (InputRefused()) return;
  int count = UserCount();
  if (count == 0) {
    if (CreateFirstUsers(m_strUserId.GetString(), m_strPassword.GetString())) {
      // Read back from the store: the count is now 2, so the loop finds the new administrator at
      // index 0 and the same login goes through.
      count = UserCount();
    } else {
      // The count stays 0, so the loop is skipped and the login ends as for an unknown user.
      AfxMessageBox(kRegisterFailedText);
    }
  }
  for (int i = 0; i < count; ++i) {
    const CString record = UserValue(i);
    // IDs are compared exactly, upper and lower case included.
    if (record.IsEmpty() || Field(record, 0) != m_strUserId) continue;
    const CString stored = Field(record, 1);
    const CString plain(DecodeUserPassword(stored.GetString(), kPasswordKey).c_str());
    // The first record with this ID decides; after a wrong password no later record is tried.
    if (plain.CompareNoCase(m_strPassword) != 0) {
      Tell(kTextWrongPassword);
      EndDialog(IDCANCEL);
      return;
    }
    EndWithUser(record);
    return;
  }
  Tell(kTextNoSuchUser);
  EndDialog(IDCANCEL);
}

void CDlgLogin::EndWithUser(const CString& record) {
  // Stored before the dialog ends, so the caller can fetch it with GetUserRecord after DoModal.
  m_strUserRecord = record;
  if (m_bKeyboardShown) {
    ShowOnScreenKeyboard(0, 0, 1);
    m_bKeyboardShown = 0;
  }
  EndDialog(IDOK);
}

BOOL CDlgLogin::CreateFirstUsers(const char* id, const char* password) {
  if (!id || !password) return FALSE;
  HKEY key = nullptr;
  // Opens the key if it exists already, else creates it.
  if (RegCreateKeyEx(StoreRoot(), kUserStoreKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  // Fields are joined in the order Field counts them: 0 is the ID, 1 the encoded password, 2 the
  // rights.
  const CString restricted = CString(kRestrictedId) + "," + Scrambled(kRestrictedId) + "," + kRestrictedRights + ",0";
  const CString administrator = CString(id) + "," + Scrambled(password) + "," + kAdministratorRights + ",0";
  // The total is written last: if an earlier write fails in a new store, the count still reads 0
  // and the next login can try again.
  const std::pair<const char*, CString> values[] = {
      {"1", restricted}, {"0", administrator}, {kDefaultUser, CString("1")}, {kTotalUser, CString("2")}};
  BOOL written = TRUE;
  for (const auto& [name, text] : values) {
    const auto* data = reinterpret_cast<const BYTE*>(text.GetString());
    // The extra 1 is the terminating zero, which REG_SZ data has to include.
    if (RegSetValueEx(key, name, 0, REG_SZ, data, static_cast<DWORD>(text.GetLength()) + 1) != ERROR_SUCCESS) {
      written = FALSE;
      // Leaves the loop instead of the function, so the key is closed on failure too.
      break;
    }
  }
  RegCloseKey(key);
  return written;
}
