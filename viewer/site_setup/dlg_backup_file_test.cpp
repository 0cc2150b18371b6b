// The backup and restore launch dialogs through their controls, with a
// stand-in Fennick beside the test that records its arguments.
#include "viewer/site_setup/dlg_backup_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/ui_test_support.h"
#include "viewer/links/fennick_launch.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/site_setup/site_setup_test_support.h"

namespace {

using namespace lyskor::testing;
using Backup = dvr::testing::Scripted<CDlgBackupFile>;
using Restore = dvr::testing::Scripted<CDlgRestoreFile>;

std::filesystem::path ArgsFile() { return dvr::SystemRoot() / "fennick-args.txt"; }

// The arguments Fennick was started with, once it wrote them.
std::vector<std::string> FennickArgs() {
  // Fennick runs as a process of its own, so its file may appear after the dialog has returned. If
  // it never does, the failure is recorded and an empty list goes back to the caller.
  EXPECT_TRUE(dvr::testing::Eventually([] { return std::filesystem::exists(ArgsFile()); }));
  std::vector<std::string> lines;
  std::ifstream in(ArgsFile());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Plays the opener, which sets the login before the dialog is shown. The copies are unbounded, so
// the texts must fit the 256-byte buffers.
template <class Dialog>
void Login(Dialog& dialog, const char* user, const char* password) {
  std::strcpy(dialog.m_szUser, user);
  std::strcpy(dialog.m_szPassword, password);
}

class LaunchTest : public SiteSetupTest {};

TEST_F(LaunchTest, BackupStartsFennickWithTheFolderAndFileAndStaysOpen) {
  Backup dialog;
  Login(dialog, "admin", "1234");
  // The steps run against the open dialog during DoModal; the expectations after it look at what
  // they left behind.
  dialog.steps = {[](Backup& h) {
                    // A drive root keeps its one separator; a folder gains
                    // one; a folder that ends in either separator keeps it.
                    const struct {
                      const char* chosen;
                      const char* shown;
                    } browses[] = {{"d:\\", "d:\\"}, {"d:\\backup", "d:\\backup\\"}, {"d:/data/", "d:/data/"}};
                    for (const auto& b : browses) {
                      SCOPED_TRACE(b.chosen);
                      // The answer is queued before the click, because the click does not return
                      // until the folder browser has closed.
                      dvr::script::AnswerFile(dvr::script::Kind::kFolder, b.chosen);
                      ClickHandled(h, IDC_BACKUP_BROWSE);
                      CString folder;
                      h.GetDlgItemText(IDC_BACKUP_FOLDER, folder);
                      EXPECT_EQ(std::string(folder), b.shown);
                    }
                    // The first entry is enough, as the three browses ask with the same title.
                    EXPECT_EQ(dvr::script::Asked()[0].title, "Select Directory.");
                    h.SetDlgItemText(IDC_BACKUP_FOLDER, "d:\\backup\\");
                    h.SetDlgItemText(IDC_BACKUP_FILE, "cfg.bin");
                    // Answers the message that tells of the start; without it the modal box would
                    // have nobody to close it.
                    dvr::script::AnswerMessageBox(IDOK);
                    ClickHandled(h, IDC_BACKUP_START);
                  }};
  // Starting Fennick must not end the dialog, so the user can start again.
  EXPECT_EQ(dialog.DoModal(), dvr::testing::kStayedOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextBackupStarted)});
  // One argument holds everything: /a the user, /b the password, /c the mode (1 for a backup) and
  // /d the path, which is folder and file name joined.
  EXPECT_EQ(FennickArgs(), std::vector<std::string>{"/aadmin/b1234/c1/dd:\\backup\\cfg.bin"});
}

TEST_F(LaunchTest, RestoreKeepsAPathWithBlanksOneArgument) {
  // The chosen file is made for real under the test's drive d, in a folder whose name holds a
  // blank.
  std::filesystem::create_directories(dvr::SystemRoot() / "drives/d/my backups");
  std::ofstream(dvr::SystemRoot() / "drives/d/my backups/cfg.bin") << "x";
  Restore dialog;
  Login(dialog, "admin", "1234");
  dialog.steps = {[](Restore& h) {
    dvr::script::AnswerFile(dvr::script::Kind::kOpenFile, "d:\\my backups\\cfg.bin");
    ClickHandled(h, IDC_RESTORE_CHOOSE);
    EXPECT_EQ(dvr::script::Asked()[0].title, "Select Backup File ");
    dvr::script::AnswerMessageBox(IDOK);
    ClickHandled(h, IDC_RESTORE_START);
  }};
  EXPECT_EQ(dialog.DoModal(), dvr::testing::kStayedOpen);
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextRestoreStarted)});
  // A list of one line shows that the blank did not split the argument in two; /c2 is the restore
  // mode.
  EXPECT_EQ(FennickArgs(), std::vector<std::string>{"/aadmin/b1234/c2/dd:\\my backups\\cfg.bin"});
}

