/*
 * Runs the popup that edits one camera's holidays, with m_Edit as the working copy between the
 * boxes, the hour matrix and the list. Opening fills the boxes, then copies the record's holidays
 * into list rows. From then on the list's cell texts hold the data: a click reads a row into
 * m_Edit and shows it, painting changes the codes in m_Edit, and Add and Modify write the boxes'
 * date and those codes back as text. Only OnSave touches the camera record, by turning the rows
 * into a new array.
 */
#include "setup/system/dlg_holiday.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/kernel_time.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/settings/recording_codes.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/core/windows/popup_registry.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kHolidayWidth = 820;
constexpr int kHolidayHeight = 470;
constexpr int kHolidayHours = 24;
constexpr int kCodeGroup = 100;
// The year box offers ten years: for 2026, 2021 to 2030 at entries 1 to 10, with the every-year
// entry at 0.
constexpr int kYearsBefore = 5;
constexpr int kYearsAfter = 4;
constexpr int kDateColumnWidth = 90;
constexpr int kHourColumnWidth = 26;
constexpr COLORREF kStartCell = 0xFFFFFF;

const char* HolidayText(int id) { return Vizedod_54(id, kSkinSet); }

// Gives an empty text for a missing box or a negative index. DateFromBoxes relies on that: a box
// without a selection (-1) reaches ComposeDate as a missing month or day.
CString ComboText(CSkinCombo* combo, int index) {
  CString text;
  if (combo && combo->GetSafeHwnd() && index >= 0) combo->GetLBText(index, text);
  return text;
}

// The first entry from `from` whose text begins with `number`, or -1.
int FindEntry(CSkinCombo* combo, int number, int from) {
  // The match is by prefix, so the order of the entries matters: month 1 finds "1" and not "10"
  // because "1" comes first. A value no entry starts with, such as month 0, gives -1, which as a
  // selection clears the box.
  if (!combo || !combo->GetSafeHwnd()) return -1;
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%d", number);
  for (int i = from; i < combo->GetCount(); ++i) {
    if (ComboText(combo, i).Left(static_cast<int>(std::strlen(prefix))) == prefix) return i;
  }
  return -1;
}

}  // namespace

// Other folders open this popup by name.
[[maybe_unused]] const bool registeredHoliday =
    RegisterPopupOpener<CDlgHoliday>(PopupName::kHoliday, [](CDlgHoliday& popup, PopupRecords& records) {
      popup.SetHolidayList(records.pCamera, records.nSensorCount);
    });

// One handler serves all six code radios, so their ids must stay consecutive from
// kHolidayFirstCodeId.
BEGIN_MESSAGE_MAP(CDlgHoliday, CSkinPopup)
  ON_BN_CLICKED(kHolidayCloseId, &CDlgHoliday::OnCloseButton)
  ON_BN_CLICKED(kHolidayOkId, &CDlgHoliday::OnSave)
  ON_BN_CLICKED(kHolidayAddId, &CDlgHoliday::OnAdd)
  ON_BN_CLICKED(kHolidayModifyId, &CDlgHoliday::OnModify)
  ON_BN_CLICKED(kHolidayDeleteId, &CDlgHoliday::OnDelete)
  ON_CONTROL_RANGE(BN_CLICKED, kHolidayFirstCodeId, kHolidayFirstCodeId + 5, &CDlgHoliday::OnCodeRadio)
END_MESSAGE_MAP()

CDlgHoliday::CDlgHoliday() : CSkinPopup(nullptr) {}

CDlgHoliday::~CDlgHoliday() { DestroyControls(); }

// Call this before the dialog is created: CreateControls reads the sensor count and LoadList the
// camera. The popup keeps the pointer itself, so the record must outlive it.
void CDlgHoliday::SetHolidayList(CAMERAREC* pCamera, int nSensorCount) {
  m_pCamera = pCamera;
  m_nSensorCount = nSensorCount;
}

CString CDlgHoliday::ComposeDate(const char* pszYear, const char* pszMonth, const char* pszDay) {
  if (!pszMonth || !*pszMonth || !pszDay || !*pszDay) return CString();
  CString date;
  // Month and day go through atoi and are padded, so "3" and "7" give "03-07". The year is copied
  // as text, and a null or empty one becomes "0000". IsDuplicate compares whole texts and needs
  // this one fixed form.
  date.Format("%s-%02d-%02d", pszYear && *pszYear ? pszYear : "0000", std::atoi(pszMonth), std::atoi(pszDay));
  return date;
}

