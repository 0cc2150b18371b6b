// Tab 4 of the POS page: the item search elements of a device, edited in
// a list whose rows are numbered 1..n and linked by those numbers.
#pragma once

#include <memory>
#include <vector>

#include "outside/wendrel/wendrel.h"
#include "setup/pos/pos_tab.h"

struct ItemSearchListEntry;

class CPosItemSearchTab : public CPosTab {
 public:
  using CPosTab::CPosTab;

  void Enter() override;
  // The elements are stored only while the tab is shown.
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;
  BOOL OnNotify(const NMHDR& header, LRESULT* pResult) override;

  // Drops the elements held, as the page closes.
  void Clear() { m_itemSearch.clear(); }

 private:
  void Load(int nDevice);
  void StoreElements(int nDevice);
  void OnDeviceChosen();
  std::vector<ItemSearchListEntry> Names();
  int SelectedRow();
  // The selected row when it holds an element; else the operator is told
  // no element is chosen and -1 comes back.
  int ChosenElement();
  void OnNew();
  void OnEdit();
  void OnDelete();

  std::vector<std::unique_ptr<_tagITEMSEARCHINFO>> m_itemSearch;
};
