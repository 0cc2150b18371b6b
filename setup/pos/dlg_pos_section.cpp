/*
 * Runs the popup that lists one section of a device's definition and lets the user add, change and
 * delete its entries. FillList turns the library's packed entries, or the hide strings from the
 * device's file, into rows on the heap, and each list item carries the pointer to its row as item
 * data. The editing handlers change those rows and the display together, and nothing reaches the
 * device's file until OK calls Save. SetSection has to come before the dialog is opened, because
 * the kind set there decides the columns, the meaning of the codes and the way of saving. A row is
 * owned by its list item, so it must be freed before the item goes.
 */
#include "setup/pos/dlg_pos_section.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_api.h"
#include "platform/profile/profile_session.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/pos_settings.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_section_entry.h"
#include "setup/pos/pos_event_info.h"
#include "setup/pos/pos_popup_ids.h"

using namespace corvane::pos;
using corvane::controls::NumberText;

namespace {

constexpr int kSectionListWidth = 420;
constexpr int kSectionListHeight = 261;
// Highest value each code may hold when read from the library.
constexpr int kSectionCodeLimit[4] = {2, 3, 9, 10};

corvane::controls::SkinSource& SectionSkin() { return corvane::controls::EngineSkin(kPosPopupSkinSet); }

// The entry's text in representation `code`: an Ascii text up to its end
// (never past its length), Hexa bytes as "%02X" pairs separated by blanks.
std::string SectionEntryText(const POSSECTIONITEM& item, int code) {
  const char* data = reinterpret_cast<const char*>(item.pData);
  // Code 0 is Hexa and any other code is read as Ascii. The length limit matters because the
  // library's bytes need not end in a zero.
  if (code != 0) return std::string(data, strnlen(data, item.dwLength));
  if (item.dwLength == 0) return {};
  // Three characters per byte, two digits and a blank, plus the closing zero: 2 bytes such as "0A
  // FF" get a buffer of 7. Length 0 has already returned.
  std::vector<char> text(3 * static_cast<size_t>(item.dwLength) + 1);
  FormatHexBytes(item.pData, static_cast<int>(item.dwLength), TRUE, text.data());
  return text.data();
}

// Accepts 0 up to limit - 1 and turns everything else into 0. With a limit of 2, a 1 stays and a 2
// becomes 0, so a row's code is within its range even if the library's byte is not.
int SectionCode(int value, int limit) { return value >= 0 && value < limit ? value : 0; }

// The packed code bytes handed to the library: two codes of 4 bits each.
BYTE PackCodes(int high, int low) { return static_cast<BYTE>(((high & 0xF) << 4) | (low & 0xF)); }

}  // namespace

// Gives -1 for no selection as well as for a missing list or window. RowAt accepts that -1 and
// answers with null, so callers can pass the result straight on.
int GetFirstSelectedRow(CListCtrl* pList) {
  if (!pList || !pList->GetSafeHwnd()) return -1;
  return pList->GetNextItem(-1, LVNI_SELECTED);
}

BEGIN_MESSAGE_MAP(CDlgPosSection, CSkinPopup)
  ON_WM_DESTROY()
  ON_BN_CLICKED(kSectionClose, &CDlgPosSection::OnCloseButton)
  ON_BN_CLICKED(kSectionAdd, &CDlgPosSection::OnAdd)
  ON_BN_CLICKED(kSectionModify, &CDlgPosSection::OnModify)
  ON_BN_CLICKED(kSectionDelete, &CDlgPosSection::OnDelete)
  ON_BN_CLICKED(kSectionOk, &CDlgPosSection::OnOK)
  ON_NOTIFY(NM_DBLCLK, kSectionList, &CDlgPosSection::OnListDoubleClick)
END_MESSAGE_MAP()

CDlgPosSection::CDlgPosSection(CWnd* pParent) : CSkinPopup(pParent), m_Gdi(&SectionSkin()) {}

CDlgPosSection::~CDlgPosSection() {
  // The rows go first, since their pointers are kept in the list control that DestroyControls
  // takes down.
  FreeRows();
  DestroyControls();
}

