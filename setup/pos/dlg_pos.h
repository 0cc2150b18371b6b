// CDlgPos: the POS page (page type 12), where the operator sets up the
// text capture devices that the text capture program Ulvane reads.
//
// Six tabs: 1 the device list and the devices this recorder uses, 2 the
// parsing rules of a device, 3 its database, 4 its item search elements,
// 5 the serial and network ports and the cameras' text display, 6 the XML
// parser. Device definitions live in the device utilities (CPyrrinExt,
// files in the program folder's DV folder) and the database utilities
// (CWendrelExt); the port and camera records live in the registry
// (CaptureDeviceStore); the image size and ExternalPort live in the page's
// settings file (Tobrin.dat, tobrin.tmp in remote setup). In remote setup
// the port records still edit this PC's registry: Ulvane runs here.
//
// Leaving a tab stores what it holds; OK and Apply store everything and
// tell Ulvane and the recorder (NotifyCapturePrograms); the close button
// stores nothing. Enter and Escape never close the page.
//
// Threads: the GUI thread.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "platform/mfc.h"
#include "setup/controls/gdi_holder.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/pos/capture_device_records.h"

class CSkinButton;
class CSkinCombo;
class CSkinEdit;
class CSkinList;
struct ItemSearchListEntry;

// One port-tree node's item data: a group (bChild 0, nIndex -1) or a port
// or camera (bChild 1), of kind 0 serial, 1 network, 2 camera.
struct POSTREENODE {
  int bChild;
  int nKind;
  int nIndex;
};

// What the capture monitor is opened with: a serial port (its number and
// settings as the combos show them) or a network port (mode 2 UDP, 1 TCP,
// and the IP port).
struct POSMONITORPORT {
  int nPortKind;  // 0 serial, 1 network
  int nPort;      // COM number, or the IP port
  int nBaud;
  char cParity;   // first character of the parity's name
  int nDataBits;
  float fStopBits;
  int nFlowControl;  // index in the flow control list
  int nMode;         // network: 2 UDP, 1 TCP
};

class CDlgPos : public CDlgPage {
 public:
  explicit CDlgPos(CWnd* pParent = nullptr);
  ~CDlgPos() override;

  void CreateControls() override;

  // The control table, in creation order: each row's `group` is the tab
  // that shows it (0: always), its `views` the port views of tab 5.
  static const corvane::controls::ControlSpec* ControlTable(int* count);

  // For tests: the state.
  int GetCurTab() const { return m_nCurTab; }
  int GetCurDevice() const { return m_nCurDevice; }
  int GetView() const { return m_nView; }
  int GetPortIndex() const { return m_nPortIndex; }
  int GetLanCount() const { return m_nLanCount; }
  int GetComCount() const { return m_nComCount; }
  int GetCamCount() const { return m_nCamCount; }
  int GetNodeCount() const { return m_nNodeCount; }
  int GetPosImageSize() const { return m_nPosImageSize; }
  BOOL GetRestartCapture() const { return m_bRestartCapture; }
  BOOL GetPortsShown() const { return m_bPortsShown; }
  const ComDeviceRecord* GetComRecords() const { return m_pComRecords.get(); }
  const LanDeviceRecord* GetLanRecords() const { return m_pLanRecords.get(); }
  const CameraTextRecord* GetCamRecords() const { return m_pCamRecords.get(); }
  const LOGFONT& GetLogFont() const { return m_logFont; }
  COLORREF GetTextColor() const { return m_crText; }

  // Operations of the tabs, as the tab switch, OK and Apply call them.
  void HideAllControls();
  void ShowTab(int nTab);
  void ShowPortView(int nView);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnCancel() override;

  afx_msg void OnDestroy();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  // Openings the page hands to popups built apart from it (the section
  // list of a parsing section kind, the capture monitor); the lead links
  // them where those popups are built. Virtual so that a test can see the
  // call.
  virtual void OpenSectionList(int nKind, const char* caption);
  virtual void OpenCaptureMonitor(const POSMONITORPORT& port);

 private:
  // Opening (dlg_pos.cpp).
  void FillFixedLists();
  void AllocPortTables();
  void LoadPortStore();
  void CutNetworkRecords();
  void LoadDeviceLists();
  void SetTitleText();

  // Tabs, OK and Apply (dlg_pos.cpp).
  void OnTabButton(int nTab);
  BOOL StoreTab(int nTab);
  void PrepareTab(int nTab);
  void CheckTabButton(int nTab);
  BOOL SaveAll();
  void OnOk();
  void OnApply();
  void StorePortStore();
  // The image size in the settings file; FALSE when the file refused it.
  BOOL StoreImageSize();
  void OnImageSize(int nSize);
  void CheckImageSize(int nSize);

  // Tab 1 (dlg_pos_devices.cpp).
  void FillDeviceLists();
  int AppendRow(CSkinList* list, const char* text, int data);
  void OnNewDevice();
  BOOL OnEndLabelEdit(NMHDR* pNotify);
  void EndDeviceRename();
  BOOL IsDeviceRenameMessage(const MSG* pMsg);
  void OnDeleteDevice();
  void OnAddUsed();
  void OnRemoveUsed();
  void OnParseOptions();
  void RenameUsedRows(int nDevice, const char* name);
  int SaveDeviceLists();
  static CString DeviceMapKey();

