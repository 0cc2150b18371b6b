/*
 * Shows one camera's VS sensor settings and lets the user edit them in a record the popup owns.
 * Opening loads the record from the settings file, fills the lists and then shows the values, in
 * that order. From then on each control's handler writes its change straight into the record, so
 * OK has nothing to collect and Cancel simply drops the record. OK saves first and logs only after
 * a save that succeeded, while confirming the event actions saves at once. Controls that the skin
 * may leave out are checked before use.
 */
#include "setup/camera/dlg_vs_sensor.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/log/setting_log_record.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/core/windows/popup_registry.h"
#include "setup/controls/popup_toolkit.h"

using namespace corvane::controls;
using namespace camera_popup_ids;

namespace {

// The camera pages' text for a save the settings file refused.
constexpr int kTextCameraNotSaved = 896;
constexpr int kWidth = 360;
constexpr int kHeight = 365;
// Milliseconds offered, in list order. FillLists adds them in this order, and ShowValues and
// OnIntervalChanged translate between position and value through this array, so the list must keep
// its order: position 3 is 400.
constexpr int kIntervals[] = {0, 100, 200, 400, 800, 1000, 1500, 2000, 2500, 3000};
constexpr int kTypeTexts[] = {167, 168};
// One text per label. The count must not exceed the five entries of m_pLabels, which
// CreateControls fills by the same index.
constexpr UINT kLabelTexts[] = {159, 160, 161, 162, 324};
// Longest position text in characters, used both as the edit field's limit and as the cut when the
// text is copied into the record.
constexpr int kPositionLength = 99;
// The event action dialog's kind for a VS sensor.
constexpr int kVsSensorEventKind = 7;

}  // namespace

// Setting a list's selection from code sends no CBN_SELCHANGE. Showing the record therefore does
// not write back through the list handlers, and an interval without an item keeps its value.
BEGIN_MESSAGE_MAP(CDlgVsSensor, CSkinPopup)
  ON_WM_DESTROY()
  ON_BN_CLICKED(kVsCancel, &CDlgVsSensor::OnCloseButton)
  ON_BN_CLICKED(kVsOk, &CDlgVsSensor::OnOK)
  ON_BN_CLICKED(kVsActions, &CDlgVsSensor::OnEventAction)
  ON_BN_CLICKED(kVsUse, &CDlgVsSensor::OnUseClicked)
  ON_BN_CLICKED(kVsForceSave, &CDlgVsSensor::OnForceSaveClicked)
  ON_BN_CLICKED(kVsEvent, &CDlgVsSensor::OnEventClicked)
  ON_EN_CHANGE(kVsPosition, &CDlgVsSensor::OnPositionChanged)
  ON_CBN_SELCHANGE(kVsType, &CDlgVsSensor::OnTypeChanged)
  ON_CBN_SELCHANGE(kVsInterval, &CDlgVsSensor::OnIntervalChanged)
END_MESSAGE_MAP()

CDlgVsSensor::CDlgVsSensor(CWnd* pParent) : CSkinPopup(pParent) {}

// Frees the action record if the window never went through OnDestroy. Otherwise OnDestroy has
// already set the pointer to null, so nothing is freed twice.
CDlgVsSensor::~CDlgVsSensor() {
  DestroyControls();
  FreeEventAction(m_Record.pAction);
}

// The lists must have their items before ShowValues selects in them, and the record must be loaded
// before it is shown.
BOOL CDlgVsSensor::OnInitDialog() {
  StartPopup(kVsBackground, kWidth, kHeight);
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), theApp.m_nAllUser);
  m_ConfigData.GetVsSensor(m_nCamera, theApp.m_nChannelCount, m_pRecord);
  FillLists();
  ShowValues();
  return TRUE;
}

