// The system page with the default skin over a real Tobrin.dat, the real
// registry and the stand-ins of its two sibling programs (Tarvisk with its
// "Pell64" window, Briscan), driven by clicks and scripted answers.
#include "setup/system/dlg_system.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/base/clock.h"
#include "platform/files/system_root.h"
#include "platform/kernel/process_list.h"
#include "platform/kernel/shell_execute.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/system/dlg_config_backup.h"
#include "setup/system/dlg_event_action.h"
#include "setup/system/dlg_logon_account.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/run_value.h"
#include "setup/system/sibling_programs.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_page_test_support.h"
#include "setup/system/tarvisk_command.h"

namespace corvane::system::testing {
namespace {
namespace dlg_system_test_local {

using dvr::testing::Eventually;
using Page = dvr::testing::Scripted<CDlgSystem>;

// The quotes belong to the value, because the path has a space in it. The registry text is
// compared with this character by character.
constexpr char kTarviskCommand[] = "\"C:\\Program Files\\DVR\\Tarvisk.exe\"";

// Gives CB_ERR when no item is selected, which the cases below use for a stored value the list
// does not offer. The cast is unchecked, so the id must be that of a combo box the page has built.
int Selection(Page& p, UINT id) { return static_cast<CComboBox*>(p.GetControl(id))->GetCurSel(); }

// Reads the labels in list order, so that a test can compare both what is offered and its sequence
// with one vector.
std::vector<std::string> Items(Page& p, UINT id) {
  auto* combo = static_cast<CComboBox*>(p.GetControl(id));
  std::vector<std::string> items;
  for (int i = 0; i < combo->GetCount(); ++i) {
    CString text;
    combo->GetLBText(i, text);
    items.emplace_back(text.GetString());
  }
  return items;
}

// An absent value reads as "(none)", so a case can expect a removed or untouched value with the
// same string comparison as a present one.
std::string RunValue(HKEY root) {
  return dvr::testing::RegistryText(root, kRunKey, "DVR_AutoStart").value_or("(none)");
}

// What the Tarvisk stand-in received: each WM_COPYDATA's number and bytes.
struct Received {
  // 200 goes with a logon block, 0 with the message the page sends as it closes.
  uint32_t number;
  std::string bytes;
};
std::vector<Received> TarviskReceived() {
  std::ifstream in(dvr::SystemRoot() / "tarvisk.bin", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Received> records;
  // Puts four bytes together with the lowest first: 200, 0, 0, 0 gives 200. The step through
  // unsigned char keeps a byte above 127 from being extended with sign bits that would spoil the
  // higher bytes.
  auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(all[at + i])) << (8 * i);
    return v;
  };
  // A record is read only if its whole eight-byte header is there, which keeps u32 inside the
  // string. If the bytes after the header are cut short, substr returns what there is and the loop
  // then ends.
  for (size_t at = 0; at + 8 <= all.size();) {
    const uint32_t number = u32(at), length = u32(at + 4);
    records.push_back({number, all.substr(at + 8, length)});
    at += 8 + length;
  }
  return records;
}

// The logon block as Tarvisk must receive it.
std::string LogonBlock(uint8_t command, const std::string& id, const std::string& password) {
  // One command byte, then two zero-filled fields of 260 bytes: 1 + 260 + 260 = 521. The id starts
  // at 1 and the password at 261. Each replace swaps as many bytes as it puts in, so the size
  // stays 521 and the rest of each field stays zero.
  std::string block(521, '\0');
  block[0] = static_cast<char>(command);
  block.replace(1, id.size(), id);
  block.replace(261, password.size(), password);
  return block;
}

// Whether a Tarvisk stand-in of this test's system root runs (once it is
// started, before it shows its window).
bool TarviskStandInRuns() {
  // Walks a snapshot of the process list and not the windows, since a started process has none at
  // first. A failed snapshot counts as not running.
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  bool runs = false;
  PROCESSENTRY32 entry{};
  // Process32First fails unless the structure's size is filled in beforehand.
  entry.dwSize = sizeof entry;
  // Ends at the first match. The name alone is not enough: a Tarvisk.exe that belongs to another
  // system root must not count, so the process id is checked as well.
  for (BOOL ok = Process32First(snapshot, &entry); ok && !runs; ok = Process32Next(snapshot, &entry))
    runs = strcasecmp(entry.szExeFile, "Tarvisk.exe") == 0 && dvr::IsProcessOfThisSystemRoot(entry.th32ProcessID);
  CloseHandle(snapshot);
  return runs;
}

bool BriscanStarted() { return std::filesystem::exists(dvr::SystemRoot() / "briscan_started"); }

// The dynamic_cast checks that the page type leads to the right class and not merely to some page.
// The caller owns what CreatePage returns and deletes it.
TEST(SystemPageFactory, TheLauncherMakesTheSystemPage) {
  CDlgPage* page = CreatePage(kPageTypeSystem);
  EXPECT_NE(dynamic_cast<CDlgSystem*>(page), nullptr);
  delete page;
}

// Goes the operator's way: the section button opens the page, Cancel closes it, and the launcher
// itself is still there at the end, hence kStayedOpen.
TEST_F(SystemPage, TheLaunchersSystemButtonOpensThePage) {
  Put("DVR_NAME=Front door\n");
  using Launcher = dvr::testing::Scripted<CDlgLauncher>;
  Launcher launcher;
  launcher.steps = {[](Launcher& l) { ClickOn(l.GetButton(kSectionButton2)); },
                    [](Launcher& l) {
                      auto* page = dynamic_cast<CDlgSystem*>(l.GetPage());
                      // The page may not be up yet, or may still lack its controls, when this step
                      // first runs. Asking to be run again avoids reading through a null pointer
                      // and avoids a fixed wait.
                      if (!page || !page->GetControl(kSysNameId)) return l.RunAgainLater();
                      EXPECT_EQ(TextOf(page->GetControl(kSysNameId)), "Front door");
                      EXPECT_NE(page->GetTitle(), nullptr);
                      page->SendMessage(WM_COMMAND, IDCANCEL);
                    },
                    [](Launcher& l) {
                      // Passes only when the launcher has let go of the page, so a page that
                      // ignored Cancel would not get through.
                      if (l.GetPage()) return l.RunAgainLater();
                    }};
  EXPECT_EQ(launcher.DoModal(), kStayedOpen);
}

// Each case opens the page on its own file, checks the list's selection, may choose another item,
// presses OK and reads the key back. A list position is not the stored value: the rule between
// them differs by list and, for the spot mode, by board.
TEST_F(SystemPage, ListsShowTheStoredValuesAndAChoiceStoresByItsRule) {
  struct Case {
    const char* name;
    std::string file;
    UINT combo;
    int shown;       // the selection at opening
    int chosen;      // -1: nothing chosen
    const char* key;
    const char* stored;
  };
  // Item 3 of the spot mode shows the board's part in the rule: it stores 1 with BD_OVERLAY=1 but
  // 9 with CCTV_TYPE=0. The cases with -1 check that a value the list cannot express survives a
  // save: a log-off time of 7 shows item 1, as 5 does, yet stays 7 in the file.
  const Case cases[] = {
      {"log-off 5", "Logoff_time=5\n", kSysLogoffId, 1, 3, "Logoff_time", "20"},
      {"log-off 7 is kept", "Logoff_time=7\n", kSysLogoffId, 1, -1, "Logoff_time", "7"},
      {"HD interval", "Vbn_USE=1\nOutHDCCTVInterval=4000\n", kSysHdSpotIntervalId, 3, 0, "OutHDCCTVInterval", "1000"},
      {"HD mode 2 is kept", "Vbn_USE=1\nOutHDCCTVMode=2\n", kSysHdSpotModeId, CB_ERR, -1, "OutHDCCTVMode", "2"},
      {"HD mode item 2", "Vbn_USE=1\nOutHDCCTVMode=0\n", kSysHdSpotModeId, 0, 2, "OutHDCCTVMode", "4"},
      {"spot interval", "OutCCTVInterval=3\n", kSysSpotIntervalId, 0, 2, "OutCCTVInterval", "2000"},
      {"auto change", "SCR_AutoChange=3000\n", kSysAutoChangeId, 2, 0, "SCR_AutoChange", "1000"},
      {"overlay spot 4", "BD_OVERLAY=1\nOutCCTVMode=1\n", kSysSpotModeId, 1, 2, "OutCCTVMode", "4"},
      {"overlay spot item 3", "BD_OVERLAY=1\nOutCCTVMode=1\n", kSysSpotModeId, 1, 3, "OutCCTVMode", "1"},
      {"board type 0", "CCTV_TYPE=0\nOutCCTVMode=16\n", kSysSpotModeId, 4, 3, "OutCCTVMode", "9"},
      {"board type 2", "CCTV_TYPE=2\nOutCCTVMode=16\n", kSysSpotModeId, 4, 1, "OutCCTVMode", "16"},
      {"split not offered", "INIT_SCR=33\n", kSysSplitId, CB_ERR, -1, "INIT_SCR", "33"},
      {"split 6", "INIT_SCR=4\n", kSysSplitId, 1, 2, "INIT_SCR", "6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's own lines come last, so they still fall under [SYSTEM].
    PutFile("[SYSTEM]\nBD_CHANNEL=16\nEnableSplits=1,4,6,9,10,16,33\n" + c.file);
    if (!TarviskWindow()) StartTarviskStandIn();
    Page page;
    page.steps = {[&](Page& p) {
                    EXPECT_EQ(Selection(p, c.combo), c.shown);
                    // Without a choice the list is left untouched, and OK must then write the old
                    // value back.
                    if (c.chosen >= 0) Choose(p, c.combo, c.chosen);
                  },
                  [](Page& p) { ClickOn(p.GetControl(1202)); }};
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(Key(c.key), c.stored);
  }
}

// The file lists 10, 16 and 33, which this recorder cannot show, and 4 twice. The list on the page
// drops the three and shows 4 once, which puts the stored split 9 at position 3.
TEST_F(SystemPage, EightChannelsOfferTheSplitsTheyCanShowAndLeaveTheListAsItWas) {
  Put("EnableSplits=1,4,6,9,10,16,33,4\nINIT_SCR=9\nSoundChannel=1\n[NETWORK_CONTROL]\nNET_RESOLUTION_02=3\n");
  PutFile("[SOUND_IN]\nNUMOFDEVICE=2\nIDS_00=1\nIDS_01=0\n", "AudioCtrl.ini");
  Page page;
  page.steps = {[](Page& p) {
                  EXPECT_EQ(Items(p, kSysSplitId), (std::vector<std::string>{"1 split", "4 split", "6 split", "9 split"}));
                  EXPECT_EQ(Selection(p, kSysSplitId), 3);
                  EXPECT_EQ(Items(p, kSysSpotModeId).size(), 4u) << "no 16 split below 16 channels";
                  EXPECT_EQ(p.GetControl(kSysHdSpotModeId), nullptr) << "no HD output";
                  // The sound button is made but hidden, unlike the HD list above, which is not
                  // made at all. Reading its visibility therefore needs no null check.
                  EXPECT_FALSE(p.GetControl(kSysSoundButtonId)->IsWindowVisible());
                  ClickOn(p.GetControl(kSysUnkeyedOptionId));
                },
                [](Page& p) { ClickOn(p.GetControl(1202)); }};
  EXPECT_EQ(page.DoModal(), IDOK);
  // Check box 4123 has no key: its flag stays in the page.
  EXPECT_TRUE(page.IsUnkeyedOptionSet());
  // What the list on the page leaves out stays in the file, the repeated 4 included.
  EXPECT_EQ(Key("EnableSplits"), "1,4,6,9,10,16,33,4");
  // The sound record holds channel 1 as 16; the network table and the
  // audio inputs are written back as loaded.
  EXPECT_EQ(Key("SoundChannel"), "16");
  // The map is asked in lower case although the file was written with capitals.
  EXPECT_EQ(IniAsMap(FileText())["network_control"]["net_resolution_02"], "3");
  auto audio = IniAsMap(FileText("AudioCtrl.ini"))["sound_in"];
  EXPECT_EQ(audio["numofdevice"], "2");
  EXPECT_EQ(audio["ids_00"], "1");
}

// Two messages are scripted ahead, one for each text that is too long. The third text must raise
// none, since the list of messages is compared as a whole.
TEST_F(SystemPage, OverLongTextsAreCutWithTheirMessages) {
  Put("DVR_NAME=Recorder\n");
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {[](Page& p) {
                  // Setting the text runs the page's change handler before the call returns, so
                  // the record can be checked on the very next lines.
                  p.GetControl(kSysNameId)->SetWindowText(std::string(49, 'n').c_str());
                  p.GetControl(kSysLocationId)->SetWindowText(std::string(48, 'l').c_str());
                  EXPECT_EQ(std::string(p.GetSystem()->DVR_NAME), std::string(48, 'n'));
                  EXPECT_EQ(std::string(p.GetSystem()->DVR_Location), std::string(46, 'l'));
                  // A location of 47 characters passes whole and without a message, while the 48
                  // above are cut to 46. This pins the boundary between the two.
                  p.GetControl(kSysLocationId)->SetWindowText(std::string(47, 'm').c_str());
                  EXPECT_EQ(std::string(p.GetSystem()->DVR_Location), std::string(47, 'm'));
                }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{SkinText(kTextNameTooLong), "At most 46 are allowed."}));
}

// The field is typed in units of 1048576 bytes: the stored 5242880 shows as 5, and 2047 is stored
// as 2146435072. One unit more would be 2147483648, which a signed 32-bit number cannot hold. Text
// that is not a number counts as 0.
TEST_F(SystemPage, TheLogSizeIsKeptInBytesAndASizeBeyond2047IsRefused) {
  struct Case {
    const char* typed;
    bool refused;
    const char* stored;
  };
  for (const Case c : {Case{"2047", false, "2146435072"}, Case{"0", false, "0"}, Case{"size", false, "0"},
                       Case{"2048", true, nullptr}, Case{"-1", true, nullptr}}) {
    SCOPED_TRACE(c.typed);
    // Each case starts without this folder, so nothing an earlier case left there can enter its
    // check of the log records.
    std::filesystem::remove_all(dvr::SystemRoot() / "drives");
    Put("LOGSIZE=5242880\nDVR_NAME=Old\n");
    // Two answers, because both Apply and OK refuse the size and say so.
    if (c.refused) {
      dvr::script::AnswerMessageBox(IDOK);
      dvr::script::AnswerMessageBox(IDOK);
    }
    const std::string before = FileText();
    Page page;
    page.steps = {[&](Page& p) {
                    EXPECT_EQ(TextOf(p.GetControl(kSysLogSizeId)), "5");
                    // The name is changed along with the size to show that a refused size holds
                    // back the whole save and not just its own key.
                    p.GetControl(kSysNameId)->SetWindowText("New");
                    p.GetControl(kSysLogSizeId)->SetWindowText(c.typed);
                    ClickOn(p.GetControl(1204));
                  },
                  [](Page& p) { ClickOn(p.GetControl(1202)); }};
    // A refused OK must leave the page open.
    EXPECT_EQ(page.DoModal(), c.refused ? kStayedOpen : IDOK);
    if (c.refused) {
      EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"At most 2047 are allowed.", "At most 2047 are allowed."}));
      EXPECT_EQ(FileText(), before);
      EXPECT_TRUE(LogRecords().empty());
    } else {
      EXPECT_EQ(Key("LOGSIZE"), c.stored);
      EXPECT_EQ(Key("DVR_NAME"), "New");
    }
    // The messages are compared as a complete list, so those of this case must be gone before the
    // next one starts.
    dvr::script::Reset();
    EndTarviskStandIn();
  }
}

