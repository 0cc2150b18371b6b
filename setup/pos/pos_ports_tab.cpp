// The POS page's tab 5: the port tree, the settings of a serial port, a
// network port or a camera's text display, and the previews of the
// camera's font and colour.
#include "setup/pos/pos_ports_tab.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "outside/pyrrin/pyrrin.h"
#include "platform/ui/dialog/resources.h"
#include "setup/controls/has_window.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/serial/enum_com_ports.h"
#include "setup/core/serial/serial_setting_lists.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/capture_device_store.h"
#include "setup/pos/capture_program_link.h"
#include "setup/pos/dlg_pos_ids.h"

using namespace corvane::pos;
using namespace corvane::serial;
using corvane::controls::SetNumberOf;
using corvane::controls::HasWindow;

namespace {

// These are positions in the tree's image strip, counted from 0 at its left end, so the picture
// must keep this order.
constexpr int kGroupImage = 0;
constexpr int kPortImage = 1;
constexpr int kCameraGroupImage = 2;
constexpr int kCameraImage = 3;
// The kind numbers serve as tree node kind, as m_nView, as the argument of ShowPortView and as the
// monitor's nPortKind, so they must agree in those places.
constexpr int kKindSerial = 0;
constexpr int kKindLan = 1;
constexpr int kKindCamera = 2;
// The polling lists hold "Not Select" at position 0 and the ids 1 to 29 after it, so a list
// position is also the polling id.
constexpr int kPollingIds = 29;
// A device may declare up to 9,999,999 sub-devices; the list offers the
// first 255, which is all a camera's choice can name in practice.
constexpr unsigned int kMaxListedSubDevices = 255;
// Sub-devices 1 to 4 are listed as readers and higher ones as inputs that count from 1 again, so 5
// becomes "Input 1".
constexpr int kReaders = 4;
// A camera's source is coded as type times 100 plus record index: 103 is serial record 3 and 200
// is network record 0. The index must stay below 100 or it would run into the type.
constexpr int kSerialSource = 100;
constexpr int kLanSource = 200;
constexpr int kNameSize = 255;
constexpr char kNotSelect[] = "Not Select";
constexpr char kSample[] = "AaBbCc123";
// The fill of the colour preview covers this many pixels each way from the corner.
constexpr int kSwatchSize = 100;
// The tree's four 16 x 16 images (group, port, camera group, camera), a
// picture beside the program.
constexpr int kTreeImagesBitmap = 138;
constexpr char kTreeImagesFile[] = "pos_tree_images.bmp";
constexpr int kTreeImageSize = 16;

// Ties the bitmap number to its file. It has to run before the image list is created, because the
// list is loaded by that number.
void RegisterTreeImages() {
  dvr::ResourceTable table;
  table.bitmaps.emplace_back(kTreeImagesBitmap, kTreeImagesFile);
  dvr::RegisterResources(table);
}

// Does nothing for a control without a window, so callers can pass the result of a lookup
// untested.
void Enable(CWnd* control, BOOL enable) {
  if (HasWindow(control)) control->EnableWindow(enable);
}

// The data goes to the position AddString returned, which stays right if the list sorts its
// entries. A negative return means the entry was not added, and no data is set.
int AddEntry(CComboBox* combo, const char* text, int data) {
  const int entry = combo->AddString(text);
  if (entry >= 0) combo->SetItemData(entry, static_cast<DWORD_PTR>(data));
  return entry;
}

// The entry whose item data is `data`; -1 when none.
int FindData(CComboBox* combo, int data) {
  for (int i = 0; i < combo->GetCount(); ++i) {
    if (static_cast<int>(combo->GetItemData(i)) == data) return i;
  }
  // Passed on to SetCurSel, -1 clears the selection.
  return -1;
}

// Selects entry `index`; an index the list does not have selects nothing,
// so that taking the controls keeps the record's own value.
void SelectIndex(CComboBox* combo, int index) {
  if (!HasWindow(combo)) return;
  combo->SetCurSel(index >= 0 && index < combo->GetCount() ? index : -1);
}

// Data that the list lacks clears the selection; DataOr then returns the record's own value, so an
// entry no longer offered is not overwritten.
void SelectData(CComboBox* combo, int data) {
  if (HasWindow(combo)) combo->SetCurSel(FindData(combo, data));
}

// The selection, or `keep` while nothing is selected.
int SelectionOr(CComboBox* combo, int keep) {
  if (!HasWindow(combo)) return keep;
  const int sel = combo->GetCurSel();
  return sel >= 0 ? sel : keep;
}

// Like SelectionOr, but returns the entry's data and not its position. Use it where the two
// differ, as in the device list, whose second entry may be device 7.
int DataOr(CComboBox* combo, int keep) {
  if (!HasWindow(combo)) return keep;
  const int sel = combo->GetCurSel();
  return sel >= 0 ? static_cast<int>(combo->GetItemData(sel)) : keep;
}

// The fallback applies while the edit has no window. An existing edit that is empty or holds no
// number gives 0.
int NumberOr(CWnd* edit, int keep) {
  if (!HasWindow(edit)) return keep;
  CString text;
  edit->GetWindowText(text);
  return std::atoi(text.GetString());
}

CString TextOf(CWnd* control) {
  CString text;
  if (HasWindow(control)) control->GetWindowText(text);
  return text;
}

// Fills a list once: one that already has entries is left alone, so repeated calls add no
// duplicates. Entry i carries i as its data, in the order of the names.
template <std::size_t N>
void FillList(CComboBox* combo, const std::array<const char*, N>& names) {
  if (!HasWindow(combo) || combo->GetCount() > 0) return;
  for (std::size_t i = 0; i < N; ++i) AddEntry(combo, names[i], static_cast<int>(i));
}

}  // namespace

