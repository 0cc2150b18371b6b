// Definition lines of the IP camera page layout: the line grammar, the
// label and value tokens, and where values are read from and written to.
#include "setup/camera/content_item.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "setup/camera/webcam_string_file.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {

using corvane::testing::FileText;
using corvane::testing::IniAsMap;
using corvane::testing::PutFile;

// The line is taken by value because Parse writes terminators into it. The item copies its text
// fields, so it stays usable after the line is gone.
CContentItem Parsed(std::string line, int camera = 0) {
  CContentItem item(camera);
  item.Parse(line.data());
  return item;
}

using TextNumberList = std::vector<std::pair<std::string, int>>;

// A list's entries as (text, number) pairs, so a whole list compares at
// once.
TextNumberList TextsAndNumbers(const std::vector<ContentListEntry>& entries) {
  TextNumberList pairs;
  for (const ContentListEntry& e : entries) pairs.emplace_back(e.text, e.number);
  return pairs;
}

std::string Key(const CContentItem& item) {
  char b[kWebcamTextSize];
  item.GetKey(b, sizeof b);
  return b;
}
std::string Label(const CContentItem& item) {
  char b[kWebcamTextSize];
  item.GetLabel(b, sizeof b);
  return b;
}
std::string Value(const CContentItem& item, const char* def = nullptr) {
  char b[kWebcamTextSize];
  item.GetValue(b, sizeof b, def);
  return b;
}

