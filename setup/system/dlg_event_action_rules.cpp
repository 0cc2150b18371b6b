// The event action dialog's lists and kind rules, loading the controls
// from the copy of the record, the toggles, the text limits, the sound
// test and OK's steps.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "outside/cordane/cordane.h"
#include "outside/vizedod/ordinals.h"
#include "platform/mfc/common_dialog.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/system/dlg_event_action.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// Moves values between the dialog's controls and the working copy in m_pEdit. At opening the
// combos are filled and the kind's rules applied, the PTZ table is read, and LoadControls then
// shows the copy. For relays, mail, phone, presets and FTP the toggles create and delete whole
// parts of the copy, so a null part means that reaction is off; the alarm part is settled in
// SaveAlarm. At OK the Save methods write control values into the copy. Combo positions carry the
// meaning: the tables that fill a list also turn its selection back into a value, so their order
// matters.
constexpr int kSeconds[] = {5, 10, 20, 30, 40, 50, 60, 120, 240, 360, 480, 600};
// ms is the value kept in the record, ms / unitMs is the number shown, and text is the skin text
// of the unit. The entry with 1800000 and 60000 shows 30 and the text for minutes.
struct Interval {
  int ms;
  int unitMs;
  int text;
};
constexpr Interval kIntervals[] = {{30000, 1000, kTextSeconds},     {60000, 60000, kTextMinutes},
                                   {120000, 60000, kTextMinutes},   {180000, 60000, kTextMinutes},
                                   {300000, 60000, kTextMinutes},   {600000, 60000, kTextMinutes},
                                   {1800000, 60000, kTextMinutes},  {3600000, 3600000, kTextHours},
                                   {14400000, 3600000, kTextHours}};
constexpr int kDelayMax = 60;
constexpr int kDefaultDelaySeconds = 5;
constexpr int kFtpDurations = 60;
constexpr int kPtzProtocolInternal = 14;
constexpr int kInternalPresets = 20;
constexpr int kPresets = 999;
constexpr int kSubjectLimit = 78;
constexpr int kBodyLimit = 252;
constexpr int kPhoneLimit = 28;
// The position in the list is the bit number in ALARMACTION's Action: 9512 is bit 0, 9514 is bit
// 1, and 9518 is bit 5. SaveAlarm shifts by this position, so a new order would change what is
// stored.
constexpr UINT kAlarmChecks[] = {9512, 9514, 9515, 9516, 9517, 9518};
// Listed in the order of the Phone array, not by id: 9531 holds Phone[0], 9528 holds Phone[1] and
// 9529 holds Phone[2].
constexpr UINT kPhoneEdits[] = {9531, 9528, 9529};

// The entry of the seconds list that equals `seconds`, or -1.
int SecondsEntry(int seconds) {
  for (int i = 0; i < static_cast<int>(std::size(kSeconds)); ++i) {
    if (kSeconds[i] == seconds) return i;
  }
  return -1;
}

// For times stored in milliseconds. 20000 becomes 20 and gives entry 2; 20500 is not a whole
// second and gives -1 instead of being rounded to a neighbour.
int MsEntry(int ms) { return ms % 1000 == 0 ? SecondsEntry(ms / 1000) : -1; }

UINT CameraId(int row) { return static_cast<UINT>(kActionFirstCameraId + row); }
UINT PresetId(int row) { return static_cast<UINT>(kActionFirstPresetId + row); }

}  // namespace

// ---- control helpers ------------------------------------------------------

CSkinButton* CDlgEventAction::Button(UINT nId) const { return dynamic_cast<CSkinButton*>(GetControl(nId)); }
// The cast gives null both for an id that was not built and for a control of another class, so
// callers test the result before using it.
CSkinCombo* CDlgEventAction::Combo(UINT nId) const { return dynamic_cast<CSkinCombo*>(GetControl(nId)); }
void CDlgEventAction::Enable(UINT nId, BOOL bEnable) const { EnableControl(GetControl(nId), bEnable); }
void CDlgEventAction::Tick(UINT nId, BOOL bTick) const { SetTicked(GetControl(nId), bTick); }
BOOL CDlgEventAction::Ticked(UINT nId) const { return IsTicked(GetControl(nId)); }

void CDlgEventAction::Select(UINT nId, int nIndex) const { SetSelectionOf(Combo(nId), nIndex); }
int CDlgEventAction::Selected(UINT nId) const { return SelectionOf(Combo(nId)); }

// Skinned statics take their caption through their own SetText, while the edits take it as window
// text.
void CDlgEventAction::SetText(UINT nId, const char* text) const {
  CWnd* control = GetControl(nId);
  if (!control || !control->GetSafeHwnd()) return;
  if (auto* label = dynamic_cast<CSkinStatic*>(control)) {
    label->SetText(text);
  } else {
    control->SetWindowText(text);
  }
}