// Follows the choice of an external burner through its states: browsing is disabled at first,
// enabled once the program is chosen as burner, and Apply refuses while no path is set. Only after
// a file is picked does OK save.
TEST_F(SystemPage, AnExternalBurnerWithoutItsProgramSavesNothingUntilOneIsChosen) {
  Put("CDBURN_XP_USE=1\nCDBURN=\n");
  dvr::script::AnswerMessageBox(IDOK);
  dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "C:\\Burn\\burner.exe");
  const std::string before = FileText();
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_FALSE(Enabled(p, kSysBurnerBrowseId));
        ClickOn(p.GetControl(kSysBurnerProgramId));
      },
      [&](Page& p) {
        EXPECT_TRUE(Ticked(p.GetControl(kSysBurnerProgramId)));
        EXPECT_FALSE(Ticked(p.GetControl(kSysSystemBurnerId)));
        EXPECT_TRUE(Enabled(p, kSysBurnerBrowseId));
        ClickOn(p.GetControl(1204));
      },
      [&](Page& p) {
        // Neither the path nor the choice of burner may reach the file while the page refuses to
        // save.
        EXPECT_EQ(FileText(), before);
        ClickOn(p.GetControl(kSysBurnerBrowseId));
      },
      [](Page& p) {
        CString shown;
        static_cast<CSkinStatic*>(p.GetControl(kSysBurnerPathId))->GetText(shown);
        EXPECT_EQ(std::string(shown.GetString()), "C:\\Burn\\burner.exe");
        ClickOn(p.GetControl(1202));
      }};
  EXPECT_EQ(page.DoModal(), IDOK);
  const auto asked = dvr::script::Asked();
  // ASSERT ends the test here if an entry is missing, since the lines below index both.
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, SkinText(kTextNoBurner));
  EXPECT_EQ(asked[1].kind, dvr::script::Kind::kOpenFile);
  EXPECT_EQ(asked[1].title, "Select File");
  EXPECT_EQ(Key("CDBURN"), "C:\\Burn\\burner.exe");
  EXPECT_EQ(Key("CDBURN_XP_USE"), "0");
}

