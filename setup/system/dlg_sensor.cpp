/*
 * Edits sensor records in memory and writes them to the settings file only through SaveAll.
 * OnInitDialog fixes the counts, loads the records, builds the controls, fills the lists and shows
 * the first sensor, and each of these steps needs the ones before it. ShowSensor then sets
 * m_nSensor, and the edit handlers reach the matching record through Current(), which is null when
 * there is none. The camera and event popups work on pointers into that same record. ShowSensor
 * also marks the sensor as visited, and WriteChangeLog goes by those marks.
 */
#include "setup/system/dlg_sensor.h"

#include <algorithm>
#include <cstdio>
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
#include "setup/core/windows/wait_cursor.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_relay.h"
#include "setup/system/linked_numbers.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/core/windows/skin_text_format.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// The initializer runs at program start and enters the page in the factory, so
// CreatePage(kPageTypeSensor) can make it without naming the class. The variable itself is not
// read here.
const bool registeredSensor = RegisterPageMaker<CDlgSensor>(kPageTypeSensor);

constexpr int kSensorGroup = 2;
// The position in this table is also the item index in the interval list: 400 is item 3.
// FillLists, ShowSensor and OnIntervalChange all rely on that, so a change of order or length
// needs no second table.
constexpr int kSensorIntervals[] = {0, 100, 200, 400, 800, 1000, 1500, 2000, 2500, 3000};

// The controls the use switch enables and disables, the event action
// button last (it follows the event switch as well).
constexpr UINT kEditingControls[] = {kSensorNameId,  kSensorTypeId,      kSensorCamerasId, kSensorCameraButtonId,
                                     kSensorIntervalId, kSensorForceSaveId, kSensorEventId,   kSensorActionsId};

using Type = ControlType;

// The sensor buttons are not listed here because their number depends on the sensor count;
// CreateControls makes them in its own loop.
constexpr ControlSpec kSensorControls[] = {
    {1202, Type::kImageButton},
    {1203, Type::kImageButton},
    {1204, Type::kImageButton},
    {kSensorForceSaveId, Type::kCheck, 465},
    {kSensorUseId, Type::kCheck, 158},
    {kSensorEventId, Type::kCheck, 494},
    {kSensorNameId, Type::kEdit},
    {kSensorCamerasId, Type::kEdit},
    {kSensorCameraButtonId, Type::kButton, 495},
    {kSensorActionsId, Type::kButton, 495},
    {kSensorRelayId, Type::kButton, 481},
    {kSensorTypeId, Type::kCombo},
    {kSensorIntervalId, Type::kCombo},
    {kSensorHeadingId, Type::kStatic},
    {6035, Type::kStatic, 159},
    {6036, Type::kStatic, 160},
    {6037, Type::kStatic, 161},
    {6048, Type::kStatic, 324},
    {6050, Type::kStatic, 875},
    // The frames last: a window made later lies beneath those made
    // before it, and the frames lie beneath the labels drawn over them.
    {kSensorFrameId, Type::kPanel, 496},
    {kSensorRelayFrameId, Type::kPanel, 832},
};

// The linked cameras below the channel count.
std::string CameraText(const SENSORREC& r, int channels, const char* format, bool (*linked)(int32_t)) {
  // The two callers pass different formats, so the same cameras read "1 ,3 ," after ShowSensor and
  // "1, 3, " after the camera popup.
  return LinkedNumbers(r.Sen_Camera, std::min(channels, CDlgSensor::kMaxSensors), format, linked);
}

}  // namespace

