/*
 * Writes small INI skins to disk, loads them and checks the answers of the numbered calls. The
 * tests cover failed loads with their reasons, the answers without a skin, lookups by set, kinds,
 * text lifetime and images from a picture file. They share the single loaded skin of the process,
 * so a load or unload inside a test also changes what its earlier LoadedSkin stands for.
 */
#include <cstring>

#include "outside/vizedod/test_support.h"
#include "platform/base/errors.h"

namespace vizedod {
namespace {

using testing::LoadedSkin;
using testing::WriteSkinFile;

// Id 10 stands in both sets with different rectangles, so a lookup in the wrong set shows. Kind 0
// names no picture and is drawn by the engine, and text 2 contains an equals sign that must
// survive the reading.
const char* const kSmallSkin =
    "[Skin]\nName=Small\n"
    "[Set0.10]\nRect=1,2,31,22\nLook=button\nCaption=Go\nFont=Arial,-12\nValues=5\n"
    "[Set1.10]\nRect=0,0,50,50\n"
    "[Kind.0]\n"
    "[Strings]\n1=one\n2=two words = fine\n";

TEST(SkinLoad, MalformedSkinsFailWithAClearReasonAndLeaveNoSkin) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // Each reason is a fragment searched for in the full message, which also carries the file's
  // path.
  const Case cases[] = {
      {"", "no [Skin] section"},
      {"\x01\x02garbage\xff\n[[[\n", "no [Skin] section"},
      {"[Skin]\nLauncher=yes\n", "[Skin] Launcher: not a number"},
      {"[Skin]\nColour=1\n", "[Skin] Colour: unknown key"},
      {"[Skin]\n[Set0.5]\nRect=1,2,3\n", "[Set0.5] Rect: wants left,top,right,bottom"},
      {"[Skin]\n[Set0.5]\nLook=button\n", "[Set0.5] Rect: missing"},
      {"[Skin]\n[Set0.5]\nRect=0,0,1,1\nLook=shiny\n", "unknown look"},
      {"[Skin]\n[Set0.5]\nRect=0,0,1,1\nColors=1\n", "wants two colours"},
      {"[Skin]\n[Set0.5]\nRect=0,0,1,1\nParent=9\n", "Parent: names an element the set lacks"},
      {"[Skin]\n[Set0.5]\nRect=0,0,1,1\nNormal=0,0,1,1\n", "the skin names no Picture"},
      {"[Skin]\n[Kind.3]\n", "no drawing of its own for this kind"},
      {"[Skin]\n[Kind.0]\nState1=0,0,4,4\n", "state rectangles need a Picture"},
      {"[Skin]\n[Kind.0]\nPicture=none.png\n", "cannot read"},
      {"[Skin]\n[Modules]\n1=page,0\n", "wants page,<type>"},
      {"[Skin]\n[Modules]\n1=run,x.exe\n", "wants page,<type> or program"},
      {"[Skin]\n[Strings]\nabc=text\n", "text ids are numbers"},
      {"[Skin]\n[Pages]\n", "unknown section"},
  };
  int serial = 0;
  for (const Case& c : cases) {
    // A good skin is loaded before every bad one; otherwise the checks that nothing is left behind
    // would pass without proving anything.
    LoadedSkin good(WriteSkinFile("good.ini", kSmallSkin));
    ASSERT_TRUE(good.Ok());
    // Each case gets a file name of its own, because the private-profile layer caches what it has
    // read.
    const std::string path = WriteSkinFile("bad" + std::to_string(++serial) + ".ini", c.text);
    EXPECT_LT(Vizedod_1(path.c_str(), nullptr, 1), 1) << c.text;
    // The last error is read directly after the load, before another call can overwrite it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA)) << c.text;
    EXPECT_NE(LastLoadError().find(c.reason), std::string::npos) << LastLoadError();
    EXPECT_NE(LastLoadError().find(path), std::string::npos) << "the reason names the file";
    EXPECT_EQ(Vizedod_19(10, 0), 0) << "a failed load leaves no skin behind";
    EXPECT_EQ(Vizedod_32(nullptr, 1), 0);
  }
}

TEST(SkinLoad, MissingFileOrNoNameFails) {
  EXPECT_LT(Vizedod_1("C:\\skins\\absent.ini", nullptr, 1), 1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_NE(LastLoadError().find("no such skin file"), std::string::npos);
  EXPECT_LT(Vizedod_1(nullptr, nullptr, 1), 1);
  // A path that names a folder must fail like a missing file.
  EXPECT_LT(Vizedod_1("C:\\skins", nullptr, 1), 1);
}

TEST(SkinLoad, WithoutASkinEveryCallAnswersNone) {
  UnloadSkin();
  // The rectangle and the buffer below start out filled, so the zeros and the empty string prove
  // that the calls wrote to them.
  RECT rect{1, 2, 3, 4};
  EXPECT_EQ(Vizedod_9(10, &rect, 0), 0);
  EXPECT_EQ(rect.right, 0);
  EXPECT_STREQ(Vizedod_54(1, 1), "");
  char buffer[kTextBufferSize] = "x";
  EXPECT_EQ(Vizedod_33(1, buffer, 1), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(Vizedod_50(0), nullptr);
  EXPECT_EQ(Vizedod_52(0), nullptr);
  EXPECT_EQ(Vizedod_41(), 0);
  EXPECT_EQ(Vizedod_48(1, 0), 0);
}

TEST(SkinLoad, IdsLiveInTheirSetAndMissingOnesAnswerZero) {
  LoadedSkin skin(WriteSkinFile("small.ini", kSmallSkin));
  ASSERT_TRUE(skin.Ok());
  RECT rect{};
  EXPECT_EQ(Vizedod_9(10, &rect, 0), 1);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.bottom, 22);
  // The same id in set 1 has the rectangle 0,0,50,50. The 50 left in rect also makes the later
  // check for an empty rectangle meaningful.
  EXPECT_EQ(Vizedod_9(10, &rect, 1), 1);
  EXPECT_EQ(rect.right, 50);
  EXPECT_EQ(Vizedod_19(11, 0), 0);
  EXPECT_EQ(Vizedod_8(11, 0), 0);
  EXPECT_EQ(Vizedod_9(11, &rect, 0), 0);
  EXPECT_EQ(rect.right, 0) << "an undefined id gets an empty rectangle";
  EXPECT_EQ(Vizedod_8(10, 1), 0) << "set 1's element gives no font";
  LOGFONT font{};
  EXPECT_EQ(Vizedod_39(10, &font, 0), 1);
  EXPECT_EQ(font.lfHeight, -12);
  // Both colours start at 1, which is neither default, so black and white can only come from the
  // call. The answer is still 0 because the element names no colours.
  COLORREF text = 1, back = 1;
  EXPECT_EQ(Vizedod_16(10, &text, &back, 0), 0);
  EXPECT_EQ(text, 0x000000u);
  EXPECT_EQ(back, 0xFFFFFFu);
  EXPECT_EQ(Vizedod_56(10, 0), 1);
  // The element has the single value 5, so index 0 finds it, while 1 and -1 lie outside and answer
  // 0.
  EXPECT_EQ(Vizedod_55(10, 0, 0), 5);
  EXPECT_EQ(Vizedod_55(10, 1, 0), 0);
  EXPECT_EQ(Vizedod_55(10, -1, 0), 0);
}

TEST(SkinLoad, KindsWithoutASectionHaveNoPicture) {
  LoadedSkin skin(WriteSkinFile("small.ini", kSmallSkin));
  ASSERT_TRUE(skin.Ok());
  EXPECT_NE(Vizedod_50(0), nullptr);
  // The engine's own strip for kind 0 has four states counted from 1, so 4 is the last valid one
  // and 0 and 5 give null.
  EXPECT_NE(Vizedod_51(0, 4), nullptr);
  EXPECT_EQ(Vizedod_51(0, 5), nullptr);
  EXPECT_EQ(Vizedod_51(0, 0), nullptr);
  EXPECT_EQ(Vizedod_50(1), nullptr);
  EXPECT_EQ(Vizedod_51(1, 1), nullptr);
}

TEST(SkinLoad, TextsStayUntilTheSkinIsUnloaded) {
  LoadedSkin skin(WriteSkinFile("small.ini", kSmallSkin));
  ASSERT_TRUE(skin.Ok());
  const char* one = Vizedod_54(1, 1);
  EXPECT_STREQ(Vizedod_54(2, 1), "two words = fine");
  // Many lookups, known and unknown, run between the two reads of text 1. The check after them
  // compares addresses and not only contents, since callers may keep the pointer while the skin is
  // loaded.
  for (int id = 0; id < 50; ++id) Vizedod_54(id, 1), Vizedod_19(id, 0);
  EXPECT_EQ(Vizedod_54(1, 1), one);
  EXPECT_STREQ(one, "one");
  EXPECT_STREQ(Vizedod_54(3, 1), "") << "an unknown text is empty, never null";
  char small[4];
  // Four bytes hold three characters and the terminator, so the text is cut to "two".
  EXPECT_EQ(CurrentSkin()->CopyText(2, small, sizeof small), 3);
  EXPECT_STREQ(small, "two");
  UnloadSkin();
  // The text is asked for again, because the pointer in one died with the skin and must not be
  // read any more.
  EXPECT_STREQ(Vizedod_54(1, 1), "");
}

TEST(SkinLoad, PicturesNamedByTheSkinGiveItsImages) {
  // A 40 x 20 picture: left half red, right half blue.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(dc, 40, 20);
  HGDIOBJ old = SelectObject(dc, picture);
  const RECT left{0, 0, 20, 20}, right{20, 0, 40, 20};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
  FillRect(dc, &left, red);
  FillRect(dc, &right, blue);
  // The picture is taken out of the DC before it is saved and deleted.
  SelectObject(dc, old);
  WriteSkinFile("pic.png", "");
  ASSERT_TRUE(dvr::SaveBitmapPng(picture, "C:\\skins\\pic.png"));
  DeleteObject(picture), DeleteObject(red), DeleteObject(blue), DeleteDC(dc);

  // Normal points at the red half and Pressed at the blue half, so a single pixel tells which
  // image was used.
  LoadedSkin skin(WriteSkinFile("pictured.ini",
                                "[Skin]\nPicture=pic.png\n"
                                "[Set0.7]\nRect=0,0,20,20\nNormal=0,0,20,20\nPressed=20,0,40,20\n"
                                "[Kind.6]\nPicture=pic.png\nState1=0,0,20,20\nState2=20,0,40,20\n"));
  ASSERT_TRUE(skin.Ok()) << LastLoadError();
  ASSERT_NE(Vizedod_53(7, 0, 0), nullptr);
  // A second argument of 0 asks for the pressed image, which starts at 20; 1 asks for the normal
  // one at 0.
  EXPECT_EQ(Vizedod_53(7, 0, 0)->left, 20);
  EXPECT_EQ(Vizedod_53(7, 1, 0)->left, 0);
  EXPECT_EQ(Vizedod_51(6, 2)->left, 20);
  EXPECT_EQ(Vizedod_51(6, 3), nullptr);

  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(target, 20, 20);
  SelectObject(target, canvas);
  EXPECT_TRUE(Vizedod_5(7, target, 0, 0));
  EXPECT_EQ(GetPixel(target, 10, 10), RGB(0, 0, 255)) << "state 0 draws the pressed image";
  EXPECT_TRUE(Vizedod_5(7, target, 1, 0));
  EXPECT_EQ(GetPixel(target, 10, 10), RGB(255, 0, 0));
  // The canvas is still selected, so the DC goes first and frees the bitmap for deletion.
  DeleteDC(target), DeleteObject(canvas);
}

TEST(SkinLoad, AStateOutsideItsPictureIsAFault) {
  LoadedSkin good(WriteSkinFile("good.ini", kSmallSkin));
  HDC dc = CreateCompatibleDC(nullptr);
  // The bitmap is never painted, as only its size of 8 x 8 matters here.
  HBITMAP picture = CreateCompatibleBitmap(dc, 8, 8);
  WriteSkinFile("tiny.png", "");
  ASSERT_TRUE(dvr::SaveBitmapPng(picture, "C:\\skins\\tiny.png"));
  DeleteObject(picture), DeleteDC(dc);
  // The state is 9 wide in a picture 8 wide, so a single column too many must already fail the
  // load.
  const std::string path = WriteSkinFile("outside.ini", "[Skin]\n[Kind.0]\nPicture=tiny.png\nState1=0,0,9,8\n");
  EXPECT_LT(Vizedod_1(path.c_str(), nullptr, 1), 1);
  EXPECT_NE(LastLoadError().find("a state lies outside"), std::string::npos) << LastLoadError();
}

}  // namespace
}  // namespace vizedod