// The change record belongs to the closing of the page, not to Apply: Apply followed by Cancel
// leaves one record, as OK does, and Cancel alone leaves none.
TEST_F(SystemPage, OkAndCancelAfterApplyWriteOneChangeRecordAndCancelAloneNone) {
  struct Case {
    const char* name;
    std::vector<UINT> clicks;
    int result;
    size_t records;
  };
  const Case cases[] = {{"cancel alone", {kPageCloseButtonId}, IDCANCEL, 0},
                        {"cancel after apply", {1204, kPageCloseButtonId}, IDCANCEL, 1},
                        {"ok", {1202}, IDOK, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dvr::SystemRoot() / "drives");
    Put("AUTOSTART=1\nLogOption=1,0,1,0,1,0,0\nUseEmail=1\nRemoteNetUse=0\n");
    Page page;
    page.steps = {[](Page& p) {
      // Log item 2 ticked: the list's second number.
      ClickOn(p.GetControl(kSysLogItem2Id));
    }};
    // The clicks are added behind the first step, so the changed box comes before them. The id is
    // captured by value because the steps run in DoModal, when the loop variable is gone.
    for (UINT id : c.clicks) {
      page.steps.push_back([id](Page& p) { ClickOn(id == kPageCloseButtonId ? p.GetCloseButton() : p.GetControl(id)); });
    }
    EXPECT_EQ(page.DoModal(), c.result);
    const auto records = LogRecords();
    ASSERT_EQ(records.size(), c.records);
    // Cancel after Apply still counts as a change: the second number of LogOption has gone from 0
    // to 1 and stays so. Cancel alone leaves the list as it was.
    if (c.records == 1) {
      EXPECT_EQ(records[0].kind, 203u);
      EXPECT_EQ(records[0].index, 0u);
      EXPECT_EQ(records[0].text, "admin, O, O, O, O, X, X, O, O, X, ");
      EXPECT_EQ(Key("LogOption"), "1,1,1,0,1,0,0");
    } else {
      EXPECT_EQ(Key("LogOption"), "1,0,1,0,1,0,0");
    }
    EndTarviskStandIn();
  }
}

