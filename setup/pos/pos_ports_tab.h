// Tab 5 of the POS page: the port tree (this PC's serial ports, the
// network ports and the cameras), the settings of a serial port, a
// network port or a camera's text display, the previews of the camera
// text's font and colour, and the capture monitor of a port.
//
// The tab owns the port and camera records: loaded from the registry
// (CaptureDeviceStore) as the page opens, edited in place, stored by OK and
// Apply. In remote setup they still edit this PC's registry: the text
// capture program runs here.
#pragma once

#include <memory>
#include <vector>

#include "setup/pos/capture_device_records.h"
#include "setup/pos/pos_tab.h"

struct SYSTEMREC;

// One port-tree node's item data: a group (bChild 0, nIndex -1) or a port
// or camera (bChild 1), of kind 0 serial, 1 network, 2 camera.
struct POSTREENODE {
  int bChild;
  int nKind;
  int nIndex;
};

class CPosPortsTab : public CPosTab {
 public:
  explicit CPosPortsTab(IPosTabHost& host);
  ~CPosPortsTab() override;

  void Enter() override;
  // Takes the shown record's controls into it.
  BOOL Leave() override;
  // Stores the records; once the tab was shown, also what its controls
  // hold, and tells the capture programs.
  BOOL Store() override;
  BOOL OnCommand(UINT nId, UINT nCode) override;
  BOOL OnNotify(const NMHDR& header, LRESULT* pResult) override;

  // Opening, in this order: Reset, AllocTables, LoadRecords,
  // CutNetworkRecords (to the recorder's licence), then FillTree (its
  // images, its nodes, the device combo).
  void Reset();
  void AllocTables();
  void LoadRecords();
  void CutNetworkRecords(const SYSTEMREC* pSystem);
  void FillTree();
  // Drops the records and the tree's nodes as the page closes, and the
  // tree's images once the tree is gone.
  void Release();
  void ReleaseImages() { m_pTreeImages.reset(); }
  // The font sample and colour swatch paint themselves with the record's
  // font and colour; any other control keeps `brush`.
  HBRUSH CtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor, HBRUSH brush);

  int View() const { return m_nView; }
  int PortIndex() const { return m_nPortIndex; }
  int LanCount() const { return m_nLanCount; }
  int ComCount() const { return m_nComCount; }
  int CamCount() const { return m_nCamCount; }
  int NodeCount() const { return m_nNodeCount; }
  BOOL RestartCapture() const { return m_bRestartCapture; }
  BOOL PortsShown() const { return m_bPortsShown; }
  const ComDeviceRecord* ComRecords() const { return m_pComRecords.get(); }
  const LanDeviceRecord* LanRecords() const { return m_pLanRecords.get(); }
  const CameraTextRecord* CamRecords() const { return m_pCamRecords.get(); }
  const LOGFONT& LogFont() const { return m_logFont; }
  COLORREF TextColor() const { return m_crText; }

 private:
  void StoreRecords();
  void BuildTree();
  void FillDeviceCombo();
  void OnTreeSelChanged();
  void ChooseNode(HTREEITEM item);
  void ShowChosenPort(int nKind, int nIndex);
  void TakeControls();
  // Selects a record's device type in the device list and fills the
  // polling lists for it; TRUE when the record uses a device.
  BOOL ShowRecordDevice(int nDeviceType);
  // The controls of a port kind (serial, network or camera) from record
  // `nIndex` of that kind.
  void LoadRecord(int nKind, int nIndex);
  void LoadSerialRecord(int nIndex);
  void LoadLanRecord(int nIndex);
  void LoadCameraRecord(int nIndex);
  void FillPollingLists(int nDevice);
  void FillSourceLists(int nSourceValue, int nDeviceId, int nSubDevice);
  int SourceDevice(int nSourceValue) const;
  void EnableByDeviceChoice();
  void OnDeviceChanged();
  void OnSourceChanged();
  void OnProtocolChanged();
  void OnNoLimit();
  void OnFont();
  void OnMonitor();
  int ChosenDevice() const;

  int m_nSelKind = 0;
  int m_nSelIndex = 0;
  BOOL m_bRestartCapture = FALSE;
  BOOL m_bPortsShown = FALSE;
  std::unique_ptr<CImageList> m_pTreeImages;
  std::unique_ptr<POSTREENODE[]> m_pTreeNodes;
  int m_nCamCount = 0;
  int m_nComCount = 0;
  int m_nLanCount = 0;
  int m_nNodeCount = 0;
  HTREEITEM m_hLastTreeItem = nullptr;
  CString m_strSelNode;
  int m_nView = -1;
  int m_nPortIndex = 0;
  LOGFONT m_logFont{};
  COLORREF m_crText = 0;
  CString m_strFontFace;
  BOOL m_bNodeIsChild = FALSE;
  std::unique_ptr<ComDeviceRecord[]> m_pComRecords;
  std::unique_ptr<CameraTextRecord[]> m_pCamRecords;
  std::unique_ptr<LanDeviceRecord[]> m_pLanRecords;
  std::vector<int> m_comPortNumbers;  // COM number of each serial port found
};
