/*
 * Shows the system page and edits working copies of the settings held by m_ConfigData.
 * OnInitDialog loads the records, makes the controls the board calls for, fills the lists and then
 * shows the values; each step needs the one before it. Check boxes, combos and text fields write
 * into the system record as they change, while the log size is read only when saving. OnApply and
 * OnOK check the input and write through SaveAll, whereas OnCancel drops whatever was not saved.
 * m_bLoading tells the text handlers that the page itself, not the operator, changed a field.
 */
#include "setup/system/dlg_system.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/wait_cursor.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/system/tarvisk_command.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// The constant exists for its side effect: initialising it at program start registers the page
// class for its page type, and nothing has to read it.
const bool registeredSystem = RegisterPageMaker<CDlgSystem>(kPageTypeSystem);

constexpr int kNameLimit = 48;
// A location of up to 47 characters is stored whole; from 48 on it is cut to the 46 of
// kLocationKept and a message names that number.
constexpr int kLocationLimit = 47;
constexpr int kLocationKept = 46;
constexpr int kLogSizeTextLimit = 31;
// LOGSIZE holds bytes in 32 signed bits: 2047 MB is the most it can carry.
constexpr int kMaxLogSizeMb = 2047;
// LoadControls and OnCombo go by the number in the item's text, not by its position, so splits
// left out of the list shift nothing.
constexpr int kSplitsOffered = 7;
constexpr int kBurnerPathLimit = 259;

// Spot-monitor splits by item of combo 4046.
constexpr int kSpotModes[] = {0, 1, 4, 9, 16, 32, 116};
constexpr int kOverlaySpotModes = 3;  // items a board with overlay offers
// Minutes of the log-off items from item 1 on (item 0: never).
constexpr const char* kLogoffItems[] = {"5", "10", "20", "30", "40", "50", "60"};

// When a row of the table is made (its group); decided by the record read
// from the file.
enum When { kAlways, kHdOutput, kNoHdBoard, kSdBoard, kSpotIntervalFirst, kSpotIntervalLater };

using Type = ControlType;

// The pair of burner check boxes take the radio images.
constexpr ControlSpec kSystemControls[] = {
    {1202, Type::kImageButton},
    {1203, Type::kImageButton},
    {1204, Type::kImageButton},
    {kSysNameId, Type::kEdit},
    {kSysLocationId, Type::kEdit},
    {kSysLogSizeId, Type::kEdit},
    {kSysBurnerProgramId, Type::kCheck, 441, SkinKind::kRadio},
    {kSysSystemBurnerId, Type::kCheck, 683, SkinKind::kRadio},
    {kSysRemoteButtonId, Type::kButton, 481},
    {kSysBurnerBrowseId, Type::kButton, 330},
    {kSysDiskWarningButtonId, Type::kButton, 481},
    {kSysEmailButtonId, Type::kButton, 481},
    {kSysSoundButtonId, Type::kButton, 481},
    {kSysShutdownButtonId, Type::kButton, 481},
    {kSysDbConnectButtonId, Type::kButton, 481},
    {kSysStartupButtonId, Type::kButton, 481},
    {kSysDiskErrorButtonId, Type::kButton, 481},
    {kSysConfigBackupButtonId, Type::kButton, 433},
    {kSysAccountButtonId, Type::kButton, 433},
    {kSysRelayScheduleButtonId, Type::kButton, 433},
    {kSysFtpButtonId, Type::kButton, 481},
    // The map controls, before the live screen's combos.
    {kSysMapUseId, Type::kCheck, 899},
    {kSysMapButtonId, Type::kButton, 481},
    {kSysSplitId, Type::kCombo},
    {kSysFullScreenId, Type::kCombo},
    {kSysSpotIntervalId, Type::kCombo, 0, {}, {}, 0, 0, kSpotIntervalFirst},
    {kSysHdSpotModeId, Type::kCombo, 0, {}, {}, 0, 0, kHdOutput},
    {kSysHdSpotIntervalId, Type::kCombo, 0, {}, {}, 0, 0, kHdOutput},
    {kSysSpotModeId, Type::kCombo},
    {kSysSpotIntervalId, Type::kCombo, 0, {}, {}, 0, 0, kSpotIntervalLater},
    {kSysAutoChangeId, Type::kCombo},
    {kSysLogoffId, Type::kCombo},
    {kSysRemoteUseId, Type::kCheck, 48},
    {kSysLogItem1Id, Type::kCheck, 53},
    {kSysLogItem3Id, Type::kCheck, 54},
    {kSysLogItem2Id, Type::kCheck, 55},
    {kSysLogItem4Id, Type::kCheck, 56},
    {kSysWatchdogId, Type::kCheck, 68},
    {kSysAutoShutdownId, Type::kCheck, 361},
    {kSysSoundUseId, Type::kCheck, 65, {}, {}, 0, 0, kSdBoard},
    {kSysEmailUseId, Type::kCheck, 368},
    {kSysDiskWarningUseId, Type::kCheck, 443},
    {kSysSpeakOutId, Type::kCheck, 606},
    {kSysAutoStartId, Type::kCheck, 692},
    {kSysLogItem6Id, Type::kCheck, 706},
    {kSysLogItem5Id, Type::kCheck, 707},
    {kSysStartupEventId, Type::kCheck, 709},
    {kSysDiskErrorId, Type::kCheck, 784},
    {kSysRelayScheduleId, Type::kCheck, kTextRelayScheduleUse},
    {kSysUnkeyedOptionId, Type::kCheck, 857},
    {kSysFtpUseId, Type::kCheck, 894},
    {4001, Type::kPanel, 44},
    {4002, Type::kPanel, 708},
    {4003, Type::kPanel, 479},
    {4004, Type::kPanel, 480},
    {4005, Type::kPanel, 64},
    {4006, Type::kStatic, 45},
    {4007, Type::kStatic, 46},
    {4021, Type::kStatic, 58},
    {4022, Type::kStatic, 482, {}, {}, 0, 0, kNoHdBoard},
    {4023, Type::kStatic, 483},
    {4028, Type::kStatic, 63, {}, {}, 0, 0, kNoHdBoard},
    {4029, Type::kStatic, 63},
    {4036, Type::kStatic, 372},
    {kSysBurnerPathId, Type::kStatic},
    {4045, Type::kStatic, 373},
    {4082, Type::kStatic, 801},
    {4125, Type::kStatic, 880},
    {4127, Type::kStatic, 602},
    // The spot monitor's list (4046) needs a name of its own.
    {kSysSpotModeLabelId, Type::kStatic, kTextSpotMonitor},
};