// The two cases with an empty field are stopped by the dialog itself, the others when Fennick is
// to be started. A slash in the login could add a switch, as password "x/c2" would put a second /c
// into the argument, and a double quote is refused in the login and in the file name alike.
TEST_F(LaunchTest, RefusedStartsStartNothing) {
  struct Case {
    const char* user;
    const char* password;
    const char* folder;
    const char* file;
  } cases[] = {
      {"admin", "1234", "", "cfg.bin"},     {"admin", "1234", "d:\\", ""},          {"", "1234", "d:\\", "cfg.bin"},
      {"admin", "", "d:\\", "cfg.bin"},     {"admin", "x/c2", "d:\\", "cfg.bin"},   {"ad/min", "1234", "d:\\", "c"},
      {"admin", "a\"b", "d:\\", "cfg.bin"}, {"admin", "1234", "d:\\", "c\"fg.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.user) + " " + c.password + " " + c.folder + " " + c.file);
    // Each case starts with an empty script, so that the message list below holds this case's
    // message alone.
    dvr::script::Reset();
    Backup dialog;
    Login(dialog, c.user, c.password);
    dialog.steps = {[&](Backup& h) {
      h.SetDlgItemText(IDC_BACKUP_FOLDER, c.folder);
      h.SetDlgItemText(IDC_BACKUP_FILE, c.file);
      // Each refusal shows a message box, which needs its answer.
      dvr::script::AnswerMessageBox(IDOK);
      ClickHandled(h, IDC_BACKUP_START);
    }};
    EXPECT_EQ(dialog.DoModal(), dvr::testing::kStayedOpen);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextLaunchFailed)});
  }
  // Refused before anything was started: no Fennick can write later.
  EXPECT_FALSE(std::filesystem::exists(ArgsFile()));
}

TEST_F(LaunchTest, AnOpenFennickWindowRefusesTheStart) {
  // Fennick's own window, made here: only its title matters.
  const std::string cls = dvr::testing::RegisterTestClass("FennickWindow", DefWindowProc);
  // A small popup that is never shown is enough to count as an open Fennick.
  HWND fennick = CreateWindowEx(0, cls.c_str(), "Fennick", WS_POPUP, 0, 0, 10, 10, HWND(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(fennick);
  Restore dialog;
  Login(dialog, "admin", "1234");
  // The login and path here are usable, so the open window is the only reason left for a refusal.
  dialog.steps = {[](Restore& h) {
    h.SetDlgItemText(IDC_RESTORE_FILE, "d:\\cfg.bin");
    dvr::script::AnswerMessageBox(IDOK);
    ClickHandled(h, IDC_RESTORE_START);
  }};
  EXPECT_EQ(dialog.DoModal(), dvr::testing::kStayedOpen);
  // Removed before the checks, so the window cannot make later tests' starts fail.
  DestroyWindow(fennick);
  EXPECT_EQ(Messages(), std::vector<std::string>{Text(kTextLaunchFailed)});
  EXPECT_FALSE(std::filesystem::exists(ArgsFile()));
}

TEST_F(LaunchTest, AMissingFennickSaysNothing) {
  Backup dialog;
  Login(dialog, "admin", "1234");
  // A folder without Fennick in it, in place of the default one beside the test.
  dialog.SetProgramFolder("c:\\nowhere");
  // No message box answer is queued here, since a missing program is passed over in silence; the
  // empty message list below confirms it.
  dialog.steps = {[](Backup& h) {
    h.SetDlgItemText(IDC_BACKUP_FOLDER, "d:\\");
    h.SetDlgItemText(IDC_BACKUP_FILE, "cfg.bin");
    ClickHandled(h, IDC_BACKUP_START);
  }};
  EXPECT_EQ(dialog.DoModal(), dvr::testing::kStayedOpen);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
