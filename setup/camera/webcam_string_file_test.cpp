// The layout file's type list, classes and layouts, and the file shipped
// in the default skin.
#include "setup/camera/webcam_string_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/kernel/module.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/content_item.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {

using corvane::testing::PutFile;
using corvane::testing::WindowsFile;

// Fixture for tests that write their own layout file with Put and read it back through a
// CWebcamStringFile on the same path.
class WebcamFile : public ::testing::Test {
 protected:
  // GetTypeClass depends on the global program mode, so a test that leaves it at 2 would send
  // later tests to the fixed table instead of their file.
  void TearDown() override { theApp.m_nProgramMode = 0; }
  CWebcamStringFile Put(const std::string& text) {
    PutFile(text, "WebcamString.ini");
    return CWebcamStringFile(WindowsFile("WebcamString.ini").c_str());
  }
  static std::string Name(const CWebcamStringFile& f, int type) {
    // Needs no initial value: GetTypeName clears the whole buffer even for types it refuses.
    char b[kWebcamTextSize];
    f.GetTypeName(type, b, sizeof b);
    return b;
  }
};

// Every field of a layout; the wanted font name apart, as a layout holds
// it in a fixed array.
void ExpectLayout(const WebcamLayout& got, const WebcamLayout& want, const std::string& fontName) {
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
  EXPECT_EQ(got.fontWidth, want.fontWidth);
  EXPECT_EQ(got.fontHeight, want.fontHeight);
  EXPECT_EQ(got.fontWeight, want.fontWeight);
  EXPECT_EQ(std::string(got.fontName), fontName);
  EXPECT_EQ(got.count, want.count);
}

TEST_F(WebcamFile, TheDefaultPathIsTheSkinFolderBesideTheProgram) {
  char module[260] = {};
  GetModuleFileName(nullptr, module, sizeof module);
  std::string expected(module);
  // Cuts after the last backslash, a different route from the constructor's _splitpath, so the two
  // results check each other.
  expected = expected.substr(0, expected.rfind('\\') + 1) + "skin\\WebcamString.ini";
  EXPECT_STREQ(CWebcamStringFile().GetPath(), expected.c_str());
}

TEST_F(WebcamFile, MissingFileAndKeysReadAsDefaults) {
  const CWebcamStringFile none("C:\\nowhere\\WebcamString.ini");
  EXPECT_EQ(none.GetTypeCount(), 0);
  EXPECT_EQ(Name(none, 1), "");
  EXPECT_EQ(none.GetTypeClass(3), 0);
  ExpectLayout(none.ReadLayout(1),
               {.width = 296, .height = 213, .fontWidth = 0, .fontHeight = 16, .fontWeight = 100, .count = 0}, "");
}

TEST_F(WebcamFile, TypeNamesAndClasses) {
  // Len is the highest type number to look at, not the number of names: 25 here with just three
  // DATA keys.
  const CWebcamStringFile f = Put(
      "[WEBCAMERA_STRING]\nLen=25\nDATA1=One\nDATA14=Remote\nDATA25=Far\n"
      "[WEBCAMERA_TYPE]\nTYPE1=3\nTYPE14=0\nTYPE25=1\n");
  EXPECT_EQ(f.GetTypeCount(), 25);
  EXPECT_EQ(Name(f, 1), "One");
  EXPECT_EQ(Name(f, 0), "");
  EXPECT_EQ(Name(f, -1), "");
  EXPECT_EQ(Name(f, 2), "");
  // Filled beforehand so that old content would show; "Remote" has to shrink to three characters
  // and a terminator.
  char small[4] = "xyz";
  f.GetTypeName(14, small, sizeof small);
  EXPECT_STREQ(small, "Rem");

  struct Case {
    int mode;
    int type;
    int cls;
    CameraKind kind;
  };
  // The file and the fixed table disagree on purpose in these rows: type 1 is 3 in the file but 0
  // in mode 2, type 14 is 0 against 2, and type 25 is 1 against the 0 of entry 19. Types 0 and 7
  // share class 0 yet differ in kind, so the kind does not follow from the class alone.
  const Case cases[] = {
      {0, 0, 0, CameraKind::kBoard},       {0, 1, 3, CameraKind::kPanorama},
      {0, 14, 0, CameraKind::kOrdinary},   {0, 25, 1, CameraKind::kMega},
      {0, 7, 0, CameraKind::kOrdinary},    {2, 14, 2, CameraKind::kRemote},
      {2, 25, 0, CameraKind::kOrdinary},   {2, 8, 1, CameraKind::kMega},
      {2, 17, 1, CameraKind::kMega},       {2, 1, 0, CameraKind::kOrdinary},
      {2, 0, 0, CameraKind::kBoard},       {2, -4, 0, CameraKind::kBoard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " type " + std::to_string(c.type));
    theApp.m_nProgramMode = c.mode;
    EXPECT_EQ(f.GetTypeClass(c.type), c.cls);
    EXPECT_EQ(CameraKindOf(f, c.type), c.kind);
  }
}