// All sensor buttons arrive through one range entry that passes the id on. EN_CHANGE also comes
// when the program sets the name text, while setting a list's selection by code raises no
// CBN_SELCHANGE.
BEGIN_MESSAGE_MAP(CDlgSensor, CDlgPage)
  ON_BN_CLICKED(1202, &CDlgSensor::OnOkButton)
  ON_BN_CLICKED(1203, &CDlgSensor::OnKeyboardButton)
  ON_BN_CLICKED(1204, &CDlgSensor::OnApply)
  ON_COMMAND_RANGE(kSensorFirstButtonId, kSensorLastButtonId, &CDlgSensor::OnSensorButton)
  ON_BN_CLICKED(kSensorUseId, &CDlgSensor::OnUseCheck)
  ON_BN_CLICKED(kSensorForceSaveId, &CDlgSensor::OnForceSaveCheck)
  ON_BN_CLICKED(kSensorEventId, &CDlgSensor::OnEventCheck)
  ON_EN_CHANGE(kSensorNameId, &CDlgSensor::OnNameChange)
  ON_CBN_SELCHANGE(kSensorTypeId, &CDlgSensor::OnTypeChange)
  ON_CBN_SELCHANGE(kSensorIntervalId, &CDlgSensor::OnIntervalChange)
  ON_BN_CLICKED(kSensorCameraButtonId, &CDlgSensor::OnCameraButton)
  ON_BN_CLICKED(kSensorActionsId, &CDlgSensor::OnActionsButton)
  ON_BN_CLICKED(kSensorRelayId, &CDlgSensor::OnRelayButton)
END_MESSAGE_MAP()

CDlgSensor::CDlgSensor() : CDlgPage(nullptr, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) { m_Controls.Own(m_SensorButtons, kSensorFirstButtonId); }

// The controls go here, while m_SensorButtons, which the constructor handed to m_Controls, still
// exists.
CDlgSensor::~CDlgSensor() { DestroyControls(); }

// Null is also the answer for an index below 32 that got no button, such as one at or above the
// sensor count.
CWnd* CDlgSensor::GetSensorButton(int index) const {
  return index >= 0 && index < kMaxSensors ? m_SensorButtons[index] : nullptr;
}

// Null before the records are loaded and when the sensor count is 0, since index 0 is then not
// below the count. The handlers test for it and do nothing.
SENSORREC* CDlgSensor::Current() const {
  return m_pSensors && m_nSensor >= 0 && m_nSensor < m_nSensorCount ? &m_pSensors[m_nSensor] : nullptr;
}

BOOL CDlgSensor::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  // The model clamps the counts; the tables hold 32 whatever a file says.
  m_nSensorCount = std::clamp(theApp.m_nSensorCount, 0, kMaxSensors);
  m_nChannelCount = std::clamp(theApp.m_nChannelCount, 0, kMaxSensors);
  // LoadSensor takes the channel count, so both counts have to be settled before this loop.
  for (int i = 0; i < m_nSensorCount; ++i) m_ConfigData.LoadSensor(m_nChannelCount, i);
  m_pSensors = m_ConfigData.GetSensorData();
  // The relays are loaded along with the sensors because OnRelayButton hands these records to its
  // popup without loading them again.
  m_ConfigData.LoadRelays();
  TakePageSkin();
  CreateControls();
  FillLists();
  // With a sensor count of 0 this returns at once and the page opens with its fields unfilled.
  ShowSensor(0);
  // ShowSensor does not tick a button, so the first one is ticked here. BM_SETCHECK raises no
  // BN_CLICKED, so the sensor is not shown a second time.
  if (CWnd* first = GetSensorButton(0)) first->SendMessage(BM_SETCHECK, BST_CHECKED);
  return TRUE;
}