// The switches of the record a check box edits, and the button it enables
// (0: none).
struct Switch {
  UINT checkId;
  // A pointer to the member lets one loop in LoadControls and one in OnCheck serve every row
  // without a case per field.
  int32_t SYSTEMREC::*field;
  UINT buttonId;
};
// A new row is loaded and stored by itself, but its check box id must also lie in one of the
// message map's OnCheck ranges, or clicks never arrive.
constexpr Switch kSwitches[] = {
    {kSysRemoteUseId, &SYSTEMREC::RemoteNetUse, kSysRemoteButtonId},
    {kSysWatchdogId, &SYSTEMREC::WatchDog_USE, 0},
    {kSysAutoShutdownId, &SYSTEMREC::AutoShutDown, kSysShutdownButtonId},
    {kSysEmailUseId, &SYSTEMREC::UseEmail, kSysEmailButtonId},
    {kSysDiskWarningUseId, &SYSTEMREC::DiskWarning_Use, kSysDiskWarningButtonId},
    {kSysSpeakOutId, &SYSTEMREC::SPEAKOUT, 0},
    {kSysAutoStartId, &SYSTEMREC::AUTOSTART, kSysAccountButtonId},
    {kSysStartupEventId, &SYSTEMREC::Startup_Event, kSysStartupButtonId},
    {kSysDiskErrorId, &SYSTEMREC::DiskError, kSysDiskErrorButtonId},
    {kSysRelayScheduleId, &SYSTEMREC::USE_SCHRELAY, kSysRelayScheduleButtonId},
    {kSysFtpUseId, &SYSTEMREC::USE_FTP, kSysFtpButtonId},
};

// The log items the check boxes show, by LogOption item number.
struct LogCheck {
  UINT checkId;
  // This is the number LogItem takes, not the position of the word in LogOption.
  int item;
};
constexpr LogCheck kLogChecks[] = {{kSysLogItem1Id, 1}, {kSysLogItem2Id, 2}, {kSysLogItem3Id, 3},
                                   {kSysLogItem4Id, 4}, {kSysLogItem5Id, 5}, {kSysLogItem6Id, 6}};

// The largest live-screen split the channel count allows.
int LargestSplit(int channels) {
  // The result is an upper bound for the offered splits: 8 channels allow up to 9, 18 channels up
  // to 33. A count that is not listed, such as 1 or 14, allows 2.
  switch (channels) {
    case 2:
    case 4:
      return 4;
    case 6:
      return 6;
    case 8:
      return 9;
    case 10:
    case 12:
    case 16:
      return 16;
    case 18:
    case 20:
    case 24:
    case 32:
      return 33;
    default:
      return 2;
  }
}

void AddNumbers(CComboBox* combo, int count) {
  for (int i = 1; i <= count; ++i) {
    // AddString returns the place where the item landed, so the number is attached to the right
    // item even if the list sorts.
    const int item = combo->AddString(std::to_string(i).c_str());
    combo->SetItemData(item, static_cast<DWORD_PTR>(i));
  }
}

void CopyText(char* to, size_t size, const char* text, size_t keep) {
  // The whole field is cleared first, so no rest of a longer old text stays in the record behind
  // the new one. With at most size - 1 characters copied, the last byte remains zero and ends the
  // text. The size must not be 0.
  std::memset(to, 0, size);
  std::strncpy(to, text, std::min(keep, size - 1));
}

bool IsRemoteSetup() { return theApp.m_nProgramMode == kModeRemoteSetup; }

}  // namespace