void CDlgVsSensor::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  // The last entry of each row is the member that receives the control. It can stay null where the
  // skin does not define the control, hence the checks before use elsewhere.
  m_Controls.Build({{kVsCancel, Type::kPushButton, 351, {}, m_pCancel},
                    {kVsOk, Type::kPushButton, 350, {}, m_pOk},
                    {kVsForceSave, Type::kCheck, 465, SkinKind::kCheck, m_pForceSave},
                    {kVsUse, Type::kCheck, 158, SkinKind::kCheck, m_pUse},
                    {kVsEvent, Type::kCheck, 494, SkinKind::kCheck, m_pEvent},
                    {kVsPosition, Type::kEdit, 0, {}, m_pPosition},
                    {kVsCamera, Type::kEdit, 0, {}, m_pCameraNumber},
                    {kVsActions, Type::kButton, 481, {}, m_pActions},
                    {kVsType, Type::kCombo, 0, SkinKind::kCombo, m_pType},
                    {kVsInterval, Type::kCombo, 0, SkinKind::kCombo, m_pInterval},
                    {kVsPanel, Type::kPanel, 496, {}, m_pPanel}},
                   build.holder, this);
  // The labels have consecutive ids from kVsFirstLabel on, so label i takes text i of kLabelTexts.
  for (size_t i = 0; i < std::size(kLabelTexts); ++i) {
    m_Controls.Build({kVsFirstLabel + static_cast<UINT>(i), Type::kStatic, kLabelTexts[i], {}, m_pLabels[i]},
                     build.holder, this);
  }
  if (m_pPosition && m_pPosition->GetSafeHwnd()) m_pPosition->LimitText(kPositionLength);
  if (m_pCameraNumber && m_pCameraNumber->GetSafeHwnd()) m_pCameraNumber->SetReadOnly(TRUE);
  // The panel frames the controls: beneath them all once all are made, or
  // it hides the labels made after it.
  PutBeneath({m_pPanel});
}

// The null matters: the destructor frees the same pointer again later.
void CDlgVsSensor::OnDestroy() {
  CSkinPopup::OnDestroy();
  FreeEventAction(m_Record.pAction);
  m_Record.pAction = nullptr;
}

// Fills a list only while it is empty, so a second call adds no duplicates. An item's position is
// what the record is matched with.
void CDlgVsSensor::FillLists() {
  if (m_pType && m_pType->GetSafeHwnd() && m_pType->GetCount() == 0) {
    for (int i = 0; i < static_cast<int>(std::size(kTypeTexts)); ++i) {
      CString item;
      item.Format("%d: %s", i, SkinText(kTypeTexts[i]));
      m_pType->AddString(item);
    }
  }
  if (m_pInterval && m_pInterval->GetSafeHwnd() && m_pInterval->GetCount() == 0) {
    for (int ms : kIntervals) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", ms);
      m_pInterval->AddString(text);
    }
  }
}

// The use switch itself is left out, or it could not be turned on again. The actions button needs
// both switches, and the event's state is read from its check box, so that tick must be right
// before this is called.
void CDlgVsSensor::EnableEditing(BOOL use) {
  for (CWnd* control : std::initializer_list<CWnd*>{m_pPosition, m_pType, m_pCameraNumber, m_pInterval, m_pForceSave,
                                                    m_pEvent}) {
    EnableControl(control, use);
  }
  EnableControl(m_pActions, use && IsTicked(m_pEvent));
}

void CDlgVsSensor::ShowValues() {
  const SENSORREC& r = *m_pRecord;
  if (m_pUse && m_pUse->GetSafeHwnd()) {
    // Must come before EnableEditing, which reads this tick to decide on the actions button.
    SetTicked(m_pEvent, r.Sensor_Event != 0);
    EnableEditing(r.SENSOR_USE != 0);
    if (r.SENSOR_USE == 0) EnableControl(m_pActions, FALSE);
    SetTicked(m_pUse, r.SENSOR_USE != 0);
  }
  char number[16];
  // The index counts from 0 and the display from 1: index 1 shows as "2 ", with the blank.
  std::snprintf(number, sizeof number, "%d ", m_nCamera + 1);
  corvane::controls::SetTextOf(m_pCameraNumber, number);
  // The length is bounded by the array, so a text that fills it without a terminating zero is not
  // read past its end.
  corvane::controls::SetTextOf(m_pPosition, CString(r.SENSOR_POS, static_cast<int>(strnlen(r.SENSOR_POS, sizeof r.SENSOR_POS))));
  if (m_pType && m_pType->GetSafeHwnd()) m_pType->SetCurSel(r.SENSOR_TYPE);
  if (m_pInterval && m_pInterval->GetSafeHwnd()) {
    // Only an exact match selects an item: 400 gives position 3, while 300 gives -1 and shows no
    // selection.
    const int* found = std::find(std::begin(kIntervals), std::end(kIntervals), r.CheckInterval);
    m_pInterval->SetCurSel(found == std::end(kIntervals) ? -1 : static_cast<int>(found - std::begin(kIntervals)));
  }
  SetTicked(m_pForceSave, r.ForceSave != 0);
  // Sets the tick again for a skin without the use switch, where the block at the top is passed
  // over.
  SetTicked(m_pEvent, r.Sensor_Event != 0);
}