void CDlgPosSection::SetSection(CPyrrinExt* pPyrrin, int nDevice, int nKind, const char* caption) {
  // The library pointer is borrowed: it is used again in Save and not deleted here, so it must
  // outlive the dialog. A null is accepted and leaves the list empty, except for hide strings,
  // which come from the file.
  m_pPyrrin = pPyrrin;
  m_nDevice = nDevice;
  m_nKind = nKind;
  m_strCaption = caption ? caption : "";
}

BOOL CDlgPosSection::OnInitDialog() {
  StartPopup(kPosPopupBackground, kSectionListWidth, kSectionListHeight, kPosPopupSkinSet);
  // Comes after StartPopup, because FillList gives up early while the list has no window.
  FillList();
  return TRUE;
}

void CDlgPosSection::CreateControls() {
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kSectionClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kSectionOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kSectionAdd, Type::kButton, kTextAdd, {}, m_pAdd},
                    {kSectionModify, Type::kButton, kTextModify, {}, m_pModify},
                    {kSectionDelete, Type::kButton, kTextDelete, {}, m_pDelete},
                    {kSectionList, Type::kList, 0, {}, m_pList},
                    {kSectionTitle, Type::kPanel, kTextSectionTitle, {}, m_pTitle}},
                   m_Gdi, this);
  if (m_pList && m_pList->GetSafeHwnd()) {
    // Columns appear in report style only, so this must be set before FillList inserts them. The
    // second style keeps the selected row marked while a button has the focus, which shows what
    // Modify and Delete will act on.
    m_pList->ModifyStyle(0, LVS_REPORT | LVS_SHOWSELALWAYS);
  }
}

void CDlgPosSection::OnDestroy() {
  CDlgPopup::OnDestroy();
  // WM_DESTROY reaches the dialog before its child windows are destroyed, so the list can still
  // hand out its row pointers here. Later they would be out of reach.
  FreeRows();
  DestroyControls();
}

// Null covers a missing list, an index out of range and an item without a row. The pointer still
// belongs to the list item, so a caller that deletes it must also clear or delete the item.
PosSectionRow* CDlgPosSection::RowAt(int index) const {
  if (!m_pList || !m_pList->GetSafeHwnd() || index < 0 || index >= m_pList->GetItemCount()) return nullptr;
  return reinterpret_cast<PosSectionRow*>(m_pList->GetItemData(index));
}

void CDlgPosSection::FreeRows() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  for (int i = 0; i < m_pList->GetItemCount(); ++i) {
    PosSectionRow* row = RowAt(i);
    if (!row) continue;
    FreePosEventInfo(row->pEvent);
    delete row;
    // Clearing the pointer makes a second call harmless: the destructor and OnDestroy both come
    // here, and RowAt then returns null for the item.
    m_pList->SetItemData(i, 0);
  }
}

void CDlgPosSection::EnableAddForKind() {
  // A line break section takes a single entry, so Add is open while the list is empty and closed
  // after that. For the other kinds the button is left as it is.
  if (m_nKind != kSectionLineBreak || !m_pAdd || !m_pAdd->GetSafeHwnd() || !m_pList) return;
  m_pAdd->EnableWindow(m_pList->GetItemCount() == 0);
}