// A control that was not built gives an empty string, which std::atoi turns into 0.
CString CDlgEventAction::Text(UINT nId) const {
  CString text;
  CWnd* control = GetControl(nId);
  if (control && control->GetSafeHwnd()) control->GetWindowText(text);
  return text;
}

bool CDlgEventAction::Remote() const { return theApp.m_nProgramMode == kModeRemoteSetup; }

bool CDlgEventAction::Kind(std::initializer_list<int> kinds) const {
  return std::find(kinds.begin(), kinds.end(), m_nEventKind) != kinds.end();
}

// Channel counts outside the list fall back to 4: 16 gives 16 cameras, but 9 gives 4. The camera
// lists and the range check in LoadPresets share this number, so a selected index has an entry
// behind it.
int CDlgEventAction::CameraCount() const {
  const int channels = theApp.m_nChannelCount;
  return channels == 4 || channels == 6 || channels == 8 || channels == 16 || channels == 32 ? channels : 4;
}

// ---- lists and kind rules -------------------------------------------------

void CDlgEventAction::FillListsAndApplyKindRules() {
  auto fillSeconds = [this](UINT id) {
    if (CSkinCombo* combo = Combo(id); combo && combo->GetSafeHwnd()) {
      for (int s : kSeconds) {
        CString text;
        text.Format("%d", s);
        combo->AddString(text);
      }
    }
  };
  // Entries are added in the order of kSeconds, so a combo index can be used directly as an index
  // into that table in SaveAlarm and SavePhone.
  fillSeconds(kActionDwellId);

  auto disable = [this](std::initializer_list<UINT> ids) {
    for (UINT id : ids) Enable(id, FALSE);
  };
  // The first branch that fits decides, and controls that it does not name stay as they were
  // built. Kind 5, for example, fits none of the branches, and neither does kind 3 with a sub kind
  // other than 6.
  if (Kind({1, 2, 8})) {
    disable({9514, 9515, 9516, 9517, 9518, 9520, 9521, 9581, 9519});
  } else if (Kind({6})) {
    Enable(9514, TRUE);
    Enable(9515, TRUE);
    disable({9516, 9517, 9518, 9520, 9521, 9581, 9519});
  } else if (Kind({4}) && m_nRelayOption == 0) {
    disable({9514, 9515, 9516, 9517, 9520, 9521, 9581, 9519});
    Enable(9518, TRUE);
  } else if (Kind({7}) && m_nRelayOption == 0) {
    // With relay option 0, kind 7 keeps 9514 (bit 1) and kind 4 keeps 9518 (bit 5). These are the
    // extra bits that LoadedAlarmBits accepts for the two kinds.
    disable({9515, 9516, 9517, 9518, 9520, 9521, 9581});
  } else if (Kind({7})) {
    disable({9516});
  } else if (Kind({3}) && m_nSubKind == 6) {
    disable({9518});
  }

  // The range is set before LoadRelays moves the slider to a position within it.
  if (auto* slider = dynamic_cast<CSkinHScrollBar*>(GetControl(kActionDelayId))) slider->SetRange(0, kDelayMax);
  if (Kind({1, 2})) Enable(kActionAttachId, FALSE);
  if (CSkinCombo* combo = Combo(kActionIntervalId); combo && combo->GetSafeHwnd()) {
    for (const Interval& entry : kIntervals) {
      CString text;
      text.Format("%d %s", entry.ms / entry.unitMs, SkinText(entry.text));
      combo->AddString(text);
    }
    // OnMailToggle creates an empty mail part without choosing an interval. With entry 0 selected
    // here, SaveMail then stores 30000 ms.
    combo->SetCurSel(0);
  }
  if (Kind({5})) {
    Enable(kActionAttachId, FALSE);
    Enable(kActionIntervalId, FALSE);
  }

  // For kinds 1 and 7 the camera lists are left empty as well as disabled.
  if (Kind({1, 7})) {
    Enable(kActionPresetUseId, FALSE);
    for (int row = 0; row < kPresetRows; ++row) {
      Enable(CameraId(row), FALSE);
      Enable(PresetId(row), FALSE);
    }
  } else {
    for (int row = 0; row < kPresetRows; ++row) {
      CSkinCombo* combo = Combo(CameraId(row));
      if (!combo || !combo->GetSafeHwnd()) continue;
      // The text for none takes index 0, so the camera numbered from 0 stands at its number plus
      // 1. LoadPresets adds that 1 and SavePresets takes it off again.
      combo->AddString(SkinText(kTextNone));
      for (int n = 1; n <= CameraCount(); ++n) {
        CString text;
        text.Format("%s%2d", SkinText(kTextCamera), n);
        combo->AddString(text);
      }
    }
    // In remote setup the switch is disabled, but the lists are still filled so that stored
    // cameras can be shown.
    if (Remote()) Enable(kActionPresetUseId, FALSE);
  }

  fillSeconds(kActionPlayTimeId);
  fillSeconds(kActionDialIntervalId);
  Select(kActionPlayTimeId, 1);
  Select(kActionDialIntervalId, 1);
  if (Remote()) {
    Enable(kActionChooseWaveId, FALSE);
    Enable(kActionPlayWaveId, FALSE);
  }
  if (CSkinCombo* combo = Combo(kActionFtpDurationId); combo && combo->GetSafeHwnd()) {
    for (int n = 1; n <= kFtpDurations; ++n) {
      CString text;
      text.Format("%d", n);
      combo->AddString(text);
    }
    combo->SetCurSel(0);
  }
}

