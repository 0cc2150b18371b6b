/*
 * Edits one section entry in a popup. The setters put the incoming values into members,
 * OnInitDialog lays the popup out and shows those members in the controls, and OnOK reads the
 * controls back into the same members for the getters. The kind decides which controls carry which
 * value, so Layout, Init and OnOK branch on it and must agree. Event actions take a second path:
 * they are edited in a work copy, which OnOK puts into the entry's record or keeps as a new one
 * for the caller to take.
 */
#include "setup/pos/dlg_pos_section_entry.h"

#include <cstdlib>
#include <vector>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/has_window.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/config_data.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/pos/pos_event_info.h"
#include "setup/pos/pos_popup_ids.h"
#include "setup/core/windows/popup_registry.h"

using namespace corvane::controls;
using namespace corvane::pos;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 235;
constexpr int kHideStringHeight = 100;
// The event action dialog sees a POS entry as event kind 6 with relay option 1.
constexpr int kEventKindPos = 6;
constexpr int kRelayOptionPos = 1;
// A third code of 8 marks an entry whose offset the editor set.
constexpr int kSubCodeOffset = 8;

const char* const kRepresentations[] = {"Hexa", "Ascii"};
const char* const kPositions[] = {"None", "Start", "End"};
// Combo order; index 8 stands for code 9.
const char* const kComparisons[] = {"=", "<", "<=", ">", ">=", "~", "Until (IN)", "Until (EX)", "None"};
// The first six entries of kComparisons suit every kind shown here; the two Until entries and
// "None" are offered just for an Invalid entry that has a position, see Init and OnPositionChange.
constexpr int kShortComparisons = 6;
constexpr int kAllComparisons = 9;

struct Label {
  int id;
  int text;
};
// Labels in the order of m_pLabels, with the texts of the general kinds.
constexpr Label kLabels[8] = {{kEntryLabel1, kTextRepresentation}, {kEntryLabel2, kTextPosition},
                              {kEntryLabel5, kTextPosition},       {kEntryLabel3, kTextComparison},
                              {kEntryLabel4, kTextData},           {kEntryOffsetLabel, kTextOffset},
                              {kEntryReplaceOffsetLabel, kTextOffset}, {kEntryLengthLabel, kTextLength}};

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kPosPopupSkinSet); }

// Emptying the list drops the selection too, so a caller that refills a combo has to select again
// afterwards.
void Fill(CComboBox* combo, const char* const* texts, int count) {
  if (!combo || !combo->GetSafeHwnd()) return;
  combo->ResetContent();
  for (int i = 0; i < count; ++i) combo->AddString(texts[i]);
}

// An index past the end of the list leaves the combo without a selection, which TakeChoice later
// reads as "keep the incoming code".
void Select(CComboBox* combo, int index) {
  if (combo && combo->GetSafeHwnd()) combo->SetCurSel(index);
}

// The selected index, or -1 (none, or no combo).
int Selected(CComboBox* combo) { return combo && combo->GetSafeHwnd() ? combo->GetCurSel() : -1; }

// Takes a combo's choice into `code`; no choice keeps the code.
void TakeChoice(CComboBox* combo, int& code) {
  const int index = Selected(combo);
  if (index >= 0) code = index;
}

// Codes 8 and 9 both land on the last row, "None"; lower codes are their own index. So 3 gives 3
// and 9 gives 8, and OnOK turns index 8 back into 9.
int ComparisonIndex(int code) { return code >= 8 ? 8 : code; }

}  // namespace

const char* RepresentationText(int code) { return code >= 0 && code < 2 ? kRepresentations[code] : ""; }
const char* PositionText(int code) { return code >= 0 && code < 3 ? kPositions[code] : ""; }
const char* ComparisonText(int code) {
  if (code >= 0 && code < 8) return kComparisons[code];
  return code == 8 || code == kComparisonNone ? "None" : "";
}

