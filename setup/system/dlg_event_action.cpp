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
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/core/windows/popup_registry.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// Builds the event action dialog from a table of control rows and steers it from opening to OK.
// OnInitDialog copies the caller's record, makes the controls, applies the kind rules and loads
// the copy into the controls. The tabs are not separate windows: CreateControls runs again on a
// tab change and shows or hides the controls that belong to one tab. OnCommand passes clicks and
// edits to handlers that work on the copy in m_pEdit, and OnSave collects control values and
// commits the copy. The setters have to run before DoModal, because OnInitDialog reads what they
// store.
constexpr int kEventActionWidth = 510;
constexpr int kEventActionHeight = 411;
constexpr int kTabGroup = 7;
// CreateControls passes a row's group minus 1 to ShowByTab, so group 0 gives this value and the
// control's visibility is left alone. A row of Tab(2) has group 3 and gives 2.
constexpr int kAllTabs = -1;
constexpr int kFirstBoxX = 48;
constexpr int kFirstBoxY = 180;
constexpr int kBoxGap = 2;
constexpr int kRowGap = 18;
constexpr int kBoxesPerRow = 4;

using Type = ControlType;

// ES_AUTOHSCROLL lets typed text run past the width of the box. Without it the edit would stop
// taking characters at its edge, and the width, not the length checks in OnPhoneEdit and
// OnLimitedEdit, would set the limit.
constexpr DWORD kLineEdit = ES_AUTOHSCROLL;
constexpr DWORD kMultiLineEdit = ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr DWORD kEventActionReadOnlyEdit = ES_READONLY | ES_AUTOHSCROLL;

// The popup's own kinds of control (a kHook row's `own`), each made only
// where the skin has the id: push buttons, the tabs (radios in the tab
// images), the frame (a panel in the tab images), an edit of the row's
// style, a combo that scrolls, a preset row's label ("Row n").
enum EventActionOwnKind { kSkinPushButton = 1, kTabButton, kFrame, kEdit, kScrollCombo, kRowLabel };

// A row's group: the tab it shows on (0: every tab).
constexpr int Tab(int tab) { return tab + 1; }

