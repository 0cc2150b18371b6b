// Tab 1 of the POS page: the device list, the devices this recorder uses,
// renaming a device in place, its parse options, and saving both lists to
// the device utilities' files.
#pragma once

#include "setup/pos/pos_tab.h"

class CPosDevicesTab : public CPosTab {
 public:
  using CPosTab::CPosTab;

  // Both lists, when left and on OK and Apply (after a rename still being
  // typed was taken: EndRename).
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;
  BOOL OnNotify(const NMHDR& header, LRESULT* pResult) override;

  // Fills both lists from the stored devices, as the page opens.
  void Fill();
  void EndRename();
  // Whether the message goes to the in-place rename's editor.
  BOOL IsRenameMessage(const MSG* pMsg);

 private:
  void OnNewDevice();
  BOOL OnEndLabelEdit(const NMHDR& notify);
  void OnDeleteDevice();
  void OnAddUsed();
  void OnRemoveUsed();
  void OnParseOptions();
  void RenameUsedRows(int nDevice, const char* name);
  int SaveLists();

  int m_nDeviceSerial = 0;
  int m_nStoredDeviceSerial = 0;  // the highest device index stored when the lists were filled
};