// The combo notifications come from the user's choice, not from SetCurSel, so code that selects a
// row has to call the matching handler itself.
BEGIN_MESSAGE_MAP(CDlgPosSectionEntry, CSkinPopup)
  ON_BN_CLICKED(kEntryClose, &CDlgPosSectionEntry::OnCloseButton)
  ON_BN_CLICKED(kEntryOk, &CDlgPosSectionEntry::OnOK)
  ON_CBN_SELENDOK(kEntryPosition, &CDlgPosSectionEntry::OnPositionChange)
  ON_CBN_SELENDOK(kEntryReplacePosition, &CDlgPosSectionEntry::OnReplacePositionChange)
  ON_CBN_SELENDOK(kEntryComparison, &CDlgPosSectionEntry::OnComparisonChange)
  ON_BN_CLICKED(kEntryEventAction, &CDlgPosSectionEntry::OnEventAction)
  ON_BN_CLICKED(kEntryEventCheck, &CDlgPosSectionEntry::OnEventCheck)
END_MESSAGE_MAP()

CDlgPosSectionEntry::CDlgPosSectionEntry(CWnd* pParent) : CSkinPopup(pParent) {}

// Frees the two records the editor owns; m_pEvent belongs to the entry and is left alone. OnOK
// clears m_pWorkEvent when it moves that record to m_pMadeEvent, so one record is not freed twice.
CDlgPosSectionEntry::~CDlgPosSectionEntry() {
  DestroyControls();
  FreePosEventInfo(m_pWorkEvent);
  FreePosEventInfo(m_pMadeEvent);
}

// The texts are copied, a null one as empty, but pEvent is kept as a pointer: the record must live
// until DoModal returns, because OnOK may write into it. Codes are taken unchecked.
void CDlgPosSectionEntry::SetEntry(int nKind, int nCode1, int nCode2, int nCode3, int nCode4, const char* text,
                                   const char* replacement, int nOffset, int nLength, POSEVENTINFO* pEvent) {
  m_nKind = nKind;
  m_nCode[0] = nCode1;
  m_nCode[1] = nCode2;
  m_nCode[2] = nCode3;
  m_nCode[3] = nCode4;
  m_strText = text ? text : "";
  m_strReplacement = replacement ? replacement : "";
  m_nOffset = nOffset;
  m_nLength = nLength;
  m_pEvent = pEvent;
}

void CDlgPosSectionEntry::SetHideString(int nKind, const char* text) {
  m_nKind = nKind;
  m_strText = text ? text : "";
}

void CDlgPosSectionEntry::GetEntry(int& nCode1, int& nCode2, int& nCode3, int& nCode4, CString& text,
                                   CString& replacement, int& nOffset, int& nLength) const {
  nCode1 = m_nCode[0];
  nCode2 = m_nCode[1];
  nCode3 = m_nCode[2];
  nCode4 = m_nCode[3];
  text = m_strText;
  replacement = m_strReplacement;
  nOffset = m_nOffset;
  nLength = m_nLength;
}

// Clearing the member hands the record over; otherwise the destructor would free what the caller
// now owns.
POSEVENTINFO* CDlgPosSectionEntry::TakeMadeEvent() {
  POSEVENTINFO* made = m_pMadeEvent;
  m_pMadeEvent = nullptr;
  return made;
}

// StartPopup comes first because Layout may change what it set up: a hidden string's popup starts
// at 400 x 235 and is then cut to 400 x 100.
BOOL CDlgPosSectionEntry::OnInitDialog() {
  StartPopup(kPosPopupBackground, kWidth, kHeight, kPosPopupSkinSet);
  Layout();
  Init();
  return TRUE;
}