// A check box reaches OnCheck only through one of the command ranges. Each range runs from its
// lower to its higher id, which is why log item 6 stands before item 5.
BEGIN_MESSAGE_MAP(CDlgSystem, CDlgPage)
  ON_WM_DESTROY()
  ON_BN_CLICKED(1202, &CDlgSystem::OnOkButton)
  ON_BN_CLICKED(1203, &CDlgSystem::OnKeyboardButton)
  ON_BN_CLICKED(1204, &CDlgSystem::OnApply)
  ON_EN_CHANGE(kSysNameId, &CDlgSystem::OnNameChange)
  ON_EN_CHANGE(kSysLocationId, &CDlgSystem::OnLocationChange)
  ON_COMMAND_RANGE(kSysStartupEventId, kSysStartupEventId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysRemoteUseId, kSysRemoteUseId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysLogItem1Id, kSysLogItem4Id, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysWatchdogId, kSysDiskWarningUseId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysSpeakOutId, kSysAutoStartId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysLogItem6Id, kSysLogItem5Id, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysDiskErrorId, kSysDiskErrorId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysRelayScheduleId, kSysUnkeyedOptionId, &CDlgSystem::OnCheck)
  ON_COMMAND_RANGE(kSysFtpUseId, kSysFtpUseId, &CDlgSystem::OnCheck)
  ON_BN_CLICKED(kSysBurnerProgramId, &CDlgSystem::OnExternalBurner)
  ON_BN_CLICKED(kSysSystemBurnerId, &CDlgSystem::OnSystemBurner)
  ON_BN_CLICKED(kSysBurnerBrowseId, &CDlgSystem::OnBrowseBurner)
  ON_BN_CLICKED(kSysMapUseId, &CDlgSystem::OnMapUse)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSysSplitId, kSysAutoChangeId, &CDlgSystem::OnCombo)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSysLogoffId, kSysLogoffId, &CDlgSystem::OnCombo)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSysSpotModeId, kSysSpotModeId, &CDlgSystem::OnCombo)
  ON_CONTROL_RANGE(CBN_SELCHANGE, kSysHdSpotModeId, kSysHdSpotIntervalId, &CDlgSystem::OnCombo)
  ON_BN_CLICKED(kSysRemoteButtonId, &CDlgSystem::OnRemoteNotify)
  ON_BN_CLICKED(kSysDiskWarningButtonId, &CDlgSystem::OnDiskWarning)
  ON_BN_CLICKED(kSysEmailButtonId, &CDlgSystem::OnEmail)
  ON_BN_CLICKED(kSysSoundButtonId, &CDlgSystem::OnSound)
  ON_BN_CLICKED(kSysShutdownButtonId, &CDlgSystem::OnShutdownTimes)
  ON_BN_CLICKED(kSysDbConnectButtonId, &CDlgSystem::OnDbConnect)
  ON_BN_CLICKED(kSysStartupButtonId, &CDlgSystem::OnStartupEvent)
  ON_BN_CLICKED(kSysDiskErrorButtonId, &CDlgSystem::OnDiskError)
  ON_BN_CLICKED(kSysConfigBackupButtonId, &CDlgSystem::OnConfigBackup)
  ON_BN_CLICKED(kSysAccountButtonId, &CDlgSystem::OnAccount)
  ON_BN_CLICKED(kSysRelayScheduleButtonId, &CDlgSystem::OnRelaySchedule)
  ON_BN_CLICKED(kSysFtpButtonId, &CDlgSystem::OnFtp)
  ON_BN_CLICKED(kSysMapButtonId, &CDlgSystem::OnMapSetup)
END_MESSAGE_MAP()

CDlgSystem::CDlgSystem() : CDlgPage(nullptr, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) {}

CDlgSystem::~CDlgSystem() {
  // A page the setup frame deletes still has its window: destroying it
  // here, while the page is whole, runs its own WM_DESTROY (Tarvisk told,
  // the map setup ended).
  if (GetSafeHwnd()) DestroyWindow();
  *m_pAlive = false;
  // OnDestroy has already done this for a page that had a window; for a page whose window was
  // never made, this is the only call.
  DestroyControls();
}

// Returns a reference, so LoadControls reads and OnCheck writes through the same mapping. Item 1
// is word 3, item 2 is word 0 and item 5 is word 4; numbers outside 1 to 7 are clamped. The record
// must be loaded.
int32_t& CDlgSystem::LogItem(int n) const {
  // The record holds the list's first number in its fourth word, the
  // second to fourth in the first three.
  static constexpr int kWord[7] = {3, 0, 1, 2, 4, 5, 6};
  return m_pSystem->LogOption[kWord[std::clamp(n, 1, 7) - 1]];
}

