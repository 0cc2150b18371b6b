// The disk page's operations on the drives: the volumes to add, creating
// them, deleting a drive's recorded files, clearing its volumes from the
// database; the day limit and the change-log records.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "setup/controls/num_spin_edit.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_progress.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/system/dlg_disk.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr char kDiskActionsDataFolder[] = "M4DATA";
// SaveDayLimit cuts the edit's text to this many characters before checking and converting it.
constexpr int kDayLimitDigits = 31;
// No skin text says this; shown when the day limit is not a number of days.
constexpr char kBadDayLimitText[] = "The day limit must be a whole number of days, 0 or more. The limit stays as it was.";

// Digits only, spaces around them allowed: "-5" or "12ab" is no day count.
bool IsDayCount(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  // Empty or all-space text has no first character to check and is refused here. Past this point
  // both searches have a hit, so " 12 " is checked from index 1 to index 2.
  if (first == std::string::npos) return false;
  const size_t last = text.find_last_not_of(' ');
  for (size_t i = first; i <= last; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}
constexpr DWORD kPumpMs = 1;
// These numbers go into the change-log record as its operation, so changing one changes what new
// records say next to those already written.
constexpr DWORD kLogVolumesCreated = 1;
constexpr DWORD kLogDataDeleted = 2;
constexpr DWORD kLogDatabaseCleared = 3;

// The commands that must rest while volumes are made.
constexpr UINT kCommands[] = {kDiskSetVolumesId, kDiskDeleteId, kDiskClearId, kDiskCreateId, kDiskListId};

bool AskYesNo(const char* text) { return AfxMessageBox(text, MB_YESNO) == IDYES; }

}  // namespace

// Clamps the spin's value to the range from 0 to the room left on the selected drive, then keeps
// it in the drive record and in the row's cell. OnAddVolumes later reads the record, not the spin.
// With a capacity of 100 and 40 volumes the room is 60: typing 75 stores 60 and puts 60 back in
// the spin, while a negative value stores 0.
void CDlgDisk::OnSetVolumes() {
  int row = -1;
  DRIVEINFO* drive = SelectedDrive(&row);
  if (!drive) return;
  CNumSpinEdit* spin = GetSpin();
  const double typed = spin ? static_cast<double>(spin->GetValue()) : 0.0;
  // Both counts are unsigned, so a drive holding more volumes than its capacity would wrap to a
  // huge room without this test.
  const uint32_t room = drive->nCapacity > drive->nVolumes ? drive->nCapacity - drive->nVolumes : 0;
  uint32_t value = typed <= 0 ? 0 : typed >= room ? room : static_cast<uint32_t>(typed);
  if (typed > room && spin) spin->SetValue(static_cast<float>(value));
  drive->nReserved = value;
  GetList()->SetItemText(row, kColumnToAdd, Number(value));
}

// ---- volume creation --------------------------------------------------------

void CDlgDisk::OnAddVolumes() {
  if (m_bCreating) return;
  CSkinList* list = GetList();
  const int selected = SelectedRow();
  if (!list || selected < 0) return;
  // Decides the whole run: "ADD" on the existing database, or "NEW", which makes CreateVolumes
  // build a database first.
  const BOOL add = m_DiskInfo.m_bVolumeFound != 0;
  // Read before the run, because CreateVolumes ends with a scan that rewrites the rows, and the
  // log record needs the number that was asked for.
  const CString keptToAdd = list->GetItemText(selected, kColumnToAdd);
  std::string request = add ? "ADD " : "NEW ";
  std::string message;
  int64_t sum = 0;
  int validDrives = 0;
  char lastDrive = 0;
  for (int row = 0; row < static_cast<int>(m_RowRecords.size()); ++row) {
    const DRIVEINFO& drive = *RowDrive(row);
    if (!drive.bValid) continue;
    char item[64];
    // The request names each valid drive, even with 0 volumes, while the question to the operator
    // lists just those with something to add. Reserving 10 on C and 0 on D gives "ADD C 10 D 0 "
    // and "C drive: 10 ".
    std::snprintf(item, sizeof item, "%c %u ", DriveLetter(drive), drive.nReserved);
    request += item;
    sum += drive.nReserved;
    ++validDrives;
    if (drive.nReserved > 0) {
      std::snprintf(item, sizeof item, "%c drive: %u ", DriveLetter(drive), drive.nReserved);
      message += item;
      lastDrive = DriveLetter(drive);
    }
  }
  if (sum < 1) {
    Message(kTextNoVolumesToAdd);
    return;
  }
  message += SkinText(add ? kTextAskAdd : kTextAskNew);
  if (!AskYesNo(message.c_str()) || validDrives < 1) return;
  corvane::WaitCursor wait;
  // The count must match the letter and number pairs in the request, which is why both grow in the
  // same loop. CreateVolumes then works from the parsed counts in m_DiskInfo.
  m_DiskInfo.ParseVolumeCommand(request.c_str(), validDrives);
  // A run that made nothing changed nothing worth a record.
  if (CreateVolumes(add) < 1) return;
  // The scan inside CreateVolumes may have left fewer rows than before, so the old index is held
  // to the last row.
  const int row = std::min(selected, list->GetItemCount() - 1);
  std::string text = std::string(theApp.m_strUserId.GetString()) + ", " + lastDrive + ", ";
  text += std::string(list->GetItemText(row, kColumnExisting).GetString()) + ", " + keptToAdd.GetString();
  WriteChangeLog(kLogVolumesCreated, text);
}

