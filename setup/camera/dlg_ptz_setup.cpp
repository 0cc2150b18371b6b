/*
 * Lets the operator set one camera's PTZ protocol, address, serial line and options in a skinned
 * popup. SetCamera copies the caller's record into m_Edit; OnInitDialog builds the controls, fills
 * the lists and then selects the stored values, an order it must keep because a value can be
 * selected only once its item exists. OnOK gathers the selections into m_Edit and copies that back
 * to the record. The protocol options and the tour switch are not part of this copy: they go
 * straight through the Cordane calls. OnTest and OnTourButton start a helper program and the tour
 * dialog.
 */
#include "setup/camera/dlg_ptz_setup.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "outside/cordane/cordane.h"
#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_preset_tour.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/serial/enum_com_ports.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/controls/popup_toolkit.h"

using namespace corvane::controls;
using namespace camera_popup_ids;

namespace {

constexpr int kPtzSetupWidth = 413;
constexpr int kPtzSetupHeight = 382;
constexpr int kAddresses = 999;
constexpr int kNameLength = 49;
constexpr int kNoSelectionText = 567;
constexpr int kBaudRates[] = {2400, 4800, 9600, 19200};
constexpr const char* kParities[] = {"none", "even", "odd"};
// Runs parallel to kParities, and each code is the first letter of its word. OnOK uses the
// position to get the code, and LoadValues uses the letter to find the word.
constexpr char kParityCodes[] = {'n', 'e', 'o'};
// Entry i becomes m_pCombos[i], which ComboAt reaches through kProtocol, kAddress and the rest, so
// this order and those constants have to agree.
constexpr UINT kComboIds[] = {kPtzProtocol, kPtzAddress, kPtzPort,    kPtzBaud,        kPtzDataBits,
                              kPtzParity,   kPtzStopBits, kPtzOption1, kPtzOption1 + 1, kPtzOption1 + 2};
// Pairs by position with the text numbers below; the loop in CreateControls runs over this array
// and indexes both.
constexpr UINT kLabelIds[] = {9806, 9824, 9807, 9808, 9809, 9810, 9811, 9812, 9813, 9814};
constexpr UINT kPtzSetupLabelTexts[] = {536, 566, 85, 86, 88, 87, 89, 392, 393, 394};

// A missing box or an item of -1 gives an empty text, which atoi turns into 0.
CString ItemText(CComboBox* combo, int item) {
  CString text;
  if (combo && combo->GetSafeHwnd() && item >= 0) combo->GetLBText(item, text);
  return text;
}

void AddItem(CComboBox* combo, int number, DWORD_PTR data = 0) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  // AddString returns where the item landed, so the data stays with its own text.
  combo->SetItemData(combo->AddString(text), data);
}

// The first item that begins with `prefix` (any case), searched from the
// second item round to the first; -1 for none. An empty prefix (nothing
// stored) matches nothing.
int FindPrefix(CComboBox* combo, const std::string& prefix) {
  const int count = combo->GetCount();
  if (prefix.empty()) return -1;
  // With three items the order is 1, 2, 0. An empty box never enters the loop, so there is no
  // division by zero.
  for (int k = 1; k <= count; ++k) {
    const int item = k % count;
    const CString text = ItemText(combo, item);
    if (text.GetLength() >= static_cast<int>(prefix.size()) &&
        CString(text.Left(static_cast<int>(prefix.size()))).CompareNoCase(prefix.c_str()) == 0) {
      return item;
    }
  }
  return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPtzSetup, CSkinPopup)
  ON_BN_CLICKED(kPtzClose, &CDlgPtzSetup::OnCloseButton)
  ON_BN_CLICKED(kPtzOk, &CDlgPtzSetup::OnOK)
  ON_BN_CLICKED(kPtzTest, &CDlgPtzSetup::OnTest)
  ON_BN_CLICKED(kPtzTourCheck, &CDlgPtzSetup::OnTourCheck)
  ON_BN_CLICKED(kPtzTourButton, &CDlgPtzSetup::OnTourButton)
  ON_CBN_SELCHANGE(kPtzProtocol, &CDlgPtzSetup::OnProtocolChange)
END_MESSAGE_MAP()

CDlgPtzSetup::CDlgPtzSetup() : CSkinPopup(nullptr, kDragsByBody | kIgnoresEndKeys) {}

CDlgPtzSetup::~CDlgPtzSetup() { DestroyControls(); }