// For each setting, checks three results of Apply together: the Run value and its root, the blocks
// sent to Tarvisk in order, and the logon flag left in the file.
TEST_F(SystemPage, ApplyKeepsTheAutomaticStartAndTellsTarviskTheLogon) {
  const std::string on = LogonBlock(1, "operator", "secret");
  const std::string off = LogonBlock(0, "", "");
  struct Case {
    const char* name;
    int allUser;
    int serviceUse;
    int ticked;
    int logon;
    const char* value;  // under the root the all-users setting picks
    std::vector<std::string> sent;
    int logonAfter;
  };
  // With the service in use the Run value goes and Tarvisk is told off, yet the logon flag stays
  // 1. For all users without the tick two blocks are sent, first on and then off, and the flag
  // falls to 0. For one user without the tick a single off is enough.
  const Case cases[] = {
      {"one user, ticked", 0, 0, 1, 1, kTarviskCommand, {on}, 1},
      {"one user, not ticked", 0, 0, 0, 1, "(none)", {off}, 0},
      {"all users, service", 1, 1, 1, 1, "(none)", {off}, 1},
      {"all users, ticked", 1, 0, 1, 1, kTarviskCommand, {on}, 1},
      {"all users, not ticked", 1, 0, 0, 1, "(none)", {on, off}, 0},
      {"all users, no logon", 1, 0, 1, 0, kTarviskCommand, {off}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HKEY root = c.allUser ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const HKEY other = c.allUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // Has to come before SetRunValue, which is given no root of its own. The check of the other
    // root below shows that nothing strays there.
    theApp.m_nAllUser = c.allUser;
    // An old value lies there beforehand, so that "(none)" proves a removal and the command proves
    // a replacement.
    SetRunValue("DVR_AutoStart", "old", TRUE);
    Put("AllUser=" + std::to_string(c.allUser) + "\nService_Use=" + std::to_string(c.serviceUse) +
        "\nAUTOSTART=" + std::to_string(c.ticked) + "\nService_Logon=" + std::to_string(c.logon) + "\n");
    // Drops what earlier cases sent, so the count below covers this case alone.
    std::filesystem::remove(dvr::SystemRoot() / "tarvisk.bin");
    Page page;
    page.steps = {[](Page& p) {
                    // Written straight into the page's record, which is where Apply must take the
                    // logon for the block from.
                    std::strcpy(p.GetSystem()->Service_ID, "operator");
                    std::strcpy(p.GetSystem()->Service_PW, "secret");
                    ClickOn(p.GetControl(1204));
                  },
                  [&](Page&) {
                    EXPECT_EQ(RunValue(root), c.value);
                    EXPECT_EQ(RunValue(other), "(none)");
                    const auto sent = TarviskReceived();
                    // Leaves only this step on a mismatch, before the loop could run past the end
                    // of the expected blocks. The dialog and the rest of the test go on.
                    ASSERT_EQ(sent.size(), c.sent.size());
                    for (size_t i = 0; i < sent.size(); ++i) {
                      EXPECT_EQ(sent[i].number, 200u);
                      EXPECT_EQ(sent[i].bytes, c.sent[i]) << i;
                    }
                  }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(Key("Service_Logon"), std::to_string(c.logonAfter));
    // Closing the page tells Tarvisk: number 0, nothing else.
    const auto sent = TarviskReceived();
    // Guards back() against an empty list.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().number, 0u);
    EXPECT_EQ(sent.back().bytes, "");
    EndTarviskStandIn();
    // Removes the value while the all-users setting is still this case's, so the next case finds
    // both roots empty.
    SetRunValue("DVR_AutoStart", "", FALSE);
  }
}

// OK alone writes the Run value and sends Tarvisk only the closing message. Once the account popup
// was confirmed, a logon block goes out first.
TEST_F(SystemPage, OkChangesOnlyTheRunValueUnlessTheAccountPopupWasConfirmed) {
  for (bool confirm : {false, true}) {
    SCOPED_TRACE(confirm ? "account confirmed" : "no account popup");
    Put("AUTOSTART=0\nService_Logon=1\n");
    std::filesystem::remove(dvr::SystemRoot() / "tarvisk.bin");
    Page page;
    page.steps = {[](Page& p) { ClickOn(p.GetControl(kSysAutoStartId)); }};
    if (confirm) {
      page.steps.push_back([](Page& p) {
        EXPECT_TRUE(Enabled(p, kSysAccountButtonId));
        ClickOn(p.GetControl(kSysAccountButtonId));
      });
      page.steps.push_back([](Page& p) {
        auto* popup = Nested<CDlgLogonAccount>();
        // The popup opens in answer to the click and may not exist yet, so the step repeats until
        // it does.
        if (!popup) return p.RunAgainLater();
        popup->EndDialog(IDOK);
      });
    }
    page.steps.push_back([](Page& p) { ClickOn(p.GetControl(1202)); });
    EXPECT_EQ(page.DoModal(), IDOK);
    EXPECT_EQ(page.IsAccountChanged(), confirm);
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), kTarviskCommand);
    const auto sent = TarviskReceived();
    // Without the popup only the closing message may arrive: the new tick alone sends no logon
    // block.
    ASSERT_EQ(sent.size(), confirm ? 2u : 1u);
    if (confirm) {
      EXPECT_EQ(sent[0].number, 200u);
      EXPECT_EQ(sent[0].bytes.size(), 521u);
      EXPECT_EQ(sent[0].bytes[0], 1);
    }
    EXPECT_EQ(sent.back().number, 0u);
    EndTarviskStandIn();
  }
}

