/*
 * Lets the user edit one search element of a device. The caller sets the device and mode, the two
 * helper objects and the element before the dialog opens. OnInitDialog then builds the controls,
 * fills the lists, enables what suits the device and shows the element. While the popup is open
 * the edits live in the controls; OnOkButton checks them and writes them into the caller's
 * element. Whether the device uses XML decides the kinds on offer: values or a table with XML,
 * parsing without it.
 */
#include "setup/pos/dlg_item_search.h"

#include <cstring>
#include <string>
#include <vector>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/has_window.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"
#include "setup/pos/pos_popup_ids.h"

using namespace corvane::controls;
using namespace corvane::pos;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 485;
// These three numbers are stored in the element's byKind and compared again on loading, so
// changing one changes the meaning of elements already stored.
constexpr int kKindValues = 0;
constexpr int kKindTable = 1;
constexpr int kKindParse = 2;
// The database type whose XML devices may hold values.
constexpr int kTypeWithValues = 3;
// Sizes of the buffers handed over for the table and field names. The last byte of each is set to
// zero after the call, so the text ends inside the buffer.
constexpr unsigned long kTableNamesSize = 2048;
constexpr unsigned long kFieldNamesSize = 1024;
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | ES_AUTOVSCROLL;

// The popup's own kind of control (a hook row's `own`): a panel where the
// skin places one.
constexpr int kOwnPanel = 1;

corvane::controls::SkinSource& Skin() { return corvane::controls::EngineSkin(kPosPopupSkinSet); }

// The pieces of a text split at line feeds; an empty text is one empty piece.
std::vector<std::string> Lines(const char* text) {
  // "A\nB" gives two pieces. A line feed at the very end adds an empty last piece, because the
  // remainder is added whatever its length.
  std::vector<std::string> lines;
  std::string piece;
  for (const char* c = text; *c; ++c) {
    if (*c == '\n') {
      lines.push_back(piece);
      piece.clear();
    } else {
      piece += *c;
    }
  }
  lines.push_back(piece);
  return lines;
}

// A control's text into a field, cut on a whole character.
template <std::size_t N>
void TakeText(char (&field)[N], const CString& text) {
  // A field of N bytes keeps at most N - 1, leaving room for the terminator.
  corvane::controls::StoreText(field, text.Left(corvane::controls::CutLength(text, static_cast<int>(N) - 1)));
}

// Reads at most the field's size, so a field filled to its last byte without a terminator is still
// shown correctly.
CString Shown(const char* field, std::size_t size) { return CString(field, static_cast<int>(strnlen(field, size))); }

// The data is attached at the index AddString returned, so it belongs to this text wherever the
// list placed it.
int AddEntry(CComboBox* combo, const char* text, DWORD_PTR data) {
  const int index = combo->AddString(text);
  combo->SetItemData(index, data);
  return index;
}

// The item data of the combo's choice; `none` without a choice or combo.
long long ChosenData(CComboBox* combo, long long none) {
  if (!HasWindow(combo)) return none;
  const int index = combo->GetCurSel();
  // Item data is unsigned; going through LONG_PTR restores the sign, so the -1 stored with "Not
  // Use" comes back as -1 and not as a huge positive number.
  return index < 0 ? none : static_cast<long long>(static_cast<LONG_PTR>(combo->GetItemData(index)));
}

// Selects the first entry whose text is `text` exactly; "" selects entry
// 0; no match keeps the choice.
void SelectExactly(CComboBox* combo, const char* text) {
  if (!HasWindow(combo)) return;
  if (!*text) {
    combo->SetCurSel(0);
    return;
  }
  // Compares whole texts, case included. The combo's own SelectString accepts a prefix, so a
  // search for "Sale" could stop at "Sales".
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString entry;
    combo->GetLBText(i, entry);
    if (entry == text) {
      combo->SetCurSel(i);
      return;
    }
  }
}

}  // namespace

