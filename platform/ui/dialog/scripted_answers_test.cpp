// Message boxes and choosers answered from the script, and the failure of
// a test that leaves a question unanswered.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/message_box.h"
#include "platform/ui/queue/message_queue.h"

namespace {

using dvr::script::Kind;

class ScriptedAnswers : public ::testing::Test {
 protected:
  // The script outlives a single test, so answers and recorded questions from an earlier one are
  // dropped first.
  void SetUp() override { dvr::script::Reset(); }
};

TEST_F(ScriptedAnswers, MessageBoxTakesTheScriptedButtonAndRecordsTheQuestion) {
  // Answers are queued and taken in order: the first box gets IDNO, the second IDRETRY.
  dvr::script::AnswerMessageBox(IDNO);
  dvr::script::AnswerMessageBox(IDRETRY);
  EXPECT_EQ(MessageBox(HWND(), "Delete the camera?", "Camera", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(HWND(), "Disk full", "Backup", MB_RETRYCANCEL), IDRETRY);
  const auto asked = dvr::script::Asked();
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].text, "Delete the camera?");
  EXPECT_EQ(asked[0].title, "Camera");
  // The record keeps the whole type, icon bits included, not just the button part.
  EXPECT_EQ(asked[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_TRUE(asked[1].answered);
  EXPECT_EQ(dvr::script::Pending(), 0u);
}

TEST_F(ScriptedAnswers, AnUnscriptedQuestionFailsTheTestAndIsClosedSafely) {
  struct Case {
    UINT type;
    int answer;
  };
  // Covers each result CloseAnswer can give. Yes/No/Cancel has both a No and a Cancel button, and
  // Cancel must win.
  for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO},
                        Case{MB_YESNOCANCEL, IDCANCEL}, Case{MB_ABORTRETRYIGNORE, IDABORT}}) {
    int answer = 0;
    // Passes only if the statement raises exactly one non-fatal failure containing the given text.
    // The statement runs in place, so it can assign the local `answer`.
    EXPECT_NONFATAL_FAILURE(answer = MessageBox(HWND(), "Overwrite?", "Save", c.type), "unanswered message box");
    EXPECT_EQ(answer, c.answer);
  }
  // An answer of another kind next does not answer a message box; it stays.
  dvr::script::AnswerFile(Kind::kOpenFile, "C:\\a.txt");
  // The failure text must quote the title and the question, so that a failing test shows which box
  // was left open.
  EXPECT_NONFATAL_FAILURE(MessageBox(HWND(), "Sure?", "Q", MB_OKCANCEL), "\"Q\": Sure?");
  EXPECT_EQ(dvr::script::Pending(), 1u);
  const auto asked = dvr::script::Asked();
  ASSERT_FALSE(asked.empty());
  EXPECT_FALSE(asked.back().answered);
  // Drops the file answer that no question took.
  dvr::script::Reset();
}

TEST_F(ScriptedAnswers, FileChoosersFillTheRecord) {
  // The answer has no extension, so lpstrDefExt must add ".avi".
  dvr::script::AnswerFile(Kind::kSaveFile, "D:\\Backup\\cam01");
  char file[MAX_PATH] = "initial.avi";
  char title[64] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrDefExt = "avi";
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_STREQ(file, "D:\\Backup\\cam01.avi");
  EXPECT_STREQ(title, "cam01.avi");
  // "D:\\Backup\\" is 10 characters long, so the name starts at index 10. "cam01" fills 10 to 14,
  // the dot is at 15 and the extension starts at 16.
  EXPECT_EQ(ofn.nFileOffset, 10);
  EXPECT_EQ(ofn.nFileExtension, 16);
  // The buffer's first content was the proposed name. It is recorded as the question's text before
  // the answer overwrites it.
  EXPECT_EQ(dvr::script::Asked().back().text, "initial.avi");

  dvr::script::AnswerFile(Kind::kOpenFile, "C:\\a\\very\\long\\name.txt");
  // The answer is 23 characters long and cannot fit in 8 bytes.
  char small[8];
  ofn = OPENFILENAME{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = small;
  ofn.nMaxFile = sizeof small;
  // The buffer is input as well as output, so it must hold a valid string before the call.
  small[0] = '\0';
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);

  // Cancelling also returns FALSE; only the code 0 tells it from an error. It also shows that the
  // earlier FNERR_BUFFERTOOSMALL does not linger.
  dvr::script::CancelNext(Kind::kOpenFile);
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

// What the callback saw, reached through the lParam of BROWSEINFO.
struct BrowseLog {
  bool initialized = false;
  std::string changedTo;
};

int BrowseCallback(HWND hwnd, UINT message, LPARAM lParam, LPARAM data) {
  auto* log = reinterpret_cast<BrowseLog*>(data);
  if (message == BFFM_INITIALIZED) {
    log->initialized = true;
    // TRUE says that the selection is given as a path string rather than an item list.
    SendMessage(hwnd, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>("C:\\Records"));
  } else if (message == BFFM_SELCHANGED) {
    char path[MAX_PATH];
    // Here lParam is an item list, so it has to be turned into a path. Each change overwrites the
    // last, so the log ends with the final selection.
    if (SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path)) log->changedTo = path;
  }
  return 0;
}

TEST_F(ScriptedAnswers, FolderBrowserRunsItsCallback) {
  dvr::script::AnswerFile(Kind::kFolder, "E:\\Export\\Day1\\");
  BrowseLog log;
  char name[MAX_PATH];
  BROWSEINFO info{};
  info.pszDisplayName = name;
  info.lpszTitle = "Choose the export folder";
  info.lpfn = &BrowseCallback;
  info.lParam = reinterpret_cast<LPARAM>(&log);
  LPITEMIDLIST list = SHBrowseForFolder(&info);
  ASSERT_TRUE(list);
  char path[MAX_PATH];
  ASSERT_TRUE(SHGetPathFromIDList(list, path));
  // The path keeps its trailing backslash, while the display name is the last folder alone.
  EXPECT_STREQ(path, "E:\\Export\\Day1\\");
  EXPECT_STREQ(name, "Day1");
  // The returned list belongs to the caller and comes from the COM task allocator.
  CoTaskMemFree(list);
  EXPECT_TRUE(log.initialized);
  EXPECT_EQ(log.changedTo, "E:\\Export\\Day1\\");
  // The selection the callback made is what the operator was shown.
  EXPECT_EQ(dvr::script::Asked().back().text, "C:\\Records");
}

TEST_F(ScriptedAnswers, ColourAndFont) {
  dvr::script::Push(dvr::script::Answer{Kind::kColor, true, 0, {}, 0x00336699, 0});
  CHOOSECOLOR cc{};
  cc.lStructSize = sizeof cc;
  // Starts as white, so the check below proves that the answer was written.
  cc.rgbResult = 0x00FFFFFF;
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, 0x00336699u);

  dvr::script::Push(dvr::script::Answer{Kind::kFont, true, 0, "Arial", 0, 120});
  LOGFONT font{};
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.lpLogFont = &font;
  ASSERT_TRUE(ChooseFont(&cf));
  EXPECT_STREQ(font.lfFaceName, "Arial");
  EXPECT_EQ(cf.iPointSize, 120);
  // 120 is in tenths of a point, so 12 points; at 96 dots per inch that is 12 * 96 / 72 = 16. The
  // minus sign means character height rather than cell height.
  EXPECT_EQ(font.lfHeight, -16);

  // No colour answer is queued for this call; the wrong structure size must be refused with its
  // own code.
  cc.lStructSize = 3;
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
