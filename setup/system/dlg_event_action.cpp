// The event action dialog: its controls, tabs, OK and Close, and the wave
// device's notification. The lists, kind rules, loading and toggles are in
// dlg_event_action_rules.cpp.
#include "setup/system/dlg_event_action.h"

#include <memory>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/core/windows/popup_registry.h"

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 510;
constexpr int kHeight = 411;
constexpr int kTabGroup = 7;
constexpr int kAllTabs = -1;
constexpr int kFirstBoxX = 48;
constexpr int kFirstBoxY = 180;
constexpr int kBoxGap = 2;
constexpr int kRowGap = 18;
constexpr int kBoxesPerRow = 4;

enum class Kind { kButton, kTab, kPanel, kLabel, kCheck, kCombo, kEdit, kMultiLine, kReadOnly, kSlider };

struct ControlRow {
  UINT id;
  Kind kind;
  int text;
  int tab;
};

// In the order they are built.
constexpr ControlRow kControls[] = {
    {9501, Kind::kButton, 351, kAllTabs}, {9502, Kind::kButton, 350, kAllTabs},
    {9503, Kind::kTab, 831, kAllTabs},    {9504, Kind::kTab, 832, kAllTabs},
    {9505, Kind::kTab, 833, kAllTabs},    {9506, Kind::kTab, 834, kAllTabs},
    {9507, Kind::kTab, 835, kAllTabs},    {9584, Kind::kTab, 886, kAllTabs},
    {9509, Kind::kLabel, 504, 0},         {9510, Kind::kLabel, 505, 0},
    {9511, Kind::kLabel, 506, 0},         {9512, Kind::kCheck, 453, 0},
    {9513, Kind::kCheck, 507, 0},         {9514, Kind::kCheck, 509, 0},
    {9515, Kind::kCheck, 508, 0},         {9516, Kind::kCheck, 510, 0},
    {9581, Kind::kCombo, 0, 0},           {9517, Kind::kCheck, 511, 0},
    {9520, Kind::kEdit, 0, 0},            {9521, Kind::kEdit, 0, 0},
    {9518, Kind::kCheck, 512, 0},         {9519, Kind::kCheck, 513, 0},
    {9580, Kind::kCheck, 527, 1},         {9563, Kind::kSlider, 0, 1},
    {9561, Kind::kLabel, 525, 1},         {9562, Kind::kLabel, 0, 1},
    {9538, Kind::kCheck, 521, 2},         {9540, Kind::kEdit, 0, 2},
    {9541, Kind::kMultiLine, 0, 2},       {9539, Kind::kCheck, 522, 2},
    {9542, Kind::kCombo, 0, 2},           {9535, Kind::kLabel, 337, 2},
    {9536, Kind::kLabel, 338, 2},         {9537, Kind::kLabel, 520, 2},
    {9560, Kind::kCheck, 524, 3},         {9543, Kind::kCombo, 0, 3},
    {9544, Kind::kCombo, 0, 3},           {9545, Kind::kCombo, 0, 3},
    {9546, Kind::kCombo, 0, 3},           {9547, Kind::kCombo, 0, 3},
    {9548, Kind::kCombo, 0, 3},           {9549, Kind::kCombo, 0, 3},
    {9550, Kind::kCombo, 0, 3},           {9551, Kind::kCombo, 0, 3},
    {9552, Kind::kCombo, 0, 3},           {9555, Kind::kLabel, kTextRow, 3},
    {9556, Kind::kLabel, kTextRow, 3},    {9557, Kind::kLabel, kTextRow, 3},
    {9558, Kind::kLabel, kTextRow, 3},    {9559, Kind::kLabel, kTextRow, 3},
    {9553, Kind::kLabel, 523, 3},         {9554, Kind::kLabel, 524, 3},
    {9522, Kind::kCheck, 514, 4},         {9531, Kind::kEdit, 0, 4},
    {9528, Kind::kEdit, 0, 4},            {9529, Kind::kEdit, 0, 4},
    {9530, Kind::kReadOnly, 0, 4},        {9533, Kind::kButton, 330, 4},
    {9534, Kind::kButton, 586, 4},        {9532, Kind::kCombo, 0, 4},
    {9582, Kind::kCombo, 0, 4},           {9523, Kind::kLabel, 515, 4},
    {9524, Kind::kLabel, 516, 4},         {9525, Kind::kLabel, 517, 4},
    {9526, Kind::kLabel, 518, 4},         {9527, Kind::kLabel, 519, 4},
    {9583, Kind::kLabel, 520, 4},         {9585, Kind::kCheck, 887, 5},
    {9588, Kind::kCombo, 0, 5},           {9586, Kind::kLabel, 889, 5},
    {9587, Kind::kLabel, 110, 5},
    // Last, so that it lies beneath the controls it frames.
    {9508, Kind::kPanel, 0, kAllTabs},
};

