// The POS page: construction, opening, the tab switch, OK and Apply. The
// control table is in dlg_pos_controls.cpp, the tabs' own work in
// dlg_pos_devices.cpp (tab 1), dlg_pos_parsing.cpp (tab 2) and
// dlg_pos_ports.cpp (tab 5).
#include "setup/pos/dlg_pos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/resources.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_list.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/serial/enum_com_ports.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/capture_device_store.h"
#include "setup/pos/capture_program_link.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/dlg_pos_section.h"
#include "setup/pos/dlg_pos_tab_ids.h"

using namespace corvane::pos;

namespace {

[[maybe_unused]] const bool registered = RegisterPageMaker<CDlgPos>(kPageTypePos);

// The port tree's four 16 x 16 images (group, port, camera group, camera),
// a picture beside the program.
constexpr int kTreeImagesBitmap = 138;
constexpr char kTreeImagesFile[] = "pos_tree_images.bmp";
constexpr int kTreeImageSize = 16;
constexpr int kListColumnWidth = 262;
constexpr int kItemColumnWidth = 517;
constexpr char kImageSizeKey[] = "POSDATA_IMAGESIZE";

void RegisterTreeImages() {
  dvr::ResourceTable table;
  table.bitmaps.emplace_back(kTreeImagesBitmap, kTreeImagesFile);
  dvr::RegisterResources(table);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPos, CDlgPage)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgPos::CDlgPos(CWnd* pParent) : CDlgPage(pParent) {}

CDlgPos::~CDlgPos() { DestroyControls(); }

BOOL CDlgPos::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  TakePageSkin(kMainPicture, kPageSkinSet);
  // Each opening starts from the stored settings and the first tab.
  m_nCurTab = 1;
  m_nView = -1;
  m_bPortsShown = FALSE;
  m_nPortIndex = 0;
  m_nSelKind = 0;
  m_nSelIndex = 0;
  m_nCurDevice = -1;
  m_nOrderDevice = -1;
  m_hLastTreeItem = nullptr;
  m_config.Init(theApp.m_strConfigFileName.GetString(), FALSE);
  char cms[32] = {};
  GetPrivateProfileString("CMS", "USECMS", "", cms, sizeof cms, m_config.GetPath().c_str());
  m_bUseCms = std::atoi(cms);
  CreateControls();
  HideAllControls();
  FillFixedLists();
  if (CWnd* tab = GetControl(kPosTab1Id)) tab->SendMessage(BM_SETCHECK, BST_CHECKED);
  AllocPortTables();
  LoadPortStore();
  m_config.LoadSystem();
  m_pSystem = m_config.GetSystemData();
  CutNetworkRecords();
  LoadDeviceLists();
  ShowTab(1);
  return TRUE;
}

BOOL CDlgPos::PreTranslateMessage(MSG* pMsg) {
  // Enter and Escape end an in-place rename: they go to its editor, not to
  // the dialog, which would swallow them and leave the editor open.
  if (IsDialogEndKey(pMsg)) return IsDeviceRenameMessage(pMsg) ? FALSE : TRUE;
  return CDlgPage::PreTranslateMessage(pMsg);
}