// Keeps the protocol of each camera for FillPresetList. An unused camera gets -1, and entries
// beyond the channel count keep the -1 they were built with; a negative protocol means that no
// presets are offered. The limit of kMaxPtzCameras is the size of the table.
void CDlgEventAction::BuildPtzTable() {
  const int cameras = std::min(theApp.m_nChannelCount, kMaxPtzCameras);
  for (int camera = 0; camera < cameras; ++camera) {
    PtzEntry& entry = m_PtzTable[camera];
    if (!m_ConfigData.IsPtzUsed(camera)) {
      entry.protocol = -1;
      continue;
    }
    entry.protocol = m_ConfigData.GetPtzId(camera);
    char name[256] = {};
    m_ConfigData.GetPtzName(camera, name, sizeof name);
    entry.name = name;
  }
}

// ---- loading --------------------------------------------------------------

void CDlgEventAction::LoadControls() {
  Tick(kActionScheduleId, m_nEventKind != 1 && m_pEdit && m_pEdit->UseSchedule != 0);
  LoadAlarm();
  LoadRelays();
  LoadMail();
  LoadPhone();
  LoadPresets();
  LoadFtpTab();
}

// Relay option 1 gives 1 + 2 + 4 + 8 + 16 + 32 = 63. With another option kind 7 gives 3, kind 4
// gives 33, and the remaining kinds give 1. The conditions have to match those of the ticks in
// LoadAlarm, or a stored bit could be dropped at OK without having been shown.
int CDlgEventAction::LoadedAlarmBits() const {
  const bool option = m_nRelayOption == 1;
  int bits = 1;
  if (option || m_nEventKind == 7) bits |= 2;
  if (option) bits |= 4 | 8 | 16;
  if (option || m_nEventKind == 4) bits |= 32;
  return bits;
}

void CDlgEventAction::LoadAlarm() {
  const ALARMACTION* alarm = m_pEdit ? m_pEdit->pAlarm : nullptr;
  m_nUnshownAlarmBits = 0;
  if (!alarm) {
    for (UINT id : kAlarmChecks) Tick(id, FALSE);
    Tick(kActionSpeakerId, FALSE);
    Enable(kActionSpeakerId, FALSE);
    // OnDwellCheck just enables this combo. With entry 0 already selected, a dwell box ticked
    // later saves 5000 ms without a further choice.
    Select(kActionDwellId, 0);
    Enable(kActionDwellId, FALSE);
    SetText(kActionPopupXId, "");
    SetText(kActionPopupYId, "");
    Enable(kActionPopupXId, FALSE);
    Enable(kActionPopupYId, FALSE);
    return;
  }
  const int action = alarm->Action;
  const bool option = m_nRelayOption == 1;
  // With Action 5 and loaded bits 1, this keeps 5 & ~1 = 4. SaveAlarm adds the 4 back, even if the
  // operator has cleared bit 0.
  m_nUnshownAlarmBits = action & ~LoadedAlarmBits();
  Tick(kActionBit0Id, action & 1);
  Tick(kActionSpeakerId, (action & 1) && alarm->UsePCSpeaker);
  Enable(kActionSpeakerId, action & 1);
  Tick(kActionBit1Id, (action & 2) && (option || m_nEventKind == 7));
  Tick(kActionBit2Id, (action & 4) && option);
  const bool dwell = (action & 8) && option;
  Tick(kActionBit3Id, dwell);
  Enable(kActionDwellId, dwell);
  // Only an entry equal to the stored dwell is selected: "6" must not
  // stand for 60.
  Select(kActionDwellId, MsEntry(alarm->DwellTime));
  const bool popup = (action & 16) && option;
  Tick(kActionBit4Id, popup);
  if (!popup) {
    Enable(kActionPopupXId, FALSE);
    Enable(kActionPopupYId, FALSE);
  }
  CString number;
  // The position is shown even when the popup box is off, so ticking the box later starts from the
  // stored values. SaveAlarm reads the two fields only while the box is ticked.
  number.Format("%d", alarm->PopupX);
  SetText(kActionPopupXId, number);
  number.Format("%d", alarm->PopupY);
  SetText(kActionPopupYId, number);
  Tick(kActionBit5Id, (action & 32) && (option || m_nEventKind == 4));
  if (m_nEventKind == 7 && !option) {
    Tick(kActionBit5Id, FALSE);
    Enable(kActionBit5Id, FALSE);
  }
}