// Returns how many volumes were made, also when the run stopped halfway, so that the caller still
// logs a partial run. The two early returns come before the commands are disabled and have nothing
// to restore.
int CDlgDisk::CreateVolumes(BOOL bAdd) {
  CMP4DB& db = m_DiskInfo.m_Db;
  if (!bAdd) {
    SetStatus(kTextMakingDatabase);
    if (!db.MakeNewDataBase()) {
      SetStatus(kTextDatabaseNotMade);
      return 0;
    }
  }
  // A new database is made closed: it is opened for adding as well.
  if (!db.OpenUtilDataBase()) {
    SetStatus(kTextDatabaseNotOpened);
    return 0;
  }
  m_bCreating = TRUE;
  EnableCommands(FALSE);
  if (CSkinProgress* progress = GetProgress()) progress->SetRange32(0, 100);
  // At least 1, since the progress formula divides by it.
  const int64_t total = std::max<int64_t>(m_DiskInfo.m_nVolumeTotal, 1);
  int64_t made = 0;
  bool stopped = false;
  for (int i = 0; i < kDiskLetters && !stopped; ++i) {
    // Slot 0 belongs to drive C, slot 1 to D and so on; a slot with a count of 0 is passed over.
    const int count = m_DiskInfo.m_nVolumeCounts[i];
    if (count == 0) continue;
    const char letter = static_cast<char>('C' + i);
    char folder[16];
    std::snprintf(folder, sizeof folder, "%c:\\%s", letter, kDiskActionsDataFolder);
    ::CreateDirectory(folder, nullptr);
    // Numbering runs on from the value the database gives for this drive: with 5 and a count of 3,
    // the loop passes 5, 6 and 7.
    const int first = db.GetLastVolumeNo(letter);
    for (int n = 0; n < count; ++n) {
      // Messages are dispatched before each volume so the window can repaint. Handlers can
      // therefore run in the middle of this loop, which is what m_bCreating and the disabled
      // commands guard against.
      PumpMessages(kPumpMs);
      if (!db.AddVolume(letter, first + n)) {
        // The utility database is closed on this path too, with 0 instead of the 1 of a full run.
        // The break leaves the inner loop and the flag ends the outer one; volumes already made
        // stay counted.
        db.CloseUtilDataBase(0);
        stopped = true;
        break;
      }
      // Uses the count before this volume is added to it: with a total of 4 the bar shows 0, 25,
      // 50 and 75, and 100 is set after the loops.
      SetProgress(static_cast<int>(made * 100 / total));
      SetStatus(kTextCreatingVolume);
      ++made;
    }
  }
  if (!stopped) {
    db.CloseUtilDataBase(1);
    SetStatus(bAdd ? kTextVolumesAdded : kTextVolumesNew);
    SetProgress(100);
  }
  m_bCreating = FALSE;
  EnableCommands(TRUE);
  // The list shows what the drives hold now, also after a stop, so that
  // the volumes made are seen and not asked for again.
  m_DiskInfo.Scan();
  RefreshAllRows();
  SetProgress(0);
  Message(stopped ? kTextVolumeFailed : kTextVolumesDone);
  return static_cast<int>(made);
}

void CDlgDisk::PumpMessages(DWORD nMilliseconds) { WaitWithMessages(nMilliseconds); }

void CDlgDisk::EnableCommands(BOOL bEnable) {
  for (UINT id : kCommands) EnableControl(GetControl(id), bEnable);
  EnableControl(GetCloseButton(), bEnable);
}




// ---- deleting and clearing --------------------------------------------------

void CDlgDisk::OnDeleteRecordData() {
  if (m_bCreating) return;
  int row = -1;
  const DRIVEINFO* drive = SelectedDrive(&row);
  if (!drive) return;
  if (!AskYesNo(SkinText(kTextDeleteData))) return;
  corvane::WaitCursor wait;
  if (!drive->bValid) return;
  // Copied out so that nothing after the new scan has to read the drive record again.
  const char letter = DriveLetter(*drive);
  // The bar counts deleted files: its range is the number of files there.
  char pattern[MAX_PATH];
  std::snprintf(pattern, sizeof pattern, "%c:\\%s\\*.*", letter, kDiskActionsDataFolder);
  // Directories are skipped, which also leaves out the "." and ".." entries. If the folder is
  // missing the search gives no handle and the count stays 0.
  int files = 0;
  WIN32_FIND_DATA found{};
  if (HANDLE find = ::FindFirstFile(pattern, &found); find != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
    } while (::FindNextFile(find, &found));
    ::FindClose(find);
  }
  CSkinProgress* progress = GetProgress();
  // The upper end is at least 1, so an empty folder does not give the bar an empty range. The
  // range goes back to 0 to 100 afterwards, the scale CreateVolumes and the clearing use.
  if (progress) progress->SetRange32(0, std::max(files, 1));
  const int deleted = m_DiskInfo.DeleteRecordings(letter, progress ? progress->GetSafeHwnd() : HWND());
  SetStatus(kTextDeleteDone);
  SetProgress(0);
  if (progress) progress->SetRange32(0, 100);
  m_DiskInfo.Scan();
  RefreshAllRows();
  Message(deleted ? kTextDataDeleted : kTextDeleteFailed);
  const int shown = std::min(row, GetList()->GetItemCount() - 1);
  std::string text = std::string(theApp.m_strUserId.GetString()) + ", " + letter + ", ";
  text += std::string(GetList()->GetItemText(shown, kColumnExisting).GetString()) + ", 0";
  WriteChangeLog(kLogDataDeleted, text);
}