void CDlgSensor::CreateControls() {
  CDlgPage::CreateControls();
  SkinnedBuild build(kPageSkinSet);
  for (const ControlSpec& row : kSensorControls) m_Controls.Build(row, build.holder, this);
  // The record holds 99 characters: the name edit takes no more.
  if (auto* name = m_Controls.Get<CSkinEdit>(kSensorNameId); name && name->GetSafeHwnd()) {
    name->SetLimitText(kSensorNameLength);
  }
  // One image radio per sensor, drawn with the skin's two images of its id.
  for (int i = 0; i < kMaxSensors; ++i) {
    CWnd*& slot = m_SensorButtons[i];
    const UINT id = kSensorFirstButtonId + static_cast<UINT>(i);
    // An existing button is kept, which makes a second call harmless. A sensor without an entry in
    // the skin gets no button, and its slot stays null.
    if (slot || i >= m_nSensorCount || !build.skin.Defines(id)) continue;
    auto* button = new CSkinButton;
    if (button->CreateRadio("", build.skin.Rect(id), this, id, kSensorGroup)) {
      // Image 0 is the checked look and image 1 the unchecked one; SetCheckBitmaps takes the
      // checked one first.
      const RECT* off = build.skin.Skin().ImageRect(static_cast<int>(id), 1);
      const RECT* on = build.skin.Skin().ImageRect(static_cast<int>(id), 0);
      button->SetCheckBitmaps(build.skin.PagePicture(), on, off, nullptr, nullptr, nullptr);
      // The sensor buttons are one dialog group: a checked one unchecks
      // the others.
      if (i == 0) button->ModifyStyle(0, WS_GROUP);
    }
    // The pointer is stored whether or not CreateRadio succeeded, so the object is not lost. A
    // filled slot therefore does not prove that a window exists.
    slot = button;
  }
  ShowTitleText(kTextSensorTitle);
}

// Each list is filled only while it is empty. A second filling would append the items again, and
// item numbers above the first set would no longer stand for a type or an interval.
void CDlgSensor::FillLists() {
  if (auto* type = static_cast<CComboBox*>(GetControl(kSensorTypeId)); type && type->GetCount() == 0) {
    // The skin texts are data here, never formats.
    type->AddString((std::string("0: ") + SkinText(kTextSensorTypeOpen)).c_str());
    type->AddString((std::string("1: ") + SkinText(kTextSensorTypeClosed)).c_str());
  }
  if (auto* interval = static_cast<CComboBox*>(GetControl(kSensorIntervalId)); interval && interval->GetCount() == 0) {
    for (int ms : kSensorIntervals) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", ms);
      interval->AddString(text);
    }
  }
}

// The use switch rules all the editing controls, and the event switch then has the last word on
// the actions button. With use on and event off, everything is enabled except that button; with
// use off, the event switch changes nothing.
void CDlgSensor::EnableEditing(BOOL bUse, BOOL bEvent) {
  for (UINT id : kEditingControls) m_Controls.Enable(id, bUse);
  if (bUse) m_Controls.Enable(kSensorActionsId, bEvent);
}

void CDlgSensor::ShowSensor(int index) {
  if (!m_pSensors || index < 0 || index >= m_nSensorCount) return;
  // This must come before the controls are filled. Setting the name text below raises EN_CHANGE,
  // and OnNameChange writes into Current(): with the old index, the new sensor's name would
  // overwrite the name of the one shown before.
  m_nSensor = index;
  // Being shown is enough for a change record later, whether or not anything was edited.
  m_bVisited[static_cast<size_t>(index)] = TRUE;
  const SENSORREC& r = m_pSensors[index];
  if (auto* heading = static_cast<CSkinStatic*>(GetControl(kSensorHeadingId))) {
    char text[32];
    std::snprintf(text, sizeof text, "Sensor %d", index + 1);
    heading->SetText(text);
  }
  if (GetControl(kSensorUseId)) {
    EnableEditing(r.SENSOR_USE != 0, r.Sensor_Event != 0);
    m_Controls.SetChecked(kSensorUseId, r.SENSOR_USE != 0);
  }
  if (CWnd* name = GetControl(kSensorNameId)) {
    // One byte longer than the field and filled with zeros, so the text ends properly even if the
    // record uses its last byte for a character.
    char text[sizeof r.SENSOR_POS + 1] = {};
    std::memcpy(text, r.SENSOR_POS, sizeof r.SENSOR_POS);
    name->SetWindowText(text);
  }
  // A type outside the list (a negative one included) selects nothing.
  if (auto* type = static_cast<CComboBox*>(GetControl(kSensorTypeId))) type->SetCurSel(r.SENSOR_TYPE);
  if (CWnd* cameras = GetControl(kSensorCamerasId)) {
    cameras->SetWindowText(CameraText(r, m_nChannelCount, "%d ,", [](int32_t f) { return f > 0; }).c_str());
  }
  if (auto* interval = static_cast<CComboBox*>(GetControl(kSensorIntervalId))) {
    // An unknown interval such as 333 is not found, and the record keeps it until the operator
    // picks an item.
    const int* found = std::find(std::begin(kSensorIntervals), std::end(kSensorIntervals), r.CheckInterval);
    if (found != std::end(kSensorIntervals))
      interval->SetCurSel(static_cast<int>(found - std::begin(kSensorIntervals)));
  }
  m_Controls.SetChecked(kSensorForceSaveId, r.ForceSave != 0);
  m_Controls.SetChecked(kSensorEventId, r.Sensor_Event != 0);
}