CPosPortsTab::CPosPortsTab(IPosTabHost& host) : CPosTab(host) {}

CPosPortsTab::~CPosPortsTab() = default;

// ---- Opening and storing ----

void CPosPortsTab::Reset() {
  // With -1 the next tree selection neither takes the controls nor loads a record.
  m_nView = -1;
  // Until Enter sets this, Store writes the records as they are and does not read the controls.
  m_bPortsShown = FALSE;
  m_nPortIndex = 0;
  m_nSelKind = 0;
  m_nSelIndex = 0;
  // Item handles belong to one filling of the tree, so the handle must be dropped before the tree
  // is built again.
  m_hLastTreeItem = nullptr;
}

// Counts the ports and cameras and allocates the tables by those counts. It must run before the
// records are loaded or the tree is built, since both index these tables.
void CPosPortsTab::AllocTables() {
  CComPortInfoArray ports;
  try {
    EnumComPorts(ports, FALSE);
  } catch (const ComPortEnumError&) {
    // The ports found before the failure still count.
  }
  m_comPortNumbers.clear();
  for (INT_PTR i = 0; i < ports.GetSize(); ++i) m_comPortNumbers.push_back(ports[i].nPortNum);
  // At least one serial record exists even when no port was found, so index 0 stays valid; the
  // tree is filled from m_comPortNumbers and then shows no port.
  m_nComCount = std::max(1, static_cast<int>(m_comPortNumbers.size()));
  m_nCamCount = std::clamp(theApp.m_nChannelCount, 0, kMaxChannels);
  m_nLanCount = m_nCamCount;
  // The 3 stands for the group nodes. With 2 serial ports and 16 cameras this gives 2 + 16 + 16 +
  // 3 = 37 nodes.
  m_nNodeCount = m_nComCount + m_nLanCount + m_nCamCount + 3;
  m_pTreeNodes = std::make_unique<POSTREENODE[]>(static_cast<std::size_t>(m_nNodeCount));
  m_pComRecords = std::make_unique<ComDeviceRecord[]>(static_cast<std::size_t>(m_nComCount));
  // With a count of 0 one record is still allocated, because the load and take methods accept
  // index 0 through their max(1, count) checks.
  m_pLanRecords = std::make_unique<LanDeviceRecord[]>(static_cast<std::size_t>(std::max(1, m_nLanCount)));
  m_pCamRecords = std::make_unique<CameraTextRecord[]>(static_cast<std::size_t>(std::max(1, m_nCamCount)));
}

// Needs the counts and tables of AllocTables, and fills the arrays in place.
void CPosPortsTab::LoadRecords() {
  CaptureDeviceStore::LoadComDevices(m_nComCount, m_pComRecords.get());
  CaptureDeviceStore::LoadCameraTextSettings(m_nCamCount, m_pCamRecords.get());
  CaptureDeviceStore::LoadLanDevices(m_nLanCount, m_pLanRecords.get());
}

// Lowers the number of network ports to the system's limit. With a limit of 4 and 16 ports,
// records 4 to 15 are blanked and the count becomes 4, so the tree, the source list and saving
// stop there. Call it after loading and before the tree is built.
void CPosPortsTab::CutNetworkRecords(const SYSTEMREC* pSystem) {
  if (!pSystem) return;
  const int limit = pSystem->POS_INFO;
  if (limit >= m_nLanCount) return;
  for (int i = limit; i < m_nLanCount; ++i) m_pLanRecords[static_cast<std::size_t>(i)] = LanDeviceRecord{};
  m_nLanCount = limit;
}

// Sets the tree's images, then its nodes, then the device list. The nodes name their images by
// index, so without the list they show text alone.
void CPosPortsTab::FillTree() {
  if (auto* tree = Control<CTreeCtrl>(kPosTreeId); tree && tree->GetSafeHwnd()) {
    RegisterTreeImages();
    m_pTreeImages = std::make_unique<CImageList>();
    // White is the mask colour, so white pixels of the picture are drawn transparent.
    if (m_pTreeImages->Create(kTreeImagesBitmap, kTreeImageSize, kTreeImageSize, RGB(255, 255, 255))) {
      // The tree does not take ownership of the image list; the member has to keep it alive as
      // long as the tree draws with it.
      tree->SetImageList(m_pTreeImages.get(), TVSIL_NORMAL);
    }
  }
  BuildTree();
  FillDeviceCombo();
}

// Frees the tables but leaves the counts and the current view as they are, so nothing that reads a
// record may run until AllocTables has run again.
void CPosPortsTab::Release() {
  m_pTreeNodes.reset();
  m_pComRecords.reset();
  m_pCamRecords.reset();
  m_pLanRecords.reset();
}

// Saves as many records as the counts say, so network records cut off by the limit are not
// written.
void CPosPortsTab::StoreRecords() {
  CaptureDeviceStore::SaveComDevices(m_nComCount, m_pComRecords.get());
  CaptureDeviceStore::SaveCameraTextSettings(m_nCamCount, m_pCamRecords.get());
  CaptureDeviceStore::SaveLanDevices(m_nLanCount, m_pLanRecords.get());
}

// Moves the controls into the record in memory and does not save; saving is left to Store.
BOOL CPosPortsTab::Leave() {
  TakeControls();
  return TRUE;
}

// The records are saved even if the tab was never shown. If it was, the controls are taken and the
// records saved again, so that the port on screen is included.
BOOL CPosPortsTab::Store() {
  StoreRecords();
  if (m_bPortsShown) {
    TakeControls();
    StoreRecords();
    // Must follow TakeControls, which sets the restart flag when a serial or network record is
    // taken. Taking a camera record leaves the flag alone.
    NotifyCapturePrograms(m_bRestartCapture);
  }
  return TRUE;
}