TEST_F(SystemPage, WithoutTarviskThePageStartsItAndTellsItWhenItCloses) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  // The test means nothing if a window from elsewhere is already up, so it stops here in that
  // case.
  ASSERT_EQ(TarviskWindow(), HWND());
  // The page looks for the window in pauses of the clock, before and after
  // it starts the stand-in. Virtual time passes each pause once the page
  // sleeps in it, and, once the stand-in was started, only when its window
  // is up: the search sees what a started Tarvisk shows, however long the
  // start takes on a loaded machine.
  dvr::testing::VirtualClock virtualClock;
  // Both flags are shared by the page's thread and the thread that moves the clock, hence atomic.
  std::atomic<bool> searched{false};
  std::atomic<bool> windowLate{false};
  // Moves virtual time from one deadline to the next for as long as the page searches. It needs a
  // thread of its own, because the page's thread is the one asleep in those pauses.
  std::thread pauses([&] {
    while (!searched) {
      const std::uint64_t next = dvr::clock::NextDeadline();
      // Nobody is waiting on the virtual clock at the moment. A short real sleep keeps the loop
      // from taking a whole processor until the next pause begins.
      if (next == dvr::clock::kNever) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      if (TarviskStandInRuns() && !Eventually([] { return TarviskWindow() != HWND(); }, 60)) {
        windowLate = true;
      }
      // The deadline may have passed since it was read. The difference is unsigned, so without the
      // check it would wrap to a huge step.
      const std::uint64_t now = dvr::clock::MonotonicMs();
      dvr::clock::Advance(next > now ? next - now : 0);
    }
  });
  Page page;
  HWND found{};
  page.steps = {[&](Page& p) {
    // The first step runs after the page has opened, when its search is over, so the clock need
    // not be moved further.
    searched = true;
    found = p.GetTarviskWindow();
  }};
  const int ended = page.DoModal();
  // Set again in case the dialog ended without running its step: the thread would otherwise loop
  // on and join would never return.
  searched = true;
  pauses.join();
  EXPECT_EQ(ended, kStayedOpen);
  EXPECT_FALSE(windowLate) << "the started stand-in showed no window within 60 s";
  ASSERT_NE(found, HWND());
  EXPECT_EQ(found, TarviskWindow());
  std::ifstream in(dvr::SystemRoot() / "tarvisk_started.txt");
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Tarvisk [/s]");
  const auto sent = TarviskReceived();
  // Opening the page and starting Tarvisk send no logon block. The closing message is the only
  // one.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].number, 0u);
  EXPECT_EQ(sent[0].bytes, "");
}