// The order matters: InitEditor fills the boxes and sets today's defaults, and LoadList then
// searches those boxes for the first holiday. With no holidays LoadList returns early and the
// defaults stay.
BOOL CDlgHoliday::OnInitDialog() {
  StartPopup(kHolidayBackgroundId, kHolidayWidth, kHolidayHeight);
  InitEditor();
  LoadList();
  return TRUE;
}

void CDlgHoliday::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  // The tags tell the two hook rows apart in the callback below; they start at 1 because the other
  // rows pass 0 or nothing.
  enum Own { kMatrix = 1, kList };
  const ControlHook own = [&](const ControlSpec& row) -> CWnd* {
    if (row.own == kMatrix) {
      // A skin without the matrix leaves m_pMatrix null, which is why its users test it first.
      if (!build.skin.Defines(row.id)) return nullptr;
      return MakeScheduleMatrix(build.skin, row.id, build.skin.Rect(row.id), this, {kStartCell, 1, kHolidayHours},
                                {HolidayText(487), HolidayText(821), kRecordingCodes[1].color});
    }
    CSkinList* list = nullptr;
    build.holder.CreateSkinList(list, row.id, this);
    if (list && list->GetSafeHwnd()) {
      list->InsertColumn(0, HolidayText(825), LVCFMT_CENTER, kDateColumnWidth);
      // Column 0 is the date, so hour h sits in column h + 1. Every read and write of the list's
      // cells in this class keeps that shift.
      for (int h = 0; h < kHolidayHours; ++h) {
        CString heading;
        heading.Format("%d", h);
        list->InsertColumn(h + 1, heading, LVCFMT_CENTER, kHourColumnWidth);
      }
    }
    return list;
  };
  m_Controls.Build({{kHolidayCloseId, Type::kButton, 351, {}, m_pButtons[0]},
                    {kHolidayOkId, Type::kButton, 350, {}, m_pButtons[1]},
                    {kHolidayAddId, Type::kButton, 136, {}, m_pButtons[2]},
                    {kHolidayModifyId, Type::kButton, 320, {}, m_pButtons[3]},
                    {kHolidayDeleteId, Type::kButton, 138, {}, m_pButtons[4]},
                    {kHolidayMatrixId, Type::kHook, 0, {}, m_pMatrix, 0, kMatrix},
                    {kHolidayYearId, Type::kCombo, 0, SkinKind::kCombo, m_pYear},
                    {kHolidayMonthId, Type::kCombo, 0, SkinKind::kCombo, m_pMonth},
                    {kHolidayDayId, Type::kCombo, 0, SkinKind::kCombo, m_pDay},
                    {kHolidayFirstCodeId, Type::kRadio, 120, {}, m_pCodes[0], 0, 0, kCodeGroup},
                    {kHolidayFirstCodeId + 1, Type::kRadio, 121, {}, m_pCodes[1], 0, 0, kCodeGroup},
                    {kHolidayFirstCodeId + 2, Type::kRadio, 122, {}, m_pCodes[2], 0, 0, kCodeGroup},
                    {kHolidayFirstCodeId + 3, Type::kRadio, 123, {}, m_pCodes[3], 0, 0, kCodeGroup},
                    {kHolidayFirstCodeId + 4, Type::kRadio, 124, {}, m_pCodes[4], 0, 0, kCodeGroup},
                    {kHolidayFirstCodeId + 5, Type::kRadio, 125, {}, m_pCodes[5], 0, 0, kCodeGroup},
                    {kHolidayListId, Type::kHook, 0, {}, m_pList, 0, kList},
                    {kHolidayPanelId, Type::kPanel, 822, {}, m_pPanel},
                    {5167, Type::kStatic, 823, {}, m_pLabels[0]},
                    {5168, Type::kStatic, 824, {}, m_pLabels[1]},
                    {5169, Type::kStatic, 829, {}, m_pLabels[2]}},
                   build.holder, this, own);
  // Codes 2 and 5 go with sensors.
  if (m_nSensorCount <= 0) {
    // Code n belongs to index n - 1, so indexes 1 and 4 are codes 2 and 5. Only the choosing is
    // blocked; loaded hours with these codes are still shown and saved.
    EnableControl(m_pCodes[1], FALSE);
    EnableControl(m_pCodes[4], FALSE);
  }
}