BOOL CPosPortsTab::OnCommand(UINT nId, UINT nCode) {
  // The lists answer CBN_SELENDOK, which a user's choice sends and SetCurSel does not, so loading
  // a record does not set off these handlers.
  static constexpr Command<CPosPortsTab> kCommands[] = {
      {kPosNoLimitId, BN_CLICKED, &CPosPortsTab::OnNoLimit},
      {kPosFontButtonId, BN_CLICKED, &CPosPortsTab::OnFont},
      {kPosMonitorId, BN_CLICKED, &CPosPortsTab::OnMonitor},
      {kPosPortDeviceId, CBN_SELENDOK, &CPosPortsTab::OnDeviceChanged},
      {kPosSourceId, CBN_SELENDOK, &CPosPortsTab::OnSourceChanged},
      {kPosProtocolId, CBN_SELENDOK, &CPosPortsTab::OnProtocolChanged}};
  return Dispatch(*this, kCommands, nId, nCode);
}

BOOL CPosPortsTab::OnNotify(const NMHDR& header, LRESULT* pResult) {
  // Other notifications return FALSE, which leaves them to the caller.
  if (header.idFrom != kPosTreeId || header.code != TVN_SELCHANGED) return FALSE;
  OnTreeSelChanged();
  *pResult = 0;
  return TRUE;
}

// ---- The tree ----

void CPosPortsTab::BuildTree() {
  // Fills the fixed lists once, gives the serial records their port numbers and rebuilds the tree.
  // An item's data is its slot in m_pTreeNodes, which is how ChooseNode finds the kind and record
  // index behind an item.
  auto* tree = Control<CTreeCtrl>(kPosTreeId);
  FillList(Control<CComboBox>(kPosBaudId), kBaudNames);
  FillList(Control<CComboBox>(kPosDataBitsId), kDataBitsNames);
  FillList(Control<CComboBox>(kPosParityId), kParityNames);
  FillList(Control<CComboBox>(kPosStopBitsId), kStopBitsNames);
  FillList(Control<CComboBox>(kPosFlowId), kFlowControlNames);
  if (auto* protocol = Control<CComboBox>(kPosProtocolId); HasWindow(protocol) && protocol->GetCount() == 0) {
    // The entry's position and data are both the protocol number that the network record stores.
    for (int i = 0; i < 3; ++i) AddEntry(protocol, SkinText(kTextProtocols[i]), i);
  }
  // Serial and network ports are listed in these two modes; in the others the tree holds the
  // cameras alone.
  const bool local = theApp.m_nProgramMode == kModeLoginSetup || theApp.m_nProgramMode == kModeLocalSetup;
  if (local) {
    // Serial records stay by position; each takes its port's COM number.
    for (std::size_t i = 0; i < m_comPortNumbers.size(); ++i) m_pComRecords[i].Port = m_comPortNumbers[i];
  }
  // This test comes after the port numbers are set, so the records get them even without a tree
  // window.
  if (!HasWindow(tree)) return;
  tree->DeleteAllItems();
  int used = 0;
  // Stores the node in the next free slot and adds an item that carries the slot number. With two
  // serial ports the serial group gets slot 0, its ports 1 and 2, and the network group 3. A full
  // table adds nothing and returns null.
  auto insert = [&](const char* text, int image, HTREEITEM parent, POSTREENODE node) -> HTREEITEM {
    if (used >= m_nNodeCount) return nullptr;
    m_pTreeNodes[static_cast<std::size_t>(used)] = node;
    return tree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, image, image, 0, 0,
                            static_cast<LPARAM>(used++), parent, TVI_LAST);
  };
  char text[kNameSize + 16];
  HTREEITEM serialGroup = nullptr;
  if (local) {
    serialGroup = insert(SkinText(kTextSerialGroup), kGroupImage, TVI_ROOT, {0, kKindSerial, -1});
    for (std::size_t i = 0; i < m_comPortNumbers.size(); ++i) {
      // The text shows the COM number while the node keeps the record's position: with ports 1 and
      // 4, the item for port 4 has index 1.
      std::snprintf(text, sizeof text, "%s %d", SkinText(kTextSerialPort), m_comPortNumbers[i]);
      insert(text, kPortImage, serialGroup, {1, kKindSerial, static_cast<int>(i)});
    }
    HTREEITEM lanGroup = insert(SkinText(kTextLanGroup), kGroupImage, TVI_ROOT, {0, kKindLan, -1});
    for (int i = 0; i < m_nLanCount; ++i) {
      std::snprintf(text, sizeof text, "%s %d", SkinText(kTextLanPort), i + 1);
      insert(text, kPortImage, lanGroup, {1, kKindLan, i});
    }
  }
  HTREEITEM cameraGroup = insert(SkinText(kTextCameraGroup), kCameraGroupImage, TVI_ROOT, {0, kKindCamera, -1});
  for (int i = 0; i < m_nCamCount; ++i) {
    std::snprintf(text, sizeof text, "%s %d", SkinText(kTextCamera), i + 1);
    insert(text, kCameraImage, cameraGroup, {1, kKindCamera, i});
  }
  // The serial group is null when it was not listed, and the camera group is selected instead.
  // Selecting a group leads ChooseNode on to its first entry.
  tree->SelectItem(serialGroup ? serialGroup : cameraGroup);
  if (auto* overlay = Control<CComboBox>(kPosOverlayId); HasWindow(overlay) && overlay->GetCount() == 0) {
    AddEntry(overlay, SkinText(kTextOverlayOff), 0);
    // The second entry carries 2 and not its position 1, so this list must be read through its
    // data.
    AddEntry(overlay, SkinText(kTextOverlayOn), 2);
  }
}

