/*
 * Runs the setup page for scheduled backups. OnInitDialog loads the schedules and the startup
 * switches into m_ConfigData and keeps pointers to its data. Most controls edit m_EditRecord, a
 * working copy of one schedule; Add and Change check it and copy it into both the array and the
 * list, where row i always shows schedule i. The startup and overwrite boxes write directly into
 * the startup record. Storage and the backup program's automatic start change only when Apply or
 * OK calls Save.
 */
#include "setup/system/dlg_backup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/app_services.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/linked_numbers.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/run_value.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// Registration happens as a side effect of initialising this constant, before the program's main
// code runs; its value is not read here.
const bool registeredBackup = RegisterPageMaker<CDlgBackup>(kPageTypeBackup);

// Camera counts are cut to this limit before they are used to walk a record's CAMERA array.
constexpr int kMaxCameras = 32;
constexpr int kMethodGroup = 1;
// Seven digits give at most 9,999,999, so the conversion to int cannot overflow.
constexpr int kFolderSizeDigits = 7;
constexpr char kBackupProgram[] = "Backup.exe";
constexpr char kBackupArguments[] = "/A";
// The same name serves for switching the automatic start on and off. If it changed, an entry
// written under the former name would no longer be found.
constexpr char kRunValueName[] = "ZulmBackup";

using Type = ControlType;

// The page's own kinds of control (a kHook row's `own`): the method
// radios, the factory's edits read-only or for digits only, the schedule
// list, the hour and minute combos with their numbers.
enum BackupOwnKind { kMethodRadio = 1, kReadOnlyEdit, kNumberEdit, kScheduleList, kNumberCombo };

// The controls in the order they are built.
constexpr ControlSpec kBackupControls[] = {
    {1202, Type::kImageButton},
    {1203, Type::kImageButton},
    {1204, Type::kImageButton},
    {kBackupSundayId, Type::kCheck, 241},
    {kBackupSundayId + 1, Type::kCheck, 242},
    {kBackupSundayId + 2, Type::kCheck, 243},
    {kBackupSundayId + 3, Type::kCheck, 244},
    {kBackupSundayId + 4, Type::kCheck, 245},
    {kBackupSundayId + 5, Type::kCheck, 246},
    {kBackupSaturdayId, Type::kCheck, 247},
    {kBackupStartupId, Type::kCheck, 432},
    {kBackupOverwriteId, Type::kCheck, 540},
    {kBackupCamerasId, Type::kButton, 362},
    {kBackupFolderButtonId, Type::kButton, 330},
    // The captions of these three are part of their skin images.
    {kBackupAddId, Type::kImageButton},
    {kBackupChangeId, Type::kImageButton},
    {kBackupDeleteId, Type::kImageButton},
    {kBackupMethodCamerasId, Type::kHook, 685, {}, {}, 0, kMethodRadio},
    {kBackupMethodOtherId, Type::kHook, kTextBackupOtherMethod, {}, {}, 0, kMethodRadio},
    {kBackupCameraEditId, Type::kHook, 0, {}, {}, 0, kReadOnlyEdit},
    {kBackupFolderEditId, Type::kHook, 0, {}, {}, 0, kReadOnlyEdit},
    {kBackupFolderSizeId, Type::kHook, 0, {}, {}, 0, kNumberEdit},
    {kBackupListId, Type::kHook, 0, {}, {}, 0, kScheduleList},
    {kBackupHourId, Type::kHook, 0, {}, {}, 0, kNumberCombo},
    {kBackupMinuteId, Type::kHook, 0, {}, {}, 0, kNumberCombo},
    {8001, Type::kPanel, 232},
    {8002, Type::kPanel, 240},
    {8032, Type::kPanel, 689},
    {8016, Type::kStatic, 234},
    {8017, Type::kStatic, 235},
    {8019, Type::kStatic, 493},
    {8025, Type::kStatic, 498},
    {8026, Type::kStatic, 499},
    {8033, Type::kStatic, 684},
    {8029, Type::kStatic, 687},
    {8030, Type::kStatic, 688},
};

// The list's columns: heading text and width, all centred.
constexpr std::pair<int, int> kBackupColumns[] = {{545, 250}, {546, 100}, {547, 200}, {548, 220}, {687, 100}};