BOOL CDlgSystem::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  TakePageSkin();
  // Before CreateControls, because IsMade decides from this record which rows of the table become
  // controls.
  m_ConfigData.LoadSystem();
  m_pSystem = m_ConfigData.GetSystemData();
  m_ConfigData.LoadSound(theApp.m_nChannelCount);
  m_pSound = m_ConfigData.GetSoundData();
  if (!IsRemoteSetup()) {
    // A Tarvisk that is already running is used; only when none is found is one started. The
    // remote setup does neither.
    m_hTarvisk = FindTarviskWindow();
    if (!m_hTarvisk) m_hTarvisk = StartTarvisk();
  }
  // The change is made in the working copy, so the next successful save writes 16 even if the
  // sound settings were not touched.
  if (m_pSound && m_pSound->SoundChannel == 1) m_pSound->SoundChannel = 16;
  m_ConfigData.LoadAudioCtrl(m_nAudioInput);
  m_ConfigData.LoadNetResolutions(theApp.m_nChannelCount);
  m_pNetTable = m_ConfigData.GetNetResolutionTable();
  CreateControls();
  // Has to stand between the two: it needs the combos just made, and LoadControls can select only
  // items that exist.
  FillLists();
  LoadControls();
  return TRUE;
}

// The window's end is the common point of OnOK, OnCancel and the destructor, so what must happen
// on each of them is done here.
void CDlgSystem::OnDestroy() {
  SendTarviskClose();
  // A map setup still running would keep a wait going under a page that
  // is gone.
  KillMapSetup();
  *m_pAlive = false;
  // The child controls go while the page is still a window, ahead of the base class's own
  // handling.
  DestroyControls();
  CDialog::OnDestroy();
}

BOOL CDlgSystem::IsMade(const ControlSpec& row) const {
  // Decided by the record read from the file (no record: the defaults).
  const int vbnUse = m_pSystem ? m_pSystem->Vbn_USE : 0;
  const int vbnType = m_pSystem ? m_pSystem->BD_Vbn_TYPE : 0;
  switch (row.group) {
    case kAlways:
      return TRUE;
    case kHdOutput:
      return vbnUse == 1;
    case kNoHdBoard:
    // Shares the answer of the case above. The spot interval combo has two table rows with one id,
    // and their groups test opposite conditions, so exactly one of them is made; the rows differ
    // only in their place in the tab order.
    case kSpotIntervalFirst:
      return vbnType <= 0;
    case kSpotIntervalLater:
      return vbnType > 0;
    // Stricter than the groups above: a negative board type gets their controls but not this one.
    case kSdBoard:
      return vbnType == 0;
    // A row with an unknown group is left out rather than made by mistake.
    default:
      return FALSE;
  }
}