void CDlgPosSectionEntry::CreateControls() {
  using Type = corvane::controls::ControlType;
  // ES_NUMBER limits what is typed to digits; it does not filter text that Init sets.
  constexpr DWORD kNumber = ES_AUTOHSCROLL | ES_NUMBER;
  CGdiHolder holder(&Skin());
  m_Controls.Build({{kEntryOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kEntryClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kEntryEventAction, Type::kButton, kTextEventAction, {}, m_pEventAction},
                    {kEntryRepresentation, Type::kCombo, 0, {}, m_pRepresentation},
                    {kEntryPosition, Type::kCombo, 0, {}, m_pPosition},
                    {kEntryReplacePosition, Type::kCombo, 0, {}, m_pReplacePosition},
                    {kEntryComparison, Type::kCombo, 0, {}, m_pComparison},
                    {kEntryData, Type::kEdit, 0, {}, m_pData},
                    {kEntryText, Type::kEdit, 0, {}, m_pText},
                    {kEntryOffset, Type::kStyledEdit, 0, {}, m_pOffset, kNumber},
                    {kEntryReplaceOffset, Type::kStyledEdit, 0, {}, m_pReplaceOffset, kNumber},
                    {kEntryLength, Type::kStyledEdit, 0, {}, m_pLength, kNumber},
                    {kEntryEventCheck, Type::kCheck, kTextEventInUse, SkinKind::kCheck, m_pEventCheck}},
                   holder, this);
  // Labels start with the texts of the general kinds; Layout then retitles them for the kind being
  // edited.
  for (int i = 0; i < 8; ++i) {
    m_Controls.Build({static_cast<UINT>(kLabels[i].id), Type::kStatic, static_cast<UINT>(kLabels[i].text), {},
                      m_pLabels[i]},
                     holder, this);
  }
}

// The indexes follow kLabels, not the numbers in the ids: index 2 is kEntryLabel5, 3 is
// kEntryLabel3 and 4 is kEntryLabel4.
void CDlgPosSectionEntry::Layout() {
  auto text = [this](int index, int textId) { SetTextOf(m_pLabels[index], Skin().Text(textId)); };
  if (IsKind(kSectionReplace)) {
    text(0, kTextRepresentation);
    text(1, kTextSearchText);
    text(3, kTextRepresentation);
    text(4, kTextReplaceText);
    text(2, kTextPosition);
  } else if (IsKind(kSectionEvent)) {
    text(0, kTextRepresentation);
    text(1, kTextReplaceText);
    text(3, kTextNotify);
  } else if (IsKind(kSectionHideString)) {
    // SWP_NOSIZE makes the two zero sizes ignored, so a control keeps its skin size and just
    // changes place.
    auto move = [](CWnd* control, int x, int y) {
      if (HasWindow(control)) control->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    };
    SetTextOf(m_pLabels[4], "Hide String");
    move(m_pLabels[4], 10, 20);
    move(m_pData, 120, 20);
    move(m_pOk, 205, 60);
    move(m_pClose, 300, 60);
    SetWindowPos(nullptr, 0, 0, kWidth, kHideStringHeight, SWP_NOMOVE | SWP_NOZORDER);
  } else {
    text(0, kTextRepresentation);
    text(1, kTextPosition);
    text(3, kTextComparison);
    text(4, kTextData);
  }
}

