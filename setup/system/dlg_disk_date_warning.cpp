/*
 * Runs a modal popup that edits a private copy of a system record's disk and date warning
 * settings. SetWarningData must come before the popup is shown: it fills m_Edit and the event
 * action copy, from which LoadValues sets the controls once the combos have their items. While the
 * popup is open most handlers just enable or disable controls; the term and the event actions
 * change the copies directly. OnSave reads the remaining controls into a local result, checks the
 * date, and only then writes to the record and ends the dialog. Leaving without saving drops the
 * copies.
 */
#include "setup/system/dlg_disk_date_warning.h"

#include <cstdio>
#include <cstdlib>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel_time.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_mask_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/system/dlg_event_action.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kDiskDateWarningWidth = 406;
constexpr int kDiskDateWarningHeight = 563;
constexpr int kDiskDateWarningHours = 24;
constexpr int kDiskDateWarningMinutes = 60;
// The two radios of each question share one group number, and the three questions have different
// ones, so that a choice in one does not undo a choice in another.
constexpr int kThresholdGroup = 1;
constexpr int kOptionGroup = 2;
constexpr int kSaveGroup = 3;
// The dashes are also what OnSave's scan expects between the numbers, so the mask and that format
// have to change together.
constexpr const char* kDateMask = "####-##-##";

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDiskDateWarning, CSkinPopup)
  ON_BN_CLICKED(kWarningCloseId, &CDlgDiskDateWarning::OnCloseButton)
  ON_BN_CLICKED(kWarningSaveId, &CDlgDiskDateWarning::OnSave)
  ON_BN_CLICKED(kWarningActionsId, &CDlgDiskDateWarning::OnEventAction)
  ON_BN_CLICKED(kWarningNoDiskId, &CDlgDiskDateWarning::OnNoWarningRadio)
  ON_BN_CLICKED(kWarningAtThresholdId, &CDlgDiskDateWarning::OnWarnAtRadio)
  ON_BN_CLICKED(kWarningDateUseId, &CDlgDiskDateWarning::OnDateWarningCheck)
  ON_BN_CLICKED(kWarningEventUseId, &CDlgDiskDateWarning::OnEventCheck)
  ON_EN_CHANGE(kWarningTermId, &CDlgDiskDateWarning::OnTermChange)
END_MESSAGE_MAP()

CDlgDiskDateWarning::CDlgDiskDateWarning(CWnd* pParent) : CSkinPopup(pParent) {}

// After a save m_pActionCopy is null, since the copy was handed to the record; otherwise the copy
// still belongs to the popup and is freed here.
CDlgDiskDateWarning::~CDlgDiskDateWarning() {
  DestroyControls();
  FreeEventAction(m_pActionCopy);
}

// Keeps the pointer as well as the copies, because OnSave writes through it: the record must
// outlive the popup. A second call frees the earlier action copy before taking a new one.
void CDlgDiskDateWarning::SetWarningData(SYSTEMREC* pSystem) {
  if (!pSystem) return;
  m_pSystem = pSystem;
  FreeEventAction(m_pActionCopy);
  m_pActionCopy = CopyEventAction(pSystem->pDateWarningAction);
  m_Edit.threshold = pSystem->DiskWarning_Value;
  m_Edit.option = pSystem->DiskWarning_Option;
  m_Edit.save = pSystem->DiskWarning_Save;
  m_Edit.dateUse = pSystem->DATEWARNING_USE;
  for (int i = 0; i < 3; ++i) m_Edit.date[i] = pSystem->DATEWARNING_STARTDATE[i];
  for (int i = 0; i < 2; ++i) m_Edit.time[i] = pSystem->DATEWARNING_TIME[i];
  m_Edit.term = pSystem->DATEWARNING_TERM;
  m_Edit.eventUse = pSystem->DATEWARNING_Event;
}

BOOL CDlgDiskDateWarning::IsCalendarDate(int nYear, int nMonth, int nDay) {
  // The month is checked before it is used as an index into kDays, so this test has to stay first.
  if (nYear < 1601 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1) return FALSE;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A century year is a leap year only when 400 divides it: 2000 is one, 1900 is not. For February
  // 2024 the last day becomes 28 + 1 = 29.
  const bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
  const int last = kDays[nMonth - 1] + (nMonth == 2 && leap ? 1 : 0);
  return nDay <= last;
}

