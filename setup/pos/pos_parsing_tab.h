// Tab 2 of the POS page: the device whose parsing rules are edited, the
// buttons of the nine section kinds, and the device's parsing order.
#pragma once

#include "setup/pos/pos_tab.h"

class CPosParsingTab : public CPosTab {
 public:
  using CPosTab::CPosTab;

  void Enter() override;
  // The order edits change only while the tab is shown.
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;

  // Forgets which device the order edits hold, as the page opens.
  void Reset() { m_nOrderDevice = -1; }
  // Loads the current device's order into the edits; other tabs call it
  // when they choose a device.
  void LoadOrder();

 private:
  void OnDeviceChosen();
  void ChooseDevice(int nDevice);
  void StoreOrder();
  void OnSectionButton(int nKind);

  // The device whose parsing order the edits hold, -1 while they hold
  // none; the order is stored only to it.
  int m_nOrderDevice = -1;
};