// Remote setup edits another configuration file, so this machine's registry and Tarvisk must stay
// as they are through Apply, OK and closing.
TEST_F(SystemPage, RemoteSetupLeavesTheAutomaticStartAndTarviskAlone) {
  theApp.m_nProgramMode = 2;
  PutFile("[SYSTEM]\nBD_CHANNEL=4\nAUTOSTART=1\nIVA_USEMAP=1\n", "tobrin.tmp");
  theApp.m_strConfigFileName = "tobrin.tmp";
  StartTarviskStandIn();
  Page page;
  page.steps = {[](Page& p) {
                  EXPECT_EQ(p.GetTarviskWindow(), HWND());
                  for (UINT id : {kSysBurnerProgramId, kSysSystemBurnerId, kSysBurnerBrowseId, kSysAutoStartId,
                                  kSysAccountButtonId, kSysMapUseId, kSysMapButtonId}) {
                    EXPECT_FALSE(Enabled(p, id)) << id;
                  }
                  ClickOn(p.GetControl(1204));
                },
                [](Page& p) { ClickOn(p.GetControl(1202)); }};
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_EQ(RunValue(HKEY_CURRENT_USER), "(none)");
  // Even the closing message, number 0, is not sent in this mode.
  EXPECT_TRUE(TarviskReceived().empty());
  EXPECT_EQ(IniAsMap(FileText("tobrin.tmp"))["system"]["autostart"], "1");
}