// The id becomes a zero-based index, which ShowSensor checks against the sensor count.
void CDlgSensor::OnSensorButton(UINT nID) { ShowSensor(static_cast<int>(nID - kSensorFirstButtonId)); }

void CDlgSensor::OnUseCheck() {
  SENSORREC* r = Current();
  if (!r) return;
  r->SENSOR_USE = m_Controls.IsChecked(kSensorUseId) ? 1 : 0;
  // The event box keeps its tick while it is disabled, so switching use on again brings the
  // actions button back in the right state.
  EnableEditing(r->SENSOR_USE != 0, m_Controls.IsChecked(kSensorEventId));
}

void CDlgSensor::OnForceSaveCheck() {
  if (SENSORREC* r = Current()) r->ForceSave = m_Controls.IsChecked(kSensorForceSaveId) ? 1 : 0;
}

void CDlgSensor::OnEventCheck() {
  SENSORREC* r = Current();
  if (!r) return;
  r->Sensor_Event = m_Controls.IsChecked(kSensorEventId) ? 1 : 0;
  // SENSOR_USE needs no test here: the event switch is itself disabled while the sensor is not in
  // use, so a click means use is on.
  m_Controls.Enable(kSensorActionsId, r->Sensor_Event != 0);
}

void CDlgSensor::OnNameChange() {
  SENSORREC* r = Current();
  CWnd* name = GetControl(kSensorNameId);
  if (!r || !name) return;
  CString text;
  name->GetWindowText(text);
  // At most 99 characters and the terminator, whatever the edit holds.
  std::snprintf(r->SENSOR_POS, sizeof r->SENSOR_POS, "%s", text.GetString());
}

void CDlgSensor::OnTypeChange() {
  SENSORREC* r = Current();
  auto* type = static_cast<CComboBox*>(GetControl(kSensorTypeId));
  // The item index is the stored value, 0 for the first text and 1 for the second, as FillLists
  // adds them.
  if (r && type) r->SENSOR_TYPE = type->GetCurSel();
}

void CDlgSensor::OnIntervalChange() {
  SENSORREC* r = Current();
  auto* interval = static_cast<CComboBox*>(GetControl(kSensorIntervalId));
  if (!r || !interval) return;
  const int item = interval->GetCurSel();
  // The lower bound keeps out CB_ERR, which is -1 and comes when no item is selected.
  if (item >= 0 && item < static_cast<int>(std::size(kSensorIntervals))) r->CheckInterval = kSensorIntervals[item];
}

void CDlgSensor::OnCameraButton() {
  SENSORREC* r = Current();
  if (!r) return;
  auto* popup = new CDlgChannelSelect;
  popup->SetChannelCount(m_nChannelCount);
  // The popup gets the addresses of the count and the camera table in the record, so its choice
  // needs no copying back.
  popup->SetSelection(&r->CameraCount, r->Sen_Camera);
  popup->DoModal();
  delete popup;
  if (CWnd* cameras = GetControl(kSensorCamerasId)) {
    // The text is rebuilt from the record however the popup ended, so the result of DoModal is not
    // needed.
    cameras->SetWindowText(CameraText(*r, m_nChannelCount, "%d, ", IsLinked).c_str());
  }
}

