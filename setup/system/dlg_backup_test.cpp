// The backup schedule page with the default skin over a real Tobrin.dat
// and the real registry, driven by clicks and scripted answers.
#include "setup/system/dlg_backup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/files/system_root.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/test_file.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/page_factory.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/run_value.h"
#include "setup/system/system_ids.h"
#include "setup/system/system_test_support.h"

namespace corvane::system::testing {
namespace {
namespace dlg_backup_test_local {

using Page = dvr::testing::Scripted<CDlgBackup>;

// The page reads its mode, start section and all-users setting from the global theApp, so the
// fixture resets them for each test. Tests that touch neither page nor skin use plain TEST.
class BackupPage : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::testing::StartWithSkin(0);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_nAllUser = 0;
    theApp.m_strConfigFileName = "Tobrin.dat";
  }
  // The remote test sets the program mode to 2 and the auto-start test changes the all-users
  // setting; both would leak into later tests if not put back here.
  void TearDown() override {
    theApp.m_nProgramMode = 0;
    theApp.m_nAllUser = 0;
    vizedod::UnloadSkin();
    // CWnd::FromHandle may leave temporary wrapper objects behind, and MFC drops those only in
    // idle time, so they are dropped by hand.
    CWnd::DeleteTempMap();
  }
};

// Columns follow the order of RowTexts: 0 days, 1 time, 2 cameras, 3 folder, 4 folder size.
std::string Cell(Page& p, int row, int column) { return p.GetList()->GetItemText(row, column).GetString(); }
// Reads the file afresh on each call, so a test can compare it before and after Apply. Section and
// key are given in lower case; a missing one yields an empty text.
std::string Key(const char* section, const char* key) { return IniAsMap(FileText())[section][key]; }
// Clicks a row of the schedule list, as the operator would.
void ClickRow(Page& p, int row) {
  CRect r;
  // A failed ASSERT leaves only this helper, not the step that called it, so the step goes on
  // without the click.
  ASSERT_TRUE(p.GetList()->GetItemRect(row, &r, LVIR_BOUNDS));
  // The item rectangle is in list coordinates, while the injected click needs screen coordinates.
  p.GetList()->ClientToScreen(&r);
  dvr::inject::Click(r.left + 20, r.CenterPoint().y);
}
// The message boxes' texts, without the other questions.
std::vector<std::string> Messages() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) {
    if (q.kind == dvr::script::Kind::kMessageBox) texts.push_back(q.text);
  }
  return texts;
}
// Queues the answer to a folder question that comes later, so it must be called before the step
// that clicks the folder button, and in the order the questions will come.
void AnswerFolder(const char* path) { dvr::script::Push({dvr::script::Kind::kFolder, true, 0, path, 0, 0}); }

// The Run value under `root`, or "(none)".
std::string RunValue(HKEY root) { return dvr::testing::RegistryText(root, kRunKey, "ZulmBackup").value_or("(none)"); }

// Three schedules, told apart by folder, method and position.
constexpr char kThree[] =
    "[SYSTEM]\nBD_CHANNEL=4\n[BACKUP]\nLEN=3\nBACKUP_LASTPOS_TOTAL=9\n"
    "TYPE1=2\nWEEK1=0\nTIME1=01,00\nCAMERA1=0\nPATH1=D:\\one\nBACKUP_METHOD1=1\nBACKUP_LASTPOS1=11\n"
    "TYPE2=2\nWEEK2=1\nTIME2=02,00\nCAMERA2=1\nPATH2=D:\\two\nBACKUP_METHOD2=0\nBACKUP_LASTPOS2=22\n"
    "TYPE3=3\nWEEK3=2, 6\nTIME3=03,30\nCAMERA3=2, 3\nPATH3=D:\\three\nBACKUP_FOLDER_SIZE3=500\n"
    "BACKUP_METHOD3=1\nBACKUP_LASTPOS3=33\n";

