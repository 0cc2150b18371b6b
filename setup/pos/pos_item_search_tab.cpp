// The POS page's tab 4: the item search elements of a device. The rows are
// numbered 1..n in order and the elements link to each other by those
// numbers, so every change keeps numbers and links in step.
#include "setup/pos/pos_item_search_tab.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_item_search.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"

using namespace corvane::pos;

namespace {

// A name that fills the whole array has no terminating zero, so the length is bounded by the
// array's size.
CString NameOf(const _tagITEMSEARCHINFO& element) {
  return CString(element.szName, static_cast<int>(strnlen(element.szName, sizeof element.szName)));
}

}  // namespace

void CPosItemSearchTab::Enter() {
  FillDeviceCombo(Control<CSkinCombo>(kPosItemDeviceId), 4);
  SetCurDevice(ComboDevice(kPosItemDeviceId));
  Load(CurDevice());
}

// Empties the held elements and the list before looking at the device, so an index below 1 leaves
// both empty. Afterwards list row r shows m_itemSearch[r], and the row's item data is r + 1, the
// number links use.
void CPosItemSearchTab::Load(int nDevice) {
  m_itemSearch.clear();
  auto* list = Control<CSkinList>(kPosItemListId);
  if (list && list->GetSafeHwnd()) list->DeleteAllItems();
  if (nDevice < 1) return;
  const unsigned long count = Data().GetItemSearchElementsCount(nDevice);
  for (unsigned long i = 0; i < count; ++i) {
    auto element = std::make_unique<_tagITEMSEARCHINFO>();
    // Stopping at the first failed read, rather than skipping it, keeps rows and elements aligned
    // without a gap.
    if (!Data().GetItemSearchElementByIndex(nDevice, static_cast<unsigned>(i), element.get())) break;
    if (list && list->GetSafeHwnd()) AppendRow(list, NameOf(*element).GetString(), static_cast<int>(i + 1));
    m_itemSearch.push_back(std::move(element));
  }
}

// Writes the held elements as the device's complete set, in row order, so an element's position in
// the vector is also its stored position.
void CPosItemSearchTab::StoreElements(int nDevice) {
  if (nDevice < 1) return;
  // After the last element is deleted, a count of 0 is still stored; the zeroed record only
  // supplies a valid pointer, since an empty vector's data() may be null.
  if (m_itemSearch.empty()) {
    const _tagITEMSEARCHINFO none{};
    Data().SetItemSearchElement(nDevice, &none, 0);
    return;
  }
  // The elements are allocated one by one, while the store call takes one contiguous array, so
  // they are copied together first.
  std::vector<_tagITEMSEARCHINFO> all;
  all.reserve(m_itemSearch.size());
  for (const auto& element : m_itemSearch) all.push_back(*element);
  Data().SetItemSearchElement(nDevice, all.data(), static_cast<unsigned long>(all.size()));
}

void CPosItemSearchTab::OnDeviceChosen() {
  const int device = ComboDevice(kPosItemDeviceId);
  if (device < 0 || device == CurDevice()) return;
  // The order matters: Load clears m_itemSearch, so the old device's elements are stored first,
  // while CurDevice() still names that device.
  StoreElements(CurDevice());
  Load(device);
  SetCurDevice(device);
  Host().LoadParsingOrder();
}

// Takes a snapshot of the rows' names and numbers for the editor dialog. Names longer than the
// entry's buffer are cut by snprintf, which still terminates them.
std::vector<ItemSearchListEntry> CPosItemSearchTab::Names() {
  std::vector<ItemSearchListEntry> names;
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return names;
  for (int r = 0; r < list->GetItemCount(); ++r) {
    ItemSearchListEntry entry{};
    std::snprintf(entry.szName, sizeof entry.szName, "%s", list->GetItemText(r, 0).GetString());
    entry.dwNumber = static_cast<std::uint32_t>(list->GetItemData(r));
    names.push_back(entry);
  }
  return names;
}

int CPosItemSearchTab::SelectedRow() {
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return -1;
  POSITION position = list->GetFirstSelectedItemPosition();
  return position ? list->GetNextSelectedItem(position) : -1;
}