// Indexed like WEEK and the day boxes, Sunday first. The parts are simply joined: Monday and
// Friday read " MON/ FRI/".
constexpr const char* kDayTexts[7] = {" SUN/", " MON/", " TUE/", " WED/", " THU/", " FRI/", " SAT/"};

void Message(int textId) { AfxMessageBox(SkinText(textId)); }

// CheckEditRecord takes an empty result as no camera chosen.
CString CameraListText(const BACKUPREC& record, int cameras) {
  return LinkedNumbers(record.CAMERA, cameras, "%d, ").c_str();
}

}  // namespace

// One handler serves the seven day boxes, so their ids must stay consecutive from Sunday to
// Saturday. Clicks in the schedule list do not come through this map but through OnNotify.
BEGIN_MESSAGE_MAP(CDlgBackup, CDlgPage)
  ON_BN_CLICKED(1202, &CDlgBackup::OnOK)
  ON_BN_CLICKED(1203, &CDlgBackup::OnKeyboardButton)
  ON_BN_CLICKED(1204, &CDlgBackup::OnApply)
  ON_COMMAND_RANGE(kBackupSundayId, kBackupSaturdayId, &CDlgBackup::OnDayBox)
  ON_BN_CLICKED(kBackupStartupId, &CDlgBackup::OnStartup)
  ON_BN_CLICKED(kBackupOverwriteId, &CDlgBackup::OnOverwrite)
  ON_BN_CLICKED(kBackupCamerasId, &CDlgBackup::OnChooseCameras)
  ON_BN_CLICKED(kBackupFolderButtonId, &CDlgBackup::OnBrowseFolder)
  ON_BN_CLICKED(kBackupAddId, &CDlgBackup::OnAddSchedule)
  ON_BN_CLICKED(kBackupChangeId, &CDlgBackup::OnChangeSchedule)
  ON_BN_CLICKED(kBackupDeleteId, &CDlgBackup::OnDeleteSchedule)
  ON_CBN_SELCHANGE(kBackupHourId, &CDlgBackup::OnHourChange)
  ON_CBN_SELCHANGE(kBackupMinuteId, &CDlgBackup::OnMinuteChange)
  ON_BN_CLICKED(kBackupMethodCamerasId, &CDlgBackup::OnMethodCameras)
  ON_BN_CLICKED(kBackupMethodOtherId, &CDlgBackup::OnMethodOther)
  ON_EN_CHANGE(kBackupFolderSizeId, &CDlgBackup::OnFolderSizeChange)
END_MESSAGE_MAP()

CDlgBackup::CDlgBackup(CWnd* pParent) : CDlgPage(pParent, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) { std::memset(&m_EditRecord, 0, sizeof m_EditRecord); }

// The controls go first: the list uses m_pListFont without owning it, so the font must outlive the
// list window.
CDlgBackup::~CDlgBackup() {
  DestroyControls();
  delete m_pListFont;
}

// Gives null until the list has a window, so callers need only one test before using it.
CSkinList* CDlgBackup::GetList() const {
  CWnd* list = GetControl(kBackupListId);
  return list && list->GetSafeHwnd() ? static_cast<CSkinList*>(list) : nullptr;
}

int CDlgBackup::CameraCount() const { return std::clamp(theApp.m_nChannelCount, 0, kMaxCameras); }

// Builds the five cells of a list row from a record. Add and Change also pass the result to
// CheckEditRecord, so what is checked is what the row will show.
CDlgBackup::RowTexts CDlgBackup::MakeRowTexts(const BACKUPREC& record, int cameras) {
  cameras = std::clamp(cameras, 0, kMaxCameras);
  RowTexts texts;
  for (int d = 0; d < 7; ++d) {
    if (record.WEEK[d]) texts.days += kDayTexts[d];
  }
  // An hour of 7 and a minute of 5 read "07 : 05".
  texts.time.Format("%02d : %02d", record.TIME[0], record.TIME[1]);
  // With the other method a fixed text takes the place of the camera numbers, so the test for an
  // empty camera text does not ask for a camera there.
  texts.cameras = record.BACKUP_METHOD != 0 ? CameraListText(record, cameras) : CString(SkinText(kTextBackupOtherMethod));
  char folder[sizeof record.PATH + 1] = {};
  std::memcpy(folder, record.PATH, sizeof record.PATH);  // a full array still ends
  texts.folder = folder;
  texts.size.Format("%d", record.BACKUP_FOLDER_SIZE);
  return texts;
}