constexpr UINT kTabIds[kEventTabs] = {9503, 9504, 9505, 9506, 9507, 9584};

CSkinButton* MakeTab(SkinSequence& skin, const ControlRow& row, CWnd* parent) {
  const RECT* states[4];
  HBITMAP picture = skin.KindImages(SkinKind::kTab, 4, states);
  if (!picture) return nullptr;
  auto tab = std::make_unique<CSkinButton>();
  if (!tab->CreateRadio(skin.Text(static_cast<UINT>(row.text)), skin.Rect(row.id), parent, row.id, kTabGroup)) {
    return nullptr;
  }
  tab->SetBitmaps(picture, states[0], states[1], states[2], states[3], nullptr, nullptr, CSkinButton::kStretch);
  skin.ApplyFont(*tab, row.id, parent);
  return tab.release();
}

CSkinEdit* MakeEdit(SkinSequence& skin, UINT id, DWORD style, CWnd* parent) {
  auto edit = std::make_unique<CSkinEdit>();
  if (!edit->Create(style, skin.Rect(id), parent, id, 0)) return nullptr;
  LOGFONT font{};
  if (skin.SkinFont(id, &font)) {
    edit->SetFontIndirect(&font, TRUE);
  } else {
    edit->SetFont(SkinSequence::ParentFont(parent), TRUE);
  }
  return edit.release();
}

CSkinHScrollBar* MakeSlider(SkinSequence& skin, UINT id, CWnd* parent) {
  const RECT* states[4];
  HBITMAP picture = skin.KindImages(SkinKind::kSlider, 4, states);
  auto slider = std::make_unique<CSkinHScrollBar>();
  if (!slider->Create(WS_CHILD | WS_VISIBLE, skin.Rect(id), parent, id, picture, states[0], states[1], states[2],
                      states[3])) {
    return nullptr;
  }
  return slider.release();
}

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredEventAction =
    RegisterPopupOpener<CDlgEventAction>(PopupName::kEventAction, [](CDlgEventAction& popup, PopupRecords& records) {
      popup.SetChannelCount(records.nRelayCount, records.nExtraCount);
      popup.SetUseEmail(records.nUseEmail);
      if (records.nUseFtp >= 0) popup.SetUseFtp(records.nUseFtp);
      popup.SetActionData(records.pAction);
      if (records.nRelayOption >= 0) popup.SetRelayOption(records.nRelayOption);
      if (records.nSubKind >= 0) popup.SetSubKind(records.nSubKind);
      popup.SetEventKind(records.nEventKind);
    });

BEGIN_MESSAGE_MAP(CDlgEventAction, CSkinPopup)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgEventAction::CDlgEventAction(CWnd* pParent) : CSkinPopup(pParent) {}