// Sets the date only. The codes keep their values, so a caller wanting a fresh day must fill them
// as well.
void CDlgHoliday::EditorToday() {
  SYSTEMTIME today{};
  ::GetLocalTime(&today);
  m_Edit.year = today.wYear;
  m_Edit.month = today.wMonth;
  m_Edit.day = today.wDay;
}

void CDlgHoliday::InitEditor() {
  SYSTEMTIME today{};
  ::GetLocalTime(&today);
  auto fill = [](CSkinCombo* combo, int first, int last) {
    if (!combo || !combo->GetSafeHwnd()) return;
    for (int n = first; n <= last; ++n) {
      CString text;
      text.Format("%d", n);
      combo->AddString(text);
    }
  };
  if (m_pYear && m_pYear->GetSafeHwnd()) {
    m_pYear->AddString(HolidayText(kTextEveryYear));
    fill(m_pYear, today.wYear - kYearsBefore, today.wYear + kYearsAfter);
    // Entry 0 is the every-year text, so the current year lies one past the kYearsBefore earlier
    // ones, at entry 6.
    m_pYear->SetCurSel(kYearsBefore + 1);
  }
  fill(m_pMonth, 1, 12);
  fill(m_pDay, 1, 31);
  if (m_pMonth && m_pMonth->GetSafeHwnd()) m_pMonth->SetCurSel(today.wMonth - 1);
  if (m_pDay && m_pDay->GetSafeHwnd()) m_pDay->SetCurSel(today.wDay - 1);
  SetTicked(m_pCodes[0], TRUE);
  // Add takes its codes from m_Edit and not from the matrix, so both start at code 1 here.
  // Painting only the matrix would store zeros for hours the user never touched.
  std::fill(std::begin(m_Edit.codes), std::end(m_Edit.codes), 1);
  if (m_pMatrix) {
    for (int h = 0; h < kHolidayHours; ++h) m_pMatrix->SetCellValue(0, h, kRecordingCodes[1].color);
    m_pMatrix->Redraw();
  }
}