// Call it before DoModal, which reads these values. The dialog works on a copy, so closing without
// OK leaves the record alone. The pointer is kept for OnOK and must stay valid until then; with
// null, nothing is written back.
void CDlgPtzSetup::SetCamera(PTZREC* pRecord, int nCameraType, int nCameraIndex) {
  m_pRecord = pRecord;
  if (pRecord) m_Edit = *pRecord;
  m_nCameraType = nCameraType;
  m_nCameraIndex = nCameraIndex;
}

// Gives null for a box without a window as well as for one never made, so callers need a single
// check.
CSkinCombo* CDlgPtzSetup::ComboAt(int nCombo) const {
  CSkinCombo* combo = m_pCombos[nCombo];
  return combo && combo->GetSafeHwnd() ? combo : nullptr;
}

int CDlgPtzSetup::Selection(int nCombo) const {
  CSkinCombo* combo = ComboAt(nCombo);
  return combo ? combo->GetCurSel() : -1;
}

BOOL CDlgPtzSetup::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kPtzBackground);
  SkinSequence skin(EngineSkin(kSkinSet));
  const CRect place = skin.Rect(kPtzPlace);
  SetWindowPos(nullptr, place.left, place.top, kPtzSetupWidth, kPtzSetupHeight, SWP_NOZORDER);
  CreateControls();
  FillLists();
  LoadValues();
  // For these camera types the serial line cannot be edited or tested; protocol, address and
  // options stay open.
  if (m_nCameraType >= 1) {
    for (int serial : {kPort, kBaud, kDataBits, kParity, kStopBits}) EnableControl(m_pCombos[serial], FALSE);
    EnableControl(m_pTest, FALSE);
  }
  return TRUE;
}

void CDlgPtzSetup::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  m_Controls.Build({{kPtzClose, Type::kPushButton, 351, {}, m_pClose},
                    {kPtzOk, Type::kPushButton, 350, {}, m_pOk},
                    {kPtzTest, Type::kButton, 529, {}, m_pTest},
                    {kPtzTourCheck, Type::kCheck, 858, SkinKind::kCheck, m_pTourCheck},
                    {kPtzTourButton, Type::kButton, 859, {}, m_pTourButton}},
                   build.holder, this);
  for (int i = 0; i < kCombos; ++i) {
    m_Controls.Build({kComboIds[i], Type::kCombo, 0, SkinKind::kCombo, m_pCombos[i]}, build.holder, this);
  }
  m_Controls.Build({{kPtzPanel1, Type::kPanel, 535, {}, m_pPanels[0]},
                    {kPtzPanel2, Type::kPanel, 86, {}, m_pPanels[1]}},
                   build.holder, this);
  for (size_t i = 0; i < std::size(kLabelIds); ++i) {
    m_Controls.Build({kLabelIds[i], Type::kStatic, kPtzSetupLabelTexts[i], {}, m_pLabels[i]}, build.holder, this);
  }
  // The panels frame the controls: beneath them all once all are made, or
  // they hide the labels made after them.
  PutBeneath({m_pPanels[0], m_pPanels[1]});
}

// Gives most lists a first selection too, which LoadValues then replaces with the stored value
// where it finds one.
void CDlgPtzSetup::FillLists() {
  if (CSkinCombo* protocol = ComboAt(kProtocol)) {
    SetCurrentDirToProgramFolder();
    char name[255];
    // The protocols are asked for by number until the call returns 0. PT_ID is used as an item
    // index in this list, so items must stay in the order they were added.
    for (int i = 0; Cordane_20(i, name, sizeof name) != 0; ++i) protocol->AddString(name);
    protocol->SetCurSel(0);
  }
  if (CSkinCombo* address = ComboAt(kAddress)) {
    for (int n = 1; n <= kAddresses; ++n) AddItem(address, n);
    address->SetCurSel(0);
  }
  if (CSkinCombo* port = ComboAt(kPort)) {
    CComPortInfoArray ports;
    try {
      EnumComPorts(ports, FALSE);
    } catch (const ComPortEnumError&) {
      // No list of ports: the list stays empty and the test asks for one.
    }
    // Shows the port number but carries the number less one as item data: port 3 shows "3" and
    // holds 2. PT_PORT uses the form held in the data.
    for (INT_PTR i = 0; i < ports.GetSize(); ++i) AddItem(port, ports[i].nPortNum, static_cast<DWORD_PTR>(ports[i].nPortNum - 1));
    port->SetCurSel(0);
  }
  if (CSkinCombo* baud = ComboAt(kBaud)) {
    for (int rate : kBaudRates) AddItem(baud, rate);
    baud->SetCurSel(0);
  }
  if (CSkinCombo* parity = ComboAt(kParity)) {
    for (const char* text : kParities) parity->AddString(text);
    parity->SetCurSel(0);
  }
  if (CSkinCombo* dataBits = ComboAt(kDataBits)) {
    AddItem(dataBits, 7);
    AddItem(dataBits, 8);
    dataBits->SetCurSel(1);
  }
  if (CSkinCombo* stopBits = ComboAt(kStopBits)) {
    AddItem(stopBits, 1);
    AddItem(stopBits, 2);
    stopBits->SetCurSel(0);
  }
  // Makes the option items without selecting one; LoadValues does that next.
  FillOptions(m_Edit.PT_ID, FALSE);
}