// The table list reports a choice made by the user. Selecting an entry from code sends no such
// message, which is why SelectTableAndField calls OnTableChange itself.
BEGIN_MESSAGE_MAP(CDlgItemSearch, CSkinPopup)
  ON_BN_CLICKED(kItemOk, &CDlgItemSearch::OnOkButton)
  ON_BN_CLICKED(kItemClose, &CDlgItemSearch::OnCloseButton)
  ON_BN_CLICKED(kItemKindValues, &CDlgItemSearch::OnKindValues)
  ON_BN_CLICKED(kItemKindTable, &CDlgItemSearch::OnKindTable)
  ON_CBN_SELENDOK(kItemTables, &CDlgItemSearch::OnTableChange)
  ON_BN_CLICKED(kItemLinkCheck, &CDlgItemSearch::OnLinkCheck)
  ON_BN_CLICKED(kItemExtraCheck, &CDlgItemSearch::OnExtraCheck)
  ON_BN_CLICKED(kItemKindParse, &CDlgItemSearch::OnKindParse)
  ON_BN_CLICKED(kItemOptionCheck, &CDlgItemSearch::OnOptionCheck)
END_MESSAGE_MAP()

CDlgItemSearch::CDlgItemSearch(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys) {}

CDlgItemSearch::~CDlgItemSearch() { DestroyControls(); }

// Mode 1 edits the element given to SetElement; with another mode the popup starts with an empty
// name and the default kind for the device.
void CDlgItemSearch::SetDevice(int nDevice, int nMode) {
  m_nDevice = nDevice;
  m_nMode = nMode;
}

// Either pointer may be null. Without the first, the database type counts as 0 and no names are
// read; without the second, the device counts as not using XML.
void CDlgItemSearch::SetUtils(CWendrelExt* pWendrel, CPyrrinExt* pPyrrin) {
  m_pWendrel = pWendrel;
  m_pPyrrin = pPyrrin;
}

void CDlgItemSearch::SetElement(_tagITEMSEARCHINFO* pElement, const ItemSearchListEntry* pList, int nCount,
                                std::uint32_t dwModified) {
  // Element and list are kept as pointers and not copied, so both must outlive the popup's run.
  // The list only supplies the link choices, and dwModified is the number of the element being
  // edited.
  m_pElement = pElement;
  m_pList = pList;
  // A null list gets count 0, so the loop in FillLists does not touch it.
  m_nCount = pList ? nCount : 0;
  m_dwModified = dwModified;
}

BOOL CDlgItemSearch::OnInitDialog() {
  StartPopup(kPosPopupBackground, kWidth, kHeight, kPosPopupSkinSet);
  // The device's data is loaded before FillLists asks for its type and table names.
  if (m_pWendrel) m_pWendrel->LoadData(m_nDevice);
  FillLists();
  // Comes after FillLists for two reasons: the link and position entries must exist before one can
  // be selected, and the enabling done here refines the defaults set there.
  LoadElement();
  if (m_nMode == 1) SelectTableAndField();
  return TRUE;
}