void CDlgHoliday::LoadList() {
  // Leaving early keeps what InitEditor set up: today, with code 1 in all hours.
  if (!m_pCamera || m_pCamera->Holiday_Count < 1 || !m_pCamera->pHolidays) return;
  const HOLIDAYREC& first = m_pCamera->pHolidays[0];
  std::sscanf(first.Date, "%d-%d-%d", &m_Edit.year, &m_Edit.month, &m_Edit.day);
  std::copy(std::begin(first.Hours), std::end(first.Hours), m_Edit.codes);
  if (m_pList && m_pList->GetSafeHwnd()) {
    for (int i = 0; i < m_pCamera->Holiday_Count; ++i) {
      const HOLIDAYREC& holiday = m_pCamera->pHolidays[i];
      // The buffer is one byte longer than the field and zeroed, so the text ends even when Date
      // fills its whole field.
      char date[sizeof holiday.Date + 1] = {};
      std::memcpy(date, holiday.Date, sizeof holiday.Date);
      const int row = m_pList->InsertItem(m_pList->GetItemCount(), date);
      for (int h = 0; h < kHolidayHours; ++h) m_pList->SetItemText(row, h + 1, RecordingCodeText(holiday.Hours[h]));
    }
    // Row 0 is selected because the editor shows the first holiday and m_nCurrentRow starts at 0;
    // the three must agree.
    m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  ShowEditor();
}

void CDlgHoliday::ShowEditor() {
  if (m_pYear && m_pYear->GetSafeHwnd()) {
    int entry = 0;
    if (m_Edit.year != 0) {
      // The search starts at 1 to pass over the every-year entry, which stands for year 0.
      entry = FindEntry(m_pYear, m_Edit.year, 1);
      if (entry < 0 && FindEntry(m_pYear, m_Edit.year, 0) == 0) entry = 0;
      if (entry < 0 && m_Edit.year > 0) {
        // A year outside the box's ten joins them in order, so it is shown
        // and Add and Modify keep it.
        int at = 1;
        while (at < m_pYear->GetCount() && std::atoi(ComboText(m_pYear, at).GetString()) < m_Edit.year) ++at;
        CString text;
        text.Format("%d", m_Edit.year);
        entry = m_pYear->InsertString(at, text);
      }
    }
    m_pYear->SetCurSel(entry);
  }
  if (m_pMonth && m_pMonth->GetSafeHwnd()) m_pMonth->SetCurSel(FindEntry(m_pMonth, m_Edit.month, 0));
  if (m_pDay && m_pDay->GetSafeHwnd()) m_pDay->SetCurSel(FindEntry(m_pDay, m_Edit.day, 0));
  if (m_pMatrix) {
    for (int h = 0; h < kHolidayHours; ++h) {
      COLORREF color = 0;
      if (RecordingCodeColor(m_Edit.codes[h], &color)) m_pMatrix->SetCellValue(0, h, color);
    }
    m_pMatrix->Redraw();
    // The paint colour goes back to code 1 together with the first radio ticked below, so the
    // radio shown and the colour painted match after each reload.
    m_pMatrix->SetPaintColor(kRecordingCodes[1].color);
  }
  SetTicked(m_pCodes[0], TRUE);
}

int CDlgHoliday::SelectedRow() const {
  if (!m_pList || !m_pList->GetSafeHwnd()) return -1;
  return m_pList->GetNextItem(-1, LVNI_SELECTED);
}

// The list's absence is tested first so that the message appears only when there is a list to
// select from. A result of 0 or more therefore also tells the caller that m_pList can be used.
int CDlgHoliday::RowToChange() const {
  if (!m_pList || !m_pList->GetSafeHwnd()) return -1;
  const int selected = SelectedRow();
  if (selected < 0) AfxMessageBox(HolidayText(kTextNoRow));
  return selected;
}

BOOL CDlgHoliday::DateFromBoxes(CString& date) {
  const int year = SelectionOf(m_pYear);
  // Entry 0 holds a worded text and not a number, so it is replaced by "0000", as is a year box
  // without a selection.
  const CString yearText = year <= 0 ? CString("0000") : ComboText(m_pYear, year);
  date = ComposeDate(yearText, ComboText(m_pMonth, m_pMonth ? m_pMonth->GetCurSel() : -1),
                     ComboText(m_pDay, m_pDay ? m_pDay->GetCurSel() : -1));
  if (date.IsEmpty()) {
    AfxMessageBox(HolidayText(kTextNoMonthOrDay));
    return FALSE;
  }
  return TRUE;
}

// Compares the date texts exactly, so "0000-12-25" and "2026-12-25" count as different dates.
// Modify passes its selected row as nExceptRow so that keeping the date is no clash; Add passes
// -1, which excludes no row. The caller must have checked m_pList.
BOOL CDlgHoliday::IsDuplicate(const CString& date, int nExceptRow) const {
  for (int row = 0; row < m_pList->GetItemCount(); ++row) {
    if (row != nExceptRow && m_pList->GetItemText(row, 0) == date) return TRUE;
  }
  return FALSE;
}

// Writes the date and m_Edit's codes as cell texts. With bKeepUnknown, as Modify uses it, an hour
// whose code is outside 1 to 6 keeps the text it has; without it, as for Add's new row, such an
// hour gets the text of code 0.
void CDlgHoliday::WriteRow(int nRow, const CString& date, bool bKeepUnknown) {
  m_pList->SetItemText(nRow, 0, date);
  for (int h = 0; h < kHolidayHours; ++h) {
    const int code = m_Edit.codes[h];
    if (bKeepUnknown && (code < 1 || code > 6)) continue;
    m_pList->SetItemText(nRow, h + 1, RecordingCodeText(code >= 1 && code <= 6 ? code : 0));
  }
}

void CDlgHoliday::OnAdd() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  CString date;
  if (!DateFromBoxes(date)) return;
  if (IsDuplicate(date, -1)) {
    AfxMessageBox(HolidayText(kTextDuplicateDate));
    return;
  }
  // The settings keep at most this many holidays per camera.
  if (m_pList->GetItemCount() >= kMaxHolidays) {
    AfxMessageBox(HolidayText(kTextTooManyHolidays));
    return;
  }
  const int row = m_pList->InsertItem(m_pList->GetItemCount(), date);
  WriteRow(row, date, false);
}

void CDlgHoliday::OnModify() {
  const int selected = RowToChange();
  if (selected < 0) return;
  CString date;
  if (!DateFromBoxes(date)) return;
  if (IsDuplicate(date, selected)) {
    AfxMessageBox(HolidayText(kTextDuplicateDate));
    return;
  }
  if (m_nCurrentRow < m_pList->GetItemCount()) WriteRow(m_nCurrentRow, date, true);
}