// Rebuilds the device list from the current device map. Refilling drops the selection, so a record
// has to be loaded afterwards to choose its device again.
void CPosPortsTab::FillDeviceCombo() {
  auto* combo = Control<CComboBox>(kPosPortDeviceId);
  if (!HasWindow(combo)) return;
  combo->ResetContent();
  AddEntry(combo, SkinText(kTextNoDevice), 0);
  const CString key = DeviceMapKey();
  const int count = Devices().GetMapDeviceLength(key.GetString());
  char name[kNameSize + 1] = {};
  // Map positions count from 1. A device whose name cannot be read is skipped, so a list position
  // does not tell the device number; the entry's data does.
  for (int p = 1; p <= count; ++p) {
    const int d = Devices().GetMapDeviceIndex(key.GetString(), p);
    if (Devices().GetDeviceName(d, name, kNameSize) != 0) AddEntry(combo, name, d);
  }
}

void CPosPortsTab::OnTreeSelChanged() {
  auto* tree = Control<CTreeCtrl>(kPosTreeId);
  if (HasWindow(tree)) ChooseNode(tree->GetSelectedItem());
}

// Turns a selected item into a kind and record index and shows that record. Null items and items
// whose slot is outside the table are ignored.
void CPosPortsTab::ChooseNode(HTREEITEM item) {
  auto* tree = Control<CTreeCtrl>(kPosTreeId);
  if (!item || !HasWindow(tree)) return;
  const auto slot = static_cast<int>(tree->GetItemData(item));
  if (slot < 0 || slot >= m_nNodeCount) return;
  const POSTREENODE node = m_pTreeNodes[static_cast<std::size_t>(slot)];
  // Selecting the child sends a new selection change that enters this method again and does the
  // work, so the call for the group just returns. If the child cannot be selected, the last shown
  // item is.
  if (!node.bChild && tree->ItemHasChildren(item)) {
    // A group shows its first entry rather than a record of its own.
    if (!tree->SelectItem(tree->GetChildItem(item)) && m_hLastTreeItem) tree->SelectItem(m_hLastTreeItem);
    return;
  }
  // A group without entries gets this far and counts as no child. It shows record 0 with the
  // device list disabled, and ShowRecordDevice reads this flag, so it must be set before the
  // record is loaded.
  m_bNodeIsChild = tree->GetParentItem(item) != nullptr;
  m_nSelKind = node.nKind;
  m_nSelIndex = m_bNodeIsChild ? node.nIndex : 0;
  m_strSelNode = tree->GetItemText(item);
  ShowChosenPort(node.nKind, m_nSelIndex);
  m_hLastTreeItem = item;
}

void CPosPortsTab::ShowChosenPort(int nKind, int nIndex) {
  // Until the tab was shown nothing was loaded, so nothing is taken.
  if (m_nView >= 0) {
    // Must come before the index and the view change, since it stores to the record they name.
    // Serial and network ports share the device and polling lists, so loading first would put the
    // new port's values into the old record.
    TakeControls();
    m_nPortIndex = nIndex;
    LoadRecord(nKind, nIndex);
    // The tree can change its selection while another tab is current, and then the port controls
    // must stay hidden.
    if (CurTab() == 5) Host().ShowPortView(nKind);
  }
  // Set last, because TakeControls above still needs the previous view.
  m_nView = nKind;
}

// Refills the device list, decides which node to show, selects it, and then loads its record and
// shows the matching controls. In the called setup mode the choice is forced to camera 0;
// otherwise the last chosen port returns.
void CPosPortsTab::Enter() {
  auto* tree = Control<CTreeCtrl>(kPosTreeId);
  FillDeviceCombo();
  int kind = m_nSelKind;
  int index = m_nSelIndex;
  HTREEITEM item = m_hLastTreeItem;
  if (theApp.m_nProgramMode == kModeCalledSetup && HasWindow(tree)) {
    // Camera 0 and its node: what is loaded is what is shown and taken.
    kind = kKindCamera;
    index = 0;
    item = nullptr;
    for (HTREEITEM root = tree->GetRootItem(); root; root = tree->GetNextSiblingItem(root)) {
      const auto slot = static_cast<int>(tree->GetItemData(root));
      if (slot >= 0 && slot < m_nNodeCount && m_pTreeNodes[static_cast<std::size_t>(slot)].nKind == kKindCamera) {
        // The camera group's first entry is used, or the group itself when it has none.
        item = tree->GetChildItem(root) ? tree->GetChildItem(root) : root;
      }
    }
    m_bNodeIsChild = item && tree->GetParentItem(item) != nullptr;
  }
  if (HasWindow(tree) && item && tree->GetSelectedItem() != item) {
    // With the view at -1 the selection change caused below takes nothing; the device list has
    // just been refilled and no longer shows the record's device.
    m_nView = -1;  // the controls were taken when the tab was left
    tree->SelectItem(item);
  }
  // Set again after SelectItem, whose notification may have changed them through ChooseNode.
  m_nSelKind = kind;
  m_nSelIndex = index;
  m_nView = kind;
  m_nPortIndex = index;
  LoadRecord(kind, index);
  Host().ShowPortView(theApp.m_nProgramMode == kModeCalledSetup ? kKindCamera : kind);
  EnableByDeviceChoice();
  // From here on Store reads the controls too.
  m_bPortsShown = TRUE;
}