// Static, because the database takes a plain function pointer; the page comes back through
// pContext, which OnClearDatabase passes as this.
void CDlgDisk::ClearProgress(void* pContext, int /*nValue*/, int nPos) {
  static_cast<CDlgDisk*>(pContext)->SetProgress(nPos);
}

void CDlgDisk::OnClearDatabase() {
  if (m_bCreating) return;
  const DRIVEINFO* drive = SelectedDrive();
  if (!drive) return;
  if (!AskYesNo(SkinText(kTextClearDatabase)) || !drive->bValid) return;
  int64_t sum = 0;
  CSkinList* list = GetList();
  for (int row = 0; row < list->GetItemCount(); ++row) sum += std::atoll(list->GetItemText(row, kColumnExisting));
  CMP4DB& db = m_DiskInfo.m_Db;
  if (!db.OpenUtilDataBase()) {
    SetStatus(kTextDatabaseNotOpened);
    return;
  }
  const int cleared = db.ClearUtilDataBase(DriveLetter(*drive), this, &CDlgDisk::ClearProgress);
  // Closed before the result is looked at, so a failed clear does not leave the database open.
  db.CloseUtilDataBase(0);
  SetProgress(0);
  if (!cleared) {
    Message(kTextClearFailed);
    return;
  }
  m_DiskInfo.m_nVolumeInfo[1] = 0;
  m_DiskInfo.m_nVolumeInfo[2] = 1;
  ShowDatabaseValues();
  Message(kTextDatabaseCleared);
  std::string text = std::string(theApp.m_strUserId.GetString()) + ", " + SkinText(kTextClearedLog) + ", ";
  text += std::to_string(sum) + ", 0";
  WriteChangeLog(kLogDatabaseCleared, text);
}

// ---- the day limit and the change log ---------------------------------------

void CDlgDisk::LoadDayLimit() {
  m_nDayLimit = m_ConfigData.GetDayLimitOfDb();
  // A limit of 0 or less means no limit: the box is unticked and the edit is disabled showing 0.
  const BOOL on = m_nDayLimit > 0;
  SetTicked(GetControl(kDiskDayLimitUseId), on);
  EnableControl(GetControl(kDiskDayLimitId), on);
  SetTextOf(GetControl(kDiskDayLimitId), on ? Number(m_nDayLimit) : CString("0"));
}

// Unticking shows 0 but leaves m_nDayLimit alone, so ticking again brings back the last loaded or
// saved number: a limit of 30 goes to 0 and back to 30. A number typed but not yet saved is
// replaced.
void CDlgDisk::OnDayLimitCheck() {
  const BOOL on = IsTicked(GetControl(kDiskDayLimitUseId));
  EnableControl(GetControl(kDiskDayLimitId), on);
  SetTextOf(GetControl(kDiskDayLimitId), on ? Number(m_nDayLimit) : CString("0"));
}

void CDlgDisk::SaveDayLimit() {
  CWnd* use = GetControl(kDiskDayLimitUseId);
  // Without the check box the page cannot tell whether a limit is wanted, so the stored one is
  // left as it is.
  if (!use || !use->GetSafeHwnd()) return;
  if (!IsTicked(use)) {
    // No limit is stored as 0, which LoadDayLimit reads back as unticked. A ticked box with 0
    // typed ends up the same.
    m_ConfigData.SetDayLimitOfDb(0);
    return;
  }
  const CString text = TextOf(GetControl(kDiskDayLimitId)).Left(kDayLimitDigits);
  if (!IsDayCount(text.GetString())) {
    // The page is closing: the stored limit is kept, and the operator told.
    AfxMessageBox(kBadDayLimitText);
    return;
  }
  const long long days = std::atoll(text);
  // One beyond the key's range is the longest it holds.
  m_nDayLimit = static_cast<int>(std::clamp<long long>(days, 0, std::numeric_limits<int>::max()));
  m_ConfigData.SetDayLimitOfDb(m_nDayLimit);
}

void CDlgDisk::WriteChangeLog(DWORD nOperation, const std::string& text) {
  m_SettingLog.WriteChange(kLogKindDisk, nOperation, text.c_str());
}