// The three kind boxes are check controls that use the radio skin. Check controls do not untick
// one another, so ChooseKind does that for the values and table boxes.
void CDlgItemSearch::CreateControls() {
  using namespace corvane::controls;
  using Type = ControlType;
  SkinSequence skin(Skin());
  CGdiHolder holder(&Skin());
  const ControlHook own = [&](const ControlSpec& row) -> CWnd* {
    // A panel is made only for rows marked kOwnPanel whose id the skin defines; otherwise the
    // member stays null.
    return row.own == kOwnPanel && skin.Defines(row.id) ? MakePanel(skin, row.id, skin.Rect(row.id), this) : nullptr;
  };
  // Panels last: a later sibling lies beneath the controls that stand on it.
  m_Controls.Build({{kItemOk, Type::kButton, kTextOk, {}, m_pOk},
                    {kItemClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kItemName, Type::kStyledEdit, 0, {}, m_pName, kEditStyle},
                    {kItemValue1, Type::kStyledEdit, 0, {}, m_pValue1, kEditStyle},
                    {kItemValue2, Type::kStyledEdit, 0, {}, m_pValue2, kEditStyle},
                    {kItemText1, Type::kStyledEdit, 0, {}, m_pText1, kEditStyle},
                    {kItemText2, Type::kStyledEdit, 0, {}, m_pText2, kEditStyle},
                    {kItemExtra, Type::kStyledEdit, 0, {}, m_pExtra, kEditStyle},
                    {kItemKindValues, Type::kCheck, 718, SkinKind::kRadio, m_pKindValues},
                    {kItemKindTable, Type::kCheck, 736, SkinKind::kRadio, m_pKindTable},
                    {kItemKindParse, Type::kCheck, 680, SkinKind::kRadio, m_pKindParse},
                    {kItemLinkCheck, Type::kCheck, 771, SkinKind::kCheck, m_pLinkCheck},
                    {kItemExtraCheck, Type::kCheck, 772, SkinKind::kCheck, m_pExtraCheck},
                    {kItemOptionCheck, Type::kCheck, 773, SkinKind::kCheck, m_pOptionCheck},
                    {kItemTables, Type::kCombo, 0, SkinKind::kCombo, m_pTables},
                    {kItemFields, Type::kCombo, 0, SkinKind::kCombo, m_pFields},
                    {kItemLinks, Type::kCombo, 0, SkinKind::kCombo, m_pLinks},
                    {kItemPositions, Type::kCombo, 0, SkinKind::kCombo, m_pPositions},
                    {kItemOptionValues, Type::kCombo, 0, SkinKind::kCombo, m_pOptionValues},
                    {kItemLabelName, Type::kStatic, 776, {}, m_pLabels[0]},
                    {kItemLabel2, Type::kStatic, 737, {}, m_pLabels[1]},
                    {kItemLabel3, Type::kStatic, 738, {}, m_pLabels[2]},
                    {kItemLabel4, Type::kStatic, 739, {}, m_pLabels[3]},
                    {kItemLabel5, Type::kStatic, 740, {}, m_pLabels[4]},
                    {kItemLabel6, Type::kStatic, 770, {}, m_pLabels[5]},
                    {kItemLabel7, Type::kStatic, 674, {}, m_pLabels[6]},
                    {kItemLabel8, Type::kStatic, 675, {}, m_pLabels[7]},
                    {kItemPanel1, Type::kHook, 0, {}, m_pPanels[0], 0, kOwnPanel},
                    {kItemPanel2, Type::kHook, 0, {}, m_pPanels[1], 0, kOwnPanel},
                    {kItemPanel3, Type::kHook, 0, {}, m_pPanels[2], 0, kOwnPanel}},
                   holder, this, own);
}

bool CDlgItemSearch::IsXml() const { return m_pPyrrin && m_pPyrrin->GetUseXML(m_nDevice) != 0; }

void CDlgItemSearch::FillLists() {
  // The type matters only for XML devices, where it decides whether the values kind is available.
  const int type = m_pWendrel ? m_pWendrel->GetDatabaseTypeEx(m_nDevice) : 0;
  if (IsXml()) {
    for (CWnd* control : {static_cast<CWnd*>(m_pKindParse), static_cast<CWnd*>(m_pPositions),
                          static_cast<CWnd*>(m_pText1), static_cast<CWnd*>(m_pText2)}) {
      EnableControl(control, FALSE);
    }
    // On an XML device of another type the table is the only kind left, because parsing has just
    // been disabled.
    if (type != kTypeWithValues) {
      EnableControl(m_pKindValues, FALSE);
      EnableControl(m_pValue1, FALSE);
      EnableControl(m_pValue2, FALSE);
    }
    EnableControl(m_pExtra, FALSE);
  } else {
    // Without XML only parsing is left, so the inputs of the other two kinds are disabled.
    // LoadElement may still enable the link list or the extra text for an element that uses them.
    for (CWnd* control :
         {static_cast<CWnd*>(m_pKindValues), static_cast<CWnd*>(m_pKindTable), static_cast<CWnd*>(m_pValue1),
          static_cast<CWnd*>(m_pValue2), static_cast<CWnd*>(m_pExtra), static_cast<CWnd*>(m_pLinks),
          static_cast<CWnd*>(m_pTables), static_cast<CWnd*>(m_pFields)}) {
      EnableControl(control, FALSE);
    }
  }
  // Enabled again by a ticked option on a device without XML.
  EnableControl(m_pOptionValues, FALSE);

  if (HasWindow(m_pTables)) {
    std::vector<char> names(kTableNamesSize, 0);
    if (m_pWendrel) m_pWendrel->GetUserTableNames(m_nDevice, names.data(), kTableNamesSize);
    names.back() = '\0';
    // Entry 0 is a placeholder, so an index above 0 means a real table. OnOkButton relies on this.
    m_pTables->AddString("No Item");
    for (const std::string& name : Lines(names.data())) m_pTables->AddString(name.c_str());
  }
  if (HasWindow(m_pFields)) m_pFields->AddString("No item");
  if (HasWindow(m_pPositions)) {
    // The data is the stored position and the index is one more: "Not Use" is index 0 with data
    // -1, followed by positions 0 to 3 at indexes 1 to 4. LoadElement selects by nPosition + 1, so
    // this order must not change.
    AddEntry(m_pPositions, "Not Use", static_cast<DWORD_PTR>(-1));
    for (int i = 0; i < 4; ++i) AddEntry(m_pPositions, Skin().Text(622 + i), static_cast<DWORD_PTR>(i));
    m_pPositions->SetCurSel(0);
  }
  if (HasWindow(m_pOptionValues)) {
    // Here index and data are equal, 0 and 1, so LoadElement can select by the stored option value
    // directly.
    AddEntry(m_pOptionValues, Skin().Text(774), 0);
    AddEntry(m_pOptionValues, Skin().Text(775), 1);
    m_pOptionValues->SetCurSel(0);
  }
  if (HasWindow(m_pLinks)) {
    // Data 0 stands for no link, the same meaning nLink has in the element.
    AddEntry(m_pLinks, "<Not Select Data>", 0);
    for (int i = 0; i < m_nCount; ++i) {
      const ItemSearchListEntry& entry = m_pList[i];
      // Leaves out the element being edited, so that it can't be linked to itself.
      if (m_nMode == 1 && entry.dwNumber == m_dwModified) continue;
      AddEntry(m_pLinks, Shown(entry.szName, sizeof entry.szName), entry.dwNumber);
    }
    m_pLinks->SetCurSel(0);
  }
}