void CPosPortsTab::EnableByDeviceChoice() {
  auto* device = Control<CComboBox>(kPosPortDeviceId);
  // Position 0 is the "no device" entry and -1 is no selection, so both count as not chosen.
  const BOOL chosen = HasWindow(device) && device->GetCurSel() > 0;
  if (m_nView == kKindSerial) {
    for (UINT id : {kPosBaudId, kPosDataBitsId, kPosParityId, kPosStopBitsId, kPosFlowId}) Enable(PageControl(id), chosen);
  } else if (m_nView == kKindLan) {
    for (UINT id : {kPosProtocolId, kPosLanPortId, kPosAddressId, kPosPollStartId, kPosPollEndId}) {
      Enable(PageControl(id), chosen);
    }
  }
  Enable(PageControl(kPosMonitorId), chosen);
}

// ---- Records and controls ----

int CPosPortsTab::ChosenDevice() const { return DataOr(Control<CComboBox>(kPosPortDeviceId), 0); }

// Offers ids 1 to 29 when the device allows it, and otherwise a disabled list showing "Not
// Select". An offered list is left without a selection, so the caller has to make one afterwards.
void CPosPortsTab::FillPollingLists(int nDevice) {
  const BOOL offered = nDevice >= 1 && Devices().GetEnableSubDevice(nDevice) != 0;
  for (UINT id : {kPosPollStartId, kPosPollEndId}) {
    auto* combo = Control<CComboBox>(id);
    if (!HasWindow(combo)) continue;
    combo->ResetContent();
    AddEntry(combo, kNotSelect, 0);
    if (offered) {
      char text[16];
      for (int n = 1; n <= kPollingIds; ++n) {
        std::snprintf(text, sizeof text, "%d", n);
        AddEntry(combo, text, n);
      }
    } else {
      combo->SetCurSel(0);
    }
    combo->EnableWindow(offered);
  }
}

// Shows the device of a serial or network record and tells whether one is in use. A device missing
// from the list falls back to entry 0 and counts as not in use.
BOOL CPosPortsTab::ShowRecordDevice(int nDeviceType) {
  auto* device = Control<CComboBox>(kPosPortDeviceId);
  Enable(device, m_bNodeIsChild);
  if (HasWindow(device)) device->SetCurSel(std::max(0, FindData(device, nDeviceType)));
  const BOOL inUse = HasWindow(device) && device->GetCurSel() > 0;
  // The polling lists are refilled here, so callers must select the record's polling ids after
  // this call.
  FillPollingLists(inUse ? nDeviceType : 0);
  return inUse;
}

void CPosPortsTab::LoadRecord(int nKind, int nIndex) {
  switch (nKind) {
    case kKindSerial: LoadSerialRecord(nIndex); break;
    case kKindLan: LoadLanRecord(nIndex); break;
    default: LoadCameraRecord(nIndex); break;
  }
}

void CPosPortsTab::LoadSerialRecord(int nIndex) {
  if (nIndex < 0 || nIndex >= std::max(1, m_nComCount)) return;
  const ComDeviceRecord& r = m_pComRecords[static_cast<std::size_t>(nIndex)];
  const BOOL inUse = ShowRecordDevice(r.DeviceType);
  struct Pick {
    UINT id;
    int index;
  };
  // The serial record stores list positions and not values, so the numbers go to SelectIndex as
  // they are.
  const Pick picks[] = {{kPosParityId, r.parity},         {kPosBaudId, r.baud},
                        {kPosStopBitsId, r.stopBits},     {kPosFlowId, r.flowControl},
                        {kPosDataBitsId, r.dataBits},     {kPosPollStartId, r.StartPollingID},
                        {kPosPollEndId, r.EndPollingID}};
  // Without a device the lists fall back to their first entries whatever the record holds.
  for (const Pick& pick : picks) SelectIndex(Control<CComboBox>(pick.id), inUse ? pick.index : 0);
  for (UINT id : {kPosBaudId, kPosDataBitsId, kPosParityId, kPosStopBitsId, kPosFlowId}) Enable(PageControl(id), inUse);
  Enable(PageControl(kPosMonitorId), inUse);
}

void CPosPortsTab::LoadLanRecord(int nIndex) {
  if (nIndex < 0 || nIndex >= std::max(1, m_nLanCount)) return;
  const LanDeviceRecord& r = m_pLanRecords[static_cast<std::size_t>(nIndex)];
  const BOOL inUse = ShowRecordDevice(r.DeviceType);
  SelectIndex(Control<CComboBox>(kPosProtocolId), r.ProtocolType);
  CWnd* port = PageControl(kPosLanPortId);
  SetNumberOf(port, inUse ? r.Port : 0);
  Enable(port, inUse);
  CWnd* address = PageControl(kPosAddressId);
  // Protocol 0 needs an address, protocol 1 needs one if the device can be polled, and protocol 2
  // does not. OnProtocolChanged applies the same rule to the chosen device, so change both
  // together.
  const BOOL addressed =
      inUse && (r.ProtocolType == 0 || (r.ProtocolType == 1 && Devices().GetEnablePolling(r.DeviceType) != 0));
  if (HasWindow(address)) {
    // One byte longer than the field and zeroed, so an address that fills the field without a
    // terminator still ends.
    char text[sizeof r.Address + 1] = {};
    std::memcpy(text, r.Address, sizeof r.Address);
    address->SetWindowText(addressed ? text : "");
    address->EnableWindow(addressed);
  }
  SelectIndex(Control<CComboBox>(kPosPollStartId), inUse ? r.StartPollingID : 0);
  SelectIndex(Control<CComboBox>(kPosPollEndId), inUse ? r.EndPollingID : 0);
  Enable(PageControl(kPosMonitorId), inUse);
}

