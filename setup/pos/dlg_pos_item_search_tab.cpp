// The POS page's tab 4: the item search elements of a device. The rows are
// numbered 1..n in order and the elements link to each other by those
// numbers, so every change keeps numbers and links in step.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_item_search.h"
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_tab_ids.h"

using namespace corvane::pos;

namespace {

// strnlen stops at the size of the field, so a name that fills szName without a terminating zero
// is read whole and no further.
CString NameOf(const _tagITEMSEARCHINFO& element) {
  return CString(element.szName, static_cast<int>(strnlen(element.szName, sizeof element.szName)));
}

}  // namespace

// Filter value 4 matches neither filter in FillDeviceCombo, so only devices without a name are
// left out. The current device is read back after filling because the combo falls back to its
// first entry when the old device is not listed.
void CDlgPos::PrepareItemSearchTab() {
  FillDeviceCombo(Control<CSkinCombo>(kPosItemDeviceId), 4);
  m_nCurDevice = ComboDevice(kPosItemDeviceId);
  LoadItemSearch(m_nCurDevice);
}

// Refills m_itemSearch and the list together: row r shows m_itemSearch[r] and carries r + 1 as its
// item data. The other handlers index both with the same row. A device below 1 leaves both empty.
void CDlgPos::LoadItemSearch(int nDevice) {
  m_itemSearch.clear();
  auto* list = Control<CSkinList>(kPosItemListId);
  if (list && list->GetSafeHwnd()) list->DeleteAllItems();
  if (nDevice < 1) return;
  const unsigned long count = m_data.GetItemSearchElementsCount(nDevice);
  for (unsigned long i = 0; i < count; ++i) {
    auto element = std::make_unique<_tagITEMSEARCHINFO>();
    if (!m_data.GetItemSearchElementByIndex(nDevice, static_cast<unsigned>(i), element.get())) break;
    if (list && list->GetSafeHwnd()) AppendRow(list, NameOf(*element).GetString(), static_cast<int>(i + 1));
    m_itemSearch.push_back(std::move(element));
  }
}

void CDlgPos::StoreItemSearch(int nDevice) {
  if (nDevice < 1) return;
  if (m_itemSearch.empty()) {
    // A count of 0 stores an empty set. The pointer still refers to a real element, since data()
    // of an empty vector may be null.
    const _tagITEMSEARCHINFO none{};
    m_data.SetItemSearchElement(nDevice, &none, 0);
    return;
  }
  // The elements are allocated one by one, while the call takes one contiguous array, so they are
  // copied into it in row order.
  std::vector<_tagITEMSEARCHINFO> all;
  all.reserve(m_itemSearch.size());
  for (const auto& element : m_itemSearch) all.push_back(*element);
  m_data.SetItemSearchElement(nDevice, all.data(), static_cast<unsigned long>(all.size()));
}

void CDlgPos::OnItemSearchDeviceChosen() {
  const int device = ComboDevice(kPosItemDeviceId);
  // Choosing the current device again must not reload it, as that would throw away changes not yet
  // stored.
  if (device < 0 || device == m_nCurDevice) return;
  // Storing comes first: LoadItemSearch clears m_itemSearch, and m_nCurDevice still names the
  // device these elements belong to.
  StoreItemSearch(m_nCurDevice);
  LoadItemSearch(device);
  m_nCurDevice = device;
  LoadParsingOrder();
}

std::vector<ItemSearchListEntry> CDlgPos::ItemSearchNames() {
  std::vector<ItemSearchListEntry> names;
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return names;
  for (int r = 0; r < list->GetItemCount(); ++r) {
    ItemSearchListEntry entry{};
    std::snprintf(entry.szName, sizeof entry.szName, "%s", list->GetItemText(r, 0).GetString());
    // The item data is the row's number, the same value that nLink holds in an element.
    entry.dwNumber = static_cast<std::uint32_t>(list->GetItemData(r));
    names.push_back(entry);
  }
  return names;
}

int CDlgPos::SelectedItemRow() {
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return -1;
  POSITION position = list->GetFirstSelectedItemPosition();
  return position ? list->GetNextSelectedItem(position) : -1;
}

void CDlgPos::OnNewItemSearch() {
  if (m_nCurDevice < 1) return;
  // The editor fills this element in place. It joins m_itemSearch only after OK; on any other
  // result the pointer frees it.
  auto element = std::make_unique<_tagITEMSEARCHINFO>();
  const std::vector<ItemSearchListEntry> names = ItemSearchNames();
  CDlgItemSearch editor;
  editor.SetDevice(m_nCurDevice, 0);
  editor.SetUtils(&m_data, &m_devices);
  editor.SetElement(element.get(), names.data(), static_cast<int>(names.size()), 0);
  if (editor.DoModal() != IDOK) return;
  auto* list = Control<CSkinList>(kPosItemListId);
  if (!list || !list->GetSafeHwnd()) return;
  // Rows are numbered 1..n, so a new row is n + 1.
  const int row = AppendRow(list, NameOf(*element).GetString(), static_cast<int>(m_itemSearch.size()) + 1);
  m_itemSearch.push_back(std::move(element));
  if (row >= 0) list->EnsureVisible(row, FALSE);
}

void CDlgPos::OnEditItemSearch() {
  const int row = SelectedItemRow();
  if (row < 0 || row >= static_cast<int>(m_itemSearch.size())) {
    AfxMessageBox(SkinText(kTextNoDeviceChosen), MB_OK);
    return;
  }
  auto* list = Control<CSkinList>(kPosItemListId);
  // The editor works on a copy, so leaving it without OK changes neither the list nor the stored
  // element.
  _tagITEMSEARCHINFO copy = *m_itemSearch[static_cast<std::size_t>(row)];
  const std::vector<ItemSearchListEntry> names = ItemSearchNames();
  CDlgItemSearch editor;
  editor.SetDevice(m_nCurDevice, 1);
  editor.SetUtils(&m_data, &m_devices);
  // The names include the edited row itself; the last argument gives its number. A new element
  // passes 0, which no row has.
  editor.SetElement(&copy, names.data(), static_cast<int>(names.size()),
                    static_cast<std::uint32_t>(list->GetItemData(row)));
  if (editor.DoModal() != IDOK) return;
  list->SetItemText(row, 0, NameOf(copy).GetString());
  *m_itemSearch[static_cast<std::size_t>(row)] = copy;
}

void CDlgPos::OnDeleteItemSearch() {
  const int row = SelectedItemRow();
  if (row < 0 || row >= static_cast<int>(m_itemSearch.size())) {
    AfxMessageBox(SkinText(kTextNoDeviceChosen), MB_OK);
    return;
  }
  auto* list = Control<CSkinList>(kPosItemListId);
  list->DeleteItem(row);
  m_itemSearch.erase(m_itemSearch.begin() + row);
  // The rows after it move up one number: links to the deleted element go
  // to 0, links above it follow their element down.
  const int deleted = row + 1;
  // Example: elements 1 to 4 have links 0, 1, 2, 3 and row 1 is deleted, so deleted is 2. The
  // remaining links 0, 2, 3 become 0, 0, 2: the old element 4 is now number 3 and still links to
  // the old element 3, now number 2.
  for (auto& element : m_itemSearch) {
    if (element->nLink == deleted) {
      element->nLink = 0;
    } else if (element->nLink > deleted) {
      --element->nLink;
    }
  }
  // The item data does not change when rows shift, so it is written again to keep number = row + 1
  // for ItemSearchNames and the editor.
  for (int r = 0; r < list->GetItemCount(); ++r) list->SetItemData(r, static_cast<DWORD_PTR>(r + 1));
}