void CDlgEventAction::ShowRelayDelay(int nSeconds) {
  CString text;
  text.Format("%d %s", nSeconds, SkinText(kTextDelayUnit));
  SetText(kActionDelayLabelId, text);
}

// Shows the relay part, or without one disables the boxes and the slider and shows the default
// delay of 5 seconds. When the part exists, nothing is enabled here: the controls keep the state
// they already have.
void CDlgEventAction::LoadRelays() {
  auto* slider = dynamic_cast<CSkinHScrollBar*>(GetControl(kActionDelayId));
  const RELAYACTION* relay = m_pEdit ? m_pEdit->pRelay : nullptr;
  Tick(kActionRelayUseId, relay != nullptr);
  if (relay) {
    for (int i = 0; i < m_nRelayCount; ++i) SetTicked(m_pRelayBoxes[i], (relay->RelayValue >> i) & 1);
    // Relays use bits 0 to 15 and the extra outputs start at bit 16, whatever the relay count: the
    // second extra box is bit 17. SaveRelays uses the same layout.
    for (int j = 0; j < m_nExtraCount; ++j) SetTicked(m_pExtraBoxes[j], (relay->RelayValue >> (16 + j)) & 1);
    // The delay is stored in milliseconds and shown in whole seconds, the rest being cut off: 7500
    // shows as 7.
    const int seconds = relay->RelayDelay / 1000;
    if (slider) slider->SetPos(seconds);
    ShowRelayDelay(seconds);
    return;
  }
  for (CSkinButton* box : m_pRelayBoxes) EnableControl(box, FALSE);
  for (CSkinButton* box : m_pExtraBoxes) EnableControl(box, FALSE);
  if (slider) {
    slider->SetPos(kDefaultDelaySeconds);
    slider->EnableWindow(FALSE);
  }
  ShowRelayDelay(kDefaultDelaySeconds);
}

// Fills the fields only if the copy has a mail part and e-mail is not switched off; in the other
// cases the four fields are disabled. The attach and interval fields are not enabled here, so what
// the kind rules disabled stays disabled.
void CDlgEventAction::LoadMail() {
  const MAILACTION* mail = m_pEdit ? m_pEdit->pMail : nullptr;
  const bool on = m_nUseEmail != 0;  // -1 (not set) counts as on
  const UINT parts[] = {kActionSubjectId, kActionBodyId, kActionAttachId, kActionIntervalId};
  if (mail && on) {
    Tick(kActionMailUseId, TRUE);
    SetText(kActionSubjectId, mail->Subject);
    SetText(kActionBodyId, mail->Body);
    Tick(kActionAttachId, mail->AttachImage != 0);
    // A stored interval outside the table shows none and is kept at OK.
    int entry = -1;
    for (int i = 0; i < static_cast<int>(std::size(kIntervals)); ++i) {
      if (kIntervals[i].ms == mail->SendInterval) entry = i;
    }
    Select(kActionIntervalId, entry);
    return;
  }
  if (!mail) Tick(kActionMailUseId, FALSE);
  if (!on) Enable(kActionMailUseId, FALSE);
  for (UINT id : parts) Enable(id, FALSE);
}

// Without a phone part the numbers, the wave file, its two buttons and both time lists are
// disabled. With one, the wave buttons still depend on the program mode: remote setup cannot
// choose or play a file.
void CDlgEventAction::LoadPhone() {
  const PHONEACTION* phone = m_pEdit ? m_pEdit->pPhone : nullptr;
  const UINT parts[] = {9531, 9528, 9529, 9530, 9533, 9534, 9532, 9582};
  Tick(kActionPhoneUseId, phone != nullptr);
  if (!phone) {
    for (UINT id : parts) Enable(id, FALSE);
    return;
  }
  for (int i = 0; i < 3; ++i) SetText(kPhoneEdits[i], phone->Phone[i]);
  SetText(kActionWaveFileId, phone->WaveFile);
  Enable(kActionChooseWaveId, !Remote());
  Enable(kActionPlayWaveId, !Remote());
  // The two times have different units: PlayTime is in seconds and DialInterval in milliseconds. A
  // PlayTime of 20 and a DialInterval of 20000 both select entry 2.
  Select(kActionPlayTimeId, SecondsEntry(phone->PlayTime));
  Select(kActionDialIntervalId, MsEntry(phone->DialInterval));
}