// The program runs while the page keeps handling clicks. Apply and the map button are disabled
// from its start to its end, and their coming back tells the last step that the run is over.
TEST_F(SystemPage, TheMapSetupRunsWithApplyDisabledAndThePageStillAnswers) {
  Put("IVA_USEMAP=1\nWatchDog_USE=0\n");
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kSysMapButtonId)); },
      [](Page& p) {
        if (!BriscanStarted()) return p.RunAgainLater();
        EXPECT_FALSE(Enabled(p, 1204));
        EXPECT_FALSE(Enabled(p, kSysMapButtonId)) << "no second run inside the first";
        ClickOn(p.GetControl(kSysWatchdogId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetSystem()->WatchDog_USE, 1) << "the page answers while the program runs";
        TellBriscanToEnd();
      },
      [](Page& p) {
        if (!Enabled(p, 1204)) return p.RunAgainLater();
        EXPECT_TRUE(Enabled(p, kSysMapButtonId));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(SystemPage, ApplyOrCancelEndTheRunningMapSetup) {
  // The cast gives both entries one type, without which the braced list would not compile.
  for (UINT button : {1204u, static_cast<UINT>(IDCANCEL)}) {
    SCOPED_TRACE(button);
    Put("IVA_USEMAP=1\n");
    // The marker of the first round would make the second believe that its program had already
    // started.
    std::filesystem::remove(dvr::SystemRoot() / "briscan_started");
    Page page;
    page.steps = {[](Page& p) { ClickOn(p.GetControl(kSysMapButtonId)); },
                  [button](Page& p) {
                    if (!BriscanStarted()) return p.RunAgainLater();
                    // Apply is disabled for the operator; its handler runs
                    // as the button's command would.
                    p.SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
                  },
                  [](Page& p) {
                    if (!Enabled(p, 1204)) return p.RunAgainLater();
                    EXPECT_TRUE(Enabled(p, kSysMapButtonId));
                  }};
    // Apply ends the map setup and leaves the page open, while Cancel ends both.
    EXPECT_EQ(page.DoModal(), button == 1204 ? kStayedOpen : IDCANCEL);
    // The call would end a leftover program itself. A count of 0 shows that the page had already
    // done so.
    EXPECT_EQ(EndProcessesWithModule("Briscan.exe"), 0) << "none left running";
    EndTarviskStandIn();
  }
}

// The frame opens on the system page because of the start section. Changing the section has to end
// the program just as closing the page does.
TEST_F(SystemPage, OpeningAnotherSectionWhileTheMapSetupRunsEndsIt) {
  Put("IVA_USEMAP=1\n");
  theApp.m_nStartSection = 2;
  using Frame = dvr::testing::Scripted<CDlgSetupMain>;
  Frame frame;
  frame.steps = {
      [](Frame& f) {
        auto* page = dynamic_cast<CDlgSystem*>(f.GetPage());
        ASSERT_NE(page, nullptr);
        ClickOn(page->GetControl(kSysMapButtonId));
      },
      [](Frame& f) {
        if (!BriscanStarted()) return f.RunAgainLater();
        ClickOn(f.GetButton(kSectionButton4));
      },
      [](Frame& f) {
        // The old page may outlast the click for a while. Only once it is replaced can the new one
        // be checked.
        if (dynamic_cast<CDlgSystem*>(f.GetPage())) return f.RunAgainLater();
        EXPECT_NE(f.GetPage(), nullptr);
      },
  };
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  EXPECT_EQ(EndProcessesWithModule("Briscan.exe"), 0);
}

// The popup is confirmed without a change and the page applied, so the stored action, dwell time
// and position pass through both and must come out unaltered.
TEST_F(SystemPage, TheStartUpPopupKeepsAlarmReactionsItDoesNotShow) {
  Put("Startup_Event=1\n[Event_Startup]\nAction=24\nDwellTime=20000\nPopupPos=10, 20\n");
  Page page;
  page.steps.push_back([](Page& p) { ClickOn(p.GetControl(kSysStartupButtonId)); });
  page.steps.push_back([](Page& p) {
    auto* popup = Nested<CDlgEventAction>();
    if (!popup) return p.RunAgainLater();
    ClickOn(popup->GetControl(kActionOkId));
  });
  page.steps.push_back([](Page& p) {
    // Apply has to wait until the popup is gone, or it would be clicked before the popup's values
    // have come back to the page.
    if (Nested<CDlgEventAction>()) return p.RunAgainLater();
    ClickOn(p.GetControl(1204));
  });
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  auto file = IniAsMap(FileText());
  EXPECT_EQ(file["event_startup"]["action"], "24");
  EXPECT_EQ(file["event_startup"]["dwelltime"], "20000");
  EXPECT_EQ(file["event_startup"]["popuppos"], "10, 20");
}

// Apply has written the new name before the popup reports a restore. The page then ends with
// IDCANCEL and writes no change record, unlike an ordinary Cancel after Apply, which writes one.
TEST_F(SystemPage, ARestoredConfigurationEndsThePageWithoutSavingIt) {
  Put("DVR_NAME=Old\n");
  dvr::script::AnswerMessageBox(IDOK);
  const std::string before = FileText();
  Page page;
  page.steps = {[](Page& p) {
                  p.GetControl(kSysNameId)->SetWindowText("New");
                  ClickOn(p.GetControl(1204));
                },
                [](Page& p) { ClickOn(p.GetControl(kSysConfigBackupButtonId)); },
                [](Page& p) {
                  auto* popup = Nested<CDlgConfigBackup>();
                  if (!popup) return p.RunAgainLater();
                  // As after a restore.
                  popup->EndDialog(IDOK);
                }};
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{SkinText(kTextSettingsRestored)});
  EXPECT_EQ(Key("DVR_NAME"), "New") << "what Apply wrote stays";
  EXPECT_TRUE(LogRecords().empty());
}

TEST_F(SystemPage, ThePageAsTheDefaultSkinDrawsIt) {
  Put("DVR_NAME=Front door\nDVR_Location=Hall\nLOGSIZE=5242880\nAUTOSTART=1\nUseEmail=1\nINIT_SCR=4\n"
      "Logoff_time=10\nCDBURN_XP_USE=0\nCDBURN=C:\\Burn\\burner.exe\n");
  Page page;
  // An empty result means that the picture matches.
  EXPECT_EQ(dvr::testing::LooksLike(page, std::string(CORVANE_SYSTEM_TESTDATA) + "/system_page.png"), "");
}

}  // namespace dlg_system_test_local
}  // namespace
}  // namespace corvane::system::testing