void CDlgItemSearch::ShowExtra() {
  // Uses m_pElement without a null check; LoadElement calls it only after making sure there is an
  // element.
  if (m_pElement->szExtra[0] == '\0') {
    EnableControl(m_pExtra, FALSE);
    return;
  }
  SetTicked(m_pExtraCheck, TRUE);
  EnableControl(m_pExtra, TRUE);
  SetTextOf(m_pExtra, Shown(m_pElement->szExtra, sizeof m_pElement->szExtra));
}

void CDlgItemSearch::LoadElement() {
  // A new element gets the kind its device allows: on XML devices values for type 3 and the table
  // for others, without XML parsing. The inputs of the kind not chosen are disabled to match.
  if (m_nMode != 1 || !m_pElement) {
    SetTextOf(m_pName, "");
    if (IsXml()) {
      EnableControl(m_pExtra, FALSE);
      const int type = m_pWendrel ? m_pWendrel->GetDatabaseTypeEx(m_nDevice) : 0;
      if (type == kTypeWithValues) {
        SetTicked(m_pKindValues, TRUE);
        EnableControl(m_pTables, FALSE);
        EnableControl(m_pFields, FALSE);
      } else {
        SetTicked(m_pKindTable, TRUE);
        EnableControl(m_pValue1, FALSE);
        EnableControl(m_pValue2, FALSE);
      }
      if (HasWindow(m_pTables)) m_pTables->SetCurSel(0);
      if (HasWindow(m_pFields)) m_pFields->SetCurSel(0);
      EnableControl(m_pLinks, FALSE);
    } else {
      SetTicked(m_pKindParse, TRUE);
    }
    SetTicked(m_pOptionCheck, FALSE);
    return;
  }
  const _tagITEMSEARCHINFO& e = *m_pElement;
  SetTextOf(m_pName, Shown(e.szName, sizeof e.szName));
  if (e.nLink != 0) {
    SetTicked(m_pLinkCheck, TRUE);
    EnableControl(m_pLinks, TRUE);
    if (HasWindow(m_pLinks)) {
      int index = -1;
      // The link is searched by number because list positions shift when the edited element is
      // left out. With elements 1, 2 and 3 and 2 being edited, the entries hold 0, 1 and 3, so a
      // link to 3 is at index 2.
      for (int i = 0; i < m_pLinks->GetCount(); ++i) {
        if (static_cast<long long>(m_pLinks->GetItemData(i)) == e.nLink) {
          index = i;
          break;
        }
      }
      m_pLinks->SetCurSel(index);  // a link to an element no longer there shows no choice
    }
  } else {
    SetTicked(m_pLinkCheck, FALSE);
    EnableControl(m_pLinks, FALSE);
    if (HasWindow(m_pLinks)) m_pLinks->SetCurSel(0);
  }
  if (e.byKind == kKindParse) {
    SetTicked(m_pKindParse, TRUE);
    // The "Not Use" entry takes index 0, so a stored -1 selects it and position 2 selects index 3.
    if (HasWindow(m_pPositions)) m_pPositions->SetCurSel(e.nPosition + 1);
    SetTextOf(m_pText1, Shown(e.szText1, sizeof e.szText1));
    SetTextOf(m_pText2, Shown(e.szText2, sizeof e.szText2));
    if (e.szExtra[0]) {
      SetTicked(m_pExtraCheck, TRUE);
      EnableControl(m_pExtra, TRUE);
      SetTextOf(m_pExtra, Shown(e.szExtra, sizeof e.szExtra));
    }
    SetTicked(m_pOptionCheck, e.dwOption != 0);
    EnableControl(m_pOptionValues, e.dwOption != 0);
    if (HasWindow(m_pOptionValues)) m_pOptionValues->SetCurSel(e.nOptionValue);
  } else if (e.byKind == kKindTable) {
    // Only the inputs are prepared here. The table and field are selected afterwards by
    // SelectTableAndField, which has to read the table's field names first.
    SetTicked(m_pKindTable, TRUE);
    ShowExtra();
    EnableControl(m_pValue1, FALSE);
    EnableControl(m_pValue2, FALSE);
  } else if (e.byKind == kKindValues) {
    SetTicked(m_pKindValues, TRUE);
    SetTextOf(m_pValue1, Shown(e.szValue1, sizeof e.szValue1));
    SetTextOf(m_pValue2, Shown(e.szValue2, sizeof e.szValue2));
    ShowExtra();
    EnableControl(m_pTables, FALSE);
    EnableControl(m_pFields, FALSE);
  }
  // Sets the option tick for the table and values kinds; for parsing it repeats what its branch
  // has done.
  SetTicked(m_pOptionCheck, e.dwOption != 0);
}