// In the order they are built.
constexpr ControlSpec kEventActionControls[] = {
    {9501, Type::kPushButton, 351},
    {9502, Type::kPushButton, 350},
    {9503, Type::kHook, 831, {}, {}, 0, kTabButton, 0},
    {9504, Type::kHook, 832, {}, {}, 0, kTabButton, 0},
    {9505, Type::kHook, 833, {}, {}, 0, kTabButton, 0},
    {9506, Type::kHook, 834, {}, {}, 0, kTabButton, 0},
    {9507, Type::kHook, 835, {}, {}, 0, kTabButton, 0},
    {9584, Type::kHook, 886, {}, {}, 0, kTabButton, 0},
    {9509, Type::kStatic, 504, {}, {}, 0, 0, Tab(0)},
    {9510, Type::kStatic, 505, {}, {}, 0, 0, Tab(0)},
    {9511, Type::kStatic, 506, {}, {}, 0, 0, Tab(0)},
    {9512, Type::kCheck, 453, {}, {}, 0, 0, Tab(0)},
    {9513, Type::kCheck, 507, {}, {}, 0, 0, Tab(0)},
    {9514, Type::kCheck, 509, {}, {}, 0, 0, Tab(0)},
    {9515, Type::kCheck, 508, {}, {}, 0, 0, Tab(0)},
    {9516, Type::kCheck, 510, {}, {}, 0, 0, Tab(0)},
    {9581, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(0)},
    {9517, Type::kCheck, 511, {}, {}, 0, 0, Tab(0)},
    {9520, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(0)},
    {9521, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(0)},
    {9518, Type::kCheck, 512, {}, {}, 0, 0, Tab(0)},
    {9519, Type::kCheck, 513, {}, {}, 0, 0, Tab(0)},
    {9580, Type::kCheck, 527, {}, {}, 0, 0, Tab(1)},
    {9563, Type::kScrollBar, 0, {}, {}, 0, 0, Tab(1)},
    {9561, Type::kStatic, 525, {}, {}, 0, 0, Tab(1)},
    {9562, Type::kStatic, 0, {}, {}, 0, 0, Tab(1)},
    {9538, Type::kCheck, 521, {}, {}, 0, 0, Tab(2)},
    {9540, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(2)},
    {9541, Type::kHook, 0, {}, {}, kMultiLineEdit, kEdit, Tab(2)},
    {9539, Type::kCheck, 522, {}, {}, 0, 0, Tab(2)},
    {9542, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(2)},
    {9535, Type::kStatic, 337, {}, {}, 0, 0, Tab(2)},
    {9536, Type::kStatic, 338, {}, {}, 0, 0, Tab(2)},
    {9537, Type::kStatic, 520, {}, {}, 0, 0, Tab(2)},
    {9560, Type::kCheck, 524, {}, {}, 0, 0, Tab(3)},
    {9543, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9544, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9545, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9546, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9547, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9548, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9549, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9550, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9551, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9552, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(3)},
    {9555, Type::kHook, kTextRow, {}, {}, 0, kRowLabel, Tab(3)},
    {9556, Type::kHook, kTextRow, {}, {}, 0, kRowLabel, Tab(3)},
    {9557, Type::kHook, kTextRow, {}, {}, 0, kRowLabel, Tab(3)},
    {9558, Type::kHook, kTextRow, {}, {}, 0, kRowLabel, Tab(3)},
    {9559, Type::kHook, kTextRow, {}, {}, 0, kRowLabel, Tab(3)},
    {9553, Type::kStatic, 523, {}, {}, 0, 0, Tab(3)},
    {9554, Type::kStatic, 524, {}, {}, 0, 0, Tab(3)},
    {9522, Type::kCheck, 514, {}, {}, 0, 0, Tab(4)},
    {9531, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(4)},
    {9528, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(4)},
    {9529, Type::kHook, 0, {}, {}, kLineEdit, kEdit, Tab(4)},
    {9530, Type::kHook, 0, {}, {}, kEventActionReadOnlyEdit, kEdit, Tab(4)},
    {9533, Type::kHook, 330, {}, {}, 0, kSkinPushButton, Tab(4)},
    {9534, Type::kHook, 586, {}, {}, 0, kSkinPushButton, Tab(4)},
    {9532, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(4)},
    {9582, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(4)},
    {9523, Type::kStatic, 515, {}, {}, 0, 0, Tab(4)},
    {9524, Type::kStatic, 516, {}, {}, 0, 0, Tab(4)},
    {9525, Type::kStatic, 517, {}, {}, 0, 0, Tab(4)},
    {9526, Type::kStatic, 518, {}, {}, 0, 0, Tab(4)},
    {9527, Type::kStatic, 519, {}, {}, 0, 0, Tab(4)},
    {9583, Type::kStatic, 520, {}, {}, 0, 0, Tab(4)},
    {9585, Type::kCheck, 887, {}, {}, 0, 0, Tab(5)},
    {9588, Type::kHook, 0, {}, {}, 0, kScrollCombo, Tab(5)},
    {9586, Type::kStatic, 889, {}, {}, 0, 0, Tab(5)},
    {9587, Type::kStatic, 110, {}, {}, 0, 0, Tab(5)},
    // Last, so that it lies beneath the controls it frames.
    {9508, Type::kHook, 0, {}, {}, 0, kFrame, 0},
};

// The position in this list is the tab number that OnTab, m_nCurrentTab and Tab() use. The ids are
// not consecutive: 9584 stands at position 5, right after 9507 at position 4, so a tab number
// cannot be had by subtracting the first id.
constexpr UINT kTabIds[kEventTabs] = {9503, 9504, 9505, 9506, 9507, 9584};

// Makes a tab as a radio button of group kTabGroup, drawn with four state images from one picture.
// Returns null when the skin has no tab images or the window cannot be created; in the second case
// the unique_ptr deletes the object. On success the caller takes ownership.
CSkinButton* MakeTab(SkinSequence& skin, const ControlSpec& row, CWnd* parent) {
  const RECT* states[4];
  HBITMAP picture = skin.KindImages(SkinKind::kTab, 4, states);
  if (!picture) return nullptr;
  auto tab = std::make_unique<CSkinButton>();
  if (!tab->CreateRadio(skin.Text(row.textId), skin.Rect(row.id), parent, row.id, kTabGroup)) {
    return nullptr;
  }
  tab->SetBitmaps(picture, states[0], states[1], states[2], states[3], nullptr, nullptr, CSkinButton::kStretch);
  skin.ApplyFont(*tab, row.id, parent);
  return tab.release();
}