// The reverse of WriteRow: parses a row's texts into m_Edit. An empty hour cell takes nEmptyCode,
// and a text that gives no positive code becomes 0. An empty date means today.
void CDlgHoliday::LoadRow(int nRow, int nEmptyCode) {
  const CString date = m_pList->GetItemText(nRow, 0);
  if (date.IsEmpty()) {
    EditorToday();
  } else {
    std::sscanf(date.GetString(), "%d-%d-%d", &m_Edit.year, &m_Edit.month, &m_Edit.day);
  }
  for (int h = 0; h < kHolidayHours; ++h) {
    const CString text = m_pList->GetItemText(nRow, h + 1);
    const int code = RecordingCodeOfText(text.GetString());
    m_Edit.codes[h] = text.IsEmpty() ? nEmptyCode : (code > 0 ? code : 0);
  }
}

void CDlgHoliday::OnDelete() {
  const int selected = RowToChange();
  if (selected < 0) return;
  m_pList->DeleteItem(selected);
  m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_nCurrentRow = 0;
  // Passing 1 makes empty hours show as code 1. A row 0 without any text, as when the last holiday
  // was deleted, thus gives today with code 1 throughout, like a newly opened empty list.
  LoadRow(0, 1);
  ShowEditor();
}

void CDlgHoliday::OnListClick() {
  const int selected = SelectedRow();
  if (selected >= 0) {
    // Cleared first because sscanf leaves the fields it cannot parse unchanged; they would
    // otherwise keep the previous row's values.
    m_Edit = Editor{};
    LoadRow(selected, 0);
    ShowEditor();
    m_nCurrentRow = selected;
    return;
  }
  // A click that leaves no row selected resets the editor to today with code 1 in all hours.
  EditorToday();
  std::fill(std::begin(m_Edit.codes), std::end(m_Edit.codes), 1);
  ShowEditor();
}

void CDlgHoliday::OnCodeRadio(UINT nId) {
  if (!m_pMatrix) return;
  COLORREF color = 0;
  // The ids count up with the codes: kHolidayFirstCodeId + 2 gives code 3.
  if (RecordingCodeColor(static_cast<int>(nId) - kHolidayFirstCodeId + 1, &color)) m_pMatrix->SetPaintColor(color);
}

BOOL CDlgHoliday::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kHolidayMatrixId) && m_pMatrix) {
    const auto* change = reinterpret_cast<const NMSCHEDULE*>(lParam);
    // The reported columns are clamped to 0 to 23, since h indexes m_Edit.codes.
    for (int h = std::max(change->nFirstColumn, 0); h <= change->nLastColumn && h < kHolidayHours; ++h) {
      const int code = RecordingCodeOfColor(m_pMatrix->GetCellValue(0, h));
      // A colour that matches no code leaves the hour's code as it was.
      if (code >= 0) m_Edit.codes[h] = code;
    }
  } else if (header && header->idFrom == static_cast<UINT_PTR>(kHolidayListId) && header->code == NM_CLICK) {
    OnListClick();
  }
  return CDlgPopup::OnNotify(wParam, lParam, pResult);
}

// Enter confirms as the OK button does.
void CDlgHoliday::OnOK() { OnSave(); }

void CDlgHoliday::OnSave() {
  // Without a list or a camera there is nothing to store, yet the popup still closes with IDOK.
  if (!m_pList || !m_pList->GetSafeHwnd() || !m_pCamera) {
    EndDialog(IDOK);
    return;
  }
  // LoadList puts no limit on the rows it inserts, so the cap is applied here too; rows past
  // kMaxHolidays are dropped.
  const int rows = std::min(m_pList->GetItemCount(), kMaxHolidays);
  // The parentheses zero the records. At least one is allocated, so pHolidays is not null even
  // when the count is 0.
  auto* holidays = new HOLIDAYREC[rows > 0 ? rows : 1]();
  for (int row = 0; row < rows; ++row) {
    std::snprintf(holidays[row].Date, sizeof holidays[row].Date, "%s", m_pList->GetItemText(row, 0).GetString());
    for (int h = 0; h < kHolidayHours; ++h) {
      const int code = RecordingCodeOfText(m_pList->GetItemText(row, h + 1).GetString());
      // An empty cell or an unknown text is stored as 0, so a loaded code 9, shown empty, comes
      // back as 0.
      holidays[row].Hours[h] = code > 0 ? code : 0;
    }
  }
  // The old array is freed only after the new one is filled. The record owns its array, which must
  // come from new[] to match this delete[].
  delete[] m_pCamera->pHolidays;
  m_pCamera->pHolidays = holidays;
  m_pCamera->Holiday_Count = rows;
  EndDialog(IDOK);
}