void CDlgSystem::CreateControls() {
  CDlgPage::CreateControls();
  CGdiHolder holder(&EngineSkin(kPageSkinSet));
  for (const ControlSpec& row : kSystemControls) {
    // Rows are built in table order, so moving a row in kSystemControls changes the tab order.
    if (IsMade(row)) m_Controls.Build(row, holder, this);
  }
  // The frames are made before the labels drawn over them (the tab
  // order), and a window made later lies beneath: they go to the bottom.
  for (const ControlSpec& row : kSystemControls) {
    // Rows that are no panels, and panels that were not made, give null and are passed over.
    CWnd* panel = row.type == Type::kPanel ? GetControl(row.id) : nullptr;
    if (panel && panel->GetSafeHwnd()) {
      // The flags keep position, size and focus as they are; only the stacking order changes.
      panel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  ShowTitleText(kTextSystemTitle);
}

// Returns null when the board or the skin left the combo out, so callers can test and use it in
// one condition. The cast is not checked: the id must be that of a combo.
CComboBox* CDlgSystem::Combo(UINT id) const {
  CWnd* c = GetControl(id);
  return c && c->GetSafeHwnd() ? static_cast<CComboBox*>(c) : nullptr;
}

void CDlgSystem::FillLists() {
  if (!m_pSystem) return;
  // Here and below, a list is filled only while it is empty, so a second call adds no item twice.
  if (CComboBox* split = Combo(kSysSplitId); split && split->GetCount() == 0) {
    const int largest = LargestSplit(theApp.m_nChannelCount);
    // Only the first seven numbers are offered; those the channels cannot
    // show become 0 in the page's copy, which is never written back.
    for (int i = 0; i < kSplitsOffered; ++i) {
      int32_t& number = m_pSystem->EnableSplits[i];
      // With 8 channels the limit is 9, so 4 and 9 are offered while 16 is set to 0 and left out.
      if (number <= 0 || number > largest) {
        number = 0;
        continue;
      }
      // The text starts with the number and a space, so LoadControls and OnCombo can get the
      // number back with atoi.
      split->AddString((std::to_string(number) + " " + SkinText(kTextSplitUnit)).c_str());
    }
  }
  if (CComboBox* full = Combo(kSysFullScreenId); full && full->GetCount() == 0) {
    for (int id : {473, 474, 475}) full->AddString(SkinText(id));
  }
  for (UINT id : {kSysSpotIntervalId, kSysHdSpotIntervalId, kSysAutoChangeId}) {
    // Items run from 1 to 10, so an item's number is its position + 1; the automatic change combo
    // relies on this when it turns positions into milliseconds.
    if (CComboBox* numbers = Combo(id); numbers && numbers->GetCount() == 0) AddNumbers(numbers, 10);
  }
  if (CComboBox* spot = Combo(kSysSpotModeId); spot && spot->GetCount() == 0) {
    // The order has to match kSpotModes, since LoadControls and OnCombo translate by position:
    // item 2 is mode 4, item 3 is mode 9.
    for (int id : {664, 563, 564, 591}) spot->AddString(SkinText(id));
    // The fifth item stands for mode 16 and appears only from 16 channels on.
    if (m_pSystem->BD_CHANNEL > 15) spot->AddString(SkinText(592));
  }
  if (CComboBox* hd = Combo(kSysHdSpotModeId); hd && hd->GetCount() == 0) {
    // Positions 0, 1 and 2 stand for modes 0, 1 and 4; LoadControls and OnCombo spell out the same
    // mapping.
    for (int id : {664, 563, 564}) hd->AddString(SkinText(id));
  }
  if (CComboBox* logoff = Combo(kSysLogoffId); logoff && logoff->GetCount() == 0) {
    logoff->AddString(SkinText(kTextLogoffNever));
    // Positions count here too: item 1 is 5 minutes, and each item i from 2 on is 10 * (i - 1).
    for (const char* minutes : kLogoffItems) logoff->AddString(minutes);
  }
  if (IsRemoteSetup()) {
    for (UINT id : {kSysBurnerProgramId, kSysSystemBurnerId, kSysBurnerBrowseId}) m_Controls.Enable(id, FALSE);
  }
  m_Controls.SetChecked(kSysFtpUseId, m_pSystem->USE_FTP != 0);
  m_Controls.Enable(kSysFtpButtonId, m_pSystem->USE_FTP != 0);
  ApplyMapRule();
}

// Called when the lists are filled and after each click on the map check box, so the button
// follows the record. In the remote setup both controls are disabled and the tick is not taken
// from the record.
void CDlgSystem::ApplyMapRule() {
  if (!m_pSystem) return;
  const BOOL usable = !IsRemoteSetup();
  m_Controls.Enable(kSysMapUseId, usable);
  if (usable) m_Controls.SetChecked(kSysMapUseId, m_pSystem->IVA_USEMAP != 0);
  m_Controls.Enable(kSysMapButtonId, usable && m_pSystem->IVA_USEMAP != 0);
}

void CDlgSystem::LoadControls() {
  if (!m_pSystem) return;
  SYSTEMREC& s = *m_pSystem;
  // Showing the stored texts is no typing: the length checks stay quiet.
  m_bLoading = TRUE;
  // strnlen keeps the read inside the field, because a name that fills it to the last byte has no
  // terminating zero.
  if (CWnd* name = GetControl(kSysNameId)) name->SetWindowText(std::string(s.DVR_NAME, strnlen(s.DVR_NAME, sizeof s.DVR_NAME)).c_str());
  if (CWnd* place = GetControl(kSysLocationId)) {
    place->SetWindowText(std::string(s.DVR_Location, strnlen(s.DVR_Location, sizeof s.DVR_Location)).c_str());
  }
  m_bLoading = FALSE;
  ShowLogSize();
  for (const Switch& sw : kSwitches) {
    // The same member decides the tick and the button, so a button is usable only while its switch
    // is on.
    m_Controls.SetChecked(sw.checkId, s.*sw.field != 0);
    if (sw.buttonId) m_Controls.Enable(sw.buttonId, s.*sw.field != 0);
  }
  for (const LogCheck& log : kLogChecks) m_Controls.SetChecked(log.checkId, LogItem(log.item) != 0);
  if (m_pSound) {
    m_Controls.SetChecked(kSysSoundUseId, m_pSound->SoundUse != 0);
    m_Controls.Enable(kSysSoundButtonId, m_pSound->SoundUse != 0);
  }
  m_Controls.SetChecked(kSysUnkeyedOptionId, m_bUnkeyedOption);

  if (CComboBox* split = Combo(kSysSplitId)) {
    for (int i = 0; i < split->GetCount(); ++i) {
      CString item;
      split->GetLBText(i, item);
      // The stored split is looked up by number, because its position depends on which splits were
      // offered. If it is not in the list, the selection is left as it is.
      if (std::atoi(item.GetString()) == s.INIT_SCR) {
        split->SetCurSel(i);
        break;
      }
    }
  }
  if (CComboBox* full = Combo(kSysFullScreenId)) full->SetCurSel(s.FULL_SCREEN_Mode);
  if (CComboBox* spot = Combo(kSysSpotModeId)) {
    const int* known = std::find(std::begin(kSpotModes), std::end(kSpotModes), s.OutCCTVMode);
    // Mode 9 is found at position 3 and selects item 3. A value missing from kSpotModes is used as
    // the position itself, and one beyond the list selects nothing.
    spot->SetCurSel(known != std::end(kSpotModes) ? static_cast<int>(known - std::begin(kSpotModes)) : s.OutCCTVMode);
  }
  if (CComboBox* interval = Combo(kSysSpotIntervalId)) interval->SetCurSel(s.OutCCTVInterval / 1000);
  // 5000 ms gives item 4, which reads 5. A stored 0 gives -1, which clears the selection.
  if (CComboBox* change = Combo(kSysAutoChangeId)) change->SetCurSel(s.SCR_AutoChange / 1000 - 1);
  if (CComboBox* hd = Combo(kSysHdSpotModeId)) {
    const int item = s.OutHDCCTVMode == 0 ? 0 : s.OutHDCCTVMode == 1 ? 1 : s.OutHDCCTVMode == 4 ? 2 : CB_ERR;
    hd->SetCurSel(item);
  }
  // Taking 1 off before dividing keeps full seconds in their own item: 1000 gives 0 and 5000 gives
  // 4. A stored 0 also ends at item 0, as the division rounds toward zero.
  if (CComboBox* hdInterval = Combo(kSysHdSpotIntervalId)) hdInterval->SetCurSel((s.OutHDCCTVInterval - 1) / 1000);
  if (CComboBox* logoff = Combo(kSysLogoffId)) {
    // 0 and 5 minutes have items of their own; from 10 on the tens count, so 10 gives item 2 and
    // 60 gives item 7.
    logoff->SetCurSel(s.Logoff_time == 0 ? 0 : s.Logoff_time == 5 ? 1 : s.Logoff_time / 10 + 1);
  }

  const BOOL remote = IsRemoteSetup();
  m_Controls.Enable(kSysAutoStartId, !remote);
  // Repeated after the loop over kSwitches, which enabled this button from AUTOSTART alone; in the
  // remote setup it has to stay disabled.
  m_Controls.Enable(kSysAccountButtonId, s.AUTOSTART != 0 && !remote);
  // Only 1 selects the system burner, any other value the external program, so exactly one of the
  // two boxes is ticked.
  const BOOL systemBurner = s.CDBURN_XP_USE == 1;
  m_Controls.SetChecked(kSysSystemBurnerId, systemBurner);
  m_Controls.SetChecked(kSysBurnerProgramId, !systemBurner);
  m_Controls.Enable(kSysBurnerBrowseId, !systemBurner && !remote);
  if (auto* path = dynamic_cast<CSkinStatic*>(GetControl(kSysBurnerPathId))) {
    path->SetText(std::string(s.CDBURN, strnlen(s.CDBURN, sizeof s.CDBURN)).c_str());
  }
  if (CWnd* sound = GetControl(kSysSoundButtonId); sound && sound->GetSafeHwnd()) sound->ShowWindow(SW_HIDE);
}

void CDlgSystem::OnNameChange() {
  CWnd* edit = GetControl(kSysNameId);
  // Without the loading test, showing the stored name would count as typing and could bring up the
  // length message while the page opens.
  if (m_bLoading || !m_pSystem || !edit) return;
  CString text;
  edit->GetWindowText(text);
  // Stored before the message, so the record already holds the shortened name while the edit field
  // still shows all that was typed.
  CopyText(m_pSystem->DVR_NAME, sizeof m_pSystem->DVR_NAME, text.GetString(), kNameLimit);
  if (text.GetLength() > kNameLimit) AfxMessageBox(SkinText(kTextNameTooLong));
}

void CDlgSystem::OnLocationChange() {
  CWnd* edit = GetControl(kSysLocationId);
  if (m_bLoading || !m_pSystem || !edit) return;
  CString text;
  edit->GetWindowText(text);
  // 47 characters still pass whole. With 48 the record gets the first 46 and the message appears.
  if (text.GetLength() < kLocationLimit + 1) {
    CopyText(m_pSystem->DVR_Location, sizeof m_pSystem->DVR_Location, text.GetString(), kLocationLimit);
    return;
  }
  CopyText(m_pSystem->DVR_Location, sizeof m_pSystem->DVR_Location, text.GetString(), kLocationKept);
  AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), kLocationKept));
}