  // Tab 2 (dlg_pos_parsing.cpp).
  void FillDeviceCombo(CSkinCombo* combo, int nFilterTab);
  void OnParseDeviceChosen();
  void ChooseParseDevice(int nDevice);
  void LoadParsingOrder();
  void StoreParsingOrder();
  void OnSectionButton(int nKind);
  void PrepareParsingTab();

  // Tab 5 (dlg_pos_ports.cpp).
  void BuildPortTree();
  void FillPortDeviceCombo();
  void OnTreeSelChanged();
  void ChooseNode(HTREEITEM item);
  void ShowChosenPort(int nKind, int nIndex);
  void TakePortControls();
  void LoadSerialRecord(int nIndex);
  void LoadLanRecord(int nIndex);
  void LoadCameraRecord(int nIndex);
  void FillPollingLists(int nDevice);
  void FillSourceLists(int nSourceValue, int nDeviceId, int nSubDevice);
  int SourceDevice(int nSourceValue) const;
  void PreparePortsTab();
  void EnableByDeviceChoice();
  void OnPortDeviceChanged();
  void OnSourceChanged();
  void OnProtocolChanged();
  void OnNoLimit();
  void OnFont();
  void OnMonitor();
  int ChosenPortDevice() const;

  // Tab 3 (dlg_pos_database_tab.cpp).
  enum class DbOutcome { kDone, kFailed, kDeclined };
  void PrepareDatabaseTab();
  void LoadDatabaseSettings(int nDevice);
  BOOL StoreDatabaseSettings();
  void ShowDatabaseFields(int nType);
  int ChosenDatabaseType();
  void OnDatabaseDeviceChosen();
  void OnDatabaseKindChanged();
  void OnBrowseDatabaseFolder();
  DbOutcome CreateDeviceDatabase(int nType);
  void OnCreateDatabase();
  void OnConnectDatabase();
  void OnCompactDatabase();
  void OnTransactionTool();
  // The device of a device combo's chosen entry; -1 when none.
  int ComboDevice(UINT nComboId);
  CString PosTabText(UINT nId) const;
  void SetPosTabText(UINT nId, const char* text);

  // Tab 4 (dlg_pos_item_search_tab.cpp).
  void PrepareItemSearchTab();
  void LoadItemSearch(int nDevice);
  void StoreItemSearch(int nDevice);
  void OnItemSearchDeviceChosen();
  std::vector<ItemSearchListEntry> ItemSearchNames();
  int SelectedItemRow();
  void OnNewItemSearch();
  void OnEditItemSearch();
  void OnDeleteItemSearch();

  // Tab 6 (dlg_pos_xml_tab.cpp).
  void PrepareXmlTab();
  void LoadXmlSettings(int nDevice);
  BOOL StoreXmlSettings();
  void OnXmlDeviceChosen();
  void OnBrowseXmlFile(UINT nEditId);
  void OnXmlInfo();
  void OnUseDbXml();
  void OnUseUserTables();
  void OnUserTables();
  BOOL IsPosTabChecked(UINT nId);
  void EnablePosTabControl(UINT nId, BOOL bEnable);

  template <class T>
  T* Control(UINT nId) const {
    return static_cast<T*>(GetControl(nId));
  }

  int m_nSelKind = 0;
  int m_nSelIndex = 0;
  int m_nCurTab = 1;
  BOOL m_bRestartCapture = FALSE;
  BOOL m_bPortsShown = FALSE;
  CFont* m_pParentFont = nullptr;
  // Builds the page's controls and owns the lists' shared font.
  CGdiHolder m_fontList;
  std::unique_ptr<CImageList> m_pTreeImages;
  std::unique_ptr<POSTREENODE[]> m_pTreeNodes;
  int m_nDeviceSerial = 0;
  int m_nStoredDeviceSerial = 0;  // the highest device index stored when the lists were filled
  int m_bUseCms = 0;
  CConfigData m_config;
  int m_nCamCount = 0;
  int m_nComCount = 0;
  int m_nLanCount = 0;
  int m_nNodeCount = 0;
  HTREEITEM m_hLastTreeItem = nullptr;
  CString m_strSelNode;
  int m_nView = -1;
  int m_nPortIndex = 0;
  CWendrelExt m_data;
  CPyrrinExt m_devices;
  int m_nCurDevice = -1;
  // The device whose parsing order the tab 2 edits hold, -1 while they
  // hold none; the order is stored only to it.
  int m_nOrderDevice = -1;
  CString m_strDbInfo;
  LOGFONT m_logFont{};
  COLORREF m_crText = 0;
  CString m_strFontFace;
  BOOL m_bNodeIsChild = FALSE;
  std::unique_ptr<ComDeviceRecord[]> m_pComRecords;
  std::unique_ptr<CameraTextRecord[]> m_pCamRecords;
  std::unique_ptr<LanDeviceRecord[]> m_pLanRecords;
  std::vector<int> m_comPortNumbers;  // COM number of each serial port found
  SYSTEMREC* m_pSystem = nullptr;
  int m_nPosImageSize = 0;
  std::vector<std::unique_ptr<_tagITEMSEARCHINFO>> m_itemSearch;
  BOOL m_bXmlLoaded = FALSE;
  int m_nXmlDevice = 0;
  CBrush m_sampleBrush;
};