// Rebuilds the three option boxes for a protocol. One with no values for an option leaves that box
// empty and disabled. With bSelect the current value is picked as well: values count from 1 and
// items from 0, so value 2 selects item 1.
void CDlgPtzSetup::FillOptions(int nProtocol, BOOL bSelect) {
  for (int option = 0; option < 3; ++option) {
    CSkinCombo* combo = ComboAt(kOption1 + option);
    if (!combo) continue;
    combo->ResetContent();
    const int count = Cordane_9(option, nProtocol);
    combo->Enable(count >= 1);
    if (count < 1) continue;
    for (int n = 1; n <= count; ++n) AddItem(combo, n);
    if (bSelect) combo->SetCurSel(Cordane_10(option, nProtocol) - 1);
  }
}

void CDlgPtzSetup::LoadValues() {
  auto selectIndex = [](CSkinCombo* combo, int index) {
    // A stored number outside the list shows as no selection instead of a wrong item.
    if (combo) combo->SetCurSel(index >= 0 && index < combo->GetCount() ? index : -1);
  };
  selectIndex(ComboAt(kProtocol), m_Edit.PT_ID);
  selectIndex(ComboAt(kAddress), m_Edit.PT_NO);
  if (CSkinCombo* port = ComboAt(kPort)) {
    // A stored port that is not in the list falls back to the first one present.
    int found = 0;
    for (int i = 0; i < port->GetCount(); ++i) {
      if (static_cast<int>(port->GetItemData(i)) == m_Edit.PT_PORT) {
        found = i;
        break;
      }
    }
    port->SetCurSel(port->GetCount() > 0 ? found : -1);
  }
  if (CSkinCombo* baud = ComboAt(kBaud)) {
    // A speed missing from the table leaves the first rate, 2400, which FillLists selected.
    for (int i = 0; i < static_cast<int>(std::size(kBaudRates)); ++i) {
      if (kBaudRates[i] == m_Edit.PT_SPEED) baud->SetCurSel(i);
    }
  }
  const std::string dataBits = std::to_string(m_Edit.PT_DATABIT);
  // A parity of 'e' becomes "e" and finds "even". A zero byte becomes an empty string, for which
  // FindPrefix selects nothing.
  const std::string parity = m_Edit.PT_PARITY ? std::string(1, m_Edit.PT_PARITY) : std::string();
  const std::string stopBits = std::to_string(m_Edit.PT_STOPBIT);
  const std::pair<int, const std::string*> byPrefix[] = {{kDataBits, &dataBits}, {kParity, &parity}, {kStopBits, &stopBits}};
  for (const auto& [which, text] : byPrefix) {
    if (CSkinCombo* combo = ComboAt(which)) combo->SetCurSel(FindPrefix(combo, *text));
  }
  for (int option = 0; option < 3; ++option) {
    CSkinCombo* combo = ComboAt(kOption1 + option);
    if (!combo || combo->GetCount() == 0) continue;
    const int value = Cordane_10(option, m_Edit.PT_ID);
    combo->SetCurSel(value >= 1 && value <= combo->GetCount() ? value - 1 : -1);
  }
  if (m_pTourCheck && m_pTourCheck->GetSafeHwnd()) {
    SetTicked(m_pTourCheck, Cordane_25(m_nCameraIndex) != 0);
    EnableControl(m_pTourButton, IsTicked(m_pTourCheck));
  }
}

void CDlgPtzSetup::OnProtocolChange() {
  const int protocol = Selection(kProtocol);
  // Picks the new protocol's own option values, since those shown belong to the one before.
  if (protocol >= 0) FillOptions(protocol, TRUE);
}

