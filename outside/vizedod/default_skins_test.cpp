// The default skins answer every id and text that Corvane's start-up,
// login, frame, launcher, page bases and notice window ask for.
#include <cstring>
#include <string>
#include <vector>

#include "outside/vizedod/skin_loader.h"
#include "outside/vizedod/test_support.h"
#include "platform/gdi/gdi.h"

namespace vizedod {
namespace {

using testing::kCorvaneSkin;
using testing::kLoginSkin;
using testing::LoadedSkin;

void ExpectTexts(std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [first, last] : ranges) {
    for (int id = first; id <= last; ++id) {
      const char* text = Vizedod_54(id, 1);
      EXPECT_GT(std::strlen(text), 0u) << "text " << id;
      // None of these texts is used as a format string by its callers.
      EXPECT_EQ(std::strchr(text, '%'), nullptr) << "text " << id;
    }
  }
}

void ExpectIds(int set, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& [first, last] : ranges) {
    for (int id = first; id <= last; ++id) {
      RECT rect{};
      EXPECT_EQ(Vizedod_19(id, set), 1) << "set " << set << " id " << id;
      Vizedod_9(id, &rect, set);
      EXPECT_GT(rect.right - rect.left, 0) << "set " << set << " id " << id;
      EXPECT_GT(rect.bottom - rect.top, 0) << "set " << set << " id " << id;
    }
  }
}

TEST(DefaultSkins, LoginSkinHasTheLoginWindowAndItsTexts) {
  LoadedSkin skin(kLoginSkin);
  ASSERT_TRUE(skin.Ok()) << LastLoadError();
  EXPECT_EQ(Vizedod_32(nullptr, 1), 1);
  ExpectIds(1, {{11301, 11306}});
  ExpectTexts({{17, 21}, {27, 27}, {578, 578}, {828, 828}});
  RECT window{}, field{};
  Vizedod_9(11301, &window, 1);
  for (int id = 11302; id <= 11306; ++id) {
    Vizedod_9(id, &field, 1);
    EXPECT_TRUE(field.left >= 0 && field.top >= 0 && field.right <= window.right && field.bottom <= window.bottom)
        << id << " lies inside the login window";
  }
}

TEST(DefaultSkins, MainSkinHasTheFrameLauncherPagesAndTexts) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok()) << LastLoadError();
  EXPECT_EQ(Vizedod_32(nullptr, 1), 1);
  EXPECT_EQ(Vizedod_41(), 1);
  ExpectIds(1, {{1101, 1102}, {1501, 1501}, {1503, 1503}, {2002, 2020}});
  ExpectIds(0, {{1101, 1101}, {1201, 1205}});
  ExpectTexts({{1, 42}, {306, 308}, {578, 578}, {580, 585}, {588, 589}, {828, 828}, {868, 869}});

  // The notice window takes its text rectangle from four values of 1102.
  ASSERT_EQ(Vizedod_56(1102, 1), 4);
  EXPECT_LT(Vizedod_55(1102, 0, 1), Vizedod_55(1102, 2, 1));
  for (const auto& [id, set] : {std::pair{1102, 1}, {1503, 1}, {1205, 0}}) {
    LOGFONT font{};
    EXPECT_EQ(Vizedod_8(id, set), 1) << id;
    EXPECT_EQ(Vizedod_39(id, &font, set), 1) << id;
    EXPECT_EQ(Vizedod_16(id, nullptr, nullptr, set), 1) << id;
  }
  // Frame, launcher and page buttons are drawn from two images of the
  // page picture.
  HBITMAP page = Vizedod_52(0);
  ASSERT_NE(page, nullptr);
  BITMAP info{};
  GetObject(page, sizeof info, &info);
  for (const auto& [id, set] : {std::pair{2002, 1}, {2010, 1}, {2020, 1}, {1201, 0}, {1204, 0}}) {
    const RECT* normal = Vizedod_53(id, 1, set);
    const RECT* pressed = Vizedod_53(id, 0, set);
    ASSERT_TRUE(normal && pressed) << id;
    EXPECT_NE(normal->left, pressed->left) << id;
    EXPECT_LE(pressed->right, info.bmWidth) << id;
    EXPECT_LE(pressed->bottom, info.bmHeight) << id;
  }
}