void CDlgItemSearch::SelectTableAndField() {
  if (!m_pElement) return;
  const CString table = Shown(m_pElement->szTable, sizeof m_pElement->szTable);
  const CString field = Shown(m_pElement->szField, sizeof m_pElement->szField);
  // The order matters: OnTableChange fills the field list for the table selected here, and until
  // then the element's field has no entry to match.
  SelectExactly(m_pTables, table);
  OnTableChange();
  SelectExactly(m_pFields, field);
}

void CDlgItemSearch::OnTableChange() {
  if (!HasWindow(m_pTables)) return;
  CString table;
  const int index = m_pTables->GetCurSel();
  // Without a choice the table name stays empty, and the lookup below is made with that.
  if (index >= 0) m_pTables->GetLBText(index, table);
  // The whole name, however long: a cut name would find no table.
  std::vector<char> fields(kFieldNamesSize, 0);
  if (m_pWendrel) m_pWendrel->GetUserFieldsByTable(m_nDevice, table, fields.data(), kFieldNamesSize);
  fields.back() = '\0';
  if (!HasWindow(m_pFields)) return;
  // Deletes from the end, so that removing an entry does not move those still to be deleted.
  for (int i = m_pFields->GetCount() - 1; i >= 0; --i) m_pFields->DeleteString(i);
  m_pFields->AddString("No Item");
  // Lines turns an empty text into one empty piece, which would add a blank entry. With this check
  // a table without fields shows just "No Item".
  if (fields[0]) {
    for (const std::string& name : Lines(fields.data())) m_pFields->AddString(name.c_str());
  }
  m_pFields->SetCurSel(0);
}

// A click on the ticked box keeps it ticked. Only the chosen kind's inputs
// are enabled; choosing the table clears the values.
void CDlgItemSearch::ChooseKind(BOOL bTable) {
  CSkinButton* chosen = bTable ? m_pKindTable : m_pKindValues;
  // If the click left the box ticked, the inputs are switched over. If it cleared the box, the
  // tick is put back and the inputs stay as they are, since this kind was chosen already.
  if (IsTicked(chosen)) {
    if (bTable) {
      SetTextOf(m_pValue1, "");
      SetTextOf(m_pValue2, "");
    }
    EnableControl(m_pValue1, !bTable);
    EnableControl(m_pValue2, !bTable);
    EnableControl(m_pTables, bTable);
    EnableControl(m_pFields, bTable);
  } else {
    SetTicked(chosen, TRUE);
  }
  // The parse box needs no clearing here: FillLists disables it on XML devices and disables these
  // two boxes on the others.
  SetTicked(bTable ? m_pKindValues : m_pKindTable, FALSE);
}