// A box without a selection leaves its field in m_Edit as it was loaded, so a value that could not
// be shown is not overwritten.
void CDlgPtzSetup::OnOK() {
  const int protocol = Selection(kProtocol);
  if (protocol >= 0) {
    m_Edit.PT_ID = protocol;
    std::snprintf(m_Edit.PT_NAME, sizeof m_Edit.PT_NAME, "%.*s", kNameLength,
                  ItemText(ComboAt(kProtocol), protocol).GetString());
  }
  if (Selection(kAddress) >= 0) m_Edit.PT_NO = Selection(kAddress);
  // Takes the item data and not the text: port 3 is stored as 2, the form LoadValues compares
  // with.
  if (Selection(kPort) >= 0) m_Edit.PT_PORT = static_cast<int>(ComboAt(kPort)->GetItemData(Selection(kPort)));
  const std::pair<int, int32_t*> numbers[] = {
      {kBaud, &m_Edit.PT_SPEED}, {kDataBits, &m_Edit.PT_DATABIT}, {kStopBits, &m_Edit.PT_STOPBIT}};
  for (const auto& [which, field] : numbers) {
    if (Selection(which) >= 0) *field = std::atoi(ItemText(ComboAt(which), Selection(which)).GetString());
  }
  if (const int parity = Selection(kParity); parity >= 0 && parity < static_cast<int>(std::size(kParityCodes))) {
    m_Edit.PT_PARITY = kParityCodes[parity];
  }
  if (protocol >= 0) {
    for (int option = 0; option < 3; ++option) {
      const int item = Selection(kOption1 + option);
      // Options are stored per protocol, as the number shown in the box, and not in the camera's
      // record.
      if (item >= 0) Cordane_15(option, std::atoi(ItemText(ComboAt(kOption1 + option), item).GetString()), protocol);
    }
  }
  if (m_pRecord) *m_pRecord = m_Edit;
  EndDialog(IDOK);
}

// Tests what the boxes show at the moment, not m_Edit, so settings can be tried before OK.
void CDlgPtzSetup::OnTest() {
  const int needed[] = {kProtocol, kAddress, kPort, kBaud, kParity, kDataBits, kStopBits};
  for (int which : needed) {
    if (!ComboAt(which)) return;
  }
  // All the boxes are checked before anything is built, because parity below indexes kParityCodes
  // and -1 would read in front of it.
  for (int which : needed) {
    if (Selection(which) < 0) {
      AfxMessageBox(SkinText(kNoSelectionText), MB_OK);
      return;
    }
  }
  auto value = [&](int which) { return std::atoi(ItemText(ComboAt(which), Selection(which)).GetString()); };
  const int parity = Selection(kParity);
  char args[128];
  // Protocol and address go as item indexes, the rest as shown: first protocol, address 1, port 3,
  // 9600, even, 8 and 1 give "/r0 /n0 /c3,9600,e,8,1".
  std::snprintf(args, sizeof args, "Griskel.exe /r%d /n%d /c%d,%d,%c,%d,%d", Selection(kProtocol), Selection(kAddress),
                value(kPort), value(kBaud), parity < 3 ? kParityCodes[parity] : 'n', value(kDataBits),
                value(kStopBits));
  char folder[256] = {};
  GetProgramFolderPath(folder);
  // The program goes by its own path and the command line carries only the
  // numbers, so a folder with blanks in its name cannot start another one.
  const std::string program = std::string(folder) + "\\Griskel.exe";
  STARTUPINFO startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION process{};
  // Does not wait for the program. Closing the two handles gives up this side's hold on it and
  // does not end it.
  if (::CreateProcess(program.c_str(), args, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
}

void CDlgPtzSetup::OnTourCheck() {
  const BOOL on = IsTicked(m_pTourCheck);
  EnableControl(m_pTourButton, on);
  // Takes effect at once, without waiting for OK, so closing the popup does not undo it.
  Cordane_26(m_nCameraIndex, on ? 1 : 0);
}

void CDlgPtzSetup::OnTourButton() {
  auto* tour = new CDlgPresetTour;
  // Has to precede DoModal, whose OnInitDialog loads the tour. The result is not needed here:
  // without the settings file the tour still opens, with an empty list.
  tour->SetCamera(m_nCameraIndex);
  tour->DoModal();
  // DoModal returns once the tour has closed, so nothing uses the object any more.
  delete tour;
}
