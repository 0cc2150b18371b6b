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
#include "setup/controls/delete_control.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/system/dlg_event_action.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using corvane::controls::SkinKind;

using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 406;
constexpr int kHeight = 563;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kThresholdGroup = 1;
constexpr int kOptionGroup = 2;
constexpr int kSaveGroup = 3;
constexpr const char* kDateMask = "####-##-##";

struct PanelSpec {
  int id;
  int text;
};
constexpr PanelSpec kPanels[] = {{kWarningPanelDiskId, 444}, {kWarningPanelOptionId, 0}, {kWarningPanelDateId, 458}};
constexpr PanelSpec kLabels[] = {{kWarningLabel1Id, 445}, {kWarningLabel2Id, 459}, {kWarningLabel3Id, 460},
                                 {kWarningLabel4Id, 461}, {kWarningLabel5Id, 426}, {kWarningLabel6Id, 427}};

int SelectedIndex(CSkinCombo* combo) {
  if (!combo || !combo->GetSafeHwnd()) return CB_ERR;
  return combo->GetCurSel();
}

void Select(CSkinCombo* combo, int index) {
  if (combo && combo->GetSafeHwnd()) combo->SetCurSel(index);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDiskDateWarning, CSkinPopup)
  ON_BN_CLICKED(kWarningCloseId, &CDlgDiskDateWarning::OnCloseButton9200)
  ON_BN_CLICKED(kWarningSaveId, &CDlgDiskDateWarning::OnSave)
  ON_BN_CLICKED(kWarningActionsId, &CDlgDiskDateWarning::OnEventAction)
  ON_BN_CLICKED(kWarningNoDiskId, &CDlgDiskDateWarning::OnNoWarningRadio)
  ON_BN_CLICKED(kWarningAtThresholdId, &CDlgDiskDateWarning::OnWarnAtRadio)
  ON_BN_CLICKED(kWarningDateUseId, &CDlgDiskDateWarning::OnDateWarningCheck)
  ON_BN_CLICKED(kWarningEventUseId, &CDlgDiskDateWarning::OnEventCheck)
  ON_EN_CHANGE(kWarningTermId, &CDlgDiskDateWarning::OnTermChange)
END_MESSAGE_MAP()

CDlgDiskDateWarning::CDlgDiskDateWarning(CWnd* pParent) : CSkinPopup(pParent) {
  m_Controls.Own(m_pCloseButton, kWarningCloseId).Own(m_pSaveButton, kWarningSaveId);
  m_Controls.Own(m_pActionsButton, kWarningActionsId).Own(m_pNoWarningRadio, kWarningNoDiskId);
  m_Controls.Own(m_pWarnAtRadio, kWarningAtThresholdId).Own(m_pOption0Radio, kWarningOption0Id);
  m_Controls.Own(m_pOption1Radio, kWarningOption1Id).Own(m_pSave1Radio, kWarningSave1Id);
  m_Controls.Own(m_pSave0Radio, kWarningSave0Id).Own(m_pDateCheck, kWarningDateUseId);
  m_Controls.Own(m_pEventCheck, kWarningEventUseId).Own(m_pDateEdit, kWarningDateId).Own(m_pTermEdit, kWarningTermId);
  m_Controls.Own(m_pHourCombo, kWarningHourId).Own(m_pMinuteCombo, kWarningMinuteId);
  m_Controls.Own(m_pThresholdCombo, kWarningThresholdId);
  for (int i = 0; i < 3; ++i) m_Controls.Own(m_pPanels[i], static_cast<UINT>(kPanels[i].id));
  for (int i = 0; i < 6; ++i) m_Controls.Own(m_pLabels[i], static_cast<UINT>(kLabels[i].id));
}

CDlgDiskDateWarning::~CDlgDiskDateWarning() {
  DestroyControls();
  FreeEventAction(m_pActionCopy);
}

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
  if (nYear < 1601 || nYear > 9999 || nMonth < 1 || nMonth > 12 || nDay < 1) return FALSE;
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
  const int last = kDays[nMonth - 1] + (nMonth == 2 && leap ? 1 : 0);
  return nDay <= last;
}

BOOL CDlgDiskDateWarning::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kWarningBackgroundId);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  FillCombos();
  LoadValues();
  return TRUE;
}