// ---- opening and controls ---------------------------------------------------

BOOL CDlgBackup::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  // The loaded count later bounds each walk through the schedule array, so a negative or too large
  // one is cut to 0 to kMaxBackups here.
  m_nCount = std::clamp(m_ConfigData.LoadBackup(CameraCount()), 0, kMaxBackups);
  m_ConfigData.LoadStartup();
  // Both pointers lead into data held by m_ConfigData and are not freed by the page. Writing
  // through them changes what SaveBackup and SaveStartup will store.
  m_pBackup = m_ConfigData.GetBackupData();
  m_pStartup = m_ConfigData.GetStartupData();
  TakePageSkin();
  CreateControls();
  // The controls must exist by now, because loading a schedule also shows it. With no schedules
  // the page shows a zeroed record.
  LoadSchedule(0);
  FillScheduleList();
  if (m_pStartup) {
    SetTicked(GetControl(kBackupStartupId), m_pStartup->STARTUP != 0);
    SetTicked(GetControl(kBackupOverwriteId), m_pStartup->OVERWRITE != 0);
  }
  return TRUE;
}

void CDlgBackup::CreateControls() {
  CDlgPage::CreateControls();
  CGdiHolder holder;
  // The hook hands the page's own kinds of control to MakeControl. It refers to `holder`, which
  // lives until the building loop is done.
  const ControlHook own = [this, &holder](const ControlSpec& row) { return MakeControl(row, holder); };
  for (const ControlSpec& row : kBackupControls) m_Controls.Build(row, holder, this, own);
  // The panels are made after the labels that stand on them, and a later
  // sibling lies lower and paints first: the panels go to the bottom so that
  // they stay the background.
  for (UINT id : {8001u, 8002u, 8032u}) {
    if (CWnd* panel = GetControl(id); panel && panel->GetSafeHwnd()) {
      ::SetWindowPos(panel->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  // Add needs no existing schedule, so unlike Change and Delete it does not depend on m_nCount.
  EnableControl(GetControl(kBackupAddId), TRUE);
  ShowTitleText(kTextBackupTitle);
}

// Makes the control for a kHook row, chosen by its `own` value. The result can be null or a
// control whose window could not be created, which is why users of these controls test
// GetSafeHwnd.
CWnd* CDlgBackup::MakeControl(const ControlSpec& row, CGdiHolder& holder) {
  switch (row.own) {
    case kMethodRadio: {
      SkinSequence sequence(EngineSkin(kPageSkinSet));
      return MakeSkinRadio(sequence, row.id, row.textId, this, kMethodGroup);
    }
    case kReadOnlyEdit:
    case kNumberEdit: {
      CSkinEdit* edit = nullptr;
      holder.CreateSkinEdit(edit, row.id, this);
      // Styles can only be set on an existing window; a control without one is handed back as it
      // is.
      if (!edit || !edit->GetSafeHwnd()) return edit;
      // ES_NUMBER stops other characters from being typed but not from being pasted, so
      // OnFolderSizeChange can still meet them.
      if (row.own == kReadOnlyEdit) edit->SetReadOnly(TRUE);
      else edit->ModifyStyle(0, ES_NUMBER);
      return edit;
    }
    case kScheduleList: {
      CSkinList* list = nullptr;
      holder.CreateSkinList(list, row.id, this);
      if (list && list->GetSafeHwnd()) FinishList(*list);
      return list;
    }
    case kNumberCombo: {
      CSkinCombo* combo = nullptr;
      holder.CreateSkinCombo(combo, row.id, SkinKind::kCombo, this);
      if (!combo || !combo->GetSafeHwnd()) return combo;
      // Numbers are added from 0 up, so an entry's index is the hour or minute itself, which the
      // change handlers and ShowEditRecord rely on. A sorted combo would break this by placing 10
      // before 2.
      for (int n = 0; n < (row.id == kBackupHourId ? 24 : 60); ++n) {
        CString text;
        text.Format("%d", n);
        combo->AddString(text);
      }
      return combo;
    }
    default:
      return nullptr;
  }
}

void CDlgBackup::FinishList(CSkinList& list) {
  // Keeps the selected row visible after the focus has moved to an edit control, so the operator
  // still sees which schedule Delete would remove.
  list.ModifyStyle(0, LVS_SHOWSELALWAYS);
  list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  LOGFONT font{};
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  // The font is made at most once. If the skin has none or it cannot be created, m_pListFont stays
  // null and the list keeps its own font.
  if (!m_pListFont && sequence.SkinFont(kBackupListId, &font)) {
    m_pListFont = new CFont;
    if (!m_pListFont->CreateFontIndirect(&font)) {
      delete m_pListFont;
      m_pListFont = nullptr;
    }
  }
  if (m_pListFont) list.SetFont(m_pListFont);
  // The column order must match the cells that SetRow writes: days, time, cameras, folder, size.
  // Dragging a heading changes only the display order, not these indexes.
  for (int i = 0; i < static_cast<int>(std::size(kBackupColumns)); ++i) {
    list.InsertColumn(i, SkinText(kBackupColumns[i].first), LVCFMT_CENTER, kBackupColumns[i].second);
  }
}

// ---- the list and the edit record -------------------------------------------

void CDlgBackup::SetRow(int nRow, const RowTexts& texts, BOOL bInsert) {
  CSkinList* list = GetList();
  if (!list) return;
  // InsertItem returns the row where the item really landed, and the remaining cells must go to
  // that row.
  if (bInsert) nRow = list->InsertItem(nRow, texts.days);
  else list->SetItemText(nRow, 0, texts.days);
  list->SetItemText(nRow, 1, texts.time);
  list->SetItemText(nRow, 2, texts.cameras);
  list->SetItemText(nRow, 3, texts.folder);
  list->SetItemText(nRow, 4, texts.size);
}

void CDlgBackup::FillScheduleList() {
  CSkinList* list = GetList();
  if (!list) return;
  // The list is rebuilt from the array from scratch, so that row numbers and schedule indexes
  // start out equal.
  list->DeleteAllItems();
  for (int i = 0; i < m_nCount && m_pBackup; ++i) SetRow(i, MakeRowTexts(m_pBackup[i], CameraCount()), TRUE);
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  LoadSchedule(0);
}

// Copies one schedule into the edit record and shows it. An index outside 0 to m_nCount - 1, or an
// empty table, gives a zeroed record instead.
void CDlgBackup::LoadSchedule(int nIndex) {
  if (m_nCount <= 0 || !m_pBackup || nIndex < 0 || nIndex >= m_nCount) {
    std::memset(&m_EditRecord, 0, sizeof m_EditRecord);
  } else {
    const BACKUPREC& from = m_pBackup[nIndex];
    m_EditRecord.TYPE = from.TYPE;
    std::copy(std::begin(from.WEEK), std::end(from.WEEK), m_EditRecord.WEEK);
    m_EditRecord.CameraCount = from.CameraCount;
    std::copy(std::begin(from.CAMERA), std::end(from.CAMERA), m_EditRecord.CAMERA);
    m_EditRecord.TIME[0] = from.TIME[0];
    m_EditRecord.TIME[1] = from.TIME[1];
    std::memcpy(m_EditRecord.PATH, from.PATH, sizeof from.PATH);
    // A stored path may fill its array without an ending zero, while SetWindowText needs one.
    m_EditRecord.PATH[sizeof m_EditRecord.PATH - 1] = '\0';
    m_EditRecord.BACKUP_FOLDER_SIZE = from.BACKUP_FOLDER_SIZE;
    m_EditRecord.BACKUP_METHOD = from.BACKUP_METHOD;
  }
  ShowEditRecord();
}

void CDlgBackup::ShowEditRecord() {
  for (int d = 0; d < 7; ++d) SetTicked(GetControl(kBackupSundayId + static_cast<UINT>(d)), m_EditRecord.WEEK[d] != 0);
  // A stored hour or minute outside the lists selects nothing and is kept.
  const std::pair<UINT, int> times[] = {{kBackupHourId, 24}, {kBackupMinuteId, 60}};
  for (int t = 0; t < 2; ++t) {
    auto* combo = static_cast<CComboBox*>(GetControl(times[t].first));
    if (!combo || !combo->GetSafeHwnd()) continue;
    const int value = m_EditRecord.TIME[t];
    // Selecting from code sends no CBN_SELCHANGE, so OnHourChange and OnMinuteChange do not run. A
    // stored hour of 24 thus clears the selection but stays 24 in the record.
    combo->SetCurSel(value >= 0 && value < times[t].second ? value : -1);
  }
  if (CWnd* cameras = GetControl(kBackupCameraEditId)) cameras->SetWindowText(CameraListText(m_EditRecord, CameraCount()));
  if (CWnd* folder = GetControl(kBackupFolderEditId)) folder->SetWindowText(m_EditRecord.PATH);
  if (CWnd* size = GetControl(kBackupFolderSizeId); size && size->GetSafeHwnd()) {
    CString text;
    text.Format("%d", m_EditRecord.BACKUP_FOLDER_SIZE);
    // Setting the text raises EN_CHANGE, so OnFolderSizeChange runs at once and reads the number
    // back: 500 is shown as "500" and stored as 500 again.
    size->SetWindowText(text);
  }
  // The folder dialog lists folders of the computer it runs on, so the button is off during remote
  // setup.
  EnableControl(GetControl(kBackupFolderButtonId), theApp.m_nProgramMode != kModeRemoteSetup);
  // A nonzero method means backup by cameras. Both radios are set explicitly, and the camera
  // button is usable only with this method.
  const BOOL cameras = m_EditRecord.BACKUP_METHOD != 0;
  SetTicked(GetControl(kBackupMethodCamerasId), cameras);
  SetTicked(GetControl(kBackupMethodOtherId), !cameras);
  EnableControl(GetControl(kBackupCamerasId), cameras);
  // Change and Delete need a schedule to work on.
  EnableControl(GetControl(kBackupChangeId), m_nCount > 0);
  EnableControl(GetControl(kBackupDeleteId), m_nCount > 0);
}

// Gives the first selected row, or -1 when none is selected or the list has no window.
int CDlgBackup::SelectedRow() const {
  CSkinList* list = GetList();
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// List notifications arrive here as WM_NOTIFY. The click is handled first, then the message still
// goes to the base class.
BOOL CDlgBackup::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kBackupListId) && header->code == NM_CLICK) {
    OnClickScheduleList();
  }
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

// Loads the clicked schedule and remembers its row as the one Change will write to. When no row is
// selected, the edit controls are blanked.
void CDlgBackup::OnClickScheduleList() {
  const int row = SelectedRow();
  if (row >= 0 && row < m_nCount) {
    LoadSchedule(row);
    m_nCurrentRow = row;
  } else {
    std::memset(&m_EditRecord, 0, sizeof m_EditRecord);
    ShowEditRecord();
  }
}

// ---- the edit controls ------------------------------------------------------

void CDlgBackup::OnDayBox(UINT nId) {
  // The message map lets only the seven day ids through, so the index stays within 0 to 6; the box
  // three ids after Sunday sets WEEK[3], Wednesday.
  m_EditRecord.WEEK[nId - kBackupSundayId] = IsTicked(GetControl(nId)) ? 1 : 0;
}

void CDlgBackup::OnStartup() {
  // This switch belongs to the backup program as a whole, not to one schedule, so it bypasses the
  // edit record and needs no Add or Change.
  if (m_pStartup) m_pStartup->STARTUP = IsTicked(GetControl(kBackupStartupId)) ? 1 : 0;
}

void CDlgBackup::OnOverwrite() {
  if (m_pStartup) m_pStartup->OVERWRITE = IsTicked(GetControl(kBackupOverwriteId)) ? 1 : 0;
}

void CDlgBackup::OnHourChange() {
  if (auto* combo = static_cast<CComboBox*>(GetControl(kBackupHourId))) m_EditRecord.TIME[0] = combo->GetCurSel();
}

void CDlgBackup::OnMinuteChange() {
  if (auto* combo = static_cast<CComboBox*>(GetControl(kBackupMinuteId))) m_EditRecord.TIME[1] = combo->GetCurSel();
}

// Only the edit record changes here; a stored schedule takes on the new method when Change is
// pressed.
void CDlgBackup::OnMethodCameras() {
  m_EditRecord.BACKUP_METHOD = 1;
  if (IsTicked(GetControl(kBackupMethodCamerasId))) EnableControl(GetControl(kBackupCamerasId), TRUE);
}

void CDlgBackup::OnMethodOther() {
  m_EditRecord.BACKUP_METHOD = 0;
  if (IsTicked(GetControl(kBackupMethodOtherId))) EnableControl(GetControl(kBackupCamerasId), FALSE);
}

void CDlgBackup::OnFolderSizeChange() {
  CWnd* edit = GetControl(kBackupFolderSizeId);
  if (!edit) return;
  CString text;
  edit->GetWindowText(text);
  // An empty text counts as 0. With eight digits, 12345678 is stored as 1234567 and the message
  // appears. The edit keeps its text, so the message returns at each further change while the text
  // is too long.
  if (text.GetLength() <= kFolderSizeDigits) {
    m_EditRecord.BACKUP_FOLDER_SIZE = std::atoi(text);
    return;
  }
  m_EditRecord.BACKUP_FOLDER_SIZE = std::atoi(text.Left(kFolderSizeDigits));
  AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), kFolderSizeDigits));
}