// The skin's own font for this id is preferred; where it has none, the edit takes the parent's
// font. The caller owns the result, and a failed Create returns null with the object already
// deleted.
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

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredEventAction =
    RegisterPopupOpener<CDlgEventAction>(PopupName::kEventAction, [](CDlgEventAction& popup, PopupRecords& records) {
      popup.SetChannelCount(records.nRelayCount, records.nExtraCount);
      // Passed on even when negative, because LoadMail switches mail off only for 0.
      popup.SetUseEmail(records.nUseEmail);
      // For the FTP switch, the relay option and the sub kind a negative value means that the
      // opener gave none; the dialog then keeps its own default of 0.
      if (records.nUseFtp >= 0) popup.SetUseFtp(records.nUseFtp);
      // The dialog keeps just this pointer and OnSave commits through it, so the record has to
      // stay alive until the dialog has ended.
      popup.SetActionData(records.pAction);
      if (records.nRelayOption >= 0) popup.SetRelayOption(records.nRelayOption);
      if (records.nSubKind >= 0) popup.SetSubKind(records.nSubKind);
      popup.SetEventKind(records.nEventKind);
    });

BEGIN_MESSAGE_MAP(CDlgEventAction, CSkinPopup)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgEventAction::CDlgEventAction(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys) {}

// An e-mail value other than 0 or 1 leaves the dialog's default of -1, which LoadMail treats as
// on. FTP use, relay option and sub kind keep their defaults of 0. The call is modal: when it
// returns, OK has already committed into pAction.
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

// The limits protect the fixed arrays m_pRelayBoxes and m_pExtraBoxes, which several loops index
// up to these counts. A relay count of 20 becomes 16, and -1 becomes 0.
void CDlgEventAction::SetChannelCount(int nRelayCount, int nExtraCount) {
  // The popup has 16 relay boxes and 4 extra boxes.
  m_nRelayCount = std::clamp(nRelayCount, 0, kMaxEventRelays);
  m_nExtraCount = std::clamp(nExtraCount, 0, kMaxEventExtras);
}

// The order of the steps matters. The settings are opened before BuildPtzTable and the relay count
// check read them. The lists are filled before LoadControls, because loading selects entries in
// them, and filling selects entry 0 in some combos, which would overwrite a loaded selection. The
// PTZ table comes before loading because LoadPresets looks up protocols in it.
BOOL CDlgEventAction::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), FALSE);
  m_pEdit = CopyEventAction(m_pRecord);
  TakeBackground(kActionBackgroundId);
  SetWindowPos(nullptr, 0, 0, kEventActionWidth, kEventActionHeight, SWP_NOMOVE | SWP_NOZORDER);
  // Rounds up to whole rows: 6 relays give (6 + 3) / 4 = 2 rows, and 0 relays give 0.
  // BuildRelayBoxes puts the extra boxes below these rows, so the value has to be ready before
  // CreateControls.
  m_nRowCount = (m_nRelayCount + kBoxesPerRow - 1) / kBoxesPerRow;
  CreateControls();
  if (m_nEventKind == 5) {
    Tick(kActionTab2Id, TRUE);
    // Kind 5 opens on tab 2. The first CreateControls ran with tab 0 current, so a second run is
    // needed to hide that tab's controls and show those of tab 2.
    m_nCurrentTab = 2;
    CreateControls();
    Enable(kActionTab0Id, FALSE);
    Enable(kActionTab3Id, FALSE);
    Enable(kActionTab4Id, FALSE);
  } else if (Kind({3, 4, 8})) {
    // MakeControl creates this tab disabled, so it can be opened just for kinds 3, 4 and 8.
    Enable(kActionTab5Id, TRUE);
  }
  FillListsAndApplyKindRules();
  BuildPtzTable();
  LoadControls();
  // This count comes from the settings file, while the boxes follow the count given to
  // SetChannelCount. The tab can therefore be disabled although its boxes were built.
  if (m_ConfigData.GetRelayCount(0) <= 0) Enable(kActionTab1Id, FALSE);
  return TRUE;
}