void CDlgSensor::OnActionsButton() {
  SENSORREC* r = Current();
  if (!r) return;
  CString cameras;
  if (CWnd* edit = GetControl(kSensorCamerasId)) edit->GetWindowText(cameras);
  auto* popup = new CDlgEventAction;
  popup->SetChannelCount(theApp.m_nRelayCount, 0);
  // Only the value 1 counts as e-mail in use; any other is passed on as 0.
  popup->SetUseEmail(m_ConfigData.GetUseEmail() == 1 ? 1 : 0);
  popup->SetUseFtp(m_ConfigData.GetUseFtp());
  popup->SetActionData(r->pAction);
  popup->SetEventKind(kSensorEventKind);
  // The text of the camera field decides here: a sensor without linked cameras has an empty one
  // and gets 0, which leaves the popup's relay reaction disabled.
  popup->SetRelayOption(cameras.IsEmpty() ? 0 : 1);
  popup->DoModal();
  delete popup;
}

void CDlgSensor::OnRelayButton() {
  auto* popup = new CDlgRelay;
  popup->SetRelayData(m_ConfigData.GetRelayData());
  // The relays are written at once: they are no part of the page's Apply.
  if (popup->DoModal() == IDOK && !m_ConfigData.SaveRelays()) AfxMessageBox(SkinText(kTextSettingsNotSaved));
  delete popup;
}

// The first refused sensor ends the loop. If the third of four fails, the first two are already
// written and the fourth is not tried. The changed flag is set only after all were saved.
BOOL CDlgSensor::SaveAll() {
  corvane::WaitCursor wait;
  for (int i = 0; i < m_nSensorCount; ++i) {
    if (!m_ConfigData.SaveSensor(m_nChannelCount, i)) {
      AfxMessageBox(SkinText(kTextSettingsNotSaved));
      return FALSE;
    }
  }
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgSensor::OnApply() {
  // Nothing sets this back, so one successful Apply is enough for a later Cancel to write the
  // change records.
  if (SaveAll()) m_bApplied = TRUE;
}

void CDlgSensor::OnOkButton() { OnOK(); }

void CDlgSensor::OnOK() {
  // Leaving before WriteChangeLog means that a refused save produces no change records from this
  // OK.
  if (!SaveAll()) return;  // stays open with what the operator entered
  WriteChangeLog();
  EndDialog(IDOK);
}

void CDlgSensor::OnCancel() {
  if (m_bApplied) WriteChangeLog();
  EndDialog(IDCANCEL);
}

void CDlgSensor::WriteChangeLog() {
  if (!m_pSensors) return;
  SYSTEMTIME now{};
  // The time is read once, so the records of one closing all carry the same time.
  GetLocalTime(&now);
  m_SettingLog.OpenChangeLog();
  for (int i = 0; i < m_nSensorCount; ++i) {
    if (!m_bVisited[static_cast<size_t>(i)]) continue;
    const SENSORREC& r = m_pSensors[i];
    SETTINGLOGREC record{};
    // The stored index counts from 0, while the heading on the page counts from 1: "Sensor 3" is
    // logged as 2.
    record.itemIndex = static_cast<DWORD>(i);
    record.kind = kLogKindSensor;
    record.time = now;
    std::string text = std::string(theApp.m_strUserId.GetString()) + ", ";
    // The first letter is use, the second the event switch: a sensor out of use with its event on
    // gives "admin, X, O, Local Sensor" for the user admin.
    text += r.SENSOR_USE ? "O, " : "X, ";
    text += r.Sensor_Event ? "O, " : "X, ";
    text += "Local Sensor";
    SetSettingLogText(&record, text.c_str());
    m_SettingLog.Write(&record);
  }
  m_SettingLog.Close();
}