// The factory hands the page over to its caller, hence the delete. A null page would also fail the
// check, since dynamic_cast of null gives null.
TEST(BackupPageFactory, PageTypeFiveMakesTheBackupPage) {
  CDlgPage* page = CreatePage(kPageTypeBackup);
  EXPECT_NE(dynamic_cast<CDlgBackup*>(page), nullptr);
  delete page;
}

TEST_F(BackupPage, TheLaunchersBackupButtonOpensThePageWithItsTitle) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  corvane::testing::ExpectLauncherOpens<CDlgBackup>(
      2006,
      [](CDlgBackup& page) {
        ASSERT_NE(page.GetTitle(), nullptr);
        EXPECT_EQ(DrawnText(page.GetTitle()), SkinText(kTextBackupTitle));
      },
      IDCANCEL);
}

// Only the path is quoted, and only when it holds a blank; the arguments stay outside the quotes.
// Empty arguments add no trailing blank.
TEST(BackupRunCommand, QuotesAProgramPathWithABlank) {
  struct Case {
    const char *path, *arguments, *text;
  };
  const Case cases[] = {{"C:\\Program Files\\DVR\\Backup.exe", "/A", "\"C:\\Program Files\\DVR\\Backup.exe\" /A"},
                        {"C:\\Rec\\Backup.exe", "/A", "C:\\Rec\\Backup.exe /A"},
                        {"C:\\Rec\\Backup.exe", "", "C:\\Rec\\Backup.exe"}};
  for (const Case& c : cases) EXPECT_EQ(RunCommandText(c.path, c.arguments), c.text) << c.path;
}

// Follows one schedule from the controls through the edit record and the list to the file. Each
// step ends with a click whose effect the next step checks, so the page can handle its messages in
// between.
TEST_F(BackupPage, AScheduleIsComposedAddedAndAppliedToTheFile) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  AnswerFolder("D:\\Backup");
  Page page;
  // Declared outside the steps because one step finds the popup and a later one clicks its OK
  // button.
  CDlgChannelSelect* cameras = nullptr;
  page.steps = {
      [](Page& p) {
        ClickOn(p.GetControl(kBackupSundayId + 1));
        ClickOn(p.GetControl(kBackupSundayId + 5));
        Choose(p, kBackupHourId, 7);
        Choose(p, kBackupMinuteId, 5);
        // The camera button is usable only with this method chosen, which the next step checks
        // before clicking it.
        ClickOn(p.GetControl(kBackupMethodCamerasId));
      },
      [](Page& p) {
        EXPECT_TRUE(p.GetControl(kBackupCamerasId)->IsWindowEnabled());
        ClickOn(p.GetControl(kBackupCamerasId));
      },
      [&](Page& p) {
        cameras = dynamic_cast<CDlgChannelSelect*>(CWnd::FromHandle(::GetActiveWindow()));
        // The popup may not be the active window yet when this step first runs; the cast then
        // gives null and the step is tried again.
        if (!cameras) return p.RunAgainLater();
        ClickOn(cameras->GetBox(1));
        ClickOn(cameras->GetBox(3));
      },
      [&](Page&) { ClickOn(cameras->GetButton(kChannelOkId)); },
      [](Page& p) { ClickOn(p.GetControl(kBackupFolderButtonId)); },
      [](Page& p) {
        CString text;
        p.GetControl(kBackupCameraEditId)->GetWindowText(text);
        // The page shows cameras counted from 1, with a separator after the last one too.
        EXPECT_EQ(std::string(text.GetString()), "1, 3, ");
        p.GetControl(kBackupFolderEditId)->GetWindowText(text);
        EXPECT_EQ(std::string(text.GetString()), "D:\\Backup");
        ClickOn(p.GetControl(kBackupAddId));
      },
      [](Page& p) {
        ASSERT_EQ(p.GetList()->GetItemCount(), 1);
        EXPECT_EQ(Cell(p, 0, 0), " MON/ FRI/");
        EXPECT_EQ(Cell(p, 0, 1), "07 : 05");
        EXPECT_EQ(Cell(p, 0, 2), "1, 3, ");
        EXPECT_EQ(Cell(p, 0, 3), "D:\\Backup");
        EXPECT_EQ(Cell(p, 0, 4), "0");
        EXPECT_TRUE(p.GetControl(kBackupDeleteId)->IsWindowEnabled());
        EXPECT_EQ(Key("backup", "len"), "");  // nothing written before Apply
        // Apply saves but leaves the page open, which is why DoModal below reports kStayedOpen and
        // not IDOK.
        ClickOn(p.GetControl(1204));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["backup"]["len"], "1");
  EXPECT_EQ(ini["backup"]["week1"], "1, 5");
  EXPECT_EQ(ini["backup"]["time1"], "07,05");
  // The file counts cameras from 0, so boxes 1 and 3 are stored as 0 and 2.
  EXPECT_EQ(ini["backup"]["camera1"], "0, 2");
  EXPECT_EQ(ini["backup"]["type1"], "0");
  EXPECT_EQ(ini["backup"]["backup_lastpos1"], "0");
  EXPECT_EQ(ini["backup"]["path1"], "D:\\Backup");
  EXPECT_EQ(theApp.m_bSettingsChanged.load(), 1);
}