// Decodes a source value and returns the device on that port: 203 reads network record 3. No
// source, or an index beyond the count, gives 0.
int CPosPortsTab::SourceDevice(int nSourceValue) const {
  const int index = nSourceValue % 100;
  if (nSourceValue / 100 == 1 && index < m_nComCount) return m_pComRecords[static_cast<std::size_t>(index)].DeviceType;
  if (nSourceValue / 100 == 2 && index < m_nLanCount) return m_pLanRecords[static_cast<std::size_t>(index)].DeviceType;
  return 0;
}

// Fills the device id and sub-device lists for a source. The ids come from the port's polling
// range and the sub-devices from its device, so both must be rebuilt when the source changes.
void CPosPortsTab::FillSourceLists(int nSourceValue, int nDeviceId, int nSubDevice) {
  const int d = SourceDevice(nSourceValue);
  if (auto* ids = Control<CComboBox>(kPosDeviceIdId); HasWindow(ids)) {
    ids->ResetContent();
    int start = 0;
    int end = 0;
    const int index = nSourceValue % 100;
    if (nSourceValue / 100 == 1 && index < m_nComCount) {
      start = m_pComRecords[static_cast<std::size_t>(index)].StartPollingID;
      end = m_pComRecords[static_cast<std::size_t>(index)].EndPollingID;
    } else if (nSourceValue / 100 == 2 && index < m_nLanCount) {
      start = m_pLanRecords[static_cast<std::size_t>(index)].StartPollingID;
      end = m_pLanRecords[static_cast<std::size_t>(index)].EndPollingID;
    }
    // A range of 3 to 6 lists 3, 4, 5 and 6; if either end is 0, the list holds "Not Select"
    // alone.
    if (start != 0 && end != 0) {
      char text[16];
      // Ids are indexes of the polling list (1-29); a start above the end
      // lists nothing.
      for (int id = start; id <= std::min(end, kPollingIds); ++id) {
        std::snprintf(text, sizeof text, "%d", id);
        AddEntry(ids, text, id);
      }
    } else {
      AddEntry(ids, kNotSelect, 0);
    }
    SelectData(ids, nDeviceId);
    ids->EnableWindow(d >= 1 && Devices().GetEnableDeviceID(d) != 0);
  }
  if (auto* subs = Control<CComboBox>(kPosSubDeviceId); HasWindow(subs)) {
    subs->ResetContent();
    AddEntry(subs, kNotSelect, 0);
    // The cap keeps a device that declares millions of sub-devices from filling the list for ages.
    const unsigned int count = d >= 1 ? std::min(Devices().GetSubDeviceCount(d), kMaxListedSubDevices) : 0;
    char text[32];
    for (unsigned int n = 1; n <= count; ++n) {
      if (n <= kReaders) {
        std::snprintf(text, sizeof text, "Reader %u", n);
      } else {
        std::snprintf(text, sizeof text, "Input %u", n - kReaders);
      }
      // The data stays the overall number: "Input 1" carries 5.
      AddEntry(subs, text, static_cast<int>(n));
    }
    SelectData(subs, nSubDevice);
    subs->EnableWindow(d >= 1 && Devices().GetEnableSubDevice(d) != 0);
  }
}

void CPosPortsTab::LoadCameraRecord(int nIndex) {
  if (nIndex < 0 || nIndex >= std::max(1, m_nCamCount)) return;
  const CameraTextRecord& r = m_pCamRecords[static_cast<std::size_t>(nIndex)];
  // The font and colour are working copies that the font dialog changes and the previews draw
  // from; TakeControls writes them back.
  m_logFont = r.font;
  m_crText = r.Color;
  int source = 0;
  if (auto* sources = Control<CComboBox>(kPosSourceId); HasWindow(sources)) {
    sources->ResetContent();
    AddEntry(sources, kNotSelect, 0);
    char text[32];
    for (int i = 0; i < m_nComCount; ++i) {
      // Ports without a device are not offered, so a position in this list changes with the other
      // records and the source must be read through its data.
      if (m_pComRecords[static_cast<std::size_t>(i)].DeviceType <= 0) continue;
      // The text shows the COM number but the code uses the record index: COM 4 in record 1 reads
      // "Com 4" and carries 101.
      std::snprintf(text, sizeof text, "Com %d", m_pComRecords[static_cast<std::size_t>(i)].Port);
      AddEntry(sources, text, kSerialSource + i);
    }
    for (int i = 0; i < m_nLanCount; ++i) {
      if (m_pLanRecords[static_cast<std::size_t>(i)].DeviceType <= 0) continue;
      std::snprintf(text, sizeof text, "Lan %d", i + 1);
      AddEntry(sources, text, kLanSource + i);
    }
    // If the record's port is no longer offered, nothing is selected, the lists below are filled
    // as for no source, and taking the controls keeps the stored connection.
    SelectData(sources, r.ConnectType * 100 + r.ConnectIndex);
    source = DataOr(sources, 0);
  }
  FillSourceLists(source, r.DeviceID, r.SubDeviceID);
  SetNumberOf(PageControl(kPosYPosId), r.YPos);
  SetNumberOf(PageControl(kPosDwellId), r.DwellTime);
  SetNumberOf(PageControl(kPosSaveTimeId), r.SaveTime);
  SetNumberOf(PageControl(kPosLinesId), r.Lines);
  if (CWnd* noLimit = PageControl(kPosNoLimitId); HasWindow(noLimit)) {
    // A line count of 0 means no limit, so it checks the box and disables the line edit.
    noLimit->SendMessage(BM_SETCHECK, r.Lines == 0 ? BST_CHECKED : BST_UNCHECKED);
  }
  Enable(PageControl(kPosLinesId), r.Lines != 0);
  // Values 1 and 2 both show as the second entry, which is taken back as 2.
  SelectIndex(Control<CComboBox>(kPosOverlayId), r.UseOverlay == 1 || r.UseOverlay == 2 ? 1 : 0);
  m_strFontFace.Format("%s", m_logFont.lfFaceName);
  for (UINT id : {kPosFontSampleId, kPosColorSwatchId}) {
    // The previews are drawn in CtlColor, so they must be repainted to show the new font and
    // colour.
    if (CWnd* preview = PageControl(id); HasWindow(preview)) preview->Invalidate();
  }
}