void CDlgDiskDateWarning::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  CGdiHolder holder(&EngineSkin(kSkinSet));

  // Save and Close are made even where the skin lacks them: without them
  // the popup could not be left.
  if (!m_pCloseButton) {
    m_pCloseButton = MakePushButton(skin, kWarningCloseId, skin.Text(kTextCloseNoSave), skin.Rect(kWarningCloseId),
                                    this, kWarningCloseId);
  }
  if (!m_pSaveButton) {
    m_pSaveButton =
        MakePushButton(skin, kWarningSaveId, skin.Text(kTextOk), skin.Rect(kWarningSaveId), this, kWarningSaveId);
  }
  holder.CreateSkinButton(m_pActionsButton, kWarningActionsId, 569, this);

  struct Radio {
    CSkinButton*& slot;
    int id;
    int text;
    int group;
  };
  Radio radios[] = {{m_pNoWarningRadio, kWarningNoDiskId, 446, kThresholdGroup},
                    {m_pWarnAtRadio, kWarningAtThresholdId, 447, kThresholdGroup},
                    {m_pOption0Radio, kWarningOption0Id, 448, kOptionGroup},
                    {m_pOption1Radio, kWarningOption1Id, 449, kOptionGroup},
                    {m_pSave1Radio, kWarningSave1Id, 462, kSaveGroup},
                    {m_pSave0Radio, kWarningSave0Id, 463, kSaveGroup}};
  for (Radio& r : radios) {
    if (!r.slot) r.slot = MakeSkinRadio(skin, static_cast<UINT>(r.id), static_cast<UINT>(r.text), this, r.group);
  }
  holder.CreateSkinCheckBox(m_pDateCheck, kWarningDateUseId, SkinKind::kCheck, 457, this);
  holder.CreateSkinCheckBox(m_pEventCheck, kWarningEventUseId, SkinKind::kCheck, 568, this);

  if (!m_pDateEdit && skin.Defines(kWarningDateId)) {
    auto* edit = new CSkinMaskEdit;
    if (edit->Create(skin.Rect(kWarningDateId), this, kWarningDateId)) {
      edit->SetMask(kDateMask, '_');
      LOGFONT font{};
      if (skin.SkinFont(kWarningDateId, &font)) edit->SetFontIndirect(&font, TRUE);
    }
    m_pDateEdit = edit;
  }
  holder.CreateSkinEdit(m_pTermEdit, kWarningTermId, this);
  // Digits only as typed; pasted text is read as its leading digits.
  if (m_pTermEdit && m_pTermEdit->GetSafeHwnd()) m_pTermEdit->ModifyStyle(0, ES_NUMBER);

  holder.CreateSkinCombo(m_pHourCombo, kWarningHourId, SkinKind::kCombo, this);
  holder.CreateSkinCombo(m_pMinuteCombo, kWarningMinuteId, SkinKind::kCombo, this);
  holder.CreateSkinCombo(m_pThresholdCombo, kWarningThresholdId, SkinKind::kCombo, this);
  for (int i = 0; i < 3; ++i) {
    holder.CreateSkinPanel(m_pPanels[i], static_cast<UINT>(kPanels[i].id), static_cast<UINT>(kPanels[i].text), this);
  }
  for (int i = 0; i < 6; ++i) {
    holder.CreateSkinStatic(m_pLabels[i], static_cast<UINT>(kLabels[i].id), static_cast<UINT>(kLabels[i].text), this);
  }
  // The panels frame the controls: beneath them all, or they would cover
  // the labels made after them.
  for (CSkinPanel* panel : m_pPanels) {
    if (panel && panel->GetSafeHwnd()) {
      panel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}


void CDlgDiskDateWarning::FillCombos() {
  auto fill = [](CSkinCombo* combo, int count, const int* values) {
    if (!combo || !combo->GetSafeHwnd()) return;
    for (int i = 0; i < count; ++i) {
      CString text;
      text.Format("%d", values ? values[i] : i);
      combo->AddString(text);
    }
  };
  fill(m_pThresholdCombo, kThresholdCount, kThresholds);
  fill(m_pHourCombo, kHours, nullptr);
  fill(m_pMinuteCombo, kMinutes, nullptr);
}

void CDlgDiskDateWarning::EnableDateControls(BOOL bEnable) {
  EnableControl(m_pDateEdit, bEnable);
  EnableControl(m_pTermEdit, bEnable);
  EnableControl(m_pHourCombo, bEnable);
  EnableControl(m_pMinuteCombo, bEnable);
}

void CDlgDiskDateWarning::LoadValues() {
  if (!m_pSystem) return;
  const BOOL warn = m_Edit.threshold > 0;
  SetTicked(warn ? m_pWarnAtRadio : m_pNoWarningRadio, TRUE);
  EnableControl(m_pThresholdCombo, warn);
  int item = 0;
  for (int i = 0; i < kThresholdCount; ++i) {
    if (kThresholds[i] == m_Edit.threshold) item = i;
  }
  Select(m_pThresholdCombo, item);

  if (m_Edit.option == 0) SetTicked(m_pOption0Radio, TRUE);
  if (m_Edit.option == 1) SetTicked(m_pOption1Radio, TRUE);

  EnableDateControls(m_Edit.dateUse != 0);
  SetTicked(m_pDateCheck, m_Edit.dateUse != 0);

  int year = m_Edit.date[0];
  int month = m_Edit.date[1];
  int day = m_Edit.date[2];
  if (year == 0) {
    SYSTEMTIME today{};
    ::GetLocalTime(&today);
    year = today.wYear;
    month = today.wMonth;
    day = today.wDay;
  }
  if (m_pDateEdit && m_pDateEdit->GetSafeHwnd()) {
    CString digits;
    digits.Format("%04d%02d%02d", year, month, day);
    m_pDateEdit->SetText(digits);
  }

  // A stored hour or minute outside the lists shows no selection.
  Select(m_pHourCombo, m_Edit.time[0] >= 0 && m_Edit.time[0] < kHours ? m_Edit.time[0] : -1);
  Select(m_pMinuteCombo, m_Edit.time[1] >= 0 && m_Edit.time[1] < kMinutes ? m_Edit.time[1] : -1);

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



void CDlgDiskDateWarning::OnCloseButton9200() { EndDialog(IDCANCEL); }

void CDlgDiskDateWarning::OnNoWarningRadio() { EnableControl(m_pThresholdCombo, FALSE); }

void CDlgDiskDateWarning::OnWarnAtRadio() { EnableControl(m_pThresholdCombo, TRUE); }

void CDlgDiskDateWarning::OnDateWarningCheck() { EnableDateControls(IsTicked(m_pDateCheck)); }

void CDlgDiskDateWarning::OnEventCheck() { EnableControl(m_pActionsButton, IsTicked(m_pEventCheck)); }

void CDlgDiskDateWarning::OnTermChange() {
  if (!m_pTermEdit || !m_pTermEdit->GetSafeHwnd()) return;
  CString text;
  m_pTermEdit->GetWindowText(text);
  if (text.GetLength() <= kTermDigits) {
    m_Edit.term = std::atoi(text.GetString());
    return;
  }
  // The edit keeps what was typed; the term keeps its first seven digits.
  m_Edit.term = std::atoi(text.Left(kTermDigits).GetString());
  AfxMessageBox(FormatSkinText(Vizedod_54(kTextTooLong, kSkinSet), kTermDigits));
}

void CDlgDiskDateWarning::OnEventAction() { RunWarningEventActions(m_pActionCopy, m_nUseEmail); }

// Enter saves as the Save button does, rather than ending the popup with
// IDOK and nothing written.
void CDlgDiskDateWarning::OnOK() { OnSave(); }

void CDlgDiskDateWarning::OnSave() {
  Edit result = m_Edit;
  if (IsTicked(m_pNoWarningRadio)) {
    result.threshold = 0;
  } else if (IsTicked(m_pWarnAtRadio)) {
    const int item = SelectedIndex(m_pThresholdCombo);
    if (item >= 0 && item < kThresholdCount) result.threshold = kThresholds[item];
  }
  if (IsTicked(m_pOption0Radio)) result.option = 0;
  if (IsTicked(m_pOption1Radio)) result.option = 1;

  if (IsTicked(m_pDateCheck)) {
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
      return;
    }
    result.date[0] = year;
    result.date[1] = month;
    result.date[2] = day;
    const int hour = SelectedIndex(m_pHourCombo);
    const int minute = SelectedIndex(m_pMinuteCombo);
    if (hour >= 0) result.time[0] = hour;
    if (minute >= 0) result.time[1] = minute;
    result.dateUse = 1;
  } else {
    result.dateUse = 0;
  }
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
    CommitEventAction(m_pSystem->pDateWarningAction, m_pActionCopy);
    m_pActionCopy = nullptr;
  }
  m_Edit = result;
  EndDialog(IDOK);
}