TEST(ContentFlags, DigitsAreNibblesFirstMostSignificant) {
  struct Case {
    const char* text;
    DWORD flags;
    bool lineEnd;
    int xMode;
    int widthMode;
  };
  // The lowest bit is the line end, bits 8 to 11 the x mode and bits 12 to 15 the width mode, so
  // 0x4001 gives 0 and 4. Of the nine digits in "123456789" the leading 1 is shifted out, which
  // leaves 7 and 6 in those places.
  const Case cases[] = {
      {"1101", 0x1101, true, 1, 1},
      {"4001", 0x4001, true, 0, 4},
      {"a01", 0xa01, true, 10, 0},
      {"A01", 0xa01, true, 10, 0},
      {"zz1", 0x001, true, 0, 0},         // no hex digit counts as 0
      {"xyz", 0, false, 0, 0},
      {"123456789", 0x23456789, true, 7, 6},  // the last eight carry
      {"", 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The row with an empty text leaves the line ending in a comma, so no seventh field is parsed
    // and the flags keep their initial 0.
    const CContentItem item = Parsed(std::string("1,k,l,v,0,0,") + c.text);
    EXPECT_EQ(item.GetFlags(), c.flags);
    EXPECT_EQ(item.IsLineEnd() != 0, c.lineEnd);
    EXPECT_EQ(item.GetXMode(), c.xMode);
    EXPECT_EQ(item.GetWidthMode(), c.widthMode);
  }
}

TEST(ContentLine, SeparatorsCollapseAndFieldsFillInOrder) {
  // A run of commas, tabs and newlines is one separator, so KEY3 is field 2 and A|B field 3. The
  // two fields after 8001 must not reach the flags.
  const CContentItem full = Parsed("5,\tKEY3,,A|B,\n$QUERY$2,\t12,7,8001,ignored,too");
  EXPECT_EQ(full.GetKind(), 5);
  EXPECT_EQ(Key(full), "KEY3");
  EXPECT_EQ(Label(full), "A|B");
  // The raw field is checked because GetValue would go to the settings for a "$QUERY$" value.
  EXPECT_STREQ(full.GetRawValue(), "$QUERY$2");
  EXPECT_EQ(full.GetIndent(), 12);
  EXPECT_EQ(full.GetGap(), 7);
  EXPECT_EQ(full.GetFlags(), 0x8001u);

  // A digit and six commas: the empty fields collapse, only the kind is set.
  const CContentItem bare = Parsed("1,,,,,,");
  EXPECT_EQ(bare.GetKind(), 1);
  EXPECT_EQ(Key(bare), "");
  EXPECT_EQ(Label(bare), "");
  // An empty value field holds no token and is returned as it is, so nothing is read from the
  // settings.
  EXPECT_EQ(Value(bare), "");
  EXPECT_EQ(bare.GetIndent(), 0);
  EXPECT_EQ(bare.GetGap(), 0);
  EXPECT_EQ(bare.GetFlags(), 0u);

  // Leading separators are skipped; missing fields stay empty.
  const CContentItem shortLine = Parsed(",,\t3,Name");
  EXPECT_EQ(shortLine.GetKind(), 3);
  EXPECT_EQ(Key(shortLine), "Name");
  EXPECT_EQ(Label(shortLine), "");
}

TEST(ContentLine, OverlongFieldsAreCutToTheirBuffers) {
  const std::string huge(1000, 'x');
  const CContentItem item = Parsed("1," + huge + "," + huge + "," + huge + ",3,4,1");
  EXPECT_EQ(Key(item).size(), 255u);
  EXPECT_EQ(Label(item).size(), 255u);
  EXPECT_EQ(Value(item).size(), 255u);
  // The cut drops only the copy's tail; parsing goes on at the next separator, so the numbers
  // after the long fields still land in place.
  EXPECT_EQ(item.GetIndent(), 3);
  EXPECT_TRUE(item.IsLineEnd());
  // A small buffer gets what fits and the terminator.
  char small[5];
  EXPECT_EQ(item.GetKey(small, sizeof small), 4);
  EXPECT_STREQ(small, "xxxx");
  EXPECT_EQ(item.GetLabel(small, 0), 0);
}

TEST(ContentLine, KeyAndLabelTokens) {
  struct Case {
    const char* line;
    int camera;
    const char* key;
    const char* label;
  };
  // A token counts wherever it stands in its field: "pre$NULL$post" is an empty key. "$BLANK$" is
  // tested before "$CHANNEL$", so a label holding both is empty.
  const Case cases[] = {
      {"3,$NULL$,Camera $CHANNEL$ input,v", 2, "", "Camera 3"},
      {"3,pre$NULL$post,$CHANNEL$,v", 0, "", "1"},
      {"3,KEY1,Some $BLANK$ text,v", 0, "KEY1", ""},
      {"3,KEY1,$BLANK$ and $CHANNEL$,v", 4, "KEY1", ""},
      {"3,KEY1,Plain text,v", 4, "KEY1", "Plain text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CContentItem item = Parsed(c.line, c.camera);
    EXPECT_EQ(Key(item), c.key);
    EXPECT_EQ(Label(item), c.label);
  }
}

TEST(ContentLine, ListEntriesCarryTheirNumberOrTheirPosition) {
  EXPECT_EQ(TextsAndNumbers(Parsed("5,KEY2,A[0]|B[4]|C,v").GetListEntries()),
            (TextNumberList{{"A", 0}, {"B", 4}, {"C", 2}}));
  // A negative number and one without its closing bracket give the
  // position.
  EXPECT_EQ(TextsAndNumbers(ParseContentList("neg[-3]|open[7|x]y[9]|")),
            (TextNumberList{{"neg", 0}, {"open", 1}, {"x]y", 9}, {"", 3}}));
  // An empty label gives no entries at all, while the trailing bar above gives one empty entry
  // with number 3.
  EXPECT_TRUE(ParseContentList("").empty());
}

// Values come from Tobrin.dat in the Windows directory.
class ContentValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // Web_Resolution and KEY1 stand in both sections of camera 1 with different values, so a read
    // from the wrong section shows. OUTPUT_FORMAT is empty in CameraEx1 and filled in CameraEx3,
    // and camera 2 has no section. The file is put in place before each test, so what one test
    // stores does not reach the next.
    PutFile(
        "[Camera1]\nWeb_Resolution=3\nKEY1=camera-side\n"
        "[CameraEx1]\nWeb_Resolution=7\nKEY1=10.0.0.5\nOUTPUT_FORMAT=\n"
        "[CameraEx3]\nOUTPUT_FORMAT=6\n");
  }
};