void CPosItemSearchTab::OnNew() {
  if (CurDevice() < 1) return;
  auto element = std::make_unique<_tagITEMSEARCHINFO>();
  const std::vector<ItemSearchListEntry> names = Names();
  CDlgItemSearch editor;
  editor.SetDevice(CurDevice(), 0);
  editor.SetUtils(&Data(), &Devices());
  editor.SetElement(element.get(), names.data(), static_cast<int>(names.size()), 0);
  // On cancel the unique_ptr frees the new element, and neither the list nor m_itemSearch has been
  // touched.
  if (editor.DoModal() != IDOK) return;
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return;
  // Rows are numbered 1..n, so a new row is n + 1.
  const int row = AppendRow(list, NameOf(*element).GetString(), static_cast<int>(m_itemSearch.size()) + 1);
  m_itemSearch.push_back(std::move(element));
  if (row >= 0) list->EnsureVisible(row, FALSE);
}

int CPosItemSearchTab::ChosenElement() {
  const int row = SelectedRow();
  // The row is used as an index into m_itemSearch, so it is checked against that size rather than
  // the list's row count.
  if (row >= 0 && row < static_cast<int>(m_itemSearch.size())) return row;
  AfxMessageBox(SkinText(kTextNoDeviceChosen), MB_OK);
  return -1;
}

void CPosItemSearchTab::OnEdit() {
  const int row = ChosenElement();
  if (row < 0) return;
  auto* list = Control<CSkinList>(kPosItemListId);
  // The dialog edits a copy, so cancelling leaves the held element as it was; the copy is written
  // back only after OK.
  _tagITEMSEARCHINFO copy = *m_itemSearch[static_cast<std::size_t>(row)];
  const std::vector<ItemSearchListEntry> names = Names();
  CDlgItemSearch editor;
  editor.SetDevice(CurDevice(), 1);
  editor.SetUtils(&Data(), &Devices());
  editor.SetElement(&copy, names.data(), static_cast<int>(names.size()),
                    static_cast<std::uint32_t>(list->GetItemData(row)));
  if (editor.DoModal() != IDOK) return;
  list->SetItemText(row, 0, NameOf(copy).GetString());
  *m_itemSearch[static_cast<std::size_t>(row)] = copy;
}

void CPosItemSearchTab::OnDelete() {
  const int row = ChosenElement();
  if (row < 0) return;
  auto* list = Control<CSkinList>(kPosItemListId);
  list->DeleteItem(row);
  // The row and its element go together, because every other method relies on row r matching
  // m_itemSearch[r].
  m_itemSearch.erase(m_itemSearch.begin() + row);
  // The rows after it move up one number: links to the deleted element go
  // to 0, links above it follow their element down.
  const int deleted = row + 1;
  // For example, deleting row 1 removes element 2: a link to 2 becomes 0, a link to 3 becomes 2,
  // and a link to 1 stays.
  for (auto& element : m_itemSearch) {
    if (element->nLink == deleted) {
      element->nLink = 0;
    } else if (element->nLink > deleted) {
      --element->nLink;
    }
  }
  // The remaining rows still carry their old numbers as item data, so they are renumbered from 1
  // to agree with the shifted links.
  for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemData(r, static_cast<DWORD_PTR>(r + 1));
}

BOOL CPosItemSearchTab::Store() {
  // Other tabs can change CurDevice() without loading elements here, so storing while one of them
  // is shown could write these elements under the wrong device.
  if (CurTab() == 4) StoreElements(CurDevice());
  return TRUE;
}

BOOL CPosItemSearchTab::OnCommand(UINT nId, UINT nCode) {
  static constexpr Command<CPosItemSearchTab> kCommands[] = {
      {kPosNewItemId, BN_CLICKED, &CPosItemSearchTab::OnNew},
      {kPosEditItemId, BN_CLICKED, &CPosItemSearchTab::OnEdit},
      {kPosDeleteItemId, BN_CLICKED, &CPosItemSearchTab::OnDelete},
      {kPosItemDeviceId, CBN_SELENDOK, &CPosItemSearchTab::OnDeviceChosen}};
  return Dispatch(*this, kCommands, nId, nCode);
}

BOOL CPosItemSearchTab::OnNotify(const NMHDR& header, LRESULT* pResult) {
  if (header.idFrom != kPosItemListId || header.code != static_cast<UINT>(NM_DBLCLK)) return FALSE;
  // A double-click on the list's empty area selects no row; checking here avoids the message box
  // that ChosenElement would show.
  if (SelectedRow() >= 0) OnEdit();
  *pResult = 0;
  return TRUE;
}