TEST_F(WebcamFile, LayoutKeysAndTheirLimits) {
  // Longer than the 32-byte font name field, so 31 characters must survive, both in the layout and
  // later in the LOGFONT.
  const std::string face(40, 'F');
  const CWebcamStringFile f = Put(
      "[WEBCAMERA_STRING]\nLen=3\nDATA1=Cam\nDATA2=Neg\nDATA3=Huge\n"
      "[Cam]\ncontents_width=400\ncontents_height=300\nFONT_WIDTH=7\nFONT_HEIGHT=12\nFONT_WEIGHT=700\n"
      "FONT_NAME=" + face + "\ncontents_count=3\ncontents_0=3,$NULL$,Hello,$BLANK$\ncontents_2=1,KEY1\n"
      "[Neg]\ncontents_count=-5\n[Huge]\ncontents_count=2000000000\n");
  const WebcamLayout cam = f.ReadLayout(1);
  ExpectLayout(cam,
               {.width = 400, .height = 300, .fontWidth = 7, .fontHeight = 12, .fontWeight = 700, .count = 3},
               face.substr(0, 31));
  // A negative count becomes 0 and two billion becomes 1000, so neither can upset a loop over the
  // lines.
  EXPECT_EQ(f.ReadLayout(2).count, 0);
  EXPECT_EQ(f.ReadLayout(3).count, kMaxContentLines);
  // Type 0 has no name and so no section; the width is the default, not the 400 of type 1.
  EXPECT_EQ(f.ReadLayout(0).width, 296);

  char line[kWebcamTextSize];
  // The length leaves out the terminator, and the commas and $ marks come back as written, since
  // splitting the line is left to CContentItem.
  EXPECT_EQ(f.ReadContentLine(1, 0, line, sizeof line), 22);
  EXPECT_STREQ(line, "3,$NULL$,Hello,$BLANK$");
  EXPECT_EQ(f.ReadContentLine(1, 1, line, sizeof line), 0);  // missing: skipped by the page
  EXPECT_STREQ(line, "");
  EXPECT_EQ(f.ReadContentLine(0, 0, line, sizeof line), 0);

  // Left uninitialised, so the zero expected in lfItalic, which the layout does not supply, has to
  // come from MakeContentFont resetting the structure.
  LOGFONT font;
  MakeContentFont(cam, &font);
  EXPECT_EQ(font.lfHeight, 12);
  EXPECT_EQ(font.lfWidth, 7);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(font.lfItalic, 0);
  EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
  EXPECT_EQ(font.lfOutPrecision, OUT_TT_PRECIS);
  EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
  EXPECT_EQ(font.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
  EXPECT_EQ(std::string(font.lfFaceName), face.substr(0, 31));
}

TEST_F(WebcamFile, AValueLongerThanTheReadIsCut) {
  const CWebcamStringFile f = Put("[WEBCAMERA_STRING]\nLen=1\nDATA1=" + std::string(600, 'n') + "\n");
  char name[kWebcamTextSize];
  f.GetTypeName(1, name, sizeof name);
  // The buffer could take 255 characters, so the limit seen here is that of the read and not of
  // the copy.
  EXPECT_EQ(std::strlen(name), 254u);
  // The cut name is still used as a section name; no such section exists, so the layout falls back
  // to its defaults.
  EXPECT_EQ(f.ReadLayout(1).width, 296);
}

TEST_F(WebcamFile, TheShippedFileListsTheTypesWithFullLayouts) {
  // Reads the skin folder beside the test program, so the shipped file has to be in place there.
  const CWebcamStringFile f;
  ASSERT_GE(f.GetTypeCount(), 50);
  std::set<int> classes;
  int named = 0;
  for (int type = 1; type <= f.GetTypeCount(); ++type) {
    // Numbers without a name are gaps in the list and are passed over; the check on `named` below
    // makes sure that not too many are.
    if (Name(f, type).empty()) continue;
    ++named;
    SCOPED_TRACE(Name(f, type));
    classes.insert(f.GetTypeClass(type));
    const WebcamLayout layout = f.ReadLayout(type);
    // Fatal, because with no lines the loop below would check nothing.
    ASSERT_GT(layout.count, 0);
    std::set<int> kinds;
    for (int i = 0; i < layout.count; ++i) {
      char line[kWebcamTextSize];
      // ReadContentLine reports a missing line as 0, which a page may skip, but the shipped
      // layouts must have no holes from 0 to count - 1.
      ASSERT_GT(f.ReadContentLine(type, i, line, sizeof line), 0) << "line " << i;
      CContentItem item(0);
      item.Parse(line);
      kinds.insert(item.GetKind());
      char key[kWebcamTextSize];
      char label[kWebcamTextSize];
      item.GetKey(key, sizeof key);
      item.GetLabel(label, sizeof label);
      // Every control that edits something names its key; labels, buttons
      // and groups show a text.
      if (item.GetKind() == kContentEdit || item.GetKind() == kContentPassword ||
          item.GetKind() == kContentList || item.GetKind() == kContentCheck) {
        EXPECT_NE(key[0], '\0') << "line " << i;
      } else {
        EXPECT_NE(label[0], '\0') << "line " << i;
      }
      // A list needs at least two entries to offer a choice.
      if (item.GetKind() == kContentList) {
        EXPECT_GE(item.GetListEntries().size(), 2u);
      }
    }
    // The set is started afresh for each type, so every named layout must use all seven kinds by
    // itself, and no kind outside 0 to 6.
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  }
  EXPECT_GE(named, 7);
  for (int type : {4, 14, 22, 50}) EXPECT_NE(Name(f, type), "") << type;
  EXPECT_EQ(f.GetTypeClass(14), 2);
  // Class 3 does not occur in the fixed table, so finding it shows that the classes were read from
  // the file.
  EXPECT_TRUE(classes.count(1) && classes.count(3));
}

}  // namespace
}  // namespace corvane::camera::testing