TEST_F(ContentValues, ValueSourcesInTheirOrder) {
  struct Case {
    const char* line;
    int camera;
    const char* def;
    const char* value;
  };
  // KEY9 is stored nowhere and gives the default after the token, 5. Index 1 has no section and
  // its token no default, so the result is empty.
  const Case cases[] = {
      // Web_Resolution (with its case) lives in Camera%d, any other key in CameraEx%d.
      {"5,Web_Resolution,l,$QUERY$5", 0, nullptr, "3"},
      {"5,web_resolution,l,$QUERY$5", 0, nullptr, "7"},
      {"1,KEY1,l,$QUERY$5", 0, nullptr, "10.0.0.5"},
      {"1,KEY9,l,$QUERY$5", 0, nullptr, "5"},
      {"1,KEY1,l,$QUERY$", 1, nullptr, ""},
      {"1,$NULL$,l,$QUERY$dflt", 0, nullptr, "dflt"},
      // $F_DCODEC$: an empty stored value gives the caller's default.
      {"5,OUTPUT_FORMAT,l,$F_DCODEC$", 0, "9", "9"},
      {"5,OUTPUT_FORMAT,l,$F_DCODEC$", 0, nullptr, ""},
      {"5,OUTPUT_FORMAT,l,$F_DCODEC$", 2, "9", "6"},
      // $BLANK$ wins over everything.
      {"1,KEY1,l,$BLANK$$QUERY$5", 0, nullptr, ""},
      {"1,KEY1,l,constant text", 0, "x", "constant text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Value(Parsed(c.line, c.camera), c.def), c.value);
  }
}

TEST_F(ContentValues, NumbersAreTheLeadingInteger) {
  EXPECT_EQ(Parsed("5,Web_Resolution,l,$QUERY$5").GetValueInt(), 3);
  // KEY9 is not stored, so the default "42abc" is converted, up to its first letter.
  EXPECT_EQ(Parsed("1,KEY9,l,$QUERY$42abc").GetValueInt(), 42);
  EXPECT_EQ(Parsed("1,KEY1,l,none").GetValueInt(), 0);
  EXPECT_EQ(Parsed("5,OUTPUT_FORMAT,l,$F_DCODEC$").GetValueIntDefault(9), 9);
  EXPECT_EQ(Parsed("5,OUTPUT_FORMAT,l,$F_DCODEC$", 2).GetValueIntDefault(9), 6);
}

TEST_F(ContentValues, StoreWritesOnlyQueryAndCodecItems) {
  // The whole file's text is compared, so even a nameless line or an empty section would show.
  const std::string before = FileText();
  EXPECT_EQ(Parsed("1,KEY1,l,constant").StoreValue("x"), 0);
  EXPECT_EQ(Parsed("1,KEY1,l,$BLANK$").StoreValue("x"), 0);
  EXPECT_EQ(Parsed("1,$NULL$,l,$QUERY$").StoreValue("x"), 0);
  EXPECT_EQ(FileText(), before);

  // Index 1 means the sections Camera2 and CameraEx2, neither of which the file has yet, so the
  // store has to create them.
  EXPECT_EQ(Parsed("5,Web_Resolution,l,$QUERY$0", 1).StoreValue("2"), 1);
  EXPECT_EQ(Parsed("1,KEY7,l,$QUERY$admin", 1).StoreValue("op"), 1);
  EXPECT_EQ(Parsed("5,OUTPUT_FORMAT,l,$F_DCODEC$", 1).StoreValue("9"), 1);
  auto ini = IniAsMap(FileText());
  EXPECT_EQ(ini["camera2"]["web_resolution"], "2");
  EXPECT_EQ(ini["cameraex2"]["key7"], "op");
  EXPECT_EQ(ini["cameraex2"]["output_format"], "9");
  EXPECT_EQ(ini["camera2"].size(), 1u);
  EXPECT_EQ(ini["cameraex2"].size(), 2u);
  // What was there before is untouched.
  EXPECT_EQ(ini["camera1"]["web_resolution"], "3");
  EXPECT_EQ(ini["cameraex1"]["key1"], "10.0.0.5");
  // Three sections come from SetUp and two from the stores above.
  EXPECT_EQ(ini.size(), 5u);
}

}  // namespace
}  // namespace corvane::camera::testing