BOOL CDlgDiskDateWarning::OnInitDialog() {
  StartPopup(kWarningBackgroundId, kDiskDateWarningWidth, kDiskDateWarningHeight);
  // The combos are filled before LoadValues, which selects items by index and needs them to be
  // there.
  FillCombos();
  LoadValues();
  return TRUE;
}

void CDlgDiskDateWarning::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  // The date edit: masked as a date, in the skin's font when it has one.
  const ControlHook dateEdit = [&](const ControlSpec& row) -> CWnd* {
    // Null means the skin has no such control, and m_pDateEdit then stays null. An edit whose
    // window could not be created is still returned, so users of the pointer test both it and its
    // window handle.
    if (!build.skin.Defines(row.id)) return nullptr;
    auto* edit = new CSkinMaskEdit;
    if (edit->Create(build.skin.Rect(row.id), this, row.id)) {
      edit->SetMask(kDateMask, '_');
      LOGFONT font{};
      if (build.skin.SkinFont(row.id, &font)) edit->SetFontIndirect(&font, TRUE);
    }
    return edit;
  };
  // Save and Close are made even where the skin lacks them: without them
  // the popup could not be left.
  m_Controls.Build({{kWarningCloseId, Type::kPushButton, kTextCloseNoSave, {}, m_pCloseButton},
                    {kWarningSaveId, Type::kPushButton, kTextOk, {}, m_pSaveButton},
                    {kWarningActionsId, Type::kButton, 569, {}, m_pActionsButton},
                    {kWarningNoDiskId, Type::kRadio, 446, {}, m_pNoWarningRadio, 0, 0, kThresholdGroup},
                    {kWarningAtThresholdId, Type::kRadio, 447, {}, m_pWarnAtRadio, 0, 0, kThresholdGroup},
                    {kWarningOption0Id, Type::kRadio, 448, {}, m_pOption0Radio, 0, 0, kOptionGroup},
                    {kWarningOption1Id, Type::kRadio, 449, {}, m_pOption1Radio, 0, 0, kOptionGroup},
                    {kWarningSave1Id, Type::kRadio, 462, {}, m_pSave1Radio, 0, 0, kSaveGroup},
                    {kWarningSave0Id, Type::kRadio, 463, {}, m_pSave0Radio, 0, 0, kSaveGroup},
                    {kWarningDateUseId, Type::kCheck, 457, SkinKind::kCheck, m_pDateCheck},
                    {kWarningEventUseId, Type::kCheck, 568, SkinKind::kCheck, m_pEventCheck},
                    {kWarningDateId, Type::kHook, 0, {}, m_pDateEdit},
                    {kWarningTermId, Type::kEdit, 0, {}, m_pTermEdit},
                    {kWarningHourId, Type::kCombo, 0, SkinKind::kCombo, m_pHourCombo},
                    {kWarningMinuteId, Type::kCombo, 0, SkinKind::kCombo, m_pMinuteCombo},
                    {kWarningThresholdId, Type::kCombo, 0, SkinKind::kCombo, m_pThresholdCombo},
                    {kWarningPanelDiskId, Type::kPanel, 444, {}, m_pPanels[0]},
                    {kWarningPanelOptionId, Type::kPanel, 0, {}, m_pPanels[1]},
                    {kWarningPanelDateId, Type::kPanel, 458, {}, m_pPanels[2]},
                    {kWarningLabel1Id, Type::kStatic, 445, {}, m_pLabels[0]},
                    {kWarningLabel2Id, Type::kStatic, 459, {}, m_pLabels[1]},
                    {kWarningLabel3Id, Type::kStatic, 460, {}, m_pLabels[2]},
                    {kWarningLabel4Id, Type::kStatic, 461, {}, m_pLabels[3]},
                    {kWarningLabel5Id, Type::kStatic, 426, {}, m_pLabels[4]},
                    {kWarningLabel6Id, Type::kStatic, 427, {}, m_pLabels[5]}},
                   build.holder, this, dateEdit);
  // Digits only as typed; pasted text is read as its leading digits.
  if (m_pTermEdit && m_pTermEdit->GetSafeHwnd()) m_pTermEdit->ModifyStyle(0, ES_NUMBER);
  // The panels frame the controls: beneath them all, or they would cover
  // the labels made after them.
  for (CSkinPanel* panel : m_pPanels) {
    if (panel && panel->GetSafeHwnd()) {
      // Only the stacking order changes; the flags keep position, size and activation as they are.
      panel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

void CDlgDiskDateWarning::FillCombos() {
  // Without a value table each item's text is its own index, so the selected index is the hour or
  // minute itself. The threshold combo goes through kThresholds instead, in both directions.
  auto fill = [](CSkinCombo* combo, int count, const int* values) {
    if (!combo || !combo->GetSafeHwnd()) return;
    for (int i = 0; i < count; ++i) {
      CString text;
      text.Format("%d", values ? values[i] : i);
      combo->AddString(text);
    }
  };
  fill(m_pThresholdCombo, kThresholdCount, kThresholds);
  fill(m_pHourCombo, kDiskDateWarningHours, nullptr);
  fill(m_pMinuteCombo, kDiskDateWarningMinutes, nullptr);
}

void CDlgDiskDateWarning::EnableDateControls(BOOL bEnable) {
  EnableControl(m_pDateEdit, bEnable);
  EnableControl(m_pTermEdit, bEnable);
  EnableControl(m_pHourCombo, bEnable);
  EnableControl(m_pMinuteCombo, bEnable);
}

void CDlgDiskDateWarning::LoadValues() {
  // Without a record the controls keep the state they were created with.
  if (!m_pSystem) return;
  const BOOL warn = m_Edit.threshold > 0;
  SetTicked(warn ? m_pWarnAtRadio : m_pNoWarningRadio, TRUE);
  EnableControl(m_pThresholdCombo, warn);
  // A stored value that is not in kThresholds, 0 included, selects the first item, 99. With 0 the
  // combo is also disabled, and "no warning" is ticked.
  int item = 0;
  for (int i = 0; i < kThresholdCount; ++i) {
    if (kThresholds[i] == m_Edit.threshold) item = i;
  }
  SetSelectionOf(m_pThresholdCombo, item);

  // Any other stored value ticks neither radio, and OnSave then keeps it as it was.
  if (m_Edit.option == 0) SetTicked(m_pOption0Radio, TRUE);
  if (m_Edit.option == 1) SetTicked(m_pOption1Radio, TRUE);

  EnableDateControls(m_Edit.dateUse != 0);
  SetTicked(m_pDateCheck, m_Edit.dateUse != 0);

  int year = m_Edit.date[0];
  int month = m_Edit.date[1];
  int day = m_Edit.date[2];
  // Year 0 stands for no start date yet, and today's local date is offered. It reaches the record
  // only if the operator saves with the date warning ticked.
  if (year == 0) {
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    year = today.wYear;
    month = today.wMonth;
    day = today.wDay;
  }
  if (m_pDateEdit && m_pDateEdit->GetSafeHwnd()) {
    CString digits;
    // Eight digits without the dashes, matching the eight places of the mask: 5 March 2024 is
    // "20240305".
    digits.Format("%04d%02d%02d", year, month, day);
    m_pDateEdit->SetText(digits);
  }

  // A stored hour or minute outside the lists shows no selection.
  SetSelectionOf(m_pHourCombo, m_Edit.time[0] >= 0 && m_Edit.time[0] < kDiskDateWarningHours ? m_Edit.time[0] : -1);
  SetSelectionOf(m_pMinuteCombo, m_Edit.time[1] >= 0 && m_Edit.time[1] < kDiskDateWarningMinutes ? m_Edit.time[1] : -1);

  if (m_pTermEdit && m_pTermEdit->GetSafeHwnd()) {
    CString term;
    term.Format("%d", m_Edit.term);
    m_pTermEdit->SetWindowText(term);
  }

  if (m_Edit.save == 1) SetTicked(m_pSave1Radio, TRUE);
  if (m_Edit.save == 0) SetTicked(m_pSave0Radio, TRUE);

  SetTicked(m_pEventCheck, m_Edit.eventUse != 0);
  EnableControl(m_pActionsButton, m_Edit.eventUse != 0);
}

// This and the next three handlers only change what can be operated. The choices themselves are
// read from the controls by OnSave.
void CDlgDiskDateWarning::OnNoWarningRadio() { EnableControl(m_pThresholdCombo, FALSE); }

void CDlgDiskDateWarning::OnWarnAtRadio() { EnableControl(m_pThresholdCombo, TRUE); }

void CDlgDiskDateWarning::OnDateWarningCheck() { EnableDateControls(IsTicked(m_pDateCheck)); }

void CDlgDiskDateWarning::OnEventCheck() { EnableControl(m_pActionsButton, IsTicked(m_pEventCheck)); }

// The term is taken over at each change, unlike the other fields, so OnSave does not read this
// edit and relies on m_Edit.term being current. An emptied edit gives 0.
void CDlgDiskDateWarning::OnTermChange() {
  if (!m_pTermEdit || !m_pTermEdit->GetSafeHwnd()) return;
  CString text;
  m_pTermEdit->GetWindowText(text);
  // Seven digits give at most 9999999, which fits an int, so the conversion cannot overflow.
  if (text.GetLength() <= kTermDigits) {
    m_Edit.term = std::atoi(text.GetString());
    return;
  }
  // The edit keeps what was typed; the term keeps its first seven digits.
  m_Edit.term = std::atoi(text.Left(kTermDigits).GetString());
  AfxMessageBox(FormatSkinText(Vizedod_54(kTextTooLong, kSkinSet), kTermDigits));
}

// Works on the popup's own copy, so changes made in that dialog reach the record only through
// OnSave.
void CDlgDiskDateWarning::OnEventAction() { RunWarningEventActions(m_pActionCopy, m_nUseEmail); }

// Enter saves as the Save button does, rather than ending the popup with
// IDOK and nothing written.
void CDlgDiskDateWarning::OnOK() { OnSave(); }

// Starts from m_Edit, so a field whose control is missing or has no selection mostly keeps its
// stored value. All changes go to a local result until the date has passed; a refused date thus
// leaves both m_Edit and the record untouched.
void CDlgDiskDateWarning::OnSave() {
  Edit result = m_Edit;
  if (IsTicked(m_pNoWarningRadio)) {
    result.threshold = 0;
  } else if (IsTicked(m_pWarnAtRadio)) {
    const int item = SelectionOf(m_pThresholdCombo);
    // Turns the list position back into a percentage: item 6 is 85. With no selection the stored
    // threshold stays.
    if (item >= 0 && item < kThresholdCount) result.threshold = kThresholds[item];
  }
  if (IsTicked(m_pOption0Radio)) result.option = 0;
  if (IsTicked(m_pOption1Radio)) result.option = 1;

  if (IsTicked(m_pDateCheck)) {
    // The zeros matter: the scan leaves unread parts alone, so "2024-__-__" yields month 0 and day
    // 0 and is refused below, as is a missing edit.
    int year = 0;
    int month = 0;
    int day = 0;
    if (m_pDateEdit && m_pDateEdit->GetSafeHwnd()) {
      CString text;
      m_pDateEdit->GetWindowText(text);
      std::sscanf(text.GetString(), "%d-%d-%d", &year, &month, &day);
    }
    if (!IsCalendarDate(year, month, day)) {
      AfxMessageBox(Vizedod_54(kTextBadDate, kSkinSet));
      // Returning without EndDialog keeps the popup open for correction.
      return;
    }
    result.date[0] = year;
    result.date[1] = month;
    result.date[2] = day;
    const int hour = SelectionOf(m_pHourCombo);
    const int minute = SelectionOf(m_pMinuteCombo);
    // A negative index means nothing is selected, as for a stored hour outside the list, and the
    // old value is kept.
    if (hour >= 0) result.time[0] = hour;
    if (minute >= 0) result.time[1] = minute;
    result.dateUse = 1;
  } else {
    // Only the use flag is cleared, so the stored date and time are there again when the warning
    // is next ticked.
    result.dateUse = 0;
  }
  // Unlike the options above, this has a default: unless the 0 radio is ticked, 1 is stored.
  result.save = IsTicked(m_pSave0Radio) ? 0 : 1;
  result.eventUse = IsTicked(m_pEventCheck);

  if (m_pSystem) {
    m_pSystem->DiskWarning_Value = result.threshold;
    m_pSystem->DiskWarning_Option = result.option;
    m_pSystem->DiskWarning_Save = result.save;
    m_pSystem->DATEWARNING_USE = result.dateUse;
    for (int i = 0; i < 3; ++i) m_pSystem->DATEWARNING_STARTDATE[i] = result.date[i];
    for (int i = 0; i < 2; ++i) m_pSystem->DATEWARNING_TIME[i] = result.time[i];
    m_pSystem->DATEWARNING_TERM = result.term;
    m_pSystem->DATEWARNING_Event = result.eventUse;
    // The pointer is cleared right after the commit so that the destructor does not free an action
    // record the system record now uses.
    CommitEventAction(m_pSystem->pDateWarningAction, m_pActionCopy);
    m_pActionCopy = nullptr;
  }
  // Keeps GetTerm and the other edited values in step with what was saved after the dialog has
  // ended.
  m_Edit = result;
  EndDialog(IDOK);
}