void RunWarningEventActions(EVENTACTION* pAction, int nUseEmail) {
  if (!pAction) return;
  CDlgEventAction dialog;
  dialog.SetChannelCount(theApp.m_nRelayCount, 0);
  if (nUseEmail == 0 || nUseEmail == 1) dialog.SetUseEmail(nUseEmail);
  dialog.SetActionData(pAction);
  dialog.SetEventKind(1);
  dialog.DoModal();
}

CDlgEventAction::~CDlgEventAction() {
  DestroyControls();
  FreeEventAction(m_pEdit);  // Close: the copy is dropped
}

void CDlgEventAction::SetChannelCount(int nRelayCount, int nExtraCount) {
  // The popup has 16 relay boxes and 4 extra boxes.
  m_nRelayCount = std::clamp(nRelayCount, 0, kMaxEventRelays);
  m_nExtraCount = std::clamp(nExtraCount, 0, kMaxEventExtras);
}

BOOL CDlgEventAction::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), FALSE);
  m_pEdit = CopyEventAction(m_pRecord);
  TakeBackground(kActionBackgroundId);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  m_nRowCount = (m_nRelayCount + kBoxesPerRow - 1) / kBoxesPerRow;
  CreateControls();
  if (m_nEventKind == 5) {
    Tick(kActionTab2Id, TRUE);
    m_nCurrentTab = 2;
    CreateControls();
    Enable(kActionTab0Id, FALSE);
    Enable(kActionTab3Id, FALSE);
    Enable(kActionTab4Id, FALSE);
  } else if (Kind({3, 4, 8})) {
    Enable(kActionTab5Id, TRUE);
  }
  FillListsAndApplyKindRules();
  BuildPtzTable();
  LoadControls();
  if (m_ConfigData.GetRelayCount(0) <= 0) Enable(kActionTab1Id, FALSE);
  return TRUE;
}

CWnd* CDlgEventAction::Build(int index) {
  const ControlRow& row = kControls[index];
  SkinSequence skin(EngineSkin(kSkinSet));
  CGdiHolder holder(&EngineSkin(kSkinSet));
  const bool always = row.id == kActionOkId || row.id == kActionCloseId;
  if (!always && !skin.Defines(row.id)) return nullptr;
  switch (row.kind) {
    case Kind::kButton:
      return MakePushButton(skin, row.id, skin.Text(static_cast<UINT>(row.text)), skin.Rect(row.id), this,
                            row.id);
    case Kind::kTab: {
      CSkinButton* tab = MakeTab(skin, row, this);
      if (tab && row.id == kActionTab0Id) tab->SendMessage(BM_SETCHECK, BST_CHECKED);
      if (tab && row.id == kActionTab5Id) tab->EnableWindow(FALSE);
      return tab;
    }
    case Kind::kPanel: return MakePanel(skin, row.id, skin.Rect(row.id), this, SkinKind::kTab);
    case Kind::kLabel: {
      CSkinStatic* label = nullptr;
      holder.CreateSkinStatic(label, row.id, static_cast<UINT>(row.text), this);
      if (label && row.text == kTextRow && label->GetSafeHwnd()) {
        CString caption;
        caption.Format("%s %d", skin.Text(kTextRow), static_cast<int>(row.id) - kActionFirstRowLabelId + 1);
        label->SetText(caption);
      }
      return label;
    }
    case Kind::kCheck: {
      CSkinButton* check = nullptr;
      holder.CreateSkinCheckBox(check, row.id, SkinKind::kCheck, static_cast<UINT>(row.text), this);
      return check;
    }
    case Kind::kCombo: {
      CSkinCombo* combo = nullptr;
      holder.CreateSkinCombo(combo, row.id, SkinKind::kCombo, this);
      if (combo && combo->GetSafeHwnd()) combo->ModifyStyle(0, WS_VSCROLL);
      return combo;
    }
    case Kind::kEdit: return MakeEdit(skin, row.id, ES_AUTOHSCROLL, this);
    case Kind::kMultiLine: return MakeEdit(skin, row.id, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, this);
    case Kind::kReadOnly: return MakeEdit(skin, row.id, ES_READONLY | ES_AUTOHSCROLL, this);
    case Kind::kSlider: return MakeSlider(skin, row.id, this);
  }
  return nullptr;
}