// Makes the control for a kHook row; CreateControls hands it to m_Controls.Build as the hook. Null
// means that the skin does not define the id or that the control could not be made, and the
// control helpers then skip that id.
CWnd* CDlgEventAction::MakeControl(const ControlSpec& row) {
  SkinSequence skin(EngineSkin(kSkinSet));
  if (!skin.Defines(row.id)) return nullptr;
  switch (row.own) {
    case kSkinPushButton: return MakeSkinPushButton(skin, row.id, row.textId, this);
    case kTabButton: {
      CSkinButton* tab = MakeTab(skin, row, this);
      // The tab checked at creation has to agree with m_nCurrentTab, which starts at 0.
      if (tab && row.id == kActionTab0Id) tab->SendMessage(BM_SETCHECK, BST_CHECKED);
      if (tab && row.id == kActionTab5Id) tab->EnableWindow(FALSE);
      return tab;
    }
    case kFrame: return MakePanel(skin, row.id, skin.Rect(row.id), this, SkinKind::kTab);
    case kEdit: return MakeEdit(skin, row.id, row.style, this);
    case kScrollCombo: {
      CGdiHolder holder(&EngineSkin(kSkinSet));
      return MakeScrollingCombo(holder, row.id, this);
    }
    case kRowLabel: {
      CGdiHolder holder(&EngineSkin(kSkinSet));
      CSkinStatic* label = nullptr;
      holder.CreateSkinStatic(label, row.id, row.textId, this);
      if (label && label->GetSafeHwnd()) {
        CString caption;
        // The number is the distance from the first label's id plus 1: the first label gets 1, the
        // id two further on gets 3. The label ids therefore have to stay consecutive and in row
        // order.
        caption.Format("%s %d", skin.Text(kTextRow), static_cast<int>(row.id) - kActionFirstRowLabelId + 1);
        label->SetText(caption);
      }
      return label;
    }
    default: return nullptr;
  }
}

// Controls the skin left out arrive as null and are skipped. The comparison uses m_nCurrentTab, so
// that has to be set before CreateControls runs.
void CDlgEventAction::ShowByTab(CWnd* control, int tab) {
  if (!control || !control->GetSafeHwnd() || tab == kAllTabs) return;
  control->ShowWindow(tab == m_nCurrentTab ? SW_SHOW : SW_HIDE);
}

// Runs when the dialog opens, once more for kind 5, and on each change of tab. BuildRelayBoxes
// skips boxes that exist, so for them a later run just sets visibility again.
void CDlgEventAction::CreateControls() {
  SkinnedBuild build(kSkinSet);
  const ControlHook own = [this](const ControlSpec& row) { return MakeControl(row); };
  auto buildAndShow = [&](const ControlSpec& row) {
    m_Controls.Build(row, build.holder, this, own);
    ShowByTab(GetControl(row.id), row.group - 1);
  };
  // The frame is found by its place as the last row of the table. A row added after it would be
  // taken for the frame, and the real frame would then be built too early.
  const ControlSpec& frame = kEventActionControls[std::size(kEventActionControls) - 1];
  for (const ControlSpec& row : kEventActionControls) {
    if (&row != &frame) buildAndShow(row);
  }
  BuildRelayBoxes();
  for (CSkinButton* box : m_pRelayBoxes) ShowByTab(box, 1);
  for (CSkinButton* box : m_pExtraBoxes) ShowByTab(box, 1);
  // The frame comes after every control it frames, relay boxes included:
  // a window made later lies beneath those made before it.
  buildAndShow(frame);
}

