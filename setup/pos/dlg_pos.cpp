// The POS page: construction, opening, the tab switch, OK and Apply. The
// control table is in dlg_pos_controls.cpp; each tab is an object of its
// own (pos_*_tab.cpp).
#include "setup/pos/dlg_pos.h"


#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/pos_settings.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_capture_monitor.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_section.h"
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/pos_database_tab.h"
#include "setup/pos/pos_devices_tab.h"
#include "setup/pos/pos_item_search_tab.h"
#include "setup/pos/pos_parsing_tab.h"
#include "setup/pos/pos_ports_tab.h"
#include "setup/pos/pos_xml_tab.h"

using namespace corvane::pos;

namespace {

[[maybe_unused]] const bool registered = RegisterPageMaker<CDlgPos>(kPageTypePos);

constexpr int kListColumnWidth = 262;
constexpr int kItemColumnWidth = 517;
// The capture monitor's network kind of port (POSMONITORPORT::nPortKind).
constexpr int kKindLan = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPos, CDlgPage)
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgPos::CDlgPos(CWnd* pParent)
    : CDlgPage(pParent),
      m_pDevicesTab(std::make_unique<CPosDevicesTab>(*this)),
      m_pParsingTab(std::make_unique<CPosParsingTab>(*this)),
      m_pDatabaseTab(std::make_unique<CPosDatabaseTab>(*this)),
      m_pItemSearchTab(std::make_unique<CPosItemSearchTab>(*this)),
      m_pPortsTab(std::make_unique<CPosPortsTab>(*this)),
      m_pXmlTab(std::make_unique<CPosXmlTab>(*this)) {}

CDlgPos::~CDlgPos() { DestroyControls(); }

BOOL CDlgPos::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  TakePageSkin();
  // Each opening starts from the stored settings and the first tab.
  m_nCurTab = 1;
  m_pPortsTab->Reset();
  m_nCurDevice = -1;
  m_pParsingTab->Reset();
  m_config.Init(theApp.m_strConfigFileName.GetString(), FALSE);
  m_bUseCms = m_config.GetUseCms();
  CreateControls();
  HideAllControls();
  FillFixedLists();
  if (CWnd* tab = GetControl(kPosTab1Id)) tab->SendMessage(BM_SETCHECK, BST_CHECKED);
  m_pPortsTab->AllocTables();
  m_pPortsTab->LoadRecords();
  m_nPosImageSize = corvane::pos_settings::LoadImageSize(m_ConfigData.GetPath());
  m_config.LoadSystem();
  m_pSystem = m_config.GetSystemData();
  m_pPortsTab->CutNetworkRecords(m_pSystem);
  m_pDevicesTab->Fill();
  // Any stored value but 0 shows as the large size, and stays as stored
  // until the operator chooses.
  CheckImageSize(m_nPosImageSize == 0 ? 0 : 1);
  m_pPortsTab->FillTree();
  ShowTab(1);
  return TRUE;
}

BOOL CDlgPos::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape end an in-place rename: they go to its editor, not to
  // the dialog, which would swallow them and leave the editor open.
  if (IsDialogEndKey(pMsg)) return m_pDevicesTab->IsRenameMessage(pMsg) ? FALSE : TRUE;
  return CDlgPage::PreTranslateMessage(pMsg);
}

void CDlgPos::OnDestroy() {
  CDialog::OnDestroy();
  m_pPortsTab->Release();
  m_pItemSearchTab->Clear();
  DestroyControls();
  m_pPortsTab->ReleaseImages();
}

void CDlgPos::OnCancel() { EndDialog(IDCANCEL); }

void CDlgPos::FillFixedLists() {
  auto column = [](CSkinList* list, int text, int width) {
    if (list && list->GetSafeHwnd() && list->GetHeaderCtrl() && list->GetHeaderCtrl()->GetItemCount() == 0) {
      list->InsertColumn(0, SkinText(text), LVCFMT_CENTER, width);
    }
  };
  column(Control<CSkinList>(kPosDeviceListId), kTextDevice, kListColumnWidth);
  column(Control<CSkinList>(kPosUsedListId), kTextUsedDevices, kListColumnWidth);
  column(Control<CSkinList>(kPosItemListId), kTextItemSearch, kItemColumnWidth);
  if (auto* kinds = Control<CSkinCombo>(kPosDatabaseKindId); kinds && kinds->GetSafeHwnd()) {
    kinds->ResetContent();
    for (const char* kind : {"[none]", "Microsoft Access", "SQL Server", "SQL Server 2005", "MySql Server"}) {
      kinds->AddString(kind);
    }
    kinds->SetCurSel(0);
  }
}

// ---- Tabs ----

