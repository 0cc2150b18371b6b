// Test support for the POS page: the default skin, a settings file, the
// device definitions in the program folder, the peer windows that stand
// in for the text capture program and the recorder, and clicks on the
// page's controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "outside/pyrrin/pyrrin.h"
#include "outside/vizedod/ordinals.h"
#include "platform/display/input_injection.h"
#include "platform/files/host_path.h"
#include "platform/files/system_root.h"
#include "platform/mfc.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_static.h"
#include "platform/profile/profile.h"
#include "platform/serial/sysfs_test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/core/app/corvane_app.h"
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_tab_ids.h"

namespace corvane::pos::testing {

using Page = dvr::testing::Scripted<CDlgPos>;
using dvr::testing::kStayedOpen;

inline constexpr char kProgramFolder[] = "C:\\Program Files\\DVR";

inline std::filesystem::path Host(const std::string& windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath.c_str(), &host));
  return host;
}

inline void PutFile(const std::string& windowsPath, const std::string& text) {
  const auto host = Host(windowsPath);
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary | std::ios::trunc) << text;
}

inline bool FileExists(const std::string& windowsPath) { return std::filesystem::exists(Host(windowsPath)); }

inline std::string DeviceFile(int device) {
  return std::string(kProgramFolder) + "\\DV\\devtype" + std::to_string(device) + ".ini";
}

// Devices named "dev<n>" at the given indexes, the used-device map in the
// given order, and the highest index given.
inline void PutDevices(const std::vector<int>& indexes, const std::vector<int>& map, int maxIndex = 0) {
  SetCurrentDirectory(kProgramFolder);
  CPyrrinExt pyrrin;
  int highest = maxIndex;
  for (int i : indexes) {
    pyrrin.SetDeviceName(i, ("dev" + std::to_string(i)).c_str());
    pyrrin.CheckFileExist(i, 1);
    highest = std::max(highest, i);
  }
  pyrrin.SetDeviceLength(static_cast<int>(indexes.size()));
  pyrrin.SetMaxDeviceIndex(highest);
  for (std::size_t p = 0; p < map.size(); ++p) pyrrin.SetMapDeviceIndex(kProgramFolder, static_cast<int>(p + 1), map[p]);
  pyrrin.SetMapDeviceLength(kProgramFolder, static_cast<int>(map.size()));
}

// A definition key of a device, as whoever defines the device type writes it.
inline void PutDefinition(int device, const char* key, int value) {
  WritePrivateProfileString("DEVICE", key, std::to_string(value).c_str(), DeviceFile(device).c_str());
}

inline bool Visible(CWnd* window) { return window && window->GetSafeHwnd() && (window->GetStyle() & WS_VISIBLE); }

using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::Enabled;
using dvr::testing::TextOf;

// Steps for a second DoModal of the same scripted page: the page goes on
// counting its steps, so the ones run before are kept as no-ops.
inline void NextSteps(Page& page, std::vector<std::function<void(Page&)>> steps) {
  const std::size_t done = page.steps.size();
  page.steps.assign(done, [](Page&) {});
  page.steps.insert(page.steps.end(), steps.begin(), steps.end());
}

// A button's click as its notification, where a peer program's window
// may lie over the page.
inline void Press(CDlgPos& page, UINT id) {
  CWnd* button = page.GetControl(id);
  ASSERT_NE(button, nullptr);
  page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(static_cast<std::uint32_t>(button->m_hWnd)));
}

// The texts of the message boxes shown since the script was reset.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
  return texts;
}

// The database tab's Create pressed for a server that refuses: one report
// with the server's error, then the page's own failure.
inline void ExpectCreateRefused(CDlgPos& page) {
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  Press(page, kPosCreateDatabaseId);
  const auto texts = MessageTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("Error\n\tCode = ", 0), 0u) << texts[0];
  EXPECT_EQ(texts[1], "Error, create a database!!");
}

// The ids of the page's table that are shown now.
inline std::set<UINT> VisibleIds(CDlgPos& page) {
  int count = 0;
  const auto* table = CDlgPos::ControlTable(&count);
  std::set<UINT> shown;
  for (int i = 0; i < count; ++i) {
    if (Visible(page.GetControl(table[i].id))) shown.insert(table[i].id);
  }
  return shown;
}