void CDlgPosSection::FillList() {
  if (m_pTitle && m_pTitle->GetSafeHwnd()) m_pTitle->SetTextPos(10, 10, m_strCaption.c_str());
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  m_pList->SetTextColor(RGB(0, 0, 0));
  // This removes the items but not the rows they point to, so the list must not own rows at this
  // point. OnInitDialog calls it on a new list.
  m_pList->DeleteAllItems();
  while (m_pList->DeleteColumn(0)) {
  }
  CRect rect;
  m_pList->GetWindowRect(&rect);
  // The width is split into 8 units. A list 404 wide gives units of 50, so a data column of 3
  // units gets 150. The general columns add up to 8 units and those of a replace section to 10,
  // which is wider than the list.
  const int w = (rect.Width() - 4) / 8;
  struct Column {
    int text;
    int units;
  };
  std::vector<Column> columns;
  if (m_nKind == kSectionReplace) {
    columns = {{kTextColumnRepresentation, 1}, {kTextColumnSearch, 3},      {kTextColumnRepresentation, 1},
               {kTextColumnReplacement, 3},    {kTextColumnPosition, 1},    {kTextColumnOffset, 1}};
  } else if (m_nKind == kSectionEvent) {
    columns = {{kTextColumnRepresentation, 1}, {kTextColumnData, 3}, {kTextColumnEvent, 3}};
  } else if (m_nKind != kSectionHideString) {
    columns = {{kTextColumnRepresentation, 1}, {kTextColumnPosition, 1}, {kTextColumnOffset, 1},
               {kTextColumnComparison, 1},     {kTextColumnLength, 1},   {kTextColumnData, 3}};
  }
  for (size_t i = 0; i < columns.size(); ++i) {
    m_pList->InsertColumn(static_cast<int>(i), SectionSkin().Text(columns[i].text), LVCFMT_LEFT, columns[i].units * w);
  }
  if (m_nKind == kSectionHideString) {
    m_pList->InsertColumn(0, "Hide Strings", LVCFMT_LEFT, rect.Width() - 4);
    LoadHideStrings();
    return;
  }
  if (!m_pPyrrin) return;
  const POSSECTIONDATA* data = m_pPyrrin->GetSectionData(m_nDevice, m_nKind);
  for (int i = 0;; ++i) {
    auto row = std::make_unique<PosSectionRow>();
    // The first index that cannot be read ends the loop, and this is also how the end of the data
    // is found.
    if (!ReadPosSectionEntry(data, m_nKind, i, *row)) break;
    ShowRow(i, *row, true);
    // The item must exist before it can take the pointer, so ShowRow comes first. With release()
    // the row passes from the unique_ptr to the list.
    m_pList->SetItemData(i, reinterpret_cast<DWORD_PTR>(row.release()));
  }
  EnableAddForKind();
}

bool ReadPosSectionEntry(const POSSECTIONDATA* data, int kind, int index, PosSectionRow& row) {
  if (!data || index < 0 || index >= data->nCount || !data->pItems) return false;
  const POSSECTIONITEM& item = data->pItems[index];
  if (!item.pData) return false;
  const bool replace = kind == kSectionReplace;
  // A replacement is the partner at the same index in a second array, so both halves must be there
  // for the entry to count.
  if (replace && (!data->pReplace || !data->pReplace[index].pData)) return false;
  if (replace) {
    const POSSECTIONITEM& with = data->pReplace[index];
    row.nCode[0] = SectionCode(item.byRepresentation >> 4, kSectionCodeLimit[0]);
    row.nCode[1] = SectionCode(with.byRepresentation >> 4, kSectionCodeLimit[0]);
    // The places in nCode depend on the kind: position is code 2 for a replace entry and code 1
    // for the others. Display and Save rely on the same order.
    row.nCode[2] = SectionCode(item.byPosition >> 4, kSectionCodeLimit[1]);
    row.nOffset = item.nOffset;
    row.replacement = SectionEntryText(with, row.nCode[1]);
  } else {
    row.nCode[0] = SectionCode(item.byRepresentation >> 4, kSectionCodeLimit[0]);
    row.nCode[1] = SectionCode(item.byPosition >> 4, kSectionCodeLimit[1]);
    row.nCode[2] = SectionCode(item.byPosition & 0xF, kSectionCodeLimit[2]);
    // Each byte carries two codes. A representation byte of 0x13 gives 1 for code 0 and 3 for code
    // 3, the reverse of what PackCodes does.
    row.nCode[3] = SectionCode(item.byRepresentation & 0xF, kSectionCodeLimit[3]);
    row.nOffset = item.nOffset;
    row.nLength = item.nLength;
  }
  row.text = SectionEntryText(item, row.nCode[0]);
  if (kind == kSectionEvent && row.nCode[3] == 1) {
    row.pEvent = NewPosEventInfo();
    // The row gets its own copy, so editing it leaves the library's record alone and the row can
    // free it later.
    CopyPosEventInfo(row.pEvent, item.pEvent);
  }
  return true;
}