void CDlgBackup::OnChooseCameras() {
  auto* popup = new CDlgChannelSelect;
  popup->SetChannelCount(CameraCount());
  // The popup gets the addresses of the edit record's own count and camera array, so a selection
  // it makes lands there directly. The camera text is rebuilt afterwards whatever DoModal
  // returned.
  popup->SetSelection(&m_EditRecord.CameraCount, m_EditRecord.CAMERA);
  popup->DoModal();
  delete popup;
  if (CWnd* cameras = GetControl(kBackupCameraEditId)) cameras->SetWindowText(CameraListText(m_EditRecord, CameraCount()));
}

void CDlgBackup::OnBrowseFolder() {
  // The shell requires room for MAX_PATH characters here. It receives only the folder's display
  // name; the full path comes from SHGetPathFromIDList.
  char name[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = name;
  info.lpszTitle = "Select a backup folder ";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseFolderCallback;
  LPITEMIDLIST chosen = SHBrowseForFolder(&info);
  // Null means that the operator cancelled; the folder chosen earlier stays.
  if (!chosen) return;
  char path[MAX_PATH] = {};
  if (SHGetPathFromIDList(chosen, path)) {
    std::snprintf(m_EditRecord.PATH, sizeof m_EditRecord.PATH, "%s", path);
    if (CWnd* folder = GetControl(kBackupFolderEditId)) folder->SetWindowText(m_EditRecord.PATH);
  } else {
    // A path that does not fit the record is refused whole, never cut.
    AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), MAX_PATH - 1));
  }
  // The shell allocates the item list and leaves it to the caller to free, whether or not a path
  // could be read from it.
  FreeItemIdList(chosen);
}

