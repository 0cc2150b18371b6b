// Test support for the tests that open a system page and the popups it
// opens on the full sample settings file and confirm them with OK without
// an edit: the file must hold what it held, key for key, but for the
// rewrites the settings model makes of every file it saves (named in each
// case).
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/popup_chain_test_support.h"
#include "setup/system/dlg_backup.h"
#include "setup/system/dlg_disk.h"
#include "setup/system/dlg_sensor.h"
#include "setup/system/dlg_system.h"
#include "setup/system/dlg_user.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_page_test_support.h"

namespace corvane::system::testing {

class OkWithoutEdits : public ::testing::Test {
 protected:
  // One popup in a chain: the button of the window below that opens it,
  // and its OK.
  struct Popup {
    UINT button;
    UINT ok;
  };

  struct Case {
    const char* name;
    int page;                             // 0 system, 1 sensor, 2 backup, 3 disk, 4 users
    std::vector<Popup> popups;            // opened one over the other, confirmed top down
    std::vector<std::string> rewrites;    // what the model's normal form changes
    std::string file = {};                // the settings file; "" the full sample
    std::string audio = {};               // AudioCtrl.ini; "" kAudioSample
    std::function<void(CWnd& page)> first = {};  // what the operator does before the popups
  };

  static constexpr int kMaxTries = 250;  // of 20 ms each

  // The audio input as the sound popup stores it: one device, the PC's third.
  static constexpr char kAudioSample[] = "[SOUND_IN]\nNUMOFDEVICE=1\nIDS_00=2\nIDS_01=0\n";

  static std::string FullSample() {
    std::ifstream in(std::string(CORVANE_CORE_TESTDATA) + "/FullSize.dat", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  void SetUp() override {
    SetCurrentDirToProgramFolder();
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_strUserId = "admin";
    theApp.m_strConfigFileName = "Tobrin.dat";
    // As the program takes it from the sample when it starts.
    theApp.m_nAllUser = 1;
  }
  void TearDown() override {
    theApp.m_nAllUser = 0;
    EndTarviskStandIn();
  }
  // The system page talks to the recorder's service program.
  static void StartTarvisk() {
    if (TarviskWindow()) return;
    StartTarviskStandIn();
  }
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    dvr::script::Reset();
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 1), 1) << vizedod::LastLoadError();
    PutFile(c.file.empty() ? FullSample() : c.file);
    const std::string before = FileText();
    // The system page keeps the audio input beside the settings file.
    PutFile(c.audio.empty() ? kAudioSample : c.audio, "AudioCtrl.ini");
    const std::string audioBefore = FileText("AudioCtrl.ini");
    int result = 0;
    if (c.page == 0) {
      StartTarvisk();
      result = OpenAndConfirm<CDlgSystem>(c);
    } else if (c.page == 1) {
      result = OpenAndConfirm<CDlgSensor>(c);
    } else if (c.page == 2) {
      result = OpenAndConfirm<CDlgBackup>(c);
    } else if (c.page == 3) {
      result = OpenAndConfirm<CDlgDisk>(c);
    } else {
      result = OpenAndConfirm<CDlgUser>(c);
    }
    EXPECT_EQ(result, c.page == 3 ? IDCANCEL : IDOK);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(KeyChanges(before, FileText()), c.rewrites);
    EXPECT_EQ(KeyChanges(audioBefore, FileText("AudioCtrl.ini")), std::vector<std::string>{});
    vizedod::UnloadSkin();
    CWnd::DeleteTempMap();
  }

 private:
  // The disk page has no OK: its close button ends it and its frame's
  // deletion saves what it shows.
  template <class Dialog>
  static void Confirm(dvr::testing::Scripted<Dialog>& p) {
    if constexpr (std::is_same_v<Dialog, CDlgDisk>) {
      ClickOn(p.GetCloseButton());
    } else {
      ClickOn(p.GetControl(kPageOkId));
    }
  }

  // Opens the chain on the page, confirms it from the top, then confirms
  // the page. Bounded: a popup that does not come up or does not close
  // fails the case instead of holding the test.
  template <class Dialog>
  static int OpenAndConfirm(const Case& c) {
    using Page = dvr::testing::Scripted<Dialog>;
    Page page;
    if (c.first) page.steps.push_back([&c](Page& p) { c.first(p); });
    std::vector<corvane::testing::ChainedPopup> chain;
    for (const Popup& level : c.popups) {
      chain.push_back({[&page, button = level.button](CWnd* below) {
                         CWnd* opener = below == &page ? page.GetControl(button)
                                                       : below->GetDlgItem(static_cast<int>(button));
                         if (!opener) return ADD_FAILURE() << "no button " << button;
                         // The system page hides its sound button once it shows its values;
                         // the button's command still opens the popup.
                         if (!opener->IsWindowVisible()) return (void)page.PostMessage(WM_COMMAND, button);
                         ClickOn(opener);
                       },
                       level.ok});
    }
    corvane::testing::AddPopupChain(page, chain);
    page.steps.push_back([](Page& p) { Confirm(p); });
    return page.DoModal();
  }
};

}  // namespace corvane::system::testing
