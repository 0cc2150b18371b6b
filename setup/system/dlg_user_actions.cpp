// The users page's Add, Modify and Delete, their validation and pending
// change entries, and storing the list with its change-log records.
#include <cstdio>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/system/dlg_user.h"
#include "setup/system/system_ids.h"
#include "setup/system/user_page_text.h"
#include "setup/system/user_tmp_file.h"

using namespace corvane::system;
using corvane::controls::TextOf;

namespace {

// Add and Delete leave room for one more Modify entry.
constexpr int kAddDeleteEntryLimit = kMaxUsers - 1;

// Does nothing without a window, so the validation also runs on a page whose controls were not
// created.
void EmptyAndFocus(CWnd* edit) {
  if (!edit || !edit->GetSafeHwnd()) return;
  edit->SetWindowText("");
  edit->SetFocus();
}

void Focus(CWnd* edit) {
  if (edit && edit->GetSafeHwnd()) edit->SetFocus();
}

// The comparison stops at the size of the id field, so it never reads past an id that fills the
// field without a terminator.
bool SameId(const char* a, const char* b) { return std::strncmp(a, b, kUserTextSize) == 0; }

// Compares raw bytes, so leftovers behind the terminator of an id or password would make two
// equal-looking records differ. Validate therefore clears the password field before it copies the
// new one.
bool SameRecord(const USERREC& a, const USERREC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Checks the id first and the password last, and shows the first refusal only. nExceptRow is the
// row being modified, which may keep its own id; Add passes -1, so that each row counts.
BOOL CDlgUser::Validate(int nExceptRow) {
  if (m_Edit.id[0] == '\0') {
    Tell(kTextNoUserId);
    Focus(m_pIdEdit);
    return FALSE;
  }
  if (UserIdCharacters(m_Edit.id) > kMaxUserIdCharacters) {
    Tell(kTextUserIdTooLong);
    EmptyAndFocus(m_pIdEdit);
    return FALSE;
  }
  for (int i = 0; i < m_nUserCount; ++i) {
    if (i != nExceptRow && SameId(m_pUsers[i].id, m_Edit.id)) {
      Tell(kTextUserIdUsed);
      EmptyAndFocus(m_pIdEdit);
      return FALSE;
    }
  }
  // A comma would shift the fields of the stored value, and the store
  // would then refuse the whole list.
  if (std::strchr(m_Edit.id, ',')) {
    Tell(kTextUserNotStorable);
    EmptyAndFocus(m_pIdEdit);
    return FALSE;
  }
  // The password is read from the edits here and reaches m_Edit only after each check has passed.
  // A refused password leaves the edit record's old one in place.
  const CString password = TextOf(m_pPassword);
  const CString confirm = TextOf(m_pConfirm);
  if (password.IsEmpty() || confirm.IsEmpty()) {
    Tell(kTextNoPassword);
    Focus(password.IsEmpty() ? static_cast<CWnd*>(m_pPassword) : static_cast<CWnd*>(m_pConfirm));
    return FALSE;
  }
  int refusal = 0;
  if (password != confirm) {
    refusal = kTextPasswordsDiffer;
  } else if (password.GetLength() > kMaxUserPasswordBytes) {
    refusal = kTextUserPasswordTooLong;
  } else if (!IsStorablePassword(password.GetString())) {
    refusal = kTextUserNotStorable;
  }
  if (refusal) {
    Tell(refusal);
    // The confirmation is emptied first so that the focus ends in the password edit, where typing
    // starts again.
    EmptyAndFocus(m_pConfirm);
    EmptyAndFocus(m_pPassword);
    return FALSE;
  }
  std::memset(m_Edit.password, 0, sizeof m_Edit.password);
  std::memcpy(m_Edit.password, password.GetString(), static_cast<size_t>(password.GetLength()));
  return TRUE;
}

// Touches the list and its third column, not m_Edit. Callers run it before they store a record
// that carries the mark, so one user at most holds it.
void CDlgUser::ClearDefaultMarks() {
  for (int i = 0; i < m_nUserCount; ++i) {
    m_pUsers[i].isDefault = 0;
    if (m_pList && m_pList->GetSafeHwnd()) m_pList->SetItemText(i, 2, UserColumnText(m_pUsers[i], 2).c_str());
  }
}

// At nLimit the change is left out of the log, while the change to the user list still stands. The
// time is that of the click, not of the later store.
void CDlgUser::AddChange(int nAction, const USERREC& user, int nLimit) {
  if (m_nChangeCount >= nLimit) return;
  USERCHANGE& change = m_Changes[m_nChangeCount++];
  change.nAction = nAction;
  ::GetLocalTime(&change.time);
  change.user = user;
}

void CDlgUser::RemoveChange(int nIndex) {
  for (int i = nIndex; i + 1 < m_nChangeCount; ++i) m_Changes[i] = m_Changes[i + 1];
  --m_nChangeCount;
}

void CDlgUser::OnAdd() {
  if (theApp.m_nProgramMode == kModeRemoteSetup && !m_bRemoteLoaded) return;
  // The store keeps fewer than kMaxUsers users: a list of that size could
  // never be saved.
  if (m_nUserCount >= kMaxUsers - 1) {
    Tell(kTextListFull);
    return;
  }
  if (!Validate(-1)) return;
  // The other marks go before the new record is appended, since afterwards the loop would clear
  // the new user's mark too.
  if (m_Edit.isDefault) ClearDefaultMarks();
  if (m_pList && m_pList->GetSafeHwnd()) {
    m_pList->InsertItem(m_nUserCount, "");
    WriteRow(m_nUserCount, m_Edit);
  }
  m_pUsers[m_nUserCount++] = m_Edit;
  AddChange(1, m_Edit, kAddDeleteEntryLimit);
  // The next user can be typed at once.
  OfferAdd();
  m_bModified = TRUE;
}

void CDlgUser::OnModify() {
  if (theApp.m_nProgramMode == kModeRemoteSetup && !m_bRemoteLoaded) return;
  const int row = SelectedRow();
  if (row < 0 || row >= m_nUserCount) return;
  if (!Validate(row)) return;
  USERREC& user = m_pUsers[row];
  // The holder of the mark cannot lose it here; it moves when another user is given it.
  if (user.isDefault) {
    m_Edit.isDefault = 1;
  } else if (m_Edit.isDefault) {
    ClearDefaultMarks();
  }
  WriteRow(row, m_Edit);

  // Both searches use the id from before the change, because user is overwritten at the end. A
  // renamed user is still matched with its pending entry and its loaded record.
  int entry = -1;
  if (m_nChangeCount >= 1 && m_nChangeCount <= kMaxUsers - 2) {
    for (int i = 0; i < m_nChangeCount && entry < 0; ++i)
      if (SameId(m_Changes[i].user.id, user.id)) entry = i;
  }
  int loaded = -1;
  if (m_nSnapshotCount >= 1 && m_nSnapshotCount <= kMaxUsers - 2) {
    for (int i = 0; i < m_nSnapshotCount && loaded < 0; ++i)
      if (SameId(m_Snapshot[i].id, user.id)) loaded = i;
  }
  if (entry >= 0 && loaded >= 0) {
    // The user is back to what was last stored, so nothing is left to log. Example: a number
    // changed from 0 to 9 and back to 0 removes the entry made for the 9.
    if (SameRecord(m_Edit, m_Snapshot[loaded])) {
      RemoveChange(entry);
    } else {
      m_Changes[entry].user = m_Edit;
    }
  } else if (!SameRecord(m_Edit, m_Snapshot[loaded >= 0 ? loaded : 0])) {
    AddChange(2, m_Edit, kMaxUsers);
  }
  user = m_Edit;
  ShowEditRecord(row);
  m_bModified = TRUE;
}

void CDlgUser::OnDelete() {
  if (theApp.m_nProgramMode == kModeRemoteSetup && !m_bRemoteLoaded) return;
  const int row = SelectedRow();
  if (row < 0 || row >= m_nUserCount) return;
  // A copy, because closing the gap below overwrites this row while the id is still needed.
  const USERREC user = m_pUsers[row];
  if (user.isDefault) {
    Tell(kTextDefaultUserKept);
    return;
  }
  const CString question = FormatSkinText(Vizedod_54(kTextDeleteUser, kSkinSet), user.id);
  if (AfxMessageBox(question.GetString(), MB_YESNO) != IDYES) return;
  // Runs backwards because RemoveChange moves the later entries down by one; going forwards would
  // skip the entry after a removed one.
  for (int i = m_nChangeCount - 1; i >= 0; --i) {
    if (SameId(m_Changes[i].user.id, user.id)) RemoveChange(i);
  }
  // A delete is logged only for a user in the snapshot. One added and deleted between two stores
  // leaves no trace in the log.
  for (int i = 0; i < m_nSnapshotCount; ++i) {
    if (SameId(m_Snapshot[i].id, user.id)) {
      AddChange(3, user, kAddDeleteEntryLimit);
      break;
    }
  }
  for (int i = row; i + 1 < m_nUserCount; ++i) m_pUsers[i] = m_pUsers[i + 1];
  --m_nUserCount;
  FillList();
  m_bModified = TRUE;
  if (m_nUserCount == 0) {
    OfferAdd();
    return;
  }
  LoadEditRecord(&m_pUsers[0]);
  ShowEditRecord(0);
  // Level 0 is Admin and gets button mode 3, other levels mode 2.
  SetButtonMode(m_pUsers[0].rights[kLevelSlot] == 0 ? 3 : 2);
}

BOOL CDlgUser::Store() {
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    // Writing a list that was never read would send the recorder an empty
    // user list.
    if (!m_bRemoteLoaded) {
      Tell(kTextNoRemoteUsers);
      return FALSE;
    }
    if (!WriteUserTmp(theApp.m_strUserTmpPath.GetString(), theApp.m_nRemoteChannelMode.load(), m_pUsers,
                      m_nUserCount)) {
      Tell(kTextUsersNotSaved);
      return FALSE;
    }
    theApp.m_bUsersChanged = 1;
    return TRUE;
  }
  corvane::WaitCursor wait;
  if (!m_ConfigData.SaveUserList(m_nUserCount, theApp.m_nChannelCount)) {
    Tell(kTextUsersNotSaved);
    return FALSE;
  }
  // Set only after the save has succeeded, as is the log below, so a refused save keeps the
  // pending entries for the next attempt.
  theApp.m_bUsersChanged = 1;
  if (m_bModified) {
    WriteChangeLog();
    m_bModified = FALSE;
  }
  return TRUE;
}

void CDlgUser::WriteChangeLog() {
  m_Log.OpenChangeLog();
  for (int i = 0; i < m_nChangeCount; ++i) {
    SETTINGLOGREC record{};
    record.itemIndex = static_cast<DWORD>(m_Changes[i].nAction);
    record.kind = kLogKindUsers;
    record.time = m_Changes[i].time;
    SetSettingLogText(&record, UserChangeText(theApp.m_strUserId.GetString(), m_Changes[i].user).c_str());
    m_Log.Write(&record);
  }
  m_Log.Close();
  // Emptied after writing, so a second Apply does not log the same changes again.
  m_nChangeCount = 0;
}

void CDlgUser::OnApply() {
  // The stored list becomes the new baseline against which later changes are compared for the log.
  if (Store() && theApp.m_nProgramMode != kModeRemoteSetup) TakeSnapshot();
}

void CDlgUser::OnOK() {
  if (Store()) EndDialog(1);
}