void CDlgEventAction::ShowByTab(CWnd* control, int tab) {
  if (!control || !control->GetSafeHwnd() || tab == kAllTabs) return;
  control->ShowWindow(tab == m_nCurrentTab ? SW_SHOW : SW_HIDE);
}

void CDlgEventAction::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  auto buildOrShow = [this](int i) {
    auto found = m_Controls.find(kControls[i].id);
    if (found == m_Controls.end()) {
      CWnd* control = Build(i);
      if (!control) return;
      found = m_Controls.emplace(kControls[i].id, control).first;
    }
    ShowByTab(found->second, kControls[i].tab);
  };
  const int panel = static_cast<int>(std::size(kControls)) - 1;
  for (int i = 0; i < panel; ++i) buildOrShow(i);
  BuildRelayBoxes();
  for (CSkinButton* box : m_pRelayBoxes) ShowByTab(box, 1);
  for (CSkinButton* box : m_pExtraBoxes) ShowByTab(box, 1);
  // The panel comes after every control it frames, relay boxes included:
  // a window made later lies beneath those made before it.
  buildOrShow(panel);
}

void CDlgEventAction::BuildRelayBoxes() {
  SkinSequence skin(EngineSkin(kSkinSet));
  if (!skin.Defines(kActionFirstRelayBoxId)) return;
  const CRect cell = skin.Rect(kActionFirstRelayBoxId);
  const int w = cell.Width();
  const int h = cell.Height();
  auto place = [&](int slot) {
    const int left = kFirstBoxX + (slot % kBoxesPerRow) * (w + kBoxGap);
    const int top = kFirstBoxY + (slot / kBoxesPerRow) * (h + kRowGap);
    return CRect(left, top, left + w, top + h);
  };
  for (int n = 1; n <= m_nRelayCount; ++n) {
    if (m_pRelayBoxes[n - 1]) continue;
    CString caption;
    caption.Format("%s %d", "Relay", n);
    m_pRelayBoxes[n - 1] = MakeCheckBox(skin, static_cast<UINT>(kActionFirstRelayBoxId + n - 1), SkinKind::kCheck, caption,
                                        place(n - 1), this, kActionFirstRelayBoxId);
  }
  // The extra outputs start a row of their own after the relay boxes, and
  // take the ids after theirs.
  for (int j = 0; j < m_nExtraCount; ++j) {
    if (m_pExtraBoxes[j]) continue;
    CString caption;
    caption.Format("%s %d", "RlyVS", j + 1);
    m_pExtraBoxes[j] = MakeCheckBox(skin, static_cast<UINT>(kActionFirstRelayBoxId + m_nRelayCount + j), SkinKind::kCheck,
                                    caption, place(m_nRowCount * kBoxesPerRow + j), this, kActionFirstRelayBoxId);
  }
}

void CDlgEventAction::DestroyControls() {
  for (auto& [id, control] : m_Controls) delete control;
  m_Controls.clear();
  for (CSkinButton*& box : m_pRelayBoxes) {
    delete box;
    box = nullptr;
  }
  for (CSkinButton*& box : m_pExtraBoxes) {
    delete box;
    box = nullptr;
  }
}

CWnd* CDlgEventAction::GetControl(UINT nId) const {
  auto found = m_Controls.find(nId);
  if (found != m_Controls.end()) return found->second;
  const int slot = static_cast<int>(nId) - kActionFirstRelayBoxId;
  if (slot >= 0 && slot < m_nRelayCount) return m_pRelayBoxes[slot];
  if (slot >= m_nRelayCount && slot < m_nRelayCount + m_nExtraCount) return m_pExtraBoxes[slot - m_nRelayCount];
  return nullptr;
}