void CDlgEventAction::LoadPresets() {
  const PRESETACTION* preset = m_pEdit ? m_pEdit->pPreset : nullptr;
  Tick(kActionPresetUseId, preset != nullptr);
  if (!preset) {
    for (int row = 0; row < kPresetRows; ++row) {
      Enable(CameraId(row), FALSE);
      Enable(PresetId(row), FALSE);
    }
    return;
  }
  for (int row = 0; row < kPresetRows; ++row) {
    const int camera = preset->First[row];
    // A camera without an entry shows none, and OK keeps it.
    if (camera >= 0) Enable(CameraId(row), TRUE);
    // A negative camera selects none at index 0. With 4 cameras, stored camera 2 selects index 3,
    // and stored camera 7 has no entry and gives -1.
    Select(CameraId(row), camera < 0 ? 0 : (camera < CameraCount() ? camera + 1 : -1));
    if (Remote()) Enable(CameraId(row), FALSE);
    // Has to follow the camera's selection, because the preset list is built for the camera
    // selected in the combo.
    FillPresetList(row);
    const int stored = preset->Second[row];
    if (stored >= 0) {
      CSkinCombo* combo = Combo(PresetId(row));
      const int count = combo && combo->GetSafeHwnd() ? combo->GetCount() : 0;
      // Stored preset 4 selects index 5, which reads 5. In the list of 20 presets, which has 21
      // entries with none, a stored 25 would need index 26 and so shows no selection.
      Select(PresetId(row), stored + 1 < count ? stored + 1 : -1);
    }
  }
}

// Rebuilds one row's preset list for the camera now selected. It runs at loading and after every
// change of camera, so the old entries are cleared first. Where no preset can be chosen, the combo
// is disabled, which makes SavePresets leave the stored preset alone.
void CDlgEventAction::FillPresetList(int nRow) {
  if (!m_pEdit || !m_pEdit->pPreset) return;
  CSkinCombo* combo = Combo(PresetId(nRow));
  CSkinCombo* cameras = Combo(CameraId(nRow));
  if (!combo || !combo->GetSafeHwnd() || !cameras || !cameras->GetSafeHwnd()) return;
  combo->ResetContent();
  combo->AddString(SkinText(kTextNone));
  // None is index 0 and gives -1, and no selection gives -2. Both fail the range check and count
  // as a camera without a protocol.
  const int camera = cameras->GetCurSel() - 1;
  const int protocol = camera >= 0 && camera < kMaxPtzCameras ? m_PtzTable[camera].protocol : -1;
  if (protocol < 0) {
    combo->Enable(FALSE);
    return;
  }
  auto addNumbers = [&](int count) {
    for (int n = 1; n <= count; ++n) {
      CString text;
      text.Format("%d", n);
      combo->AddString(text);
    }
  };
  // Remote setup lists the full range so that LoadPresets can show a stored number, but the
  // operator cannot change it.
  if (Remote()) {
    addNumbers(kPresets);
    combo->Enable(FALSE);
    return;
  }
  // Cordane_11 is not asked about the internal protocol, which is accepted as it is. For other
  // protocols a result of 0 leaves just the none entry.
  if (protocol != kPtzProtocolInternal && Cordane_11(protocol) == 0) {
    combo->Enable(FALSE);
    return;
  }
  addNumbers(protocol == kPtzProtocolInternal ? kInternalPresets : kPresets);
  combo->SetCurSel(0);
  combo->Enable(TRUE);
}

// Durations count from 1, list entries from 0: a stored 5 selects entry 4. A stored 0 or 61 lies
// outside the list and shows no selection, while a missing FTP part shows entry 0.
void CDlgEventAction::LoadFtpTab() {
  const FTPACTION* ftp = m_pEdit ? m_pEdit->pFtp : nullptr;
  Tick(kActionFtpUseId, ftp && ftp->UploadFTP);
  const int entry = ftp ? ftp->FTP_DURATION - 1 : 0;
  Select(kActionFtpDurationId, entry >= 0 && entry < kFtpDurations ? entry : -1);
  Enable(kActionFtpDurationId, ftp != nullptr);
  Enable(kActionFtpUseId, m_nUseFtp != 0);
}

// ---- toggles --------------------------------------------------------------

void CDlgEventAction::OnAlarmBit0() {
  if (Ticked(kActionBit0Id)) {
    Enable(kActionSpeakerId, TRUE);
  } else {
    // The speaker tick goes together with bit 0, so ticking bit 0 again does not bring it back.
    // SaveAlarm follows the same rule and stores the speaker flag only with bit 0.
    Tick(kActionSpeakerId, FALSE);
    Enable(kActionSpeakerId, FALSE);
  }
}