// The rows of a list's first column.
inline std::vector<std::string> Rows(CWnd* list) {
  auto* l = static_cast<CListCtrl*>(list);
  std::vector<std::string> rows;
  for (int r = 0; r < l->GetItemCount(); ++r) rows.emplace_back(l->GetItemText(r, 0).GetString());
  return rows;
}

inline std::vector<std::string> Entries(CWnd* combo) {
  auto* c = static_cast<CComboBox*>(combo);
  std::vector<std::string> entries;
  for (int i = 0; i < c->GetCount(); ++i) {
    CString text;
    c->GetLBText(i, text);
    entries.emplace_back(text.GetString());
  }
  return entries;
}

// Selects a row of a list as a click on it would.
inline void SelectRow(CWnd* list, int row) {
  auto* l = static_cast<CListCtrl*>(list);
  l->SetItemState(-1, 0, LVIS_SELECTED);
  l->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// The end of a label edit of row `row` of the device list with `text`
// (null: cancelled), as the list view reports it; the page's answer.
inline LRESULT EndLabelEdit(CDlgPos& page, int row, const char* text) {
  CWnd* list = page.GetControl(13008);
  NMLVDISPINFO info{};
  info.hdr.hwndFrom = list->m_hWnd;
  info.hdr.idFrom = 13008;
  info.hdr.code = LVN_ENDLABELEDIT;
  info.item.iItem = row;
  std::string copy = text ? text : "";
  info.item.pszText = text ? copy.data() : nullptr;
  return page.SendMessage(WM_NOTIFY, 13008, reinterpret_cast<LPARAM>(&info));
}

// The tree node of `kind` (0 serial, 1 network, 2 camera) and `index`
// (-1: the group).
inline HTREEITEM Node(CDlgPos& page, int group, int index) {
  auto* tree = static_cast<CTreeCtrl*>(page.GetControl(13091));
  static const int kTexts[3] = {635, 637, 639};
  for (HTREEITEM root = tree->GetRootItem(); root; root = tree->GetNextSiblingItem(root)) {
    if (std::string(tree->GetItemText(root).GetString()) != Vizedod_54(kTexts[group], 1)) continue;
    if (index < 0) return root;
    HTREEITEM child = tree->GetChildItem(root);
    for (int i = 0; child && i < index; ++i) child = tree->GetNextSiblingItem(child);
    return child;
  }
  return nullptr;
}

inline void SelectNode(CDlgPos& page, int group, int index) {
  auto* tree = static_cast<CTreeCtrl*>(page.GetControl(13091));
  HTREEITEM item = Node(page, group, index);
  ASSERT_NE(item, nullptr);
  tree->SelectItem(item);
}

class PosPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dvr::script::Reset();
    ASSERT_EQ(Vizedod_1("C:\\Program Files\\DVR\\skin\\Corvane.ini", nullptr, 1), 1) << vizedod::LastLoadError();
    // The device definitions live in the program folder, which every test
    // of this binary shares (they run one at a time).
    std::filesystem::remove_all(dvr::ProgramFolderHost() / "DV");
    theApp.m_nProgramMode = kModeLoginSetup;
    theApp.m_nStartSection = 0;
    theApp.m_strConfigFileName = "Tobrin.dat";
    PutSettings(4, 4);
  }
  void TearDown() override {
    theApp.m_nProgramMode = kModeLoginSetup;
    theApp.m_strConfigFileName = "Tobrin.dat";
    std::filesystem::remove_all(dvr::ProgramFolderHost() / "DV");
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }
  static void PutSettings(int channels, int posInfo, const std::string& extra = "",
                          const char* file = "C:\\Windows\\Tobrin.dat") {
    PutFile(file, "[SYSTEM]\r\nBD_CHANNEL=" + std::to_string(channels) + "\r\nPOS_INFO=" + std::to_string(posInfo) +
                      "\r\n" + extra);
  }

  dvr::serial::testing::FakeSysfs sysfs_;
};

}  // namespace corvane::pos::testing