void CDlgPos::OnDestroy() {
  CDialog::OnDestroy();
  m_pTreeNodes.reset();
  m_pComRecords.reset();
  m_pCamRecords.reset();
  m_pLanRecords.reset();
  m_itemSearch.clear();
  DestroyControls();
  m_pTreeImages.reset();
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

void CDlgPos::AllocPortTables() {
  CComPortInfoArray ports;
  try {
    EnumComPorts(ports, FALSE);
  } catch (const ComPortEnumError&) {
    // The ports found before the failure still count.
  }
  m_comPortNumbers.clear();
  for (INT_PTR i = 0; i < ports.GetSize(); ++i) m_comPortNumbers.push_back(ports[i].nPortNum);
  m_nComCount = std::max(1, static_cast<int>(m_comPortNumbers.size()));
  m_nCamCount = std::clamp(theApp.m_nChannelCount, 0, kMaxChannels);
  m_nLanCount = m_nCamCount;
  m_nNodeCount = m_nComCount + m_nLanCount + m_nCamCount + 3;
  m_pTreeNodes = std::make_unique<POSTREENODE[]>(static_cast<std::size_t>(m_nNodeCount));
  m_pComRecords = std::make_unique<ComDeviceRecord[]>(static_cast<std::size_t>(m_nComCount));
  m_pLanRecords = std::make_unique<LanDeviceRecord[]>(static_cast<std::size_t>(std::max(1, m_nLanCount)));
  m_pCamRecords = std::make_unique<CameraTextRecord[]>(static_cast<std::size_t>(std::max(1, m_nCamCount)));
}

void CDlgPos::LoadPortStore() {
  CaptureDeviceStore::LoadComDevices(m_nComCount, m_pComRecords.get());
  CaptureDeviceStore::LoadCameraTextSettings(m_nCamCount, m_pCamRecords.get());
  CaptureDeviceStore::LoadLanDevices(m_nLanCount, m_pLanRecords.get());
  // The page's own settings file: in remote setup the remote recorder's.
  m_nPosImageSize =
      static_cast<int>(GetPrivateProfileInt("SYSTEM", kImageSizeKey, 0, m_ConfigData.GetPath().c_str()));
}

void CDlgPos::CutNetworkRecords() {
  if (!m_pSystem) return;
  const int limit = m_pSystem->POS_INFO;
  if (limit >= m_nLanCount) return;
  for (int i = limit; i < m_nLanCount; ++i) m_pLanRecords[static_cast<std::size_t>(i)] = LanDeviceRecord{};
  m_nLanCount = limit;
}

void CDlgPos::LoadDeviceLists() {
  FillDeviceLists();
  if (auto* tree = Control<CTreeCtrl>(kPosTreeId); tree && tree->GetSafeHwnd()) {
    RegisterTreeImages();
    m_pTreeImages = std::make_unique<CImageList>();
    if (m_pTreeImages->Create(kTreeImagesBitmap, kTreeImageSize, kTreeImageSize, RGB(255, 255, 255))) {
      tree->SetImageList(m_pTreeImages.get(), TVSIL_NORMAL);
    }
  }
  BuildPortTree();
  FillPortDeviceCombo();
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
  if (nTab == m_nCurTab || !StoreTab(m_nCurTab)) {
    CheckTabButton(m_nCurTab);
    return;
  }
  HideAllControls();
  ShowTab(nTab);
  PrepareTab(nTab);
  m_nCurTab = nTab;
  CheckTabButton(nTab);
}

BOOL CDlgPos::StoreTab(int nTab) {
  switch (nTab) {
    case 1: SaveDeviceLists(); break;
    case 2: StoreParsingOrder(); break;
    case 3: return StoreDatabaseSettings();
    case 4: StoreItemSearch(m_nCurDevice); break;
    case 5: TakePortControls(); break;
    case 6: return StoreXmlSettings();
    default: break;
  }
  return TRUE;
}

void CDlgPos::PrepareTab(int nTab) {
  switch (nTab) {
    case 2: PrepareParsingTab(); break;
    case 3: PrepareDatabaseTab(); break;
    case 4: PrepareItemSearchTab(); break;
    case 5: PreparePortsTab(); break;
    case 6: PrepareXmlTab(); break;
    default: break;
  }
}

BOOL CDlgPos::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (code == BN_CLICKED) {
    for (int t = 1; t <= 6; ++t) {
      if (id == kPosTabIds[t - 1]) return OnTabButton(t), TRUE;
    }
    for (int k = 1; k <= 9; ++k) {
      if (id == kPosSectionButtonIds[k - 1]) return OnSectionButton(k), TRUE;
    }
    switch (id) {
      case kPosOkId: return OnOk(), TRUE;
      case kPosApplyId: return OnApply(), TRUE;
      case kPageCloseButtonId: return OnCloseButton(), TRUE;
      case kPosNewDeviceId: return OnNewDevice(), TRUE;
      case kPosDeleteDeviceId: return OnDeleteDevice(), TRUE;
      case kPosAddUsedId: return OnAddUsed(), TRUE;
      case kPosRemoveUsedId: return OnRemoveUsed(), TRUE;
      case kPosParseOptionsId: return OnParseOptions(), TRUE;
      case kPosImageSmallId: return OnImageSize(0), TRUE;
      case kPosImageLargeId: return OnImageSize(1), TRUE;
      case kPosNoLimitId: return OnNoLimit(), TRUE;
      case kPosFontButtonId: return OnFont(), TRUE;
      case kPosMonitorId: return OnMonitor(), TRUE;
      case kPosBrowseDatabaseId: return OnBrowseDatabaseFolder(), TRUE;
      case kPosCreateDatabaseId: return OnCreateDatabase(), TRUE;
      case kPosConnectDatabaseId: return OnConnectDatabase(), TRUE;
      case kPosCompactDatabaseId: return OnCompactDatabase(), TRUE;
      case kPosTransactionToolId: return OnTransactionTool(), TRUE;
      case kPosNewItemId: return OnNewItemSearch(), TRUE;
      case kPosEditItemId: return OnEditItemSearch(), TRUE;
      case kPosDeleteItemId: return OnDeleteItemSearch(), TRUE;
      case kPosXmlBrowseId: return OnBrowseXmlFile(kPosXmlFileId), TRUE;
      case kPosDbXmlBrowseId: return OnBrowseXmlFile(kPosDbXmlFileId), TRUE;
      case kPosXmlInfoId: case kPosDbXmlInfoId: return OnXmlInfo(), TRUE;
      case kPosUseDbXmlId: return OnUseDbXml(), TRUE;
      case kPosUseUserTablesId: return OnUseUserTables(), TRUE;
      case kPosUserTablesId: return OnUserTables(), TRUE;
      default: break;
    }
  }
  if (code == CBN_SELENDOK) {
    switch (id) {
      case kPosParseDeviceId: return OnParseDeviceChosen(), TRUE;
      case kPosPortDeviceId: return OnPortDeviceChanged(), TRUE;
      case kPosSourceId: return OnSourceChanged(), TRUE;
      case kPosProtocolId: return OnProtocolChanged(), TRUE;
      case kPosDatabaseDeviceId: return OnDatabaseDeviceChosen(), TRUE;
      case kPosDatabaseKindId: return OnDatabaseKindChanged(), TRUE;
      case kPosItemDeviceId: return OnItemSearchDeviceChosen(), TRUE;
      case kPosXmlDeviceId: return OnXmlDeviceChosen(), TRUE;
      default: break;
    }
  }
  return CDlgPage::OnCommand(wParam, lParam);
}