// Writes the controls back to the record named by the view and port index, in memory. A missing
// control or an empty selection keeps the record's value, and with view -1 nothing is taken.
void CPosPortsTab::TakeControls() {
  if (m_nView == kKindSerial && m_nPortIndex >= 0 && m_nPortIndex < std::max(1, m_nComCount)) {
    ComDeviceRecord& r = m_pComRecords[static_cast<std::size_t>(m_nPortIndex)];
    r.DeviceType = DataOr(Control<CComboBox>(kPosPortDeviceId), r.DeviceType);
    r.parity = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosParityId), r.parity));
    r.baud = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosBaudId), r.baud));
    r.dataBits = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosDataBitsId), r.dataBits));
    r.stopBits = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosStopBitsId), r.stopBits));
    r.flowControl = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosFlowId), r.flowControl));
    r.StartPollingID = SelectionOr(Control<CComboBox>(kPosPollStartId), r.StartPollingID);
    r.EndPollingID = SelectionOr(Control<CComboBox>(kPosPollEndId), r.EndPollingID);
    // Set whenever a port record is taken, changed or not.
    m_bRestartCapture = TRUE;
  } else if (m_nView == kKindLan && m_nPortIndex >= 0 && m_nPortIndex < std::max(1, m_nLanCount)) {
    LanDeviceRecord& r = m_pLanRecords[static_cast<std::size_t>(m_nPortIndex)];
    r.DeviceType = DataOr(Control<CComboBox>(kPosPortDeviceId), r.DeviceType);
    r.ProtocolType = static_cast<std::uint8_t>(SelectionOr(Control<CComboBox>(kPosProtocolId), r.ProtocolType));
    r.Port = NumberOr(PageControl(kPosLanPortId), r.Port);
    r.StartPollingID = SelectionOr(Control<CComboBox>(kPosPollStartId), r.StartPollingID);
    r.EndPollingID = SelectionOr(Control<CComboBox>(kPosPollEndId), r.EndPollingID);
    if (CWnd* address = PageControl(kPosAddressId); HasWindow(address)) {
      CString text;
      address->GetWindowText(text);
      // An address longer than the field is cut to fit and stays terminated.
      std::snprintf(r.Address, sizeof r.Address, "%s", text.GetString());
    }
    m_bRestartCapture = TRUE;
  } else if (m_nView == kKindCamera && m_nPortIndex >= 0 && m_nPortIndex < std::max(1, m_nCamCount)) {
    CameraTextRecord& r = m_pCamRecords[static_cast<std::size_t>(m_nPortIndex)];
    r.font = m_logFont;
    r.Color = m_crText;
    // The fallback rebuilds the stored code, so an unselected source splits back into the same
    // type and index: 203 gives type 2 and index 3.
    const int source = DataOr(Control<CComboBox>(kPosSourceId), r.ConnectType * 100 + r.ConnectIndex);
    r.ConnectType = static_cast<std::uint8_t>(source / 100);
    r.ConnectIndex = static_cast<std::uint8_t>(source % 100);
    r.DeviceID = DataOr(Control<CComboBox>(kPosDeviceIdId), r.DeviceID);
    r.SubDeviceID = DataOr(Control<CComboBox>(kPosSubDeviceId), r.SubDeviceID);
    r.YPos = static_cast<std::uint8_t>(NumberOr(PageControl(kPosYPosId), r.YPos));
    r.DwellTime = NumberOr(PageControl(kPosDwellId), r.DwellTime);
    r.SaveTime = NumberOr(PageControl(kPosSaveTimeId), r.SaveTime);
    r.UseOverlay = DataOr(Control<CComboBox>(kPosOverlayId), r.UseOverlay);
    CWnd* noLimit = PageControl(kPosNoLimitId);
    // The checked box wins over whatever number the disabled edit still shows.
    if (HasWindow(noLimit) && noLimit->SendMessage(BM_GETCHECK) == BST_CHECKED) {
      r.Lines = 0;
    } else {
      r.Lines = static_cast<std::uint8_t>(NumberOr(PageControl(kPosLinesId), r.Lines));
    }
  }
}

// ---- Handlers ----

void CPosPortsTab::OnDeviceChanged() {
  // The polling lists depend on the device, so they are rebuilt and set back to "Not Select"; ids
  // chosen for the previous device are dropped.
  const int d = ChosenDevice();
  FillPollingLists(d);
  SelectIndex(Control<CComboBox>(kPosPollStartId), 0);
  SelectIndex(Control<CComboBox>(kPosPollEndId), 0);
  const BOOL chosen = d > 0;
  if (m_nView == kKindSerial) {
    for (UINT id : {kPosBaudId, kPosDataBitsId, kPosParityId, kPosStopBitsId, kPosFlowId}) Enable(PageControl(id), chosen);
    Enable(PageControl(kPosMonitorId), chosen);
  } else if (m_nView == kKindLan) {
    const int protocol = SelectionOr(Control<CComboBox>(kPosProtocolId), 0);
    Enable(PageControl(kPosProtocolId), chosen);
    Enable(PageControl(kPosLanPortId), chosen);
    Enable(PageControl(kPosAddressId), protocol == 0);
    Enable(PageControl(kPosMonitorId), chosen && protocol != 0);
  }
}