// The texts must stay in the order of the columns made in FillList for the same kind. Every branch
// gives at least one text, which ShowRow needs for its first column.
std::vector<CString> FormatPosSectionRow(int kind, const PosSectionRow& row) {
  std::vector<CString> texts;
  switch (kind) {
    case kSectionReplace:
      texts = {RepresentationText(row.nCode[0]), row.text.c_str(),           RepresentationText(row.nCode[1]),
               row.replacement.c_str(),          PositionText(row.nCode[2]), NumberText(row.nOffset)};
      break;
    case kSectionEvent:
      texts = {RepresentationText(row.nCode[0]), row.text.c_str(), row.nCode[3] == 1 ? "USE" : "NOT USE"};
      break;
    case kSectionHideString:
      texts = {row.text.c_str()};
      break;
    default:
      texts = {RepresentationText(row.nCode[0]), PositionText(row.nCode[1]), NumberText(row.nOffset),
               ComparisonText(row.nCode[3]),     NumberText(row.nLength),    row.text.c_str()};
      break;
  }
  return texts;
}

void CDlgPosSection::ShowRow(int index, const PosSectionRow& row, bool insert) {
  const std::vector<CString> texts = FormatPosSectionRow(m_nKind, row);
  if (insert) m_pList->InsertItem(index, texts[0]);
  for (size_t column = 0; column < texts.size(); ++column) {
    m_pList->SetItemText(index, static_cast<int>(column), texts[column]);
  }
}

void CDlgPosSection::OnAdd() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  CDlgPosSectionEntry editor(this);
  editor.SetSettingsFile(m_strSettingsFile.empty() ? nullptr : m_strSettingsFile.c_str());
  auto row = std::make_unique<PosSectionRow>();
  if (m_nKind == kSectionHideString) {
    editor.SetHideString(m_nKind, "");
  } else {
    // The record is made before the editor opens, so the editor has one to work with. If the user
    // cancels, it is freed separately from the row, as in FreeRows and OnDelete.
    row->pEvent = NewPosEventInfo();
    editor.SetEntry(m_nKind, 0, 0, 0, 0, "", "", 0, 0, row->pEvent);
  }
  if (editor.DoModal() != IDOK) {
    FreePosEventInfo(row->pEvent);
    return;
  }
  TakeEditorValues(editor, *row);
  const int index = m_pList->GetItemCount();
  ShowRow(index, *row, true);
  m_pList->SetItemData(index, reinterpret_cast<DWORD_PTR>(row.release()));
  EnableAddForKind();
}

void CDlgPosSection::TakeEditorValues(CDlgPosSectionEntry& editor, PosSectionRow& row) const {
  CString text, replacement;
  if (m_nKind == kSectionHideString) {
    editor.GetText(text);
  } else {
    editor.GetEntry(row.nCode[0], row.nCode[1], row.nCode[2], row.nCode[3], text, replacement, row.nOffset,
                    row.nLength);
    // The record the editor made for a row that had none.
    if (POSEVENTINFO* made = editor.TakeMadeEvent()) {
      // The editor gives up the record it made, so the old one is freed before the pointer is
      // replaced. Otherwise it would be lost.
      FreePosEventInfo(row.pEvent);
      row.pEvent = made;
    }
  }
  row.text = text;
  row.replacement = replacement;
}

void CDlgPosSection::OnModify() {
  const int index = GetFirstSelectedRow(m_pList);
  PosSectionRow* row = RowAt(index);
  if (!row) return;
  CDlgPosSectionEntry editor(this);
  editor.SetSettingsFile(m_strSettingsFile.empty() ? nullptr : m_strSettingsFile.c_str());
  if (m_nKind == kSectionHideString) {
    editor.SetHideString(m_nKind, row->text.c_str());
  } else {
    editor.SetEntry(m_nKind, row->nCode[0], row->nCode[1], row->nCode[2], row->nCode[3], row->text.c_str(),
                     row->replacement.c_str(), row->nOffset, row->nLength, row->pEvent);
  }
  // On cancel nothing is read back from the editor and the display is not touched.
  if (editor.DoModal() != IDOK) return;
  TakeEditorValues(editor, *row);
  ShowRow(index, *row, false);
}

void CDlgPosSection::OnListDoubleClick(NMHDR* /*pNotify*/, LRESULT* pResult) {
  OnModify();
  if (pResult) *pResult = 0;
}

void CDlgPosSection::OnDelete() {
  const int index = GetFirstSelectedRow(m_pList);
  PosSectionRow* row = RowAt(index);
  if (index < 0) return;
  if (row) {
    // The row is freed before DeleteItem, since the pointer to it goes with the item. An item
    // without a row is still removed.
    FreePosEventInfo(row->pEvent);
    delete row;
  }
  m_pList->DeleteItem(index);
  EnableAddForKind();
}

