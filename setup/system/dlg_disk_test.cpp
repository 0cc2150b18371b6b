// The recording disk page with the default skin over drive folders D and F
// of the test's system root, the Haskel stand-in's database and volume
// files (made small through HASKEL_VOLUME_BYTES), a real Tobrin.dat and
// c:\SettingLog.dat; driven by clicks with scripted answers.
#include "setup/system/dlg_disk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/files/system_root.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/num_spin_edit.h"
#include "setup/controls/round_gauge.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_progress.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"
#include "setup/core/windows/page_factory.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_disk_test_local {

namespace fs = std::filesystem;
using Page = dvr::testing::Scripted<CDlgDisk>;

// Drive folders have lower-case names, so 'D' gives drives/d under the system root whichever case
// the caller uses.
fs::path DriveFolder(char letter) { return dvr::SystemRoot() / "drives" / std::string(1, static_cast<char>(std::tolower(letter))); }
fs::path DataFolder(char letter) { return DriveFolder(letter) / "M4DATA"; }
// The database lies on C whichever drives hold the volumes, so emptying a data folder of D or F
// leaves it in place.
fs::path Database() { return DriveFolder('C') / "Haskel.db"; }

// The volume files of a drive, by name.
std::vector<std::string> VolumeFiles(char letter) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a missing data folder gives an empty list instead of an exception. Folders
  // are listed as well as files, which the refused volume's test relies on.
  for (const auto& entry : fs::directory_iterator(DataFolder(letter), error)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh database holding `counts` volumes per drive.
void MakeVolumes(std::initializer_list<std::pair<char, int>> counts) {
  // The ASSERTs here end only this helper. A test that calls it goes on after a failure, which is
  // already recorded by then.
  CMP4DB db;
  ASSERT_EQ(db.MakeNewDataBase(), 1);
  ASSERT_EQ(db.OpenUtilDataBase(), 1);
  for (const auto& [letter, count] : counts) {
    // Numbers run from 1 on each drive: {'F', 2} makes volumes 1 and 2 on F, so the next one the
    // page adds there is 3.
    for (int n = 1; n <= count; ++n) ASSERT_EQ(db.AddVolume(letter, n), 1);
  }
}

// Changes the database over a connection of its own, apart from the page's, to set up conditions
// the page cannot make itself.
void RunSql(const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Database().c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

class DiskPage : public ::testing::Test {
 protected:
  // The settings of theApp are global and outlive a test, so each one the page tests depend on is
  // set again here, along with a settings file that has no DAYLIMITOFDB key.
  void SetUp() override {
    dvr::script::Reset();
    ::setenv("HASKEL_VOLUME_BYTES", "4096", 1);
    for (char letter : {'D', 'F'}) fs::create_directories(DriveFolder(letter));
    // C holds the database and the logs; marked as a CD-ROM drive it stays
    // out of the list, which then shows D and F only.
    std::ofstream(dvr::SystemRoot() / "drive_types.ini") << "C=cdrom\n";
    PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1) << vizedod::LastLoadError();
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_nAllUser = 0;
    theApp.m_strConfigFileName = "Tobrin.dat";
    theApp.m_strUserId = "admin";
  }
  void TearDown() override {
    ::unsetenv("HASKEL_VOLUME_BYTES");
    vizedod::UnloadSkin();
    // Drops the temporary CWnd objects MFC made for bare window handles, so none is carried into
    // the next test.
    CWnd::DeleteTempMap();
  }
};

// Columns as the tests read them: 0 drive, 1 used/total megabytes, 2 percent used, 3 capacity in
// volumes, 4 volumes present, 5 volumes chosen to add.
std::string Cell(CDlgDisk& p, int row, int column) { return p.GetList()->GetItemText(row, column).GetString(); }
std::string Label(CDlgDisk& p, UINT id) {
  CString text;
  // The cast is unchecked, so the id must belong to a CSkinStatic on the page.
  static_cast<CSkinStatic*>(p.GetControl(id))->GetText(text);
  return text.GetString();
}
void ClickRow(CDlgDisk& p, int row) {
  CRect r;
  ASSERT_TRUE(p.GetList()->GetItemRect(row, &r, LVIR_BOUNDS));
  p.GetList()->ClientToScreen(&r);
  // Injected clicks take screen coordinates, hence the conversion above. The point lies 20 pixels
  // in from the row's left edge, at half its height.
  dvr::inject::Click(r.left + 20, r.CenterPoint().y);
}
// Section and key are looked up in lower case. A key that is not in the file reads as an empty
// string, which the day limit cases use to mean "not written".
std::string DayLimitKey() { return IniAsMap(FileText())["system"]["daylimitofdb"]; }
std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
  return texts;
}
// Chooses `count` volumes to add on row `row`, as the spin edit and 3009 do.
void ChooseVolumes(CDlgDisk& p, int row, int count) {
  // Index -1 addresses every item, so the earlier selection is gone before the row is selected and
  // ShowDriveDetails reads just this one.
  p.GetList()->SetItemState(-1, 0, LVIS_SELECTED);
  p.GetList()->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  p.ShowDriveDetails();
  p.GetSpin()->SetValue(static_cast<float>(count));
  // Sent rather than clicked, so the choice is complete when this returns and a test can choose
  // for a second drive, or start the run, in the same step.
  p.SendMessage(WM_COMMAND, MAKEWPARAM(kDiskSetVolumesId, BN_CLICKED),
                static_cast<LPARAM>(static_cast<std::uint32_t>(p.GetControl(kDiskSetVolumesId)->GetSafeHwnd())));
}
// Yes and Ok queue an answer for a message box that comes later, so they are called before it
// appears and in the order the boxes will come.
void Yes() { dvr::script::AnswerMessageBox(IDYES); }
void Ok() { dvr::script::AnswerMessageBox(IDOK); }

