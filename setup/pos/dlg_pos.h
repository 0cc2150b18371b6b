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
// Each tab is an object the page owns (CPosTab: enter, leave, store, its
// own commands) and reaches the page only as its host (IPosTabHost); the
// page keeps the tab switch, the table of controls, the image size and
// what the tabs share (the device and database utilities, the chosen
// device). Leaving a tab stores what it holds; OK and
// Apply store everything and tell Ulvane and the recorder
// (NotifyCapturePrograms); the close button stores nothing. Enter and
// Escape never close the page.
//
// Threads: the GUI thread.
#pragma once

#include <memory>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/wendrel/wendrel.h"
#include "platform/mfc.h"
#include "setup/controls/gdi_holder.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/pos/capture_device_records.h"
#include "setup/pos/pos_tab_host.h"

class CPosTab;
class CPosDevicesTab;
class CPosParsingTab;
class CPosDatabaseTab;
class CPosItemSearchTab;
class CPosPortsTab;
class CPosXmlTab;

class CDlgPos : public CDlgPage, public IPosTabHost {
 public:
  explicit CDlgPos(CWnd* pParent = nullptr);
  ~CDlgPos() override;

  void CreateControls() override;

  // The control table, in creation order: each row's `group` is the tab
  // that shows it (0: always), its `views` the port views of tab 5.
  static const corvane::controls::ControlSpec* ControlTable(int* count);

  // For tests: the state.
  int GetCurTab() const override { return m_nCurTab; }
  int GetCurDevice() const override { return m_nCurDevice; }
  int GetView() const;
  int GetPortIndex() const;
  int GetLanCount() const;
  int GetComCount() const;
  int GetCamCount() const;
  int GetNodeCount() const;
  int GetPosImageSize() const { return m_nPosImageSize; }
  BOOL GetRestartCapture() const;
  BOOL GetPortsShown() const;
  const ComDeviceRecord* GetComRecords() const;
  const LanDeviceRecord* GetLanRecords() const;
  const CameraTextRecord* GetCamRecords() const;
  const LOGFONT& GetLogFont() const;
  COLORREF GetTextColor() const;

  // Operations of the tabs, as the tab switch, OK and Apply call them.
  void HideAllControls();
  void ShowTab(int nTab);
  void ShowPortView(int nView) override;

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
  // them where those popups are built. A test derives to see the call.
  void OpenSectionList(int nKind, const char* caption) override;
  void OpenCaptureMonitor(const POSMONITORPORT& port) override;

 private:
  // The rest of what the tabs ask of their host (dlg_pos.cpp).
  CWnd* PageControl(UINT nId) const override { return GetControl(nId); }
  CWnd* PageWindow() override { return this; }
  CPyrrinExt& Devices() override { return m_devices; }
  CWendrelExt& Data() override { return m_data; }
  void SetCurDevice(int nDevice) override { m_nCurDevice = nDevice; }
  CConfigData& PageSettings() override { return m_ConfigData; }
  void LoadParsingOrder() override;

  // Opening (dlg_pos.cpp).
  void FillFixedLists();
  void SetTitleText();

  // The tab switch, OK and Apply (dlg_pos.cpp).
  CPosTab* Tab(int nTab) const;
  void OnTabButton(int nTab);
  void CheckTabButton(int nTab);
  BOOL SaveAll();
  void OnOk();
  void OnApply();
  // The image size in the settings file; FALSE when the file refused it.
  BOOL StoreImageSize();
  void OnImageSize(int nSize);
  void CheckImageSize(int nSize);

  template <class T>
  T* Control(UINT nId) const {
    return static_cast<T*>(GetControl(nId));
  }

  int m_nCurTab = 1;
  CFont* m_pParentFont = nullptr;
  // Builds the page's controls and owns the lists' shared font.
  CGdiHolder m_fontList;
  int m_bUseCms = 0;
  CConfigData m_config;
  CWendrelExt m_data;
  CPyrrinExt m_devices;
  int m_nCurDevice = -1;
  SYSTEMREC* m_pSystem = nullptr;
  int m_nPosImageSize = 0;
  // The tabs, 1 to 6.
  std::unique_ptr<CPosDevicesTab> m_pDevicesTab;
  std::unique_ptr<CPosParsingTab> m_pParsingTab;
  std::unique_ptr<CPosDatabaseTab> m_pDatabaseTab;
  std::unique_ptr<CPosItemSearchTab> m_pItemSearchTab;
  std::unique_ptr<CPosPortsTab> m_pPortsTab;
  std::unique_ptr<CPosXmlTab> m_pXmlTab;
};