// ---- Add, Change, Delete ----------------------------------------------------

BOOL CDlgBackup::CheckEditRecord(const RowTexts& texts) {
  // The tests run in the order days, cameras, folder and stop at the first one missing, so the
  // operator gets one message at a time.
  if (texts.days.IsEmpty()) {
    Message(kTextBackupNoDay);
    return FALSE;
  }
  if (texts.cameras.IsEmpty()) {
    Message(kTextBackupNoCamera);
    return FALSE;
  }
  if (m_EditRecord.PATH[0] == '\0') {
    Message(kTextBackupNoFolder);
    return FALSE;
  }
  return TRUE;
}

// Copies the edited fields into a slot of the array. BACKUP_LASTPOS is not among them, so Change
// keeps the schedule's stored position, and Add has to reset it separately.
void CDlgBackup::StoreEditRecord(BACKUPREC& slot) const {
  std::copy(std::begin(m_EditRecord.WEEK), std::end(m_EditRecord.WEEK), slot.WEEK);
  slot.TIME[0] = m_EditRecord.TIME[0];
  slot.TIME[1] = m_EditRecord.TIME[1];
  // Only the cameras this recorder has are written; later entries of the slot keep their values.
  std::copy_n(m_EditRecord.CAMERA, CameraCount(), slot.CAMERA);
  std::memcpy(slot.PATH, m_EditRecord.PATH, sizeof slot.PATH);
  slot.BACKUP_FOLDER_SIZE = m_EditRecord.BACKUP_FOLDER_SIZE;
  slot.BACKUP_METHOD = m_EditRecord.BACKUP_METHOD;
}