// Positions the progress bar is sent, through a subclass of its window.
std::vector<int>* g_positions = nullptr;
// The bar's own window procedure while RecordPosition is in its place; every message is passed on
// to it, so the bar goes on working.
WNDPROC g_progressProc = nullptr;
LRESULT CALLBACK RecordPosition(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PBM_SETPOS && g_positions) g_positions->push_back(static_cast<int>(wParam));
  return CallWindowProc(g_progressProc, hwnd, message, wParam, lParam);
}
// The bar's own procedure back, before the page deletes the bar.
void StopWatchingProgress(CDlgDisk& p) {
  // The procedure goes back first, and only then is the vector let go, so no position is lost
  // while the bar is still watched.
  SetWindowLongPtr(p.GetProgress()->GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_progressProc));
  g_positions = nullptr;
}
void WatchProgress(CDlgDisk& p, std::vector<int>* positions) {
  // Set before the procedure is swapped, so the first position sent is already recorded. The
  // vector has to live until StopWatchingProgress.
  g_positions = positions;
  g_progressProc = reinterpret_cast<WNDPROC>(SetWindowLongPtr(p.GetProgress()->GetSafeHwnd(), GWLP_WNDPROC,
                                                              reinterpret_cast<LONG_PTR>(&RecordPosition)));
}

TEST(DiskPageFactory, PageTypeOneMakesTheDiskPage) {
  CDlgPage* page = CreatePage(kPageTypeDisk);
  // The factory returns the base type and the caller owns the page. A null page would fail here
  // too, as the cast gives null for it.
  EXPECT_NE(dynamic_cast<CDlgDisk*>(page), nullptr);
  delete page;
}