void CDlgPos::CheckTabButton(int nTab) {
  for (int t = 1; t <= 6; ++t) {
    if (CWnd* tab = GetControl(kPosTabIds[t - 1]); tab && tab->GetSafeHwnd()) {
      tab->SendMessage(BM_SETCHECK, t == nTab ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

void CDlgPos::OnTabButton(int nTab) {
  // The shown tab's own button changes nothing; leaving a tab always
  // stores it, whatever the destination, so nothing typed is reloaded away.
  CPosTab* leaving = Tab(m_nCurTab);
  if (nTab == m_nCurTab || (leaving && !leaving->Leave())) {
    CheckTabButton(m_nCurTab);
    return;
  }
  HideAllControls();
  ShowTab(nTab);
  if (CPosTab* entering = Tab(nTab)) entering->Enter();
  m_nCurTab = nTab;
  CheckTabButton(nTab);
}

CPosTab* CDlgPos::Tab(int nTab) const {
  switch (nTab) {
    case 1: return m_pDevicesTab.get();
    case 2: return m_pParsingTab.get();
    case 3: return m_pDatabaseTab.get();
    case 4: return m_pItemSearchTab.get();
    case 5: return m_pPortsTab.get();
    case 6: return m_pXmlTab.get();
    default: return nullptr;
  }
}

BOOL CDlgPos::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int t = 1; t <= 6; ++t) {
      if (id == kPosTabIds[t - 1]) return OnTabButton(t), TRUE;
    }
    switch (id) {
      case kPosOkId: return OnOk(), TRUE;
      case kPosApplyId: return OnApply(), TRUE;
      case kPageCloseButtonId: return OnCloseButton(), TRUE;
      case kPosImageSmallId: return OnImageSize(0), TRUE;
      case kPosImageLargeId: return OnImageSize(1), TRUE;
      default: break;
    }
  }
  // Each control belongs to one tab, which handles its commands whether
  // shown or not.
  for (int t = 1; t <= 6; ++t) {
    if (Tab(t)->OnCommand(id, code)) return TRUE;
  }
  return CDlgPage::OnCommand(wParam, lParam);
}

BOOL CDlgPos::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (const auto* header = reinterpret_cast<const NMHDR*>(lParam)) {
    for (int t = 1; t <= 6; ++t) {
      if (Tab(t)->OnNotify(*header, pResult)) return TRUE;
    }
  }
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgPos::CheckImageSize(int nSize) {
  if (CWnd* small = GetControl(kPosImageSmallId)) small->SendMessage(BM_SETCHECK, nSize == 0 ? BST_CHECKED : 0);
  if (CWnd* large = GetControl(kPosImageLargeId)) large->SendMessage(BM_SETCHECK, nSize == 1 ? BST_CHECKED : 0);
}

void CDlgPos::OnImageSize(int nSize) {
  CheckImageSize(nSize);
  m_nPosImageSize = nSize;
}

// ---- OK and Apply ----

BOOL CDlgPos::StoreImageSize() { return corvane::pos_settings::SaveImageSize(m_ConfigData.GetPath(), m_nPosImageSize); }

BOOL CDlgPos::SaveAll() {
  m_pDevicesTab->EndRename();
  // The database tab's settings are taken when it is shown; a refused path
  // keeps the page open on it with nothing stored.
  if (!m_pDatabaseTab->Store()) return FALSE;
  // User tables that could not be dropped keep their record and the page.
  if (!m_pXmlTab->Store()) return FALSE;
  // A settings file that refuses the write keeps the page open, before the
  // capture programs are restarted on settings that were not all stored.
  if (!StoreImageSize()) {
    AfxMessageBox(SkinText(kTextSettingsNotSaved), MB_OK);
    return FALSE;
  }
  m_pDevicesTab->Store();
  m_pPortsTab->Store();
  m_pItemSearchTab->Store();
  m_pParsingTab->Store();
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgPos::OnOk() {
  if (SaveAll()) EndDialog(IDOK);
}

void CDlgPos::OnApply() { SaveAll(); }

// ---- What the tabs ask of the page ----

void CDlgPos::LoadParsingOrder() { m_pParsingTab->LoadOrder(); }


void CDlgPos::OpenSectionList(int nKind, const char* caption) {
  CDlgPosSection list;
  list.SetSection(&m_devices, m_nCurDevice, nKind, caption);
  list.DoModal();
}

void CDlgPos::OpenCaptureMonitor(const POSMONITORPORT& port) {
  CDlgCaptureMonitor monitor(this);
  if (port.nPortKind == kKindLan) {
    monitor.RunOnNetwork(port.nMode == 2 ? 1 : 0, port.nPort);
  } else {
    monitor.RunOnSerialPort(port.nPort, port.nBaud, port.cParity, port.nDataBits, port.fStopBits,
                            port.nFlowControl);
  }
}

HBRUSH CDlgPos::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  return m_pPortsTab->CtlColor(pDC, pWnd, nCtlColor, CDlgPage::OnCtlColor(pDC, pWnd, nCtlColor));
}

// ---- The ports tab's state, for tests ----

int CDlgPos::GetView() const { return m_pPortsTab->View(); }
int CDlgPos::GetPortIndex() const { return m_pPortsTab->PortIndex(); }
int CDlgPos::GetLanCount() const { return m_pPortsTab->LanCount(); }
int CDlgPos::GetComCount() const { return m_pPortsTab->ComCount(); }
int CDlgPos::GetCamCount() const { return m_pPortsTab->CamCount(); }
int CDlgPos::GetNodeCount() const { return m_pPortsTab->NodeCount(); }
BOOL CDlgPos::GetRestartCapture() const { return m_pPortsTab->RestartCapture(); }
BOOL CDlgPos::GetPortsShown() const { return m_pPortsTab->PortsShown(); }
const ComDeviceRecord* CDlgPos::GetComRecords() const { return m_pPortsTab->ComRecords(); }
const LanDeviceRecord* CDlgPos::GetLanRecords() const { return m_pPortsTab->LanRecords(); }
const CameraTextRecord* CDlgPos::GetCamRecords() const { return m_pPortsTab->CamRecords(); }
const LOGFONT& CDlgPos::GetLogFont() const { return m_pPortsTab->LogFont(); }
COLORREF CDlgPos::GetTextColor() const { return m_pPortsTab->TextColor(); }