void CDlgSystem::OnCheck(UINT nId) {
  if (!m_pSystem) return;
  const BOOL on = m_Controls.IsChecked(nId);
  for (const Switch& sw : kSwitches) {
    if (sw.checkId != nId) continue;
    m_pSystem->*sw.field = on ? 1 : 0;
    // The remote setup may change the automatic start itself, but not open the account button with
    // it.
    if (sw.buttonId) m_Controls.Enable(sw.buttonId, on && !(nId == kSysAutoStartId && IsRemoteSetup()));
    // Switch ids are not log items, so the rest applies only to ids without a row in kSwitches.
    return;
  }
  for (const LogCheck& log : kLogChecks) {
    // LogItem returns a reference, so this writes straight into the record's word for that item.
    if (log.checkId == nId) LogItem(log.item) = on ? 1 : 0;
  }
  if (nId == kSysSoundUseId && m_pSound) {
    m_pSound->SoundUse = on ? 1 : 0;
    m_Controls.Enable(kSysSoundButtonId, on);
  }
  if (nId == kSysUnkeyedOptionId) m_bUnkeyedOption = on;
}

void CDlgSystem::OnExternalBurner() {
  if (!m_pSystem) return;
  // A click on the box that is already ticked unticks it. This block is then skipped and the lines
  // below tick it again, so the two check boxes behave like a radio pair.
  if (m_Controls.IsChecked(kSysBurnerProgramId)) {
    m_pSystem->CDBURN_XP_USE = 0;
    m_Controls.Enable(kSysBurnerBrowseId, !IsRemoteSetup());
  }
  m_Controls.SetChecked(kSysBurnerProgramId, TRUE);
  m_Controls.SetChecked(kSysSystemBurnerId, FALSE);
}