TEST(DiskMegabytes, GroupsOfThreeWithCommas) {
  // 999 and 1000 sit on either side of the first comma, 4294967295 is the largest unsigned 32-bit
  // figure and would turn negative in a signed int, and -1234 shows that the sign is not counted
  // as a digit of a group.
  const std::pair<int64_t, const char*> cases[] = {{0, "0"},           {999, "999"},
                                                   {1000, "1,000"},    {1234567, "1,234,567"},
                                                   {4294967295, "4,294,967,295"}, {-1234, "-1,234"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(std::string(CDlgDisk::FormatMegabytes(value).GetString()), text);
}

TEST_F(DiskPage, TheLaunchersDiskButtonOpensThePageWithItsTitle) {
  corvane::testing::ExpectLauncherOpens<CDlgDisk>(2002, [](CDlgDisk& page) {
    EXPECT_EQ(DrawnText(page.GetTitle()), SkinText(kTextDiskTitle));
    // Two rows, D and F, as SetUp keeps C out of the list.
    EXPECT_EQ(page.GetList()->GetItemCount(), 2);
  });
}

TEST_F(DiskPage, TheSetupFramesDiskSectionHostsThePage) {
  // Section 1 makes the frame open with the disk page in it. The value is global, so it goes back
  // to 0 at the end.
  theApp.m_nStartSection = 1;
  using Frame = dvr::testing::Scripted<CDlgSetupMain>;
  Frame frame;
  frame.steps = {[](Frame& f) {
    auto* page = dynamic_cast<CDlgDisk*>(f.GetPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetParent(), &f);
    EXPECT_EQ(page->GetTitle(), nullptr) << "the frame carries the title";
    CString title;
    f.GetWindowText(title);
    EXPECT_EQ(std::string(title.GetString()), SkinText(kTextDiskTitle));
    EXPECT_EQ(page->GetList()->GetItemCount(), 2);
  }};
  // DoModal gives kStayedOpen when the steps run out with the window still open; the tests that
  // close the page themselves expect IDCANCEL.
  EXPECT_EQ(frame.DoModal(), kStayedOpen);
  theApp.m_nStartSection = 0;
}

TEST_F(DiskPage, TheListShowsTheDrivesWithTheirFiguresAndTheSpinIsKeptInRange) {
  MakeVolumes({{'D', 1}, {'F', 2}});
  Page page;
  page.steps = {
      [](Page& p) {
        ASSERT_EQ(p.GetList()->GetItemCount(), 2);
        EXPECT_EQ(Cell(p, 0, 0), "D:\\");
        EXPECT_EQ(Cell(p, 1, 0), "F:\\");
        for (int row = 0; row < 2; ++row) {
          const DRIVEINFO& d = p.GetDiskInfo().m_Drives[row];
          EXPECT_EQ(Cell(p, row, 1), std::string(CDlgDisk::FormatMegabytes(d.nUsedMB).GetString()) + "/" +
                                         CDlgDisk::FormatMegabytes(d.nTotalMB).GetString());
          // Whole percent, rounded down: 123456 of 476837 MB gives 25. The widening comes before
          // the multiplication, since used x 100 can pass 32 bits on a large drive.
          EXPECT_EQ(Cell(p, row, 2), std::to_string(static_cast<uint64_t>(d.nUsedMB) * 100 / d.nTotalMB));
          EXPECT_EQ(Cell(p, row, 3), std::to_string(d.nCapacity));
          EXPECT_EQ(Cell(p, row, 5), "0");
        }
        EXPECT_EQ(Cell(p, 0, 4), "1");
        EXPECT_EQ(Cell(p, 1, 4), "2");
        // The sum over both drives, 1 + 2.
        EXPECT_EQ(Label(p, kDiskValue1Id), "3");
        EXPECT_EQ(Label(p, kDiskValue3Id), "0");
        // The first row's details show without a click, so a drive is selected from the start.
        EXPECT_EQ(Label(p, kDiskNameId), "D drive");
        EXPECT_EQ(Label(p, kDiskTotalId), CDlgDisk::FormatMegabytes(p.GetDiskInfo().m_Drives[0].nTotalMB).GetString());
        EXPECT_EQ(Label(p, kDiskExistingId), "1");
        ClickRow(p, 1);
      },
      [](Page& p) {
        EXPECT_EQ(Label(p, kDiskNameId), "F drive");
        // A drive that holds all the volumes it can: nothing to add.
        DRIVEINFO& f = p.GetDiskInfo().m_Drives[1];
        // Room is capacity less volumes present, here 0, so the 4 typed below must come out as 0.
        // ShowDriveDetails has to run after the change, as it sets the spin's maximum.
        f.nCapacity = f.nVolumes;
        p.ShowDriveDetails();
        EXPECT_EQ(p.GetSpin()->GetEdit()->GetMax(), 0.0f);
        p.GetSpin()->GetEdit()->SetWindowText("4");
        ClickOn(p.GetControl(kDiskSetVolumesId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetDiskInfo().m_Drives[1].nReserved, 0u);
        EXPECT_EQ(Cell(p, 1, 5), "0");
        // A typed value above what still fits is cut to it.
        DRIVEINFO& f = p.GetDiskInfo().m_Drives[1];
        // Leaves room for exactly 3 (F holds 2, so its capacity becomes 5), and the 9 typed below
        // is cut to 3.
        f.nCapacity = f.nVolumes + 3;
        p.ShowDriveDetails();
        p.GetSpin()->GetEdit()->SetWindowText("9");
        ClickOn(p.GetControl(kDiskSetVolumesId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetDiskInfo().m_Drives[1].nReserved, 3u);
        EXPECT_EQ(Cell(p, 1, 5), "3");
        // The cut value goes back into the spin as well, so the page shows what was really
        // reserved.
        EXPECT_EQ(p.GetSpin()->GetValue(), 3.0f);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Cutting a value is silent: no message box came up in any step.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(DiskPage, ADriveWhoseSpaceCannotBeReadGetsNoRow) {
  Page page;
  page.steps = {[](Page& p) {
    // The invalid drive stays in m_Drives but is skipped in the list, so row 0 is now m_Drives[1].
    // Row numbers and drive indexes agree only while all drives are valid.
    p.GetDiskInfo().m_Drives[0].bValid = 0;
    p.FillDriveList();
    ASSERT_EQ(p.GetList()->GetItemCount(), 1);
    EXPECT_EQ(Cell(p, 0, 0), "F:\\");
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(DiskPage, VolumesAreCreatedOnEachDriveFromItsLastNumberUpward) {
  struct Case {
    bool existing;  // some drive holds volumes: ADD, else a new database
    int askText;
    std::vector<std::string> d, f;
    std::string record;
  };
  // In the first case D holds 1 and gets 2 more, ending at 3, and F holds 2 and gets 3, ending at
  // 5. The record's fields are the user, the last drive worked on, the volumes it now holds and
  // the number asked for: F, 5, 3.
  const Case cases[] = {
      {true, kTextAskAdd, {"VOL00001.m4v", "VOL00002.m4v", "VOL00003.m4v"},
       {"VOL00001.m4v", "VOL00002.m4v", "VOL00003.m4v", "VOL00004.m4v", "VOL00005.m4v"}, "admin, F, 5, 3"},
      {false, kTextAskNew, {"VOL00001.m4v", "VOL00002.m4v"}, {"VOL00001.m4v", "VOL00002.m4v", "VOL00003.m4v"},
       "admin, F, 3, 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Each case starts with no volumes, database or log; a log left by the first case would make
    // the second find two records.
    fs::remove_all(DataFolder('D'));
    fs::remove_all(DataFolder('F'));
    fs::remove(Database());
    fs::remove(dvr::SystemRoot() / "drives/c/SettingLog.dat");
    dvr::script::Reset();
    // Without existing volumes no database file is there either, so the run has to make one.
    if (c.existing) MakeVolumes({{'D', 1}, {'F', 2}});
    // Yes answers the question before the run and Ok the message after it.
    Yes();
    Ok();
    std::vector<int> positions;
    Page page;
    page.steps = {
        [&](Page& p) {
          WatchProgress(p, &positions);
          ChooseVolumes(p, 0, 2);
          ChooseVolumes(p, 1, 3);
          ClickOn(p.GetControl(kDiskCreateId));
        },
        [](Page& p) {
          // The run goes on while the page handles messages, so this step puts itself off until
          // the run has ended.
          if (p.IsCreating()) return p.RunAgainLater();
          StopWatchingProgress(p);
          EXPECT_EQ(Cell(p, 0, 5), "0");  // the refresh starts the choice anew
        },
    };
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(VolumeFiles('D'), c.d);
    EXPECT_EQ(VolumeFiles('F'), c.f);
    // Five volumes in all, so each one adds 100 / 5 = 20 percent; the bar starts at 0 and is put
    // back to 0 when the run ends.
    EXPECT_EQ(positions, (std::vector<int>{0, 20, 40, 60, 80, 100, 0}));
    // One question names both drives with their counts, so a single Yes starts the work on both.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"D drive: 2 F drive: 3 " + SkinText(c.askText),
                                                    SkinText(kTextVolumesDone)}));
    const auto records = LogRecords();
    ASSERT_EQ(records.size(), 1u);
    // The index tells the operations apart under one kind: 1 for creating volumes, 2 for deleting
    // recorded data, 3 for clearing the database.
    EXPECT_EQ(records[0].index, 1u);
    EXPECT_EQ(records[0].kind, kLogKindDisk);
    EXPECT_EQ(records[0].text, c.record);
  }
}

TEST_F(DiskPage, NothingToAddAsksNothingAndWritesNoRecord) {
  MakeVolumes({{'D', 1}});
  // Only an Ok is queued, since the page should go straight to its message without a yes-or-no
  // question.
  Ok();
  Page page;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(kDiskCreateId)); }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{SkinText(kTextNoVolumesToAdd)});
  EXPECT_TRUE(LogRecords().empty());
}

TEST_F(DiskPage, ARefusedVolumeStopsTheRunWithAMessageAndARecordOfWhatWasMade) {
  // With volume 1 in place a request for 3 means volumes 2, 3 and 4: volume 2 succeeds, volume 3
  // fails and volume 4 is never tried.
  MakeVolumes({{'D', 1}});
  // The third volume's file cannot be made: a folder has its name.
  fs::create_directories(DataFolder('D') / "VOL00003.m4v" / "x");
  Yes();
  Ok();
  Page page;
  page.steps = {
      [](Page& p) {
        ChooseVolumes(p, 0, 3);
        ClickOn(p.GetControl(kDiskCreateId));
      },
      [](Page& p) {
        if (p.IsCreating()) return p.RunAgainLater();
        EXPECT_EQ(Cell(p, 0, 4), "2");
        // A failed run has to give the controls back just as a finished one does.
        EXPECT_TRUE(p.GetControl(kDiskDeleteId)->IsWindowEnabled());
        EXPECT_TRUE(p.GetCloseButton()->IsWindowEnabled());
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // The third name is the folder made above, as VolumeFiles lists folders too; the next check
  // tells it from a volume file.
  EXPECT_EQ(VolumeFiles('D'), (std::vector<std::string>{"VOL00001.m4v", "VOL00002.m4v", "VOL00003.m4v"}));
  EXPECT_TRUE(fs::is_directory(DataFolder('D') / "VOL00003.m4v"));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"D drive: 3 " + SkinText(kTextAskAdd), SkinText(kTextVolumeFailed)}));
  // The database was closed by the stop: another user opens it at once.
  CMP4DB other;
  ASSERT_EQ(other.OpenUtilDataBase(), 1);
  EXPECT_EQ(other.GetVolumeCnt("D:\\"), 2u);
  const auto records = LogRecords();
  ASSERT_EQ(records.size(), 1u);
  // The drive now holds 2 volumes, 1 from before and 1 made, while 3 were asked for. A run that
  // was cut short shows in these two figures.
  EXPECT_EQ(records[0].text, "admin, D, 2, 3");
}

TEST_F(DiskPage, ADatabaseThatDoesNotOpenMakesNoVolumeAndNoRecord) {
  MakeVolumes({{'D', 1}});
  Yes();
  Page page;
  page.steps = {[](Page& p) {
                  ChooseVolumes(p, 0, 2);
                  // Removed only after the page has read it, so a choice can still be made and the
                  // question is asked; the failure comes when the run opens the database.
                  fs::remove(Database());
                  ClickOn(p.GetControl(kDiskCreateId));
                },
                [](Page& p) { EXPECT_EQ(Label(p, kDiskStatusId), SkinText(kTextDatabaseNotOpened)); }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(VolumeFiles('D'), std::vector<std::string>{"VOL00001.m4v"});
  EXPECT_EQ(Messages().size(), 1u);  // the question only
  EXPECT_TRUE(LogRecords().empty());
}

TEST_F(DiskPage, WhileVolumesAreMadeThePageCannotBeUsedOrClosed) {
  MakeVolumes({{'D', 1}});
  Yes();
  Ok();
  constexpr int kMany = 100;  // a run long enough to act during it
  bool during = false;
  Page page;
  page.steps = {
      [](Page& p) {
        ChooseVolumes(p, 0, 1);
        // Written straight into the drive's figures, past the spin and its limit, because the run
        // works from nReserved.
        p.GetDiskInfo().m_Drives[0].nReserved = kMany;
        ClickOn(p.GetControl(kDiskCreateId));
      },
      [&](Page& p) {
        // Waits for the run to begin, as the click of the step before may not have been handled
        // yet.
        if (!p.IsCreating()) return p.RunAgainLater();
        during = true;
        for (UINT id : {kDiskDeleteId, kDiskClearId, kDiskCreateId, kDiskSetVolumesId, kDiskListId}) {
          EXPECT_FALSE(p.GetControl(id)->IsWindowEnabled()) << id;
        }
        EXPECT_FALSE(p.GetCloseButton()->IsWindowEnabled());
        ClickOn(p.GetControl(kDiskDeleteId));
        ClickOn(p.GetCloseButton());
        // A disabled button ignores clicks, but this command reaches the page without any button,
        // so the page itself has to refuse to close during the run.
        p.SendMessage(WM_COMMAND, IDCANCEL);
      },
      [](Page& p) {
        if (p.IsCreating()) return p.RunAgainLater();
        EXPECT_TRUE(p.GetControl(kDiskDeleteId)->IsWindowEnabled());
        ClickOn(p.GetCloseButton());
      },
  };
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  // Proves that the middle step really acted inside the run; without it the checks there might not
  // have been reached.
  EXPECT_TRUE(during);
  // The 100 new volumes and the first one: neither the delete click nor the attempts to close cut
  // the run short.
  EXPECT_EQ(VolumeFiles('D').size(), static_cast<size_t>(kMany + 1));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"D drive: 100 " + SkinText(kTextAskAdd), SkinText(kTextVolumesDone)}));
}

TEST_F(DiskPage, DeletingRecordedDataEmptiesTheFolderAndWritesARecord) {
  struct Case {
    bool stuck;  // a file whose name no Windows path reaches
    int message;
  };
  for (const Case& c : {Case{false, kTextDataDeleted}, Case{true, kTextDeleteFailed}}) {
    SCOPED_TRACE(c.stuck);
    fs::remove_all(DataFolder('D'));
    fs::remove(dvr::SystemRoot() / "drives/c/SettingLog.dat");
    dvr::script::Reset();
    MakeVolumes({{'D', 1}});
    // Not a volume file, yet it has to go too: the whole folder is emptied, not just the volumes.
    std::ofstream(DataFolder('D') / "other.dat") << "x";
    // The host's file system takes the backslash as part of the name, while a Windows path reads
    // it as a separator, so the page's delete cannot reach this file.
    if (c.stuck) std::ofstream(DataFolder('D') / "a\\b") << "x";
    Yes();
    Ok();
    Page page;
    page.steps = {[](Page& p) { ClickOn(p.GetControl(kDiskDeleteId)); },
                  [](Page& p) { EXPECT_EQ(Label(p, kDiskStatusId), SkinText(kTextDeleteDone)); }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    // The stuck file does not hold up the rest: the volume and other.dat are gone in both cases.
    EXPECT_EQ(VolumeFiles('D'), c.stuck ? std::vector<std::string>{"a\\b"} : std::vector<std::string>{});
    EXPECT_EQ(Messages(), (std::vector<std::string>{SkinText(kTextDeleteData), SkinText(c.message)}));
    const auto records = LogRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].index, 2u);
    EXPECT_EQ(records[0].kind, kLogKindDisk);
    // The count is taken before the deletion, 1 volume, and the last field is 0 as nothing is
    // added. The record is written even when a file remains.
    EXPECT_EQ(records[0].text, "admin, D, 1, 0");
  }
}

TEST_F(DiskPage, ClearingTheDatabaseMarksItClearedAndLeavesTheList) {
  enum class Fault { kNone, kRefused, kNotOpened };
  for (const Fault fault : {Fault::kNone, Fault::kRefused, Fault::kNotOpened}) {
    SCOPED_TRACE(static_cast<int>(fault));
    fs::remove(dvr::SystemRoot() / "drives/c/SettingLog.dat");
    dvr::script::Reset();
    MakeVolumes({{'D', 2}, {'F', 1}});
    // SQLite's RAISE(ABORT) makes the delete statement fail and undoes its changes, so the
    // database opens normally but refuses to be cleared.
    if (fault == Fault::kRefused) RunSql("CREATE TRIGGER keep BEFORE DELETE ON volumes BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    Yes();
    // A database that does not open is reported in the status line, not in a box, so no second
    // answer is needed.
    if (fault != Fault::kNotOpened) Ok();
    Page page;
    page.steps = {[&](Page& p) {
                    // Done here and not before DoModal, so that the page has already read the
                    // database and shows its figures.
                    if (fault == Fault::kNotOpened) fs::remove(Database());
                    ClickOn(p.GetControl(kDiskClearId));
                  },
                  [&](Page& p) {
                    EXPECT_EQ(Label(p, kDiskValue3Id), fault == Fault::kNone ? "1" : "0");
                    // The list is not read again after a clear: D keeps its 2 even when the
                    // volumes are gone from the database.
                    EXPECT_EQ(Cell(p, 0, 4), "2");
                    if (fault == Fault::kNotOpened) {
                      EXPECT_EQ(Label(p, kDiskStatusId), SkinText(kTextDatabaseNotOpened));
                    }
                  }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    const auto records = LogRecords();
    switch (fault) {
      case Fault::kNone:
        EXPECT_EQ(Messages(), (std::vector<std::string>{SkinText(kTextClearDatabase), SkinText(kTextDatabaseCleared)}));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].index, 3u);
        // The record gives the total from before the clear, 2 on D and 1 on F, with the log text
        // where other records name a drive.
        EXPECT_EQ(records[0].text, "admin, " + SkinText(kTextClearedLog) + ", 3, 0");
        break;
      case Fault::kRefused:
        EXPECT_EQ(Messages(), (std::vector<std::string>{SkinText(kTextClearDatabase), SkinText(kTextClearFailed)}));
        EXPECT_TRUE(records.empty());
        break;
      case Fault::kNotOpened:
        EXPECT_EQ(Messages(), std::vector<std::string>{SkinText(kTextClearDatabase)});
        EXPECT_TRUE(records.empty());
        break;
    }
  }
}

TEST_F(DiskPage, TheDayLimitIsWrittenWhenThePageCloses) {
  struct Case {
    const char* stored;  // DAYLIMITOFDB before, "" for none
    int tick;            // -1 leave, 0 untick, 1 tick
    const char* typed;   // null: leave the edit
    const char* written;
    bool refused;        // the typed text is no day count: a message, the key as it was
  };
  // An unticked limit is written as 0, even where no key was there before. 99999999999 is cut to
  // the largest signed int, 2147483647, and blanks around 12 are dropped. Trailing letters, a
  // minus sign or an empty edit are refused, which leaves the file as it was: 7 stays, and an
  // absent key stays absent.
  const Case cases[] = {
      {"", -1, nullptr, "0", false},  {"30", -1, nullptr, "30", false},
      {"30", 0, nullptr, "0", false}, {"7", -1, "99999999999", "2147483647", false},
      {"7", -1, " 12 ", "12", false}, {"7", -1, "12ab", "7", true},
      {"", 1, "-5", "", true},        {"7", -1, "", "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + "/" + (c.typed ? c.typed : "-"));
    PutFile(std::string("[SYSTEM]\nBD_CHANNEL=4\n") + (*c.stored ? std::string("DAYLIMITOFDB=") + c.stored + "\n" : ""));
    dvr::script::Reset();
    // Only a refused text brings up a box, so an answer is queued only for those cases.
    if (c.refused) Ok();
    Page page;
    page.steps = {[&](Page& p) {
                    CWnd* use = p.GetControl(kDiskDayLimitUseId);
                    CWnd* edit = p.GetControl(kDiskDayLimitId);
                    // atoi gives 0 for the empty string, so a missing key counts as no limit:
                    // unticked, edit disabled, 0 shown.
                    const bool on = std::atoi(c.stored) > 0;
                    EXPECT_EQ(Ticked(use), on);
                    EXPECT_EQ(edit->IsWindowEnabled() != FALSE, on);
                    CString shown;
                    edit->GetWindowText(shown);
                    EXPECT_EQ(std::string(shown.GetString()), on ? c.stored : "0");
                    // A click toggles, so it is made only when the tick differs from the one
                    // wanted.
                    if (c.tick >= 0 && Ticked(use) != (c.tick == 1)) ClickOn(use);
                  },
                  [&](Page& p) {
                    // Typed in a step of its own, after the tick's click has been handled and has
                    // set the state of the edit.
                    if (c.typed) p.GetControl(kDiskDayLimitId)->SetWindowText(c.typed);
                    ClickOn(p.GetCloseButton());
                  }};
    // A refused text brings a message but does not keep the page open.
    EXPECT_EQ(page.DoModal(), IDCANCEL);
    EXPECT_EQ(DayLimitKey(), c.written);
    EXPECT_EQ(Messages().size(), c.refused ? 1u : 0u);
  }
}

TEST_F(DiskPage, TheDayLimitIsSavedWhenTheFrameDeletesThePage) {
  struct Case {
    const char* typed;
    bool leaveSection;  // open another section before Exit
    const char* written;
    bool refused;
  };
  // Each way out, another section or Exit, is taken with an accepted and a refused text. A refused
  // one leaves the 7 the file started with.
  const Case cases[] = {
      {"45", true, "45", false},
      {"45", false, "45", false},
      {"-5", true, "7", true},
      {"12ab", false, "7", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.leaveSection ? ", section left" : ", Exit"));
    PutFile("[SYSTEM]\nBD_CHANNEL=4\nDAYLIMITOFDB=7\n");
    dvr::script::Reset();
    if (c.refused) Ok();
    theApp.m_nStartSection = 1;
    using Frame = dvr::testing::Scripted<CDlgSetupMain>;
    Frame frame;
    frame.steps = {[&](Frame& f) {
                     auto* page = dynamic_cast<CDlgDisk*>(f.GetPage());
                     ASSERT_NE(page, nullptr);
                     page->GetControl(kDiskDayLimitId)->SetWindowText(c.typed);
                     ClickOn(f.GetButton(c.leaveSection ? kSectionButton4 : kExitButtonId));
                   },
                   [&](Frame& f) {
                     // The frame changes its page some time after the click, so the step waits
                     // until the disk page is gone before it reads the key.
                     if (dynamic_cast<CDlgDisk*>(f.GetPage())) return f.RunAgainLater();
                     EXPECT_EQ(DayLimitKey(), c.written) << "saved as the section closed";
                     ClickOn(f.GetButton(kExitButtonId));
                   }};
    // Exit waits a moment with messages flowing before it closes the frame;
    // without a section left there is nothing more to do.
    if (!c.leaveSection) frame.steps.resize(1);
    frame.DoModal();  // Exit's own ending or the steps' end, whichever comes first
    theApp.m_nStartSection = 0;
    // Checked after the frame has ended, which covers the Exit cases, where the step above does
    // not run.
    EXPECT_EQ(DayLimitKey(), c.written);
    EXPECT_EQ(Messages().size(), c.refused ? 1u : 0u);
  }
}

TEST_F(DiskPage, ADamagedDatabaseShowsNoDrivesButTheDayLimitWorks) {
  // Plain text in place of a database: the file exists, but SQLite cannot read it as one.
  std::ofstream(Database()) << "not a database";
  Ok();  // 590
  Ok();  // 544
  Page page;
  page.steps = {[](Page& p) {
                  EXPECT_EQ(p.GetList()->GetItemCount(), 0);
                  // With no row selected there is no drive to set a count for, so the click must
                  // do nothing.
                  ClickOn(p.GetControl(kDiskSetVolumesId));
                },
                [](Page& p) {
                  ClickOn(p.GetControl(kDiskCreateId));  // nothing to act on: no question
                  // SetUp's settings hold no day limit, so the check starts unticked and this
                  // click turns the limit on.
                  ClickOn(p.GetControl(kDiskDayLimitUseId));
                },
                [](Page& p) {
                  p.GetControl(kDiskDayLimitId)->SetWindowText("5");
                  ClickOn(p.GetCloseButton());
                }};
  EXPECT_EQ(page.DoModal(), IDCANCEL);
  // Both boxes come from opening the page, the damage first and the lack of drives second; the
  // later clicks add none.
  EXPECT_EQ(Messages(), (std::vector<std::string>{SkinText(kTextDatabaseDamaged), SkinText(kTextNoDrive)}));
  EXPECT_EQ(DayLimitKey(), "5");
}

TEST_F(DiskPage, TheGaugePreviewsTheVolumesToAddInSixtyFourBitFigures) {
  struct Case {
    uint32_t total, used;
    std::string column;
    int used_share, added_share;
  };
  // The added segment is the new used percent less the old one, plus 1. Two volumes lift the small
  // drive from 50 to 62, giving 13; on the large one they stay within 83, giving 1. There
  // 25,000,000 x 100 is 2,500,000,000, above the signed 32-bit limit of 2,147,483,647.
  const Case cases[] = {
      {1000, 500, "50", 50, 62 - 50 + 1},
      // 28 TiB: used x 100 overflows 32 bits.
      {30000000, 25000000, "83", 83, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Page page;
    page.steps = {[&](Page& p) {
      DRIVEINFO& d = p.GetDiskInfo().m_Drives[0];
      d.nTotalMB = c.total;
      d.nUsedMB = c.used;
      d.nFreeMB = c.total - c.used;
      d.nCapacity = 10;
      d.nVolumes = 0;
      // The figures were changed behind the page's back, so the list and then the details and
      // gauge are filled from them again.
      p.FillDriveList();
      p.ShowDriveDetails();
      EXPECT_EQ(Cell(p, 0, 2), c.column);
      EXPECT_EQ(p.GetGauge()->GetSegment(0).share, c.used_share);
      // With nothing chosen yet the segment still has a share of 1, the same plus 1 at a
      // difference of 0.
      EXPECT_EQ(p.GetGauge()->GetSegment(1).share, 1);
      // A negative step raises the value, as with a Windows up-down control, so two of them give
      // 2.
      p.GetSpin()->GetSpin()->Step(-1);
      p.GetSpin()->GetSpin()->Step(-1);
      EXPECT_EQ(p.GetSpin()->GetValue(), 2.0f);
      EXPECT_EQ(p.GetGauge()->GetSegment(1).share, c.added_share);
    }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
  }
}

TEST_F(DiskPage, ThePageAsTheDefaultSkinDrawsIt) {
  Page page;
  const std::string compared = dvr::testing::LooksLike(page, std::string(CORVANE_SYSTEM_TESTDATA) + "/disk_page.png", [](Page& p) {
    // Fixed figures replace those of the machine's own disks, which would make the picture differ
    // from one computer to the next. Each row is total, used, free, capacity and volumes, with
    // free equal to total less used: 476837 - 123456 = 353381.
    const uint32_t figures[2][5] = {{476837, 123456, 353381, 5280, 12}, {1907729, 1500000, 407729, 6100, 0}};
    for (int i = 0; i < 2; ++i) {
      DRIVEINFO& d = p.GetDiskInfo().m_Drives[i];
      d.nTotalMB = figures[i][0];
      d.nUsedMB = figures[i][1];
      d.nFreeMB = figures[i][2];
      d.nCapacity = figures[i][3];
      d.nVolumes = figures[i][4];
    }
    // The total shown above the list is kept apart from the drives' own counts, so it is set to
    // match them: 12 + 0.
    p.GetDiskInfo().m_nVolumeInfo[0] = 12;
    p.FillDriveList();
    p.ShowDriveDetails();
    // After ShowDriveDetails, which sets up the spin for the selected drive; the raised value
    // makes the gauge draw its segment for added volumes.
    p.GetSpin()->GetSpin()->Step(-3);
    // The whole page and its children drawn now, in one pass, whatever paints
    // were still pending: the gauge lies over its panel.
    p.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  });
  // An empty result means the picture matched; otherwise the text appears in the failure message.
  EXPECT_EQ(compared, "");
}

}  // namespace dlg_disk_test_local
}  // namespace
}  // namespace corvane::system::testing