void CDlgEventAction::OnDwellCheck() { Enable(kActionDwellId, Ticked(kActionBit3Id)); }

void CDlgEventAction::OnPopupCheck() {
  Enable(kActionPopupXId, Ticked(kActionBit4Id));
  Enable(kActionPopupYId, Ticked(kActionBit4Id));
}

// Switching off deletes the relay part at once, but the boxes keep their ticks. If the operator
// switches it on again before OK, SaveRelays takes the outputs from those ticks.
void CDlgEventAction::OnRelayToggle() {
  if (!m_pEdit) return;
  const BOOL on = Ticked(kActionRelayUseId);
  for (int i = 0; i < m_nRelayCount; ++i) EnableControl(m_pRelayBoxes[i], on);
  for (int j = 0; j < m_nExtraCount; ++j) EnableControl(m_pExtraBoxes[j], on);
  Enable(kActionDelayId, on);
  if (!on) {
    delete m_pEdit->pRelay;
    m_pEdit->pRelay = nullptr;
  } else if (!m_pEdit->pRelay) {
    // The new part starts at 5000 ms, the same 5 seconds that LoadRelays shows when the copy has
    // no relay part.
    m_pEdit->pRelay = new RELAYACTION{0, 5000};
  }
}

// Both mail extras stay disabled for kind 5. For kinds 1, 2 and 6 the interval follows the switch
// and the attach box keeps its state. Switching off deletes the mail part but leaves the typed
// texts in the edits, from which SaveMail fills a part created later.
void CDlgEventAction::OnMailToggle() {
  if (!m_pEdit) return;
  const BOOL on = Ticked(kActionMailUseId);
  Enable(kActionSubjectId, on);
  Enable(kActionBodyId, on);
  if (Kind({5})) {
    Enable(kActionAttachId, FALSE);
    Enable(kActionIntervalId, FALSE);
  } else if (Kind({1, 2, 6})) {
    Enable(kActionIntervalId, on);
  } else {
    Enable(kActionAttachId, on);
    Enable(kActionIntervalId, on);
  }
  if (on && !m_pEdit->pMail) {
    m_pEdit->pMail = new MAILACTION{};
  } else if (!on) {
    delete m_pEdit->pMail;
    m_pEdit->pMail = nullptr;
  }
}

void CDlgEventAction::OnPhoneToggle() {
  if (!m_pEdit) return;
  const BOOL on = Ticked(kActionPhoneUseId);
  for (UINT id : {9531u, 9528u, 9529u, 9530u, 9532u, 9582u}) Enable(id, on);
  // The wave buttons are handled apart from the other fields because remote setup keeps them
  // disabled even when the phone is on.
  Enable(kActionChooseWaveId, on && !Remote());
  Enable(kActionPlayWaveId, on && !Remote());
  if (!on) {
    delete m_pEdit->pPhone;
    m_pEdit->pPhone = nullptr;
  } else if (!m_pEdit->pPhone) {
    m_pEdit->pPhone = new PHONEACTION{};
    m_pEdit->pPhone->PlayTime = 20;
    m_pEdit->pPhone->DialInterval = 20000;
    Select(kActionPlayTimeId, 1);
    Select(kActionDialIntervalId, 1);
  }
}

void CDlgEventAction::OnPresetToggle() {
  if (!m_pEdit) return;
  const BOOL on = Ticked(kActionPresetUseId);
  if (!on) {
    for (int row = 0; row < kPresetRows; ++row) {
      Enable(CameraId(row), FALSE);
      Enable(PresetId(row), FALSE);
    }
    delete m_pEdit->pPreset;
    m_pEdit->pPreset = nullptr;
    return;
  }
  for (int row = 0; row < kPresetRows; ++row) {
    Enable(CameraId(row), TRUE);
    Select(CameraId(row), 0);
    Enable(PresetId(row), std::atoi(Text(PresetId(row)).GetString()) >= 1);
  }
  if (!m_pEdit->pPreset) {
    m_pEdit->pPreset = new PRESETACTION{};
    // A zeroed part would mean camera 0 and preset 0 in every row, since numbering starts at 0.
    // The value -1 marks a row as unused.
    for (int row = 0; row < kPresetRows; ++row) m_pEdit->pPreset->First[row] = m_pEdit->pPreset->Second[row] = -1;
  }
}

void CDlgEventAction::OnFtpToggle() {
  if (!m_pEdit) return;
  if (Ticked(kActionFtpUseId)) {
    Enable(kActionFtpDurationId, TRUE);
    // Without a selection the index is -1, which std::max raises to 0, so the new part starts with
    // duration 1.
    if (!m_pEdit->pFtp) m_pEdit->pFtp = new FTPACTION{1, std::max(Selected(kActionFtpDurationId), 0) + 1};
  } else {
    Enable(kActionFtpDurationId, FALSE);
    delete m_pEdit->pFtp;
    m_pEdit->pFtp = nullptr;
  }
}