void CDlgItemSearch::OnKindValues() { ChooseKind(FALSE); }

void CDlgItemSearch::OnKindTable() { ChooseKind(TRUE); }

void CDlgItemSearch::OnKindParse() {
  // Without XML this is the only kind, so a click must not leave the element without one.
  if (!IsTicked(m_pKindParse)) SetTicked(m_pKindParse, TRUE);
}

// Unticking keeps the list's choice visible; OnOkButton stores 0 for an unticked link whatever is
// selected.
void CDlgItemSearch::OnLinkCheck() { EnableControl(m_pLinks, IsTicked(m_pLinkCheck)); }

void CDlgItemSearch::OnExtraCheck() {
  if (IsTicked(m_pExtraCheck)) {
    EnableControl(m_pExtra, TRUE);
  } else {
    // The text has to be cleared as well as disabled, because OnOkButton stores it without looking
    // at the tick.
    SetTextOf(m_pExtra, "");
    EnableControl(m_pExtra, FALSE);
  }
}

void CDlgItemSearch::OnOptionCheck() { EnableControl(m_pOptionValues, !IsXml() && IsTicked(m_pOptionCheck)); }

void CDlgItemSearch::OnOkButton() {
  // Without an element or a name edit nothing can be stored, and the popup just closes with IDOK.
  if (!HasWindow(m_pName) || !m_pElement) {
    EndDialog(IDOK);
    return;
  }
  _tagITEMSEARCHINFO& e = *m_pElement;
  TakeText(e.szName, TextOf(m_pName));
  // An empty name is refused with a message, and the dialog stays open for another try.
  if (e.szName[0] == '\0') {
    AfxMessageBox(Skin().Text(kTextEmptyName), MB_OK);
    return;
  }
  // A ticked link without a chosen element is no link.
  const long long link = IsTicked(m_pLinkCheck) ? ChosenData(m_pLinks, 0) : 0;
  // A negative number is stored as 0, no link. The element holds the link in 16 bits.
  e.nLink = static_cast<std::int16_t>(link < 0 ? 0 : link);
  // If more than one box were ticked, the last of these lines would win; with none ticked the
  // element keeps its earlier kind.
  if (IsTicked(m_pKindValues)) e.byKind = kKindValues;
  if (IsTicked(m_pKindTable)) e.byKind = kKindTable;
  if (IsTicked(m_pKindParse)) e.byKind = kKindParse;
  // Falls back to -1, the same value "Not Use" carries, when there is no choice or no list.
  e.nPosition = static_cast<std::int16_t>(ChosenData(m_pPositions, -1));
  TakeText(e.szText1, TextOf(m_pText1));
  TakeText(e.szText2, TextOf(m_pText2));
  if (e.byKind == kKindValues) {
    // Both fields are cleared completely first, so that nothing of a longer earlier value stays
    // behind a shorter one.
    std::memset(e.szValue1, 0, sizeof e.szValue1);
    std::memset(e.szValue2, 0, sizeof e.szValue2);
    TakeText(e.szValue1, TextOf(m_pValue1));
    TakeText(e.szValue2, TextOf(m_pValue2));
    // One value is enough; only two empty ones are refused.
    if (!e.szValue1[0] && !e.szValue2[0]) {
      AfxMessageBox(Skin().Text(kTextNoValues), MB_OK);
      return;
    }
  } else if (e.byKind == kKindTable) {
    const bool haveTable = HasWindow(m_pTables) && m_pTables->GetCurSel() > 0;
    if (haveTable) {
      CString table;
      m_pTables->GetLBText(m_pTables->GetCurSel(), table);
      TakeText(e.szTable, table);
    }
    // Covers three cases at once: no field list, no choice (-1) and the "No Item" entry (0).
    if (!HasWindow(m_pFields) || m_pFields->GetCurSel() <= 0) {
      AfxMessageBox(Skin().Text(kTextNoField), MB_OK);
      return;
    }
    CString field;
    m_pFields->GetLBText(m_pFields->GetCurSel(), field);
    TakeText(e.szField, field);
  }
  TakeText(e.szExtra, TextOf(m_pExtra));
  // The option's value is stored even when its box is not ticked; dwOption alone records the tick.
  e.nOptionValue = static_cast<std::int16_t>(ChosenData(m_pOptionValues, 0));
  e.dwOption = IsTicked(m_pOptionCheck) ? 1 : 0;
  EndDialog(IDOK);
}