TEST(DefaultSkins, ControlKindsHaveTheirStateImages) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok());
  const std::pair<int, int> kinds[] = {{0, 4}, {1, 5}, {2, 5}, {4, 4}, {5, 11},
                                       {6, 3}, {7, 4}, {11, 1}, {12, 2}, {13, 4}};
  for (const auto& [kind, states] : kinds) {
    EXPECT_NE(Vizedod_50(kind), nullptr) << kind;
    for (int state = 1; state <= states; ++state) EXPECT_NE(Vizedod_51(kind, state), nullptr) << kind;
    EXPECT_EQ(Vizedod_51(kind, states + 1), nullptr) << kind;
  }
  EXPECT_EQ(Vizedod_50(3), nullptr);
}

TEST(DefaultSkins, ModulesMapSectionButtonsToPages) {
  LoadedSkin skin(kCorvaneSkin);
  ASSERT_TRUE(skin.Ok());
  const struct {
    int button, pageType;
  } sections[] = {{2002, 1}, {2003, 2}, {2004, 3}, {2005, 4}, {2006, 5}, {2007, 6}, {2011, 12}};
  for (const auto& s : sections) {
    const int module = Vizedod_49(s.button, 1);
    EXPECT_GE(Vizedod_48(module, 0), 1) << s.button;
    EXPECT_EQ(Vizedod_42(module), 0) << s.button;
    EXPECT_EQ(Vizedod_43(module), s.pageType) << s.button;
  }
  // The default skin starts with the launcher; a skin that starts the
  // frame names a section whose number is also its module id.
  EXPECT_EQ(Vizedod_57(), 0);
  for (int section = 1; section <= 6; ++section) {
    EXPECT_EQ(Vizedod_49(2002 + section - 1, 1), section) << section;
  }

  char command[kCommandBufferSize];
  const int authority = Vizedod_49(2008, 1);
  EXPECT_EQ(Vizedod_42(authority), 1);
  EXPECT_EQ(Vizedod_44(authority, command), 1);
  EXPECT_STREQ(command, "Vornic.exe");
  EXPECT_EQ(Vizedod_43(authority), 0);
  EXPECT_EQ(Vizedod_48(99, 0), 0);
  EXPECT_EQ(Vizedod_49(2010, 1), 0) << "the exit button opens no module";
  // The start entry: the skin's StartModule.
  EXPECT_EQ(Vizedod_45(-1, 1), 0);
  EXPECT_EQ(Vizedod_46(-1, 1), Vizedod_43(Vizedod_49(-1, 1)));
  EXPECT_EQ(Vizedod_47(-1, command, 1), 0);
  EXPECT_STREQ(command, "");
}

// Every caption the engine draws into a default skin's element (button
// faces, labels, window titles) fits where the engine draws it, in the
// element's font: a person reads each one whole.
TEST(DefaultSkins, CaptionsFitTheirElements) {
  const char* skins[] = {kCorvaneSkin, kLoginSkin, "C:\\Program Files\\DVR\\skin\\DezAded.ini"};
  HDC dc = CreateCompatibleDC(nullptr);
  for (const char* path : skins) {
    std::string error;
    const std::optional<SkinData> skin = ReadSkinFile(path, &error);
    ASSERT_TRUE(skin) << path << ": " << error;
    for (const auto& [key, element] : skin->elements) {
      if (element.caption.empty()) continue;
      RECT area = element.rect;
      if (element.look == Look::kWindow) {
        // The title bar: 28 pixels high, 12 in from either side.
        area = RECT{element.rect.left + 12, element.rect.top, element.rect.right - 12, element.rect.top + 28};
      } else if (element.look != Look::kButton && element.look != Look::kLabel) {
        continue;
      }
      HFONT font = element.font ? CreateFontIndirect(&*element.font) : nullptr;
      HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
      RECT need{0, 0, 0, 0};
      DrawText(dc, element.caption.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      if (old) SelectObject(dc, old);
      if (font) DeleteObject(font);
      EXPECT_LE(need.right - need.left, area.right - area.left)
          << path << " set " << key.first << " id " << key.second << " \"" << element.caption << "\"";
      EXPECT_LE(need.bottom - need.top, area.bottom - area.top)
          << path << " set " << key.first << " id " << key.second << " \"" << element.caption << "\"";
    }
  }
  DeleteDC(dc);
}

}  // namespace
}  // namespace vizedod