void CDlgEventAction::OnCameraChange(int nRow) { FillPresetList(nRow); }

// ---- text limits ----------------------------------------------------------

void CDlgEventAction::OnPhoneEdit(int nIndex) {
  // Without a phone part there is nowhere to store the number, so the change is ignored.
  if (!m_pEdit || !m_pEdit->pPhone) return;
  const CString text = Text(kPhoneEdits[nIndex]);
  char* number = m_pEdit->pPhone->Phone[nIndex];
  if (text.GetLength() > kPhoneLimit) {
    // The copy takes the first 28 characters and a terminator at index 28, while the edit keeps
    // the longer text. The message therefore comes back at each further change as long as the text
    // is too long.
    std::memcpy(number, text.GetString(), kPhoneLimit);
    number[kPhoneLimit] = '\0';
    AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), kPhoneLimit));
    return;
  }
  // std::strncpy fills the remaining bytes it is allowed to write with zeros, so a shorter number
  // leaves nothing of a longer one behind it.
  std::strncpy(number, text.GetString(), sizeof m_pEdit->pPhone->Phone[nIndex] - 1);
}

// Just warns: neither the edit nor the copy is changed. SaveMail cuts the text when OK is pressed.
void CDlgEventAction::OnLimitedEdit(UINT nId, int nLimit) {
  if (Text(nId).GetLength() > nLimit) AfxMessageBox(FormatSkinText(SkinText(kTextTooLong), nLimit));
}

// ---- the sound test -------------------------------------------------------

