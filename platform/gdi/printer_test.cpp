// The printer DC: pages drawn like on any DC end up as pages of a PDF file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "platform/gdi/gdi.h"

namespace {

namespace fs = std::filesystem;

// DVR_ROOT must be set, since the path is built straight from what getenv returns.
fs::path OutputFile(const char* name) { return fs::path(std::getenv("DVR_ROOT")) / name; }

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Page objects of a PDF ("/Type /Page", not "/Type /Pages").
int PdfPageCount(const std::string& pdf) {
  std::regex page(R"(/Type\s*/Page[^s])");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST(PrinterDC, WritesEachPageToThePdfAndKeepsItsTexts) {
  const fs::path out = OutputFile("two pages.pdf");
  HDC dc = CreateDC("WINSPOOL", "PDF", out.c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  // The sizes follow from A4 at 150 dots per inch: 210 / 25.4 * 150 is about 1240 and 297 / 25.4 *
  // 150 about 1754.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 150);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1240);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1754);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 210);

  DOCINFO info{sizeof(DOCINFO), "grid", nullptr, nullptr, 0};
  EXPECT_GT(StartDoc(dc, &info), 0);
  // The refused call must leave the running job alone, as the pages below still go to it.
  EXPECT_EQ(StartDoc(dc, &info), SP_ERROR);  // one document at a time
  for (const char* text : {"first", "second"}) {
    ASSERT_GT(StartPage(dc), 0);
    // On the second pass this fails if page one's picture is kept, because PatBlt blackened this
    // corner then.
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));  // every page starts white
    PatBlt(dc, 0, 0, 10, 10, BLACKNESS);
    TextOut(dc, 100, 100, text, static_cast<int>(strlen(text)));
    ASSERT_GT(EndPage(dc), 0);
  }
  EXPECT_EQ(EndPage(dc), SP_ERROR);  // no page open
  EXPECT_GT(EndDoc(dc), 0);

  // The file is read only after EndDoc, which completes it.
  const std::string pdf = ReadAll(out);
  EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
  EXPECT_EQ(PdfPageCount(pdf), 2);
  // The texts outlive the job: they are still there after EndDoc, until the DC goes.
  const auto texts = dvr::PrintedTexts(dc);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], std::vector<std::string>{"first"});
  EXPECT_EQ(texts[1], std::vector<std::string>{"second"});
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(PrinterDC, AbortedOrUnfinishedJobsLeaveNoFile) {
  const fs::path named = OutputFile("named.pdf"), aborted = OutputFile("aborted.pdf");
  HDC dc = CreateDC("WINSPOOL", "PDF", named.c_str(), nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // outside a document
  // DOCINFO names another file for this job.
  DOCINFO info{sizeof(DOCINFO), "job", aborted.c_str(), nullptr, 0};
  ASSERT_GT(StartDoc(dc, &info), 0);
  ASSERT_GT(StartPage(dc), 0);
  // The page is still open here, so aborting has to cope with a half-drawn page.
  EXPECT_GT(AbortDoc(dc), 0);
  EXPECT_FALSE(fs::exists(aborted));
  // Without a DOCINFO the job falls back on the path given to CreateDC, so this one writes to
  // `named`.
  ASSERT_GT(StartDoc(dc, nullptr), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(fs::exists(named));
}

TEST(PrinterDC, RefusesWithoutOutputAndOnOtherDCs) {
  EXPECT_EQ(CreateDC("WINSPOOL", "PDF", nullptr, nullptr), nullptr);
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_EQ(StartDoc(screen, nullptr), SP_ERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  DeleteDC(screen);
  // A path that cannot be written does not stop CreateDC; the failure shows at StartDoc.
  HDC dc = CreateDC("WINSPOOL", "PDF", "/nonexistent-folder/x.pdf", nullptr);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartDoc(dc, nullptr), SP_ERROR);
  DeleteDC(dc);
}

}  // namespace
