// The common dialog classes as the suite's pages call them, answered by
// the script.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/host_path.h"
#include "platform/mfc/common_dialog.h"
#include "platform/ui/dialog/answer_script.h"

namespace {

using dvr::script::Kind;

class CommonDialogs : public ::testing::Test {
 protected:
  // The script is shared by the tests, so answers and recorded questions left by one must not
  // reach the next.
  void SetUp() override { dvr::script::Reset(); }
};

TEST_F(CommonDialogs, OpenFileDialogAsAPageCallsIt) {
  CFileDialog dlg(TRUE, "*.wav", "*.wav", OFN_FILEMUSTEXIST, "Wave File (*.wav)|*.wav|All files (*.*)|*.*||");
  dlg.m_ofn.lpstrTitle = "Select File";
  // The filter reaches the chooser as a list of NUL-separated pairs.
  const char* f = dlg.m_ofn.lpstrFilter;
  ASSERT_NE(f, nullptr);
  // Each step skips one string and its NUL, so after the four parts `f` stands on the extra NUL
  // that ends the list.
  for (const char* part : {"Wave File (*.wav)", "*.wav", "All files (*.*)", "*.*"}) {
    EXPECT_STREQ(f, part);
    f += std::strlen(f) + 1;
  }
  EXPECT_EQ(*f, '\0');

  // The answer has to be queued before DoModal, which takes it in place of a user's choice. It has
  // no extension, so the path below shows the default one being added.
  dvr::script::AnswerFile(Kind::kOpenFile, "D:\\Sounds\\alarm");
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_STREQ(dlg.GetPathName(), "D:\\Sounds\\alarm.wav") << "the pattern's extension is added";
  EXPECT_STREQ(dlg.GetFileName(), "alarm.wav");
  EXPECT_STREQ(dlg.GetFileExt(), "wav");
  EXPECT_STREQ(dlg.GetFileTitle(), "alarm");
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, Kind::kOpenFile);
  EXPECT_EQ(asked[0].title, "Select File");
  // The recorded text is the initial name the chooser was opened with, not the chosen one.
  EXPECT_EQ(asked[0].text, "*.wav");
  EXPECT_TRUE(asked[0].flags & OFN_FILEMUSTEXIST);
}

TEST_F(CommonDialogs, SaveDialogAndCancel) {
  CFileDialog save(FALSE, "bak", "settings.bak", OFN_OVERWRITEPROMPT, "backup file (*.bak)|*.bak||");
  // The answer's "old" differs from the default "bak", so a wrongly added or replaced extension
  // would show.
  dvr::script::AnswerFile(Kind::kSaveFile, "E:\\copy.old");
  ASSERT_EQ(save.DoModal(), IDOK);
  EXPECT_STREQ(save.GetPathName(), "E:\\copy.old") << "a name with an extension keeps it";
  EXPECT_EQ(dvr::script::Asked().back().kind, Kind::kSaveFile);

  CFileDialog open(TRUE, "*.*", "*.*");
  dvr::script::CancelNext(Kind::kOpenFile);
  EXPECT_EQ(open.DoModal(), IDCANCEL);
  // Zero tells a cancel from a failure, since DoModal returns IDCANCEL for both.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommonDialogs, SavingOverAnExistingFileAsksFirst) {
  std::filesystem::path host;
  ASSERT_TRUE(dvr::HostPath("c:\\kept.jpg", &host));
  // The temporary stream closes at the end of this statement, so the file exists on disk before
  // the dialog looks for it.
  std::ofstream(host) << "old";
  CFileDialog save(FALSE, "*.JPG", "*.JPG", OFN_OVERWRITEPROMPT, "JPG files(*.jpg)|*.jpg||");
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\kept.jpg");
  // Answering No brings the file chooser back, which is why a second file answer is queued. The
  // record then holds three questions: chooser, message box, chooser.
  dvr::script::AnswerMessageBox(IDNO);
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\new");
  ASSERT_EQ(save.DoModal(), IDOK);
  // The added extension keeps the upper case of the default "*.JPG".
  EXPECT_STREQ(save.GetPathName(), "c:\\new.JPG");
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1].kind, Kind::kMessageBox);
  EXPECT_EQ(asked[1].text, "c:\\kept.jpg already exists.\nDo you want to replace it?");
  // The second chooser opens with the refused name, not with the original pattern.
  EXPECT_EQ(asked[2].text, "c:\\kept.jpg");

  CFileDialog replace(FALSE, "*.JPG", "*.JPG", OFN_OVERWRITEPROMPT, "JPG files(*.jpg)|*.jpg||");
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\kept.jpg");
  dvr::script::AnswerMessageBox(IDYES);
  ASSERT_EQ(replace.DoModal(), IDOK);
  EXPECT_STREQ(replace.GetPathName(), "c:\\kept.jpg");

  CFileDialog plain(FALSE, "*.JPG", "*.JPG", 0, "JPG files(*.jpg)|*.jpg||");
  dvr::script::AnswerFile(Kind::kSaveFile, "c:\\kept.jpg");
  ASSERT_EQ(plain.DoModal(), IDOK);  // no flag, no question
}

TEST_F(CommonDialogs, ColourAndFontDialogs) {
  CColorDialog colour(RGB(10, 20, 30));
  EXPECT_TRUE(colour.m_cc.Flags & CC_RGBINIT);
  // The script's colour differs from the initial one, so GetColor must return the answer rather
  // than the start value.
  dvr::script::Push(dvr::script::Answer{Kind::kColor, true, 0, {}, RGB(200, 100, 50), 0});
  ASSERT_EQ(colour.DoModal(), IDOK);
  EXPECT_EQ(colour.GetColor(), RGB(200, 100, 50));

  LOGFONT initial{};
  std::strcpy(initial.lfFaceName, "Tahoma");
  initial.lfHeight = -16;  // 12 points at 96 dpi
  CFontDialog font(&initial);
  dvr::script::Push(dvr::script::Answer{Kind::kFont, true, 0, "Arial", 0, 100});
  ASSERT_EQ(font.DoModal(), IDOK);
  // A height of 16 pixels became 120 tenths in the constructor, shown as 12 points.
  EXPECT_EQ(dvr::script::Asked().back().text, "Tahoma, 12");
  EXPECT_STREQ(font.GetFaceName(), "Arial");
  // Sizes are in tenths, so 100 stands for 10 points.
  EXPECT_EQ(font.GetSize(), 100);
  LOGFONT chosen{};
  font.GetCurrentFont(&chosen);
  EXPECT_STREQ(chosen.lfFaceName, "Arial");
  // A negative lfHeight gives the character height rather than the cell height, as callers
  // creating a font from it expect.
  EXPECT_LT(chosen.lfHeight, 0);
}

}  // namespace