// Each step repairs just the fault reported before it, so the next Add gets as far as the next
// check.
TEST_F(BackupPage, AddChecksDayThenCameraThenFolderAndRefusesTheTwentyFirst) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  // Answers are queued in the order the page asks: three refusals (day, camera, folder), the
  // folder choice, then the refusal of the full table.
  for (int i = 0; i < 3; ++i) dvr::script::AnswerMessageBox(IDOK);
  AnswerFolder("D:\\B");
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {
      [](Page& p) { ClickOn(p.GetControl(kBackupAddId)); },                 // no day
      [](Page& p) {
        // With a day set but neither camera nor folder chosen, only the camera message may appear:
        // the checks stop at the first fault.
        ClickOn(p.GetControl(kBackupSundayId));
        ClickOn(p.GetControl(kBackupMethodCamerasId));
      },
      [](Page& p) { ClickOn(p.GetControl(kBackupAddId)); },                 // no camera, no folder
      [](Page& p) { ClickOn(p.GetControl(kBackupMethodOtherId)); },
      [](Page& p) {
        EXPECT_FALSE(p.GetControl(kBackupCamerasId)->IsWindowEnabled());
        ClickOn(p.GetControl(kBackupAddId));                                 // no folder
      },
      [](Page& p) { ClickOn(p.GetControl(kBackupFolderButtonId)); },
      [](Page& p) {
        EXPECT_EQ(p.GetList()->GetItemCount(), 0);
        // Twenty adds fill the table; the 21st is refused.
        for (int i = 0; i < 21; ++i) ClickOn(p.GetControl(kBackupAddId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetList()->GetItemCount(), 20);
        EXPECT_EQ(p.GetScheduleCount(), 20);
        // With the other method the camera column shows that method's name in place of camera
        // numbers.
        EXPECT_EQ(Cell(p, 0, 2), SkinText(kTextBackupOtherMethod));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  const std::vector<std::string> expected = {SkinText(kTextBackupNoDay), SkinText(kTextBackupNoCamera),
                                             SkinText(kTextBackupNoFolder), SkinText(kTextBackupFull)};
  EXPECT_EQ(Messages(), expected);
}

// Deletes row 1 of kThree, the only one with BACKUP_METHOD 0. The third record must move up with
// all its fields, including those no control shows, such as TYPE and BACKUP_LASTPOS.
TEST_F(BackupPage, DeletingTheMiddleMovesTheNextUpWholeAndChangeThenWorksOnTheFirst) {
  PutFile(kThree);
  Page page;
  page.steps = {
      [](Page& p) {
        ASSERT_EQ(p.GetList()->GetItemCount(), 3);
        ClickRow(p, 1);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCurrentRow(), 1);
        ClickOn(p.GetControl(kBackupDeleteId));
      },
      [](Page& p) {
        ASSERT_EQ(p.GetScheduleCount(), 2);
        const BACKUPREC& moved = p.GetSchedules()[1];
        EXPECT_STREQ(moved.PATH, "D:\\three");
        EXPECT_EQ(moved.TYPE, 3);
        EXPECT_EQ(moved.BACKUP_LASTPOS, 33);
        EXPECT_EQ(moved.BACKUP_FOLDER_SIZE, 500);
        EXPECT_EQ(moved.TIME[1], 30);
        EXPECT_EQ(moved.WEEK[6], 1);
        BACKUPREC zero{};
        // Compares the whole record, so a single field left over in the vacated slot fails the
        // test.
        EXPECT_EQ(std::memcmp(&p.GetSchedules()[2], &zero, sizeof zero), 0);
        EXPECT_EQ(Cell(p, 1, 3), "D:\\three");
        // Both left use the listed cameras: the overall position restarts.
        EXPECT_EQ(p.GetStartup()->BACKUP_LASTPOS_TOTAL, 0);
        // Row 1 was clicked, but Delete goes back to the first row and loads it. The Saturday tick
        // below therefore adds to schedule 0, which already has Sunday.
        EXPECT_EQ(p.GetCurrentRow(), 0);
        ClickOn(p.GetControl(kBackupSundayId + 6));
      },
      [](Page& p) { ClickOn(p.GetControl(kBackupChangeId)); },
      [](Page& p) {
        EXPECT_EQ(Cell(p, 0, 0), " SUN/ SAT/");
        EXPECT_EQ(p.GetSchedules()[0].WEEK[6], 1);
        EXPECT_EQ(p.GetSchedules()[0].BACKUP_LASTPOS, 11);  // kept by Change
        EXPECT_EQ(p.GetSchedules()[1].WEEK[6], 1);
        // The second schedule has days 2 and 6. Had Change written to the row clicked earlier,
        // Sunday would be set here.
        EXPECT_EQ(p.GetSchedules()[1].WEEK[0], 0);
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Deleting the last schedule must also clear the edit record and disable Delete and Change, as no
// row is left for them to work on.
TEST_F(BackupPage, DeletingTheOnlyScheduleEmptiesThePageAndApplyWritesTheZeroTotal) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[BACKUP]\nLEN=1\nBACKUP_LASTPOS_TOTAL=9\nWEEK1=3\nPATH1=D:\\x\nBACKUP_METHOD1=0\n");
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_TRUE(p.GetControl(kBackupDeleteId)->IsWindowEnabled());
        ClickOn(p.GetControl(kBackupDeleteId));
      },
      [](Page& p) {
        EXPECT_EQ(p.GetList()->GetItemCount(), 0);
        EXPECT_EQ(p.GetScheduleCount(), 0);
        EXPECT_FALSE(p.GetControl(kBackupDeleteId)->IsWindowEnabled());
        EXPECT_FALSE(p.GetControl(kBackupChangeId)->IsWindowEnabled());
        EXPECT_EQ(p.GetEditRecord().WEEK[3], 0);
        EXPECT_STREQ(p.GetEditRecord().PATH, "");
        EXPECT_EQ(p.GetStartup()->BACKUP_LASTPOS_TOTAL, 0);
        // The total is already 0 in memory, but the file keeps its 9 until Apply.
        EXPECT_EQ(Key("backup", "backup_lastpos_total"), "9");
        ClickOn(p.GetControl(1204));
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  EXPECT_EQ(Key("backup", "backup_lastpos_total"), "0");
  EXPECT_EQ(Key("backup", "len"), "0");
}

// A day and a folder are set first, so that a missing day or folder cannot be what stops Change;
// the empty table has to.
TEST_F(BackupPage, ChangeWithNoScheduleChangesNothing) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  AnswerFolder("D:\\B");
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_FALSE(p.GetControl(kBackupChangeId)->IsWindowEnabled());
        ClickOn(p.GetControl(kBackupSundayId));
        ClickOn(p.GetControl(kBackupFolderButtonId));
      },
      [](Page& p) {
        // A click reaching it anyway (the command sent) still does nothing.
        p.SendMessage(WM_COMMAND, MAKEWPARAM(kBackupChangeId, BN_CLICKED), 0);
        EXPECT_EQ(p.GetList()->GetItemCount(), 0);
        EXPECT_EQ(p.GetScheduleCount(), 0);
        // The table has room for records beyond the count, so a stray write to slot 0 would show
        // neither in the list nor in the count.
        EXPECT_EQ(p.GetSchedules()[0].WEEK[0], 0);
        EXPECT_STREQ(p.GetSchedules()[0].PATH, "");
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// Runs ticking and unticking under both roots. Each case plants a value under both, so the test
// sees what is replaced or removed and what must be left alone.
TEST_F(BackupPage, ApplyWritesOrDeletesTheAutoStartUnderTheChosenRoot) {
  char folder[256] = {};
  ASSERT_TRUE(GetProgramFolderPath(folder));
  const std::string program = std::string(folder) + "\\Backup.exe";
  // Without a blank in the program folder the expected command would need no quotes, and the
  // comparison would be wrong.
  ASSERT_NE(program.find(' '), std::string::npos) << "the quoting needs a folder with a blank";
  const std::string command = "\"" + program + "\" /A";
  struct Case {
    int allUser;
    bool tick;
  };
  const Case cases[] = {{0, true}, {1, true}, {0, false}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "all users " << c.allUser << " ticked " << c.tick);
    theApp.m_nAllUser = c.allUser;
    HKEY chosen = c.allUser ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    HKEY other = c.allUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
    // Unticking must remove a value left from before; the other root's
    // value stays.
    SetRunValue("ZulmBackup", "old", TRUE);
    // SetRunValue picks its root from this setting, so flipping it (0 to 1, or 1 to 0) plants the
    // second value under the other root.
    theApp.m_nAllUser = 1 - c.allUser;
    SetRunValue("ZulmBackup", "other", TRUE);
    // The page takes the all-users setting from the settings file.
    PutFile("[SYSTEM]\nBD_CHANNEL=4\nAllUser=" + std::to_string(c.allUser) + "\n[GENERAL_SETUP]\nSTARTUP=" +
            (c.tick ? "0" : "1") + "\n");
    Page page;
    // The file starts with the opposite of the wanted state, so one click reaches it: for a ticked
    // case STARTUP goes from 0 to 1.
    page.steps = {[](Page& p) { ClickOn(p.GetControl(kBackupStartupId)); },
                  [](Page& p) { ClickOn(p.GetControl(1204)); }};
    EXPECT_EQ(page.DoModal(), kStayedOpen);
    EXPECT_EQ(RunValue(chosen), c.tick ? command : "(none)");
    EXPECT_EQ(RunValue(other), "other");
    EXPECT_EQ(Key("general_setup", "startup"), c.tick ? "1" : "0");
  }
}

// STARTUP=1 makes OK try to register the automatic start, which must fail here without holding
// back the save of the settings.
TEST_F(BackupPage, ARegistryThatCannotBeWrittenLeavesApplyGoingOn) {
  const std::filesystem::path db = dvr::SystemRoot() / "registry.db";
  std::filesystem::create_directories(db.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // page opens.
  std::ofstream(db, std::ios::binary) << "not a registry database, and never one";
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[GENERAL_SETUP]\nSTARTUP=1\n[BACKUP]\nLEN=0\n");
  Page page;
  page.steps = {[](Page& p) { ClickOn(p.GetControl(kBackupOverwriteId)); },
                [](Page& p) { ClickOn(p.GetControl(1202)); }};
  EXPECT_EQ(page.DoModal(), IDOK);
  EXPECT_EQ(Key("general_setup", "overwrite"), "1");
  std::ifstream in(db, std::ios::binary);
  std::string left((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The unreadable file must be left as it was, not replaced by a fresh database.
  EXPECT_EQ(left, "not a registry database, and never one");
}

// In program mode 2 the folder cannot be browsed for, so loading a schedule is how this test gets
// one into the edit record. CAMERA3=2, 3 shows as 3 and 4.
TEST_F(BackupPage, RemoteSetupDisablesTheFolderButtonAndTheFolderComesFromAClickedSchedule) {
  theApp.m_nProgramMode = 2;
  PutFile(kThree);
  Page page;
  page.steps = {
      [](Page& p) {
        EXPECT_FALSE(p.GetControl(kBackupFolderButtonId)->IsWindowEnabled());
        ClickRow(p, 2);
      },
      [](Page& p) {
        EXPECT_EQ(p.GetCurrentRow(), 2);
        EXPECT_STREQ(p.GetEditRecord().PATH, "D:\\three");
        CString text;
        p.GetControl(kBackupCameraEditId)->GetWindowText(text);
        EXPECT_EQ(std::string(text.GetString()), "3, 4, ");
      },
  };
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

TEST_F(BackupPage, ALongFolderSizeKeepsSevenDigitsAndSaysSo) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n");
  dvr::script::AnswerMessageBox(IDOK);
  Page page;
  page.steps = {[](Page& p) {
    // The change notification arrives within this call, so the record can be checked on the next
    // line. Nine digits are cut to the first seven, 1234567.
    p.GetControl(kBackupFolderSizeId)->SetWindowText("123456789");
    EXPECT_EQ(p.GetEditRecord().BACKUP_FOLDER_SIZE, 1234567);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
  // Exactly one message is expected: cutting the text must not report the excess a second time.
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"At most 7 are allowed."});
}

// Hour 30 and minute 75 match no entry. The lists then show no selection, and the page opens all
// the same.
TEST_F(BackupPage, AnHourOutsideTheListSelectsNothing) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[BACKUP]\nLEN=1\nWEEK1=1\nTIME1=30,75\nPATH1=D:\\x\n");
  Page page;
  page.steps = {[](Page& p) {
    EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kBackupHourId))->GetCurSel(), CB_ERR);
    EXPECT_EQ(static_cast<CComboBox*>(p.GetControl(kBackupMinuteId))->GetCurSel(), CB_ERR);
  }};
  EXPECT_EQ(page.DoModal(), kStayedOpen);
}

// The two schedules differ in method, days and folder size, so the picture covers both forms of a
// row. LooksLike returns an empty text when the drawing matches.
TEST_F(BackupPage, TwoSchedulesAsTheDefaultSkinDrawsThem) {
  PutFile("[SYSTEM]\nBD_CHANNEL=4\n[GENERAL_SETUP]\nSTARTUP=1\n[BACKUP]\nLEN=2\n"
          "WEEK1=1, 5\nTIME1=07,05\nCAMERA1=0, 2\nPATH1=D:\\Backup\nBACKUP_METHOD1=1\n"
          "WEEK2=0, 6\nTIME2=23,30\nPATH2=E:\\Archive\nBACKUP_FOLDER_SIZE2=4000\nBACKUP_METHOD2=0\n");
  Page page;
  EXPECT_EQ(dvr::testing::LooksLike(page, std::string(CORVANE_SYSTEM_TESTDATA) + "/backup_page.png"), "");
}

}  // namespace dlg_backup_test_local
}  // namespace
}  // namespace corvane::system::testing