void CDlgPosSectionEntry::Init() {
  Fill(m_pRepresentation, kRepresentations, 2);
  Select(m_pRepresentation, m_nCode[0]);
  // A Replace entry borrows controls: the comparison combo holds the representation of the
  // replacement, m_pText the search text and m_pData the replacement text. OnOK reads them back
  // the same way.
  if (IsKind(kSectionReplace)) {
    Fill(m_pComparison, kRepresentations, 2);
    Select(m_pComparison, m_nCode[1]);
    SetTextOf(m_pText, m_strText);
    SetTextOf(m_pData, m_strReplacement);
    Fill(m_pReplacePosition, kPositions, 3);
    Select(m_pReplacePosition, m_nCode[2]);
    EnableControl(m_pReplaceOffset, m_nCode[2] != 0);
    SetTextOf(m_pReplaceOffset, NumberText(m_nOffset));
    return;
  }
  if (IsKind(kSectionEvent)) {
    SetTextOf(m_pText, m_strText);
    if (m_nCode[3] == 1) SetTicked(m_pEventCheck, TRUE);
    // The actions can be opened only while the entry's flag is on; OnEventCheck keeps this in step
    // with the tick.
    EnableControl(m_pEventAction, m_nCode[3] == 1);
    return;
  }
  Fill(m_pPosition, kPositions, 3);
  Select(m_pPosition, m_nCode[1]);
  EnableControl(m_pOffset, m_nCode[1] != 0);
  // The list must be filled before the selection is set. An Invalid entry with position 2 gets
  // nine rows, so code 9 selects row 8; with six rows the same code selects nothing and survives
  // OK unchanged.
  FillComparisons(IsKind(kSectionInvalid) && m_nCode[1] != 0 ? kAllComparisons : kShortComparisons);
  Select(m_pComparison, ComparisonIndex(m_nCode[3]));
  if (IsKind(kSectionInvalid)) {
    // "None" goes with a length instead of a text, so one of the two fields is editable and the
    // other is not.
    const bool none = m_nCode[3] == kComparisonNone;
    EnableControl(m_pLength, none);
    EnableControl(m_pData, !none);
  } else {
    EnableControl(m_pLength, FALSE);
  }
  SetTextOf(m_pData, m_strText);
  SetTextOf(m_pOffset, NumberText(m_nOffset));
  SetTextOf(m_pLength, NumberText(m_nLength));
}

void CDlgPosSectionEntry::FillComparisons(int nCount) { Fill(m_pComparison, kComparisons, nCount); }

// Refilling the comparisons loses the choice made before, so an Invalid entry starts again at "="
// even when the position goes from Start to End. OnComparisonChange is called by hand to bring the
// length and data fields in line.
void CDlgPosSectionEntry::OnPositionChange() {
  const int index = Selected(m_pPosition);
  if (index == 0) SetTextOf(m_pOffset, "0");
  EnableControl(m_pOffset, index != 0);
  if (!IsKind(kSectionInvalid)) return;
  FillComparisons(index == 0 ? kShortComparisons : kAllComparisons);
  Select(m_pComparison, 0);
  OnComparisonChange();
}

void CDlgPosSectionEntry::OnReplacePositionChange() {
  const int index = Selected(m_pReplacePosition);
  if (index == 0) SetTextOf(m_pReplaceOffset, "0");
  EnableControl(m_pReplaceOffset, index != 0);
}

// The field that does not apply is reset as well as disabled, because OnOK reads both: a leftover
// text or length would otherwise be stored with the entry. Row 8 exists only in the nine-row list.
void CDlgPosSectionEntry::OnComparisonChange() {
  if (Selected(m_pComparison) == 8) {
    EnableControl(m_pLength, TRUE);
    SetTextOf(m_pData, "");
    EnableControl(m_pData, FALSE);
  } else {
    SetTextOf(m_pLength, "0");
    EnableControl(m_pLength, FALSE);
    EnableControl(m_pData, TRUE);
  }
}

void CDlgPosSectionEntry::OnEventCheck() { EnableControl(m_pEventAction, IsTicked(m_pEventCheck)); }

void CDlgPosSectionEntry::OnEventAction() {
  // The copy is made at the first opening and kept, so opening the actions again shows what was
  // accepted before, not the entry's old record.
  if (!m_pWorkEvent) {
    m_pWorkEvent = NewPosEventInfo();
    CopyPosEventInfo(m_pWorkEvent, m_pEvent);
  }
  // The dialog works on a separate action object, which is freed below whatever the answer; just
  // IDOK carries its values into the work copy and sets the flag OnOK looks at.
  EVENTACTION* action = EventActionFromPos(*m_pWorkEvent);
  const std::string file = m_strSettingsFile.empty() ? std::string(theApp.m_strConfigPath) : m_strSettingsFile;
  PopupRecords records;
  records.nRelayCount = theApp.m_nChannelCount;
  records.nUseEmail = IsEmailEnabledInFile(file.c_str()) ? 1 : 0;
  records.pAction = action;
  records.nEventKind = kEventKindPos;
  records.nRelayOption = kRelayOptionPos;
  if (OpenPopup(PopupName::kEventAction, records) == IDOK) {
    StorePosEventInfo(m_pWorkEvent, *action);
    m_bEventEdited = TRUE;
  }
  FreeEventAction(action);
}