void CDlgBackup::OnAddSchedule() {
  CSkinList* list = GetList();
  if (!list || !m_pBackup) return;
  // The row count and the schedule count are both tested, because the new entry needs a place in
  // the list and in the array.
  if (list->GetItemCount() >= kMaxBackups || m_nCount >= kMaxBackups) {
    Message(kTextBackupFull);
    return;
  }
  const RowTexts texts = MakeRowTexts(m_EditRecord, CameraCount());
  if (!CheckEditRecord(texts)) return;
  // Appending at the end of the list matches slot m_nCount in the array, which keeps row and
  // schedule index equal.
  SetRow(list->GetItemCount(), texts, TRUE);
  BACKUPREC& slot = m_pBackup[m_nCount];
  StoreEditRecord(slot);
  slot.BACKUP_LASTPOS = 0;
  // The count goes up only after the slot is filled, so it never covers an unfinished schedule.
  ++m_nCount;
  EnableControl(GetControl(kBackupDeleteId), TRUE);
  EnableControl(GetControl(kBackupChangeId), TRUE);
}

void CDlgBackup::OnChangeSchedule() {
  // Without a schedule there is nothing to change: the edit would go into
  // an unused slot and vanish.
  if (!GetList() || !m_pBackup || m_nCurrentRow < 0 || m_nCurrentRow >= m_nCount) return;
  const RowTexts texts = MakeRowTexts(m_EditRecord, CameraCount());
  // The check comes before the row and the slot are touched, so a refused edit leaves both as they
  // were.
  if (!CheckEditRecord(texts)) return;
  SetRow(m_nCurrentRow, texts, FALSE);
  StoreEditRecord(m_pBackup[m_nCurrentRow]);
}