void CPosPortsTab::OnProtocolChanged() {
  const int protocol = SelectionOr(Control<CComboBox>(kPosProtocolId), 0);
  Enable(PageControl(kPosMonitorId), protocol != 0);
  CWnd* address = PageControl(kPosAddressId);
  // The device just chosen decides, not the one the record held before.
  const int d = ChosenDevice();
  const BOOL addressed = protocol == 0 || (protocol == 1 && d >= 1 && Devices().GetEnablePolling(d) != 0);
  if (!HasWindow(address)) return;
  // Clearing the text also clears the address in the record when the controls are next taken.
  if (!addressed) address->SetWindowText("");
  address->EnableWindow(addressed);
}

void CPosPortsTab::OnSourceChanged() {
  // The old ids belong to the previous source, so the first entries are chosen below. With a
  // polling range of 3 to 6 that is id 3, since no entry carries 0.
  FillSourceLists(DataOr(Control<CComboBox>(kPosSourceId), 0), 0, 0);
  SelectIndex(Control<CComboBox>(kPosDeviceIdId), 0);
  SelectIndex(Control<CComboBox>(kPosSubDeviceId), 0);
}

void CPosPortsTab::OnNoLimit() {
  CWnd* noLimit = PageControl(kPosNoLimitId);
  CWnd* lines = PageControl(kPosLinesId);
  if (!HasWindow(noLimit) || !HasWindow(lines)) return;
  if (noLimit->SendMessage(BM_GETCHECK) == BST_CHECKED) {
    lines->EnableWindow(FALSE);
    return;
  }
  lines->EnableWindow(TRUE);
  // A count of 0 would mean no limit again, so unchecking the box puts at least 1 in the edit.
  if (NumberOr(lines, 0) < 1) SetNumberOf(lines, 1);
}

// Edits the working font and colour; cancelling leaves both as they were. The camera's record gets
// them when the controls are next taken.
void CPosPortsTab::OnFont() {
  CFontDialog dialog(&m_logFont, CF_SCREENFONTS | CF_EFFECTS, nullptr, Host().PageWindow());
  dialog.m_cf.rgbColors = m_crText;
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&m_logFont);
  m_crText = dialog.GetColor();
  m_strFontFace.Format("%s", m_logFont.lfFaceName);
  for (UINT id : {kPosFontSampleId, kPosColorSwatchId}) {
    if (CWnd* preview = PageControl(id); HasWindow(preview)) preview->Invalidate();
  }
}

void CPosPortsTab::OnMonitor() {
  // The monitor is refused while a window with this title exists.
  if (::FindWindow(nullptr, "Ulvane")) {
    AfxMessageBox(SkinText(kTextMonitorRefused), MB_OK);
    return;
  }
  POSMONITORPORT port{};
  port.nPortKind = m_nView;
  if (m_nView == kKindLan) {
    // Protocol 1 asks for mode 2 and the others for mode 1.
    port.nMode = SelectionOr(Control<CComboBox>(kPosProtocolId), 0) == 1 ? 2 : 1;
    port.nPort = NumberOr(PageControl(kPosLanPortId), 0);
  } else if (m_nView == kKindSerial && m_nPortIndex >= 0 && m_nPortIndex < std::max(1, m_nComCount)) {
    // The COM number comes from the record, as no control shows it. The line settings are parsed
    // from the visible texts, because the monitor gets real values such as 9600 and not list
    // positions.
    port.nPort = m_pComRecords[static_cast<std::size_t>(m_nPortIndex)].Port;
    const CString parity = TextOf(PageControl(kPosParityId));
    port.cParity = parity.IsEmpty() ? 'N' : parity[0];
    port.nBaud = std::atoi(TextOf(PageControl(kPosBaudId)).GetString());
    port.nDataBits = std::atoi(TextOf(PageControl(kPosDataBitsId)).GetString());
    // Parsed as a fraction because stop bits can be 1.5.
    port.fStopBits = static_cast<float>(std::atof(TextOf(PageControl(kPosStopBitsId)).GetString()));
    port.nFlowControl = SelectionOr(Control<CComboBox>(kPosFlowId), 0);
  } else {
    return;
  }
  Host().OpenCaptureMonitor(port);
}

// Draws the two previews when Windows asks for their colours. The null brush returned for them
// keeps the control from painting its background over the drawing; other controls keep the brush
// passed in.
HBRUSH CPosPortsTab::CtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor, HBRUSH brush) {
  if (nCtlColor != CTLCOLOR_STATIC || !pWnd) return brush;
  const UINT id = static_cast<UINT>(pWnd->GetDlgCtrlID());
  if (id == kPosColorSwatchId) {
    pDC->FillSolidRect(0, 0, kSwatchSize, kSwatchSize, m_crText);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  if (id == kPosFontSampleId) {
    CRect client;
    pWnd->GetClientRect(&client);
    ::FillRect(pDC->GetSafeHdc(), &client, brush);
    CFont font;
    font.CreateFontIndirect(&m_logFont);
    CFont* old = pDC->SelectObject(&font);
    pDC->SetTextColor(m_crText);
    pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(kSample, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The old font must go back before the local one is destroyed on return, because a font still
    // selected in a device context cannot be deleted.
    pDC->SelectObject(old);
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
  }
  return brush;
}