// Changes only the use flag and what is enabled. The other values stay in the record and on
// screen, so turning the switch back on brings them back as they were.
void CDlgVsSensor::OnUseClicked() {
  m_pRecord->SENSOR_USE = IsTicked(m_pUse) ? 1 : 0;
  EnableEditing(m_pRecord->SENSOR_USE != 0);
}

void CDlgVsSensor::OnForceSaveClicked() { m_pRecord->ForceSave = IsTicked(m_pForceSave) ? 1 : 0; }

// The use switch need not be asked here: with it off the event check box is disabled and cannot be
// clicked.
void CDlgVsSensor::OnEventClicked() {
  m_pRecord->Sensor_Event = IsTicked(m_pEvent) ? 1 : 0;
  EnableControl(m_pActions, m_pRecord->Sensor_Event != 0);
}

void CDlgVsSensor::OnPositionChanged() {
  const CString text = corvane::controls::TextOf(m_pPosition);
  // The precision cuts the text to 99 characters, and the size argument keeps the terminating zero
  // inside the array.
  std::snprintf(m_pRecord->SENSOR_POS, sizeof m_pRecord->SENSOR_POS, "%.*s", kPositionLength, text.GetString());
}

void CDlgVsSensor::OnTypeChanged() {
  if (m_pType && m_pType->GetSafeHwnd()) m_pRecord->SENSOR_TYPE = m_pType->GetCurSel();
}

void CDlgVsSensor::OnIntervalChanged() {
  if (!m_pInterval || !m_pInterval->GetSafeHwnd()) return;
  const int item = m_pInterval->GetCurSel();
  // Without a selection the position is -1, and the record keeps the interval it had.
  if (item >= 0 && item < static_cast<int>(std::size(kIntervals))) m_pRecord->CheckInterval = kIntervals[item];
}

void CDlgVsSensor::OnEventAction() {
  PopupRecords records;
  records.nExtraCount = 1;
  records.nUseEmail = m_ConfigData.GetUseEmail() == 1 ? 1 : 0;
  records.nUseFtp = m_ConfigData.GetUseFtp();
  records.pAction = m_pRecord->pAction;
  records.nEventKind = kVsSensorEventKind;
  records.nRelayOption = 0;
  // The save is tried only after the dialog was confirmed, and it takes the whole record,
  // including edits made in this popup so far. The popup stays open either way, and no change log
  // is written here.
  if (OpenPopup(PopupName::kEventAction, records) == IDOK &&
      !m_ConfigData.SaveVsSensor(m_nCamera, theApp.m_nChannelCount, m_pRecord)) {
    AfxMessageBox(SkinText(kTextCameraNotSaved));
  }
}

void CDlgVsSensor::OnOK() {
  // A camera beyond the recorder's channels has no VS sensor to save: the
  // popup closes as before, with nothing logged. A save the settings file
  // refused is said, and the popup stays open with what was entered.
  if (m_nCamera < 0 || m_nCamera >= theApp.m_nChannelCount) {
    EndDialog(IDOK);
    return;
  }
  if (!m_ConfigData.SaveVsSensor(m_nCamera, theApp.m_nChannelCount, m_pRecord)) {
    AfxMessageBox(SkinText(kTextCameraNotSaved));
    return;
  }
  WriteChangeLog();
  EndDialog(IDOK);
}

// Appends one record and closes the log again. For user admin with use on and event off the text
// is "admin, O, X, VS Sensor". The item index counts from 0, so the fourth camera is logged as 3.
void CDlgVsSensor::WriteChangeLog() {
  m_SettingLog.OpenChangeLog();
  SETTINGLOGREC record{};
  record.itemIndex = static_cast<DWORD>(m_nCamera);
  record.kind = kLogKindSensor;
  GetLocalTime(&record.time);
  std::string text = std::string(theApp.m_strUserId.GetString()) + ", ";
  text += m_pRecord->SENSOR_USE ? "O, " : "X, ";
  text += m_pRecord->Sensor_Event ? "O, " : "X, ";
  text += "VS Sensor";
  SetSettingLogText(&record, text.c_str());
  m_SettingLog.Write(&record);
  m_SettingLog.Close();
}