void CDlgSystem::OnSystemBurner() {
  if (!m_pSystem) return;
  if (m_Controls.IsChecked(kSysSystemBurnerId)) {
    m_pSystem->CDBURN_XP_USE = 1;
    m_Controls.Enable(kSysBurnerBrowseId, FALSE);
    if (auto* path = dynamic_cast<CSkinStatic*>(GetControl(kSysBurnerPathId))) path->SetText("");
    // The path is dropped with the choice. Going back to the external program therefore needs a
    // new path, or CheckBeforeSave refuses to save.
    std::memset(m_pSystem->CDBURN, 0, sizeof m_pSystem->CDBURN);
  }
  m_Controls.SetChecked(kSysSystemBurnerId, TRUE);
  m_Controls.SetChecked(kSysBurnerProgramId, FALSE);
}

void CDlgSystem::OnBrowseBurner() {
  if (!m_pSystem) return;
  CFileDialog dialog(TRUE, "*.EXE", "*.EXE", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "Exe File (*.exe)|*.exe|All files (*.*)|*.*||");
  dialog.m_ofn.lpstrTitle = "Select File";
  // Cancelling the file dialog keeps the path chosen before.
  if (dialog.DoModal() != IDOK) return;
  const CString path = dialog.GetPathName();
  CopyText(m_pSystem->CDBURN, sizeof m_pSystem->CDBURN, path.GetString(), kBurnerPathLimit);
  // Shows the record's text rather than the dialog's, so a path shortened to fit the field is seen
  // as it was stored.
  if (auto* label = dynamic_cast<CSkinStatic*>(GetControl(kSysBurnerPathId))) label->SetText(m_pSystem->CDBURN);
}

void CDlgSystem::OnMapUse() {
  if (!m_pSystem) return;
  m_pSystem->IVA_USEMAP = m_Controls.IsChecked(kSysMapUseId) ? 1 : 0;
  ApplyMapRule();
}

// Windows sends CBN_SELCHANGE only for the operator's choices, not for SetCurSel, so showing the
// values in LoadControls does not write them back through here.
void CDlgSystem::OnCombo(UINT nId) {
  CComboBox* combo = Combo(nId);
  if (!m_pSystem || !combo) return;
  SYSTEMREC& s = *m_pSystem;
  const int item = combo->GetCurSel();
  if (item == CB_ERR) return;
  switch (nId) {
    case kSysSplitId: {
      CString text;
      combo->GetLBText(item, text);
      // The item's text begins with the split, so atoi yields the number and stops at the space
      // before the unit.
      s.INIT_SCR = std::atoi(text.GetString());
      break;
    }
    case kSysFullScreenId:
      s.FULL_SCREEN_Mode = item;
      break;
    case kSysSpotModeId:
      // A board with overlay offers three splits; other boards of types 0
      // and 1 every one; the rest keep what they have.
      if (s.BD_OVERLAY == 1) {
        if (item < kOverlaySpotModes) s.OutCCTVMode = kSpotModes[item];
      } else if (s.CCTV_TYPE == 0 || s.CCTV_TYPE == 1) {
        // The position is checked against the table before it is used as an index; item 4, for
        // example, stores 16.
        if (item < static_cast<int>(std::size(kSpotModes))) s.OutCCTVMode = kSpotModes[item];
      }
      break;
    case kSysSpotIntervalId:
      s.OutCCTVInterval = item * 1000;
      break;
    case kSysAutoChangeId:
      // The reverse of LoadControls: item 0 is 1000 ms and item 4 is 5000 ms.
      s.SCR_AutoChange = (item + 1) * 1000;
      break;
    case kSysHdSpotIntervalId:
      s.OutHDCCTVInterval = (item + 1) * 1000;
      break;
    case kSysLogoffId:
      // The reverse of the choice in LoadControls: item 1 stores 5, item 2 stores 10 and item 7
      // stores 60.
      s.Logoff_time = item == 0 ? 0 : item == 1 ? 5 : 10 * item - 10;
      break;
    case kSysHdSpotModeId:
      s.OutHDCCTVMode = item == 1 ? 1 : item == 2 ? 4 : 0;
      break;
    default:
      break;
  }
}

// Runs before anything is saved and changes no setting. On TRUE the result holds the typed
// megabytes, or -1 when the page has no such field, which StoreLogSize takes as leave it alone.
BOOL CDlgSystem::CheckBeforeSave(int* pLogSizeMb) {
  if (!m_pSystem) return FALSE;
  // The external program is useless without a path, so saving stops here until one is chosen or
  // the system burner is selected.
  if (m_Controls.IsChecked(kSysBurnerProgramId) && m_pSystem->CDBURN[0] == '\0') {
    AfxMessageBox(SkinText(kTextNoBurner));
    return FALSE;
  }
  *pLogSizeMb = -1;
  if (CWnd* size = GetControl(kSysLogSizeId)) {
    CString text;
    size->GetWindowText(text);
    // A text that is no number counts as 0, as it always did.
    const long typed = std::strtol(std::string(text.GetString()).substr(0, kLogSizeTextLimit).c_str(), nullptr, 10);
    // 2047 is accepted and 2048 refused, because 2048 MB shifted to bytes no longer fits the
    // signed field.
    if (typed < 0 || typed > kMaxLogSizeMb) {
      AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), kMaxLogSizeMb));
      return FALSE;
    }
    *pLogSizeMb = static_cast<int>(typed);
  }
  return TRUE;
}