// Relies on m_nCode[0] and m_strText, so OnOK must take both before calling it. Representation 0
// counts the parsed bytes, so "0D 0A 41" gives 3; other representations count characters, so "ABC"
// gives 3 as well.
int CDlgPosSectionEntry::ComputedLength() const {
  if (m_nCode[0] != 0) return m_strText.GetLength();
  // Counted whole, however long the text.
  const int length = m_strText.GetLength();
  // Sized from the text: 8 characters give room for 6 bytes where "0D 0A 41" needs 3. The two
  // extra bytes cover an odd length and keep the buffer from being empty.
  std::vector<BYTE> bytes(static_cast<size_t>(length) / 2 + 2);
  return ParseHexBytes(length, m_strText, bytes.data());
}

// Reads the controls back by kind. A control that does not exist leaves its incoming value as it
// was, and an empty number field reads as 0.
void CDlgPosSectionEntry::OnOK() {
  if (IsKind(kSectionReplace)) {
    TakeChoice(m_pRepresentation, m_nCode[0]);
    TakeChoice(m_pComparison, m_nCode[1]);
    if (HasWindow(m_pText)) m_strText = TextOf(m_pText);
    if (HasWindow(m_pData)) m_strReplacement = TextOf(m_pData);
    TakeChoice(m_pReplacePosition, m_nCode[2]);
    if (HasWindow(m_pReplaceOffset)) m_nOffset = std::atoi(TextOf(m_pReplaceOffset));
  } else if (IsKind(kSectionEvent)) {
    TakeChoice(m_pRepresentation, m_nCode[0]);
    if (HasWindow(m_pText)) m_strText = TextOf(m_pText);
    if (HasWindow(m_pEventCheck)) m_nCode[3] = IsTicked(m_pEventCheck) ? 1 : 0;
  } else {
    TakeChoice(m_pRepresentation, m_nCode[0]);
    TakeChoice(m_pPosition, m_nCode[1]);
    const int comparison = Selected(m_pComparison);
    // Row 8 is stored as code 9, other rows as their own index; without a selection the incoming
    // code stays.
    if (comparison >= 0) m_nCode[3] = comparison == 8 ? kComparisonNone : comparison;
    if (HasWindow(m_pData)) m_strText = TextOf(m_pData);
    if (HasWindow(m_pOffset)) {
      m_nOffset = std::atoi(TextOf(m_pOffset));
      // The mark depends on the offset control existing, not on the offset having changed, and the
      // length test below reads it, so this has to come first.
      m_nCode[2] = kSubCodeOffset;
    }
    if (HasWindow(m_pLength)) {
      // For an Additional entry with the mark, the typed length is ignored: "0D 0A 41" stores 3
      // even if the field says 99.
      m_nLength = IsKind(kSectionAdditional) && m_nCode[2] == kSubCodeOffset ? ComputedLength()
                                                                             : std::atoi(TextOf(m_pLength));
    }
  }
  if (m_bEventEdited && m_pWorkEvent) {
    if (m_pEvent) {
      // The record is overwritten in place, so the owner's pointer to it stays valid.
      CopyPosEventInfo(m_pEvent, m_pWorkEvent);
    } else {
      // An entry without a record keeps the actions chosen for it.
      FreePosEventInfo(m_pMadeEvent);
      // Ownership moves to m_pMadeEvent; clearing the work pointer keeps the destructor from
      // freeing the record a second time.
      m_pMadeEvent = m_pWorkEvent;
      m_pWorkEvent = nullptr;
    }
  }
  EndDialog(IDOK);
}