// The skin describes just the first relay box; the others copy its size and look and are placed by
// calculation. If the skin lacks that first id, neither relay nor extra boxes are made.
void CDlgEventAction::BuildRelayBoxes() {
  SkinSequence skin(EngineSkin(kSkinSet));
  if (!skin.Defines(kActionFirstRelayBoxId)) return;
  // Named after the table's controls: where an extra box takes the id of
  // one of them (16 relays), the table's control answers to it.
  for (int n = 0; n < m_nRelayCount; ++n) m_Controls.Own(m_pRelayBoxes[n], kActionFirstRelayBoxId + n);
  for (int j = 0; j < m_nExtraCount; ++j) {
    m_Controls.Own(m_pExtraBoxes[j], kActionFirstRelayBoxId + m_nRelayCount + j);
  }
  const CRect cell = skin.Rect(kActionFirstRelayBoxId);
  const int w = cell.Width();
  const int h = cell.Height();
  // Slots run from left to right, four to a row. Slot 5 is in column 5 % 4 = 1 and row 5 / 4 = 1,
  // so its left edge is 48 + (w + 2) and its top is 180 + (h + 18).
  auto place = [&](int slot) {
    const int left = kFirstBoxX + (slot % kBoxesPerRow) * (w + kBoxGap);
    const int top = kFirstBoxY + (slot / kBoxesPerRow) * (h + kRowGap);
    return CRect(left, top, left + w, top + h);
  };
  for (int n = 1; n <= m_nRelayCount; ++n) {
    // A box from an earlier run is kept. Making it again at a tab change would lose the operator's
    // tick.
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
    // With 6 relays m_nRowCount is 2, so the first extra box takes slot 2 * 4 = 8, the start of
    // the third row, and its id is the first relay box's id plus 6.
    m_pExtraBoxes[j] = MakeCheckBox(skin, static_cast<UINT>(kActionFirstRelayBoxId + m_nRelayCount + j), SkinKind::kCheck,
                                    caption, place(m_nRowCount * kBoxesPerRow + j), this, kActionFirstRelayBoxId);
  }
}

void CDlgEventAction::OnTab(int nTab) {
  if (nTab == m_nCurrentTab) return;
  m_nCurrentTab = nTab;
  CreateControls();
  if (nTab == 5) LoadFtpTab();
}

// Windows packs the control id into the low word of wParam and the notification code into the high
// word. A command handled here returns TRUE and does not reach the base class. The comma lets a
// void handler and the TRUE result share one return statement.
BOOL CDlgEventAction::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int t = 0; t < kEventTabs; ++t) {
      if (id == kTabIds[t]) return OnTab(t), TRUE;
    }
    switch (id) {
      case kActionOkId: return OnSave(), TRUE;
      case kActionCloseId: return OnCloseButton(), TRUE;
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
    // The camera combos have consecutive ids, so the distance from the first one is the preset
    // row, 0 to 4.
    OnCameraChange(static_cast<int>(id) - kActionFirstCameraId);
    return TRUE;
  } else if (code == EN_CHANGE) {
    switch (id) {
      // Windows also sends EN_CHANGE when a program sets the text of a single-line edit. The
      // numbers that LoadPhone shows therefore pass through OnPhoneEdit as well, which writes them
      // back to the copy.
      case kActionPhone1Id: return OnPhoneEdit(0), TRUE;
      case kActionPhone2Id: return OnPhoneEdit(1), TRUE;
      case kActionPhone3Id: return OnPhoneEdit(2), TRUE;
      // The numbers 78 and 252 repeat kSubjectLimit and kBodyLimit, to which SaveMail cuts the
      // texts. They have to change together, or the message would name a length other than the one
      // stored.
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

// For the wave device's notifications wParam holds the address of a block whose fifth 32-bit value
// is the event code. A finished buffer stops playback and gives the sound buttons back; other
// notifications with this id end here without effect.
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

// Enter never reaches here (the key filter); a default OK would end the
// dialog without taking the controls.
void CDlgEventAction::OnOK() {}

// The Save steps use m_pEdit without checking it, so they run only when there is a copy. The
// dialog ends with IDOK either way.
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
      // Entry 0 of the list is duration 1, hence the + 1. Without a selection the result is
      // negative and the stored duration stays.
      if (duration >= 0) m_pEdit->pFtp->FTP_DURATION = duration + 1;
    }
    CommitEventAction(m_pRecord, m_pEdit);
    // The destructor frees whatever m_pEdit still points to, so the pointer is cleared once the
    // copy has been committed.
    m_pEdit = nullptr;
  }
  EndDialog(IDOK);
}