BOOL CDlgPos::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header) {
    if (header->idFrom == kPosDeviceListId && header->code == LVN_ENDLABELEDIT) {
      *pResult = OnEndLabelEdit(const_cast<NMHDR*>(header));
      return TRUE;
    }
    if (header->idFrom == kPosDeviceListId && header->code == static_cast<UINT>(NM_DBLCLK)) {
      OnParseOptions();
      *pResult = 0;
      return TRUE;
    }
    if (header->idFrom == kPosItemListId && header->code == static_cast<UINT>(NM_DBLCLK)) {
      if (SelectedItemRow() >= 0) OnEditItemSearch();
      *pResult = 0;
      return TRUE;
    }
    if (header->idFrom == kPosTreeId && header->code == TVN_SELCHANGED) {
      OnTreeSelChanged();
      *pResult = 0;
      return TRUE;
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

void CDlgPos::StorePortStore() {
  CaptureDeviceStore::SaveComDevices(m_nComCount, m_pComRecords.get());
  CaptureDeviceStore::SaveCameraTextSettings(m_nCamCount, m_pCamRecords.get());
  CaptureDeviceStore::SaveLanDevices(m_nLanCount, m_pLanRecords.get());
}

BOOL CDlgPos::StoreImageSize() {
  char value[16];
  std::snprintf(value, sizeof value, "%d", m_nPosImageSize);
  return WritePrivateProfileString("SYSTEM", kImageSizeKey, value, m_ConfigData.GetPath().c_str());
}

BOOL CDlgPos::SaveAll() {
  EndDeviceRename();
  // Tab 3's settings are taken when it is shown; a refused path keeps the
  // page open on it with nothing stored.
  if (m_nCurTab == 3 && !StoreDatabaseSettings()) return FALSE;
  // User tables that could not be dropped keep their record and the page.
  if (!StoreXmlSettings()) return FALSE;
  // A settings file that refuses the write keeps the page open, before the
  // capture programs are restarted on settings that were not all stored.
  if (!StoreImageSize()) {
    AfxMessageBox(SkinText(kTextSettingsNotSaved), MB_OK);
    return FALSE;
  }
  SaveDeviceLists();
  StorePortStore();
  if (m_bPortsShown) {
    TakePortControls();
    StorePortStore();
    NotifyCapturePrograms(m_bRestartCapture);
  }
  if (m_nCurTab == 4) StoreItemSearch(m_nCurDevice);
  // The order edits change only on tab 2, and leaving it stores them.
  if (m_nCurTab == 2) StoreParsingOrder();
  theApp.m_bSettingsChanged = 1;
  return TRUE;
}

void CDlgPos::OnOk() {
  if (SaveAll()) EndDialog(IDOK);
}

void CDlgPos::OnApply() { SaveAll(); }

// ---- Openings of popups built apart from the page ----

void CDlgPos::OpenSectionList(int nKind, const char* caption) {
  CDlgPosSection list;
  list.SetSection(&m_devices, m_nCurDevice, nKind, caption);
  list.DoModal();
}