void CDlgSystem::ShowLogSize() {
  CWnd* size = GetControl(kSysLogSizeId);
  if (!size || !m_pSystem) return;
  char text[16];
  // A shift by 20 turns bytes into whole megabytes: 10485760 shows as 10, and a partial megabyte
  // is dropped.
  std::snprintf(text, sizeof text, "%d", m_pSystem->LOGSIZE >> 20);
  // The earlier value is put back at the end instead of FALSE, so a call made during a longer
  // loading phase does not end that phase.
  const BOOL loading = m_bLoading;
  m_bLoading = TRUE;
  size->SetWindowText(text);
  m_bLoading = loading;
}

int CDlgSystem::TypedLogSizeMb() {
  CWnd* size = GetControl(kSysLogSizeId);
  if (!size) return -1;
  CString text;
  size->GetWindowText(text);
  const long typed = std::strtol(std::string(text.GetString()).substr(0, kLogSizeTextLimit).c_str(), nullptr, 10);
  // Unlike CheckBeforeSave this shows no message: a value out of range gives -1, the same answer
  // as a missing field.
  return typed < 0 || typed > kMaxLogSizeMb ? -1 : static_cast<int>(typed);
}

void CDlgSystem::StoreLogSize(int nLogSizeMb) {
  // 10 becomes 10485760. The largest accepted value, 2047, becomes 2146435072, just within 32
  // signed bits; larger values must be refused before this point. The record must be loaded.
  if (nLogSizeMb >= 0) m_pSystem->LOGSIZE = nLogSizeMb << 20;
}

BOOL CDlgSystem::SaveAll() {
  // The first refused save stops the others, so a full or read-only disk
  // leaves the file as it was rather than half saved.
  if (!m_ConfigData.SaveSystem() || !m_ConfigData.SaveNetResolutions() || !m_ConfigData.SaveSound() ||
      !m_ConfigData.SaveAudioCtrl(m_nAudioInput)) {
    AfxMessageBox(SkinText(kTextSettingsNotSaved));
    return FALSE;
  }
  // Set only when all four saves succeeded, so a refused save does not report changed settings.
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgSystem::OnApply() {
  int logSize = -1;
  // Nothing, the automatic start included, is touched while the input is refused.
  if (!CheckBeforeSave(&logSize)) return;
  if (!IsRemoteSetup() && GetControl(kSysAutoStartId)) ApplyAutoStart();
  StoreLogSize(logSize);
  {
    corvane::WaitCursor wait;
    if (!SaveAll()) return;
  }
  // Remembered for OnCancel, which writes the change log for settings already saved here. A failed
  // save returns above and leaves the flag alone.
  m_bApplied = TRUE;
  KillMapSetup();
}

// The page's button and the dialog's own OK take the same path through OnOK.
void CDlgSystem::OnOkButton() { OnOK(); }

void CDlgSystem::OnOK() {
  int logSize = -1;
  if (!CheckBeforeSave(&logSize)) return;
  StoreLogSize(logSize);
  if (!IsRemoteSetup() && GetControl(kSysAutoStartId)) {
    SetAutoStart(m_Controls.IsChecked(kSysAutoStartId));
    // The service logon is sent only if the account was changed on this page, and always after the
    // automatic start was set.
    if (m_bAccountChanged) SendServiceLogon(m_pSystem->Service_Logon != 0);
  }
  {
    corvane::WaitCursor wait;
    if (!SaveAll()) return;  // stays open with what the operator entered
  }
  // After the save, so a refused one leaves no entry in the change log and the page stays open.
  WriteChangeLog();
  KillMapSetup();
  EndDialog(IDOK);
}

void CDlgSystem::OnCancel() {
  KillMapSetup();
  // Cancel undoes only what was not yet saved, so a page that was applied before still gets its
  // log entry.
  if (m_bApplied) WriteChangeLog();
  EndDialog(IDCANCEL);
}

void CDlgSystem::WriteChangeLog() {
  if (!m_pSystem) return;
  const SYSTEMREC& s = *m_pSystem;
  std::string text = std::string(theApp.m_strUserId.GetString()) + ", ";
  // The order is that of the check boxes in kSystemControls, not of the item numbers: 1, 3, 2, 4
  // and then 6, 5. Readers of the log tell the values apart by position alone, so it must not
  // change.
  for (int value : {s.AUTOSTART, LogItem(1), LogItem(3), LogItem(2), LogItem(4), LogItem(6), LogItem(5), s.UseEmail,
                    s.RemoteNetUse}) {
    // With only the automatic start on, the text is the user id followed by one O and eight X,
    // each ending in a comma and a space.
    text += value ? "O, " : "X, ";
  }
  m_SettingLog.WriteChange(kLogKindSystem, 0, text.c_str());
}