void CDlgBackup::OnDeleteSchedule() {
  CSkinList* list = GetList();
  if (!list || !m_pBackup) return;
  const int row = SelectedRow();
  if (row >= 0 && row < m_nCount) {
    // Closes the gap by moving the later schedules down one place. With four schedules and row 1
    // deleted, 2 and 3 move to 1 and 2, and slot 3 is then zeroed. The ranges overlap, which
    // std::copy allows because the target starts before the source. For the last row nothing
    // moves.
    std::copy(m_pBackup + row + 1, m_pBackup + m_nCount, m_pBackup + row);
    std::memset(&m_pBackup[m_nCount - 1], 0, sizeof(BACKUPREC));
    --m_nCount;
    list->DeleteItem(row);
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // This must follow the lowering of m_nCount, because ShowEditRecord sets the Change and Delete
    // buttons from it. Row 0 becomes current too, so that Change works on the schedule now shown.
    LoadSchedule(0);
    m_nCurrentRow = 0;
    if (m_nCount == 0) EnableControl(GetControl(kBackupDeleteId), FALSE);
  }
  // The backup program's overall position only counts while some schedule
  // uses the other method.
  const bool allCameras = std::all_of(m_pBackup, m_pBackup + m_nCount, [](const BACKUPREC& b) { return b.BACKUP_METHOD == 1; });
  // With no schedules left std::all_of is true as well, so the position is also reset for an empty
  // table.
  if (m_pStartup && (list->GetItemCount() == 0 || allCameras)) m_pStartup->BACKUP_LASTPOS_TOTAL = 0;
}

// ---- saving -----------------------------------------------------------------

void CDlgBackup::SetBackupAutoStart(BOOL bOn) {
  // The command text is built and passed in both cases; bOn tells SetRunValue which way to switch.
  const std::string command = RunCommandText(SiblingProgramPath(kBackupProgram).c_str(), kBackupArguments);
  SetRunValue(kRunValueName, command.c_str(), bOn);
}

BOOL CDlgBackup::Save() {
  // A failed SaveBackup ends the save before SaveStartup is tried. The automatic start and the
  // changed flag follow only when both have succeeded, so they are not altered for settings that
  // were not stored.
  if (!m_ConfigData.SaveBackup(m_nCount, CameraCount()) || !m_ConfigData.SaveStartup()) {
    AfxMessageBox(SkinText(kTextSettingsNotSaved));
    return FALSE;
  }
  SetBackupAutoStart(m_pStartup && m_pStartup->STARTUP != 0);
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgBackup::OnApply() {
  // The wait cursor lasts until the function returns, so it covers the whole save.
  corvane::WaitCursor wait;
  // The result is not needed: Save reports a failure itself, and the page stays open either way.
  Save();
}

void CDlgBackup::OnOK() {
  if (!Save()) return;  // stays open with the schedule as entered
  EndDialog(IDOK);
}