void CDlgPosSection::OnOK() {
  // A list whose file refused it stays open with its rows.
  if (!Save()) {
    AfxMessageBox(SkinText(kTextSettingsNotSaved), MB_OK);
    return;
  }
  EndDialog(IDOK);
}

BOOL CDlgPosSection::Save() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return TRUE;
  if (m_nKind != kSectionHideString && !m_pPyrrin) return TRUE;
  // The device library writes each entry to the device's file key by key
  // and a refused write only drops its entry; the rows and the count
  // replace the file together here, and a file that cannot be written
  // fails the save instead of losing rows without a word.
  const std::string file = HideStringFile();
  dvr::ProfileWriteSession save(file.c_str());
  if (!save.active()) return FALSE;
  if (m_nKind == kSectionHideString) {
    if (!SaveHideStrings()) return FALSE;
    // The library is told the new number of strings when there is one. Hide strings can be saved
    // without it, unlike the other kinds.
    if (m_pPyrrin) m_pPyrrin->SetSectionLength(m_nDevice, m_nKind, m_pList->GetItemCount());
    return save.Flush();
  }
  // Entries are numbered by what was stored, not by list row, so skipped ones leave no gap. If the
  // second of three event rows has no text, the third is stored as entry 1 and the length becomes
  // 2.
  int written = 0;
  for (int i = 0; i < m_pList->GetItemCount(); ++i) {
    PosSectionRow* row = RowAt(i);
    if (!row) continue;
    int stored = 0;
    if (m_nKind == kSectionReplace) {
      if (row->text.empty() || row->replacement.empty()) continue;
      stored = m_pPyrrin->SetReplaceData(m_nDevice, m_nKind, written, PackCodes(row->nCode[0], 0), row->text.c_str(),
                                         PackCodes(row->nCode[1], 0), row->replacement.c_str(),
                                         static_cast<BYTE>(row->nCode[2]), row->nOffset, 0);
    } else if (m_nKind == kSectionEvent) {
      if (row->text.empty()) continue;
      stored = m_pPyrrin->SetSectionData(m_nDevice, m_nKind, written, PackCodes(row->nCode[0], row->nCode[3]),
                                         PackCodes(row->nCode[1], row->nCode[2]), row->text.c_str(), 0, 0, row->pEvent);
    } else {
      stored = m_pPyrrin->SetSectionData(m_nDevice, m_nKind, written, PackCodes(row->nCode[0], row->nCode[3]),
                                         PackCodes(row->nCode[1], row->nCode[2]), row->text.c_str(), row->nOffset,
                                         row->nLength, nullptr);
    }
    if (stored) ++written;
  }
  m_pPyrrin->SetSectionLength(m_nDevice, m_nKind, written);
  return save.Flush();
}

std::string CDlgPosSection::HideStringFile() const {
  // The path depends on the current directory at the time of the call. Device 3 gives
  // DV\devtype3.ini below it, and loading and saving must run with the same directory to meet the
  // same file.
  char folder[MAX_PATH + 1] = {};
  GetCurrentDirectory(MAX_PATH, folder);
  CString path;
  path.Format("%s\\DV\\devtype%d.ini", folder, m_nDevice);
  return std::string(path);
}

void CDlgPosSection::LoadHideStrings() {
  const std::vector<std::string> texts = corvane::pos_settings::LoadHideStrings(HideStringFile(), kMaxHideStrings);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const int at = static_cast<int>(i);
    auto row = std::make_unique<PosSectionRow>();
    row->text = texts[i];
    ShowRow(at, *row, true);
    m_pList->SetItemData(at, reinterpret_cast<DWORD_PTR>(row.release()));
  }
}

BOOL CDlgPosSection::SaveHideStrings() {
  std::vector<std::string> texts;
  for (int i = 0; i < m_pList->GetItemCount(); ++i) {
    const PosSectionRow* row = RowAt(i);
    // An item without a row still adds an empty text, so the number written equals the item count
    // that Save passes to the library.
    texts.push_back(row ? row->text : std::string());
  }
  return corvane::pos_settings::SaveHideStrings(HideStringFile(), texts);
}