BOOL CDlgEventAction::PreTranslateMessage(MSG* pMsg) {
  if (IsDialogEndKey(pMsg)) return TRUE;
  return CDlgPopup::PreTranslateMessage(pMsg);
}

void CDlgEventAction::OnTab(int nTab) {
  if (nTab == m_nCurrentTab) return;
  m_nCurrentTab = nTab;
  CreateControls();
  if (nTab == 5) LoadFtpTab();
}

BOOL CDlgEventAction::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int t = 0; t < kEventTabs; ++t) {
      if (id == kTabIds[t]) return OnTab(t), TRUE;
    }
    switch (id) {
      case kActionOkId: return OnSave(), TRUE;
      case kActionCloseId: return OnCloseButton9501(), TRUE;
      case kActionBit0Id: return OnAlarmBit0(), TRUE;
      case kActionBit3Id: return OnDwellCheck(), TRUE;
      case kActionBit4Id: return OnPopupCheck(), TRUE;
      case kActionRelayUseId: return OnRelayToggle(), TRUE;
      case kActionMailUseId: return OnMailToggle(), TRUE;
      case kActionPhoneUseId: return OnPhoneToggle(), TRUE;
      case kActionPresetUseId: return OnPresetToggle(), TRUE;
      case kActionFtpUseId: return OnFtpToggle(), TRUE;
      case kActionChooseWaveId: return OnChooseWave(), TRUE;
      case kActionPlayWaveId: return OnPlayWave(), TRUE;
      default: break;
    }
  } else if (code == CBN_SELCHANGE && id >= kActionFirstCameraId && id < kActionFirstCameraId + kPresetRows) {
    OnCameraChange(static_cast<int>(id) - kActionFirstCameraId);
    return TRUE;
  } else if (code == EN_CHANGE) {
    switch (id) {
      case kActionPhone1Id: return OnPhoneEdit(0), TRUE;
      case kActionPhone2Id: return OnPhoneEdit(1), TRUE;
      case kActionPhone3Id: return OnPhoneEdit(2), TRUE;
      case kActionSubjectId: return OnLimitedEdit(id, 78), TRUE;
      case kActionBodyId: return OnLimitedEdit(id, 252), TRUE;
      default: break;
    }
  }
  return CDlgPopup::OnCommand(wParam, lParam);
}

void CDlgEventAction::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  if (auto* slider = dynamic_cast<CSkinHScrollBar*>(GetControl(kActionDelayId))) ShowRelayDelay(slider->GetPos());
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CDlgEventAction::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == CWaveDevice::kNotifyId && wParam &&
      reinterpret_cast<const int32_t*>(wParam)[4] == CWaveDevice::kEventBufferDone) {
    m_WaveDevice.StopPlayback();
    m_bPlaying = FALSE;
    EnableSoundButtons(TRUE);
    return TRUE;
  }
  if (header && header->idFrom == CWaveDevice::kNotifyId) return TRUE;
  return CDlgPopup::OnNotify(wParam, lParam, pResult);
}



void CDlgEventAction::OnCloseButton9501() { EndDialog(IDCANCEL); }

// Enter never reaches here (the key filter); a default OK would end the
// dialog without taking the controls.
void CDlgEventAction::OnOK() {}

void CDlgEventAction::OnSave() {
  if (m_pEdit) {
    SaveAlarm();
    SaveRelays();
    SaveMail();
    SavePhone();
    SavePresets();
    if (m_nEventKind != 6 && m_pEdit->pFtp) {
      m_pEdit->pFtp->UploadFTP = Ticked(kActionFtpUseId);
      const int duration = Selected(kActionFtpDurationId);
      if (duration >= 0) m_pEdit->pFtp->FTP_DURATION = duration + 1;
    }
    CommitEventAction(m_pRecord, m_pEdit);
    m_pEdit = nullptr;
  }
  EndDialog(IDOK);
}