void CDlgEventAction::OnChooseWave() {
  CFileDialog dialog(TRUE, "*.wav", "*.wav", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                     "Wave File (*.wav)|*.wav|All files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Select File";
  // The path goes into the control alone and reaches the copy in SavePhone at OK. Cancelling the
  // file dialog leaves the earlier path in place.
  if (dialog.DoModal() == IDOK) SetText(kActionWaveFileId, dialog.GetPathName());
}

// OK and Close are switched together with Play, so that neither button can end the dialog while
// its wave device is playing. The button that chooses a file is not affected.
void CDlgEventAction::EnableSoundButtons(BOOL bEnable) {
  Enable(kActionPlayWaveId, bEnable);
  Enable(kActionOkId, bEnable);
  Enable(kActionCloseId, bEnable);
}

void CDlgEventAction::OnPlayWave() {
  const CString path = Text(kActionWaveFileId);
  if (path.IsEmpty() || m_bPlaying) return;
  // The window has to be known before playback starts, because the end of the sound is reported to
  // it and OnNotify then gives the buttons back.
  m_WaveDevice.SetNotifyWindow(m_hWnd);
  if (!m_WaveDevice.LoadWaveFile(path.GetString())) {
    EnableSoundButtons(TRUE);
    return;
  }
  EnableSoundButtons(FALSE);
  if (!m_WaveDevice.OpenPlayback(CWaveDevice::kDefaultSamplesPerBuffer, 8) || !m_WaveDevice.PlayLoadedSound()) {
    // Reached when opening or starting fails. No end notification can be counted on then, so the
    // device is stopped and the buttons are enabled here.
    m_WaveDevice.StopPlayback();
    EnableSoundButtons(TRUE);
    return;
  }
  m_bPlaying = TRUE;
}

// ---- OK ---------------------------------------------------------------------

void CDlgEventAction::SaveAlarm() {
  m_pEdit->UseSchedule = Ticked(kActionScheduleId);
  int ticked = 0;
  // Builds the mask from the boxes' positions: with 9512 and 9516 ticked it is 1 | 8 = 9.
  for (int bit = 0; bit < 6; ++bit) ticked |= Ticked(kAlarmChecks[bit]) ? (1 << bit) : 0;
  // What the operator could not see stays as it was stored.
  const int action = ticked | m_nUnshownAlarmBits;
  // With no bit left the whole alarm part is deleted, and LoadAlarm then shows the alarm tab as
  // unused the next time.
  if (action == 0) {
    delete m_pEdit->pAlarm;
    m_pEdit->pAlarm = nullptr;
    return;
  }
  if (!m_pEdit->pAlarm) m_pEdit->pAlarm = new ALARMACTION{};
  ALARMACTION* alarm = m_pEdit->pAlarm;
  alarm->Action = action;
  alarm->UsePCSpeaker = (action & 1) ? Ticked(kActionSpeakerId) : 0;
  // Tests ticked and not action: a dwell bit that was kept without being shown must not replace
  // the stored time with whatever the disabled combo holds. The popup position below follows the
  // same rule.
  if (ticked & 8) {
    const int entry = Selected(kActionDwellId);
    if (entry >= 0 && entry < static_cast<int>(std::size(kSeconds))) alarm->DwellTime = kSeconds[entry] * 1000;
  }
  if (ticked & 16) {
    alarm->PopupX = std::atoi(Text(kActionPopupXId).GetString());
    alarm->PopupY = std::atoi(Text(kActionPopupYId).GetString());
  }
}

void CDlgEventAction::SaveRelays() {
  RELAYACTION* relay = m_pEdit->pRelay;
  if (!relay) return;
  // Starts from the stored mask, so outputs without a box keep their bits. With 4 relays and a
  // stored 0x11, clearing the first box leaves 0x10: bit 4 belongs to a fifth relay that is not
  // shown.
  uint32_t mask = static_cast<uint32_t>(relay->RelayValue);
  for (int i = 0; i < m_nRelayCount; ++i) {
    if (!m_pRelayBoxes[i] || !m_pRelayBoxes[i]->GetSafeHwnd()) continue;
    mask = IsTicked(m_pRelayBoxes[i]) ? (mask | (1u << i)) : (mask & ~(1u << i));
  }
  for (int j = 0; j < m_nExtraCount; ++j) {
    if (!m_pExtraBoxes[j] || !m_pExtraBoxes[j]->GetSafeHwnd()) continue;
    mask = IsTicked(m_pExtraBoxes[j]) ? (mask | (1u << (16 + j))) : (mask & ~(1u << (16 + j)));
  }
  relay->RelayValue = static_cast<int32_t>(mask);
  auto* slider = dynamic_cast<CSkinHScrollBar*>(GetControl(kActionDelayId));
  if (slider && m_bDelayMoved) relay->RelayDelay = slider->GetPos() * 1000;
}

// Where the skin has no mail switch, the mail part stays as it is. Otherwise the texts are cut to
// their limits, and an interval without a selected entry keeps its stored value.
void CDlgEventAction::SaveMail() {
  MAILACTION* mail = m_pEdit->pMail;
  if (!mail || !GetControl(kActionMailUseId)) return;
  const CString subject = Text(kActionSubjectId);
  const CString body = Text(kActionBodyId);
  std::snprintf(mail->Subject, sizeof mail->Subject, "%s", subject.Left(kSubjectLimit).GetString());
  std::snprintf(mail->Body, sizeof mail->Body, "%s", body.Left(kBodyLimit).GetString());
  mail->AttachImage = Ticked(kActionAttachId);
  const int entry = Selected(kActionIntervalId);
  if (entry >= 0 && entry < static_cast<int>(std::size(kIntervals))) mail->SendInterval = kIntervals[entry].ms;
}

// The phone numbers are not read here, because OnPhoneEdit has already written them to the copy
// during typing. With entry 2 selected in both lists, PlayTime becomes 20 and DialInterval 20000.
// A list without a selection changes nothing.
void CDlgEventAction::SavePhone() {
  PHONEACTION* phone = m_pEdit->pPhone;
  if (!phone) return;
  if (GetControl(kActionWaveFileId)) {
    std::snprintf(phone->WaveFile, sizeof phone->WaveFile, "%s", Text(kActionWaveFileId).GetString());
  }
  const int play = Selected(kActionPlayTimeId);
  if (play >= 0 && play < static_cast<int>(std::size(kSeconds))) phone->PlayTime = kSeconds[play];
  const int dial = Selected(kActionDialIntervalId);
  if (dial >= 0 && dial < static_cast<int>(std::size(kSeconds))) phone->DialInterval = kSeconds[dial] * 1000;
}

void CDlgEventAction::SavePresets() {
  PRESETACTION* preset = m_pEdit->pPreset;
  if (!preset) return;
  for (int row = 0; row < kPresetRows; ++row) {
    // A disabled combo, or one without a selection, keeps its field.
    CWnd* camera = GetControl(CameraId(row));
    // A control hidden on another tab still counts as enabled, so the result does not depend on
    // the tab shown when OK is pressed.
    if (camera && camera->GetSafeHwnd() && camera->IsWindowEnabled() && Selected(CameraId(row)) >= 0) {
      // Undoes the shift made by the none entry: index 0 is stored as -1 and index 3 as camera 2.
      // The preset below is stored in the same way.
      preset->First[row] = Selected(CameraId(row)) - 1;
    }
    CWnd* number = GetControl(PresetId(row));
    if (number && number->GetSafeHwnd() && number->IsWindowEnabled() && Selected(PresetId(row)) >= 0) {
      preset->Second[row] = Selected(PresetId(row)) - 1;
    }
  }
}
