// Lyskor run whole against the recorder simulator on a virtual X display,
// driven with a real pointer and keyboard: the login window, the splits and
// pages, the five control panels, a snapshot, a recording, Logout into
// another profile and Exit. What the run leaves behind is checked: the
// files, the profiles in the registry, the profiles' event logs and the
// screen against the window's own picture.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/on_screen_test.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "platform/files/system_root.h"
#include "platform/testing/eventually.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/profile/login_ids.h"
#include "viewer/panels/panel_ids.h"
#include "viewer/profile/profile_store.h"
#include "viewer/records/site_log_test_support.h"

namespace {

namespace fs = std::filesystem;
using dvr::e2e::Picture;
using dvr::e2e::SkinBox;
using dvr::e2e::WindowBox;
using lyskor::testing::ConnectRecords;

constexpr int kCameras = 8;
constexpr int kFrameRate = 30;
constexpr char kSkin[] = "DezAded.ini";
// The simulator's cameras send pictures of this size (its default).
constexpr int kPictureWidth = 704;
constexpr int kPictureHeight = 480;
// The tile's context menu draws a row of this height per item, from y 2:
// Record, Snapshot, Switching.
constexpr int kMenuRow = 20;

// What a cell of the video area shows: a live camera is a moving test
// picture of many colours, none of them most of the area; an empty tile
// (the logo or a plain fill) is a few colours, one of them most of it.
// Each camera has a hue of its own, so the mean colour tells cameras apart.
struct CellLook {
  bool live = false;
  double mean[3] = {};
};

CellLook Look(const Picture& p) {
  CellLook look;
  std::vector<std::uint32_t> pixels = p.pixels;
  if (pixels.empty()) return look;
  for (std::uint32_t px : pixels)
    for (int c = 0; c < 3; ++c) look.mean[c] += (px >> (8 * c)) & 0xFF;
  for (double& m : look.mean) m /= static_cast<double>(pixels.size());
  std::sort(pixels.begin(), pixels.end());
  std::size_t longest = 0, colours = 0;
  for (std::size_t i = 0; i < pixels.size();) {
    std::size_t j = i;
    while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
    longest = std::max(longest, j - i);
    ++colours;
    i = j;
  }
  look.live = colours >= 64 && static_cast<double>(longest) < 0.5 * static_cast<double>(pixels.size());
  return look;
}

bool Alike(const CellLook& a, const CellLook& b) {
  double d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a.mean[c] - b.mean[c]));
  return d < 12;
}

// Columns of a field that hold ink: pixels unlike the field's own fill
// (its commonest colour). A caret is one or two columns, text more.
int InkColumns(const Picture& p) {
  if (p.Empty()) return 0;
  std::vector<std::uint32_t> sorted = p.pixels;
  std::sort(sorted.begin(), sorted.end());
  std::uint32_t fill = sorted[0];
  std::size_t longest = 0;
  for (std::size_t i = 0; i < sorted.size();) {
    std::size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    if (j - i > longest) longest = j - i, fill = sorted[i];
    i = j;
  }
  // The field's frame (its outer two pixels) is left out.
  int columns = 0;
  for (int x = 2; x < p.width - 2; ++x) {
    bool ink = false;
    for (int y = 2; y < p.height - 2 && !ink; ++y) {
      const std::uint32_t c = p.At(x, y);
      for (int shift = 0; shift < 24; shift += 8)
        ink = ink || std::abs(static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((fill >> shift) & 0xFF)) > 64;
    }
    columns += ink;
  }
  return columns;
}

// The first run of rows, from the top, that a list draws in a colour other
// than its fill: the selected line's top and height; height 0 when no line
// shows selected.
struct Band {
  int top = 0, height = 0;
};
Band SelectedLine(const Picture& list) {
  Band band;
  if (list.Empty()) return band;
  // Sampled at the rows' right end, inside the frame, where no text runs;
  // the list's fill shows below its last line.
  const int edge = list.width - 4;
  const std::uint32_t fill = list.At(edge, list.height - 3);
  int y = 1;
  while (y < list.height && list.At(edge, y) == fill) ++y;
  if (y >= list.height) return band;
  const std::uint32_t selected = list.At(edge, y);
  band.top = y;
  while (y < list.height && list.At(edge, y) == selected) ++y;
  band.height = y - band.top;
  return band;
}

// A JPEG file decoded whole by libjpeg-turbo: its size and how many
// distinct grey levels its first rows hold; width 0 when the file is no
// JPEG or is cut short.
struct JpegLook {
  int width = 0, height = 0, levels = 0;
};

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

JpegLook DecodeJpeg(const fs::path& path) {
  JpegLook look;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return look;
  jpeg_decompress_struct jpeg{};
  JpegError error{};
  jpeg.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<JpegError*>(c->err)->back, 1); };
  // A warning (a cut-short file, bytes after the picture's end) counts as
  // a failure, except the snapshot's own trailer after the end marker.
  std::vector<unsigned char> row;
  if (setjmp(error.back) == 0) {
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file);
    jpeg_read_header(&jpeg, TRUE);
    jpeg.out_color_space = JCS_GRAYSCALE;
    jpeg_start_decompress(&jpeg);
    row.resize(static_cast<std::size_t>(jpeg.output_width));
    bool seen[256] = {};
    while (jpeg.output_scanline < jpeg.output_height) {
      unsigned char* rows[1] = {row.data()};
      jpeg_read_scanlines(&jpeg, rows, 1);
      for (unsigned char v : row) seen[v] = true;
    }
    jpeg_finish_decompress(&jpeg);
    if (error.manager.num_warnings == 0) {
      look.width = static_cast<int>(jpeg.output_width);
      look.height = static_cast<int>(jpeg.output_height);
      look.levels = static_cast<int>(std::count(std::begin(seen), std::end(seen), true));
    }
  }
  jpeg_destroy_decompress(&jpeg);
  std::fclose(file);
  return look;
}

// What ffprobe (Debian's ffmpeg) reads in a recording's video track: its
// duration in seconds and the frames it decodes; frames 0 when it cannot
// read the file (not yet closed, say).
struct TrackLook {
  double seconds = 0;
  int frames = 0;
  std::string said;
};

TrackLook Probe(const fs::path& file) {
  TrackLook look;
  const std::string command = "ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                              "stream=nb_read_frames,duration -of default=noprint_wrappers=1 '" +
                              file.string() + "' 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return look;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) {
    look.said += line;
    std::sscanf(line, "duration=%lf", &look.seconds);
    std::sscanf(line, "nb_read_frames=%d", &look.frames);
  }
  if (::pclose(pipe) != 0) look.frames = 0;
  return look;
}

// The coded pictures of a recording's video track in their order, each as
// the MD5 of its bytes as stored (ffmpeg's per-packet digest, no decoding).
std::vector<std::string> PictureDigests(const fs::path& file) {
  std::vector<std::string> digests;
  const std::string command = "ffmpeg -v error -i '" + file.string() + "' -map 0:v:0 -c copy -f framemd5 - 2>&1";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return digests;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    // "stream, dts, pts, duration, size, md5"; comment lines start with '#'.
    std::string text(line);
    if (text.empty() || text[0] == '#') continue;
    const std::size_t comma = text.rfind(',');
    if (comma == std::string::npos) continue;
    std::string digest = text.substr(comma + 1);
    digest.erase(0, digest.find_first_not_of(' '));
    digest.erase(digest.find_last_not_of(" \r\n") + 1);
    digests.push_back(digest);
  }
  if (::pclose(pipe) != 0) digests.clear();
  return digests;
}

std::string Join(const std::vector<CellLook>& v) {
  std::ostringstream out;
  for (const CellLook& c : v) out << (c.live ? "live(" : "empty(") << c.mean[2] << ',' << c.mean[1] << ',' << c.mean[0] << ") ";
  return out.str();
}

class ViewerOnScreen : public dvr::e2e::testing::OnScreenTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OnScreenTest::SetUp());
    if (IsSkipped()) return;
    sim_ = answerEachRequest_
               ? std::make_unique<dvr::e2e::Simulator>(dvr::e2e::Simulator::AnswerEachRequest{}, env_, kCameras,
                                                       loopFrames_)
               : std::make_unique<dvr::e2e::Simulator>(env_, kCameras, kFrameRate, loopFrames_);
    ASSERT_TRUE(sim_->Ready()) << sim_->Errors();
    viewer_ = dvr::e2e::InstallProgram(dvr::e2e::ViewerProgram());
  }

  // A profile whose one site is the simulator, camera p in tile p.
  int StoreProfile(const char* name) {
    CProfileStore store;
    const int index = store.SaveProfile(-1, name, "pw");
    SITE_INFO site{};
    std::snprintf(site.key, sizeof site.key, "S1");
    std::snprintf(site.address, sizeof site.address, "127.0.0.1");
    std::strcpy(site.user, "admin");
    std::strcpy(site.password, "admin");
    site.ports[0] = static_cast<DWORD>(sim_->Port("live"));
    site.ports[1] = static_cast<DWORD>(sim_->Port("tools"));
    site.ports[2] = static_cast<DWORD>(sim_->Port("sound"));
    site.ports[3] = static_cast<DWORD>(sim_->Port("setup"));
    site.ports[6] = static_cast<DWORD>(sim_->Port("live2"));
    store.SaveSites(index, 1, &site);
    store.SavePositions(index, 0, "S1", 0, nullptr);
    return index;
  }

  SkinBox Skin(int element) const { return dvr::e2e::SkinRect(viewer_, kSkin, element); }

  // Clicks the middle of a skin element of the main window.
  void Press(unsigned long window, int element) {
    const SkinBox b = Skin(element);
    ASSERT_FALSE(b.Empty()) << "element " << element;
    x_->Click(window, b.X(), b.Y());
  }

  // The login window (the viewer's title, the login element's size).
  unsigned long WaitLogin() {
    const SkinBox b = Skin(kSkinLoginWindow);
    const unsigned long w = x_->WaitWindow("Lyskor", 60, b.Width(), b.Height());
    if (w) {
      EXPECT_TRUE(x_->WaitSettled(w));
    }
    return w;
  }

  unsigned long WaitMain() { return x_->WaitWindow("Lyskor", 60, 1024, 768); }

  // What a field of the login window shows now.
  Picture Field(unsigned long login, int element) {
    const SkinBox b = Skin(element);
    return x_->Capture(login).Crop(b.left, b.top, b.Width(), b.Height());
  }

  // Logs in from the login window with the profile shown and password pw,
  // as a person does: types once the field has the keyboard (its caret
  // shows), and presses Login once the field shows what was typed. Keys
  // typed before the program took the click into the field would go to
  // the control that had the keyboard before.
  void LogIn(unsigned long login) {
    Press(login, kSkinLoginPassword);
    ASSERT_TRUE(dvr::testing::Eventually([&] { return InkColumns(Field(login, kSkinLoginPassword)) > 0; }, 30))
        << "the password field shows no caret";
    x_->Type("pw");
    // Two masked characters are far wider than the caret.
    ASSERT_TRUE(dvr::testing::Eventually([&] { return InkColumns(Field(login, kSkinLoginPassword)) >= 5; }, 30))
        << "the password field does not show what was typed";
    Press(login, kSkinLoginLogin);
  }

  // From the start of a run to its main window alone on screen: logs in
  // from the login window and waits until the login window, which holds
  // the main window disabled while it shows, has gone, so the main window
  // takes clicks.
  void LogInToMain(dvr::e2e::ProgramRun& run, unsigned long* main) {
    ASSERT_TRUE(run.Started());
    const unsigned long login = WaitLogin();
    ASSERT_NE(login, 0u) << run.Errors();
    ASSERT_NO_FATAL_FAILURE(LogIn(login));
    *main = WaitMain();
    ASSERT_NE(*main, 0u) << run.Errors();
    ASSERT_TRUE(x_->WaitNoWindowId(login, 60)) << "the login window stays\n" << x_->Describe();
  }

  // What the cells of the video area show, row by row, for a square split
  // of `side` x `side`.
  std::vector<CellLook> Cells(unsigned long main, int side) {
    const Picture screen = x_->Capture(main);
    const SkinBox area = Skin(kSkinVideoArea);
    std::vector<CellLook> cells;
    const int w = area.Width() / side, h = area.Height() / side;
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c)
        // The lower middle of the cell: below the caption and the camera's mark.
        cells.push_back(Look(screen.Crop(area.left + c * w + w / 5, area.top + r * h + h / 2, w * 3 / 5, h / 3)));
    return cells;
  }

  // Waits until the cells' liveness is `live` ('1' live, '0' empty), each
  // cell unlike the same cell in `unlike` (the page before) when given.
  bool Shows(unsigned long main, int side, const std::string& live, std::vector<CellLook>* seen,
             const std::vector<CellLook>& unlike = {}) {
    return dvr::testing::Eventually(
        [&] {
          *seen = Cells(main, side);
          for (std::size_t i = 0; i < seen->size(); ++i) {
            if ((*seen)[i].live != (live[i] == '1')) return false;
            if (i < unlike.size() && unlike[i].live && Alike((*seen)[i], unlike[i])) return false;
          }
          // Different cameras side by side.
          for (std::size_t i = 1; i < seen->size(); ++i)
            if ((*seen)[i].live && Alike((*seen)[i], (*seen)[i - 1])) return false;
          return true;
        },
        30);
  }

  // Exit asks first; Enter answers the question's default, Yes, and the
  // program ends with code 0.
  void ExitAnsweredYes(unsigned long main, dvr::e2e::ProgramRun& run) {
    const std::vector<unsigned long> before = x_->AllWindows();
    Press(main, kButtonExit);
    const unsigned long question = NewWindow(before, 20);
    ASSERT_NE(question, 0u) << "Exit asked nothing (the window saved as "
                            << (x_->Capture(main).SavePng(snapshots_ / "after_exit.png"), "after_exit.png") << ")\n"
                            << x_->Describe();
    x_->Focus(question);
    x_->Keys({"Return"});
    EXPECT_EQ(run.WaitExit(60), 0) << run.Errors();
  }

  // A window that was not among `before`, once it shows and holds still;
  // 0 when none came within `seconds`.
  unsigned long NewWindow(const std::vector<unsigned long>& before, int seconds) {
    unsigned long found = 0;
    if (!dvr::testing::Eventually(
            [&] {
              for (unsigned long w : x_->AllWindows())
                if (std::find(before.begin(), before.end(), w) == before.end()) found = w;
              return found != 0;
            },
            seconds))
      return 0;
    return x_->WaitSettled(found) ? found : 0;
  }

  // Right-clicks tile 1 (at a quarter of the video area) and picks item `item` (0
  // Record, 1 Snapshot) of the menu that opens.
  void TileMenu(unsigned long main, int item) {
    const SkinBox area = Skin(kSkinVideoArea);
    const std::vector<unsigned long> before = x_->AllWindows();
    x_->Click(main, area.left + area.Width() / 4, area.top + area.Height() / 4, 3);
    const unsigned long menu = NewWindow(before, 20);
    ASSERT_NE(menu, 0u) << "the tile's menu did not open\n" << x_->Describe();
    x_->Click(menu, x_->Box(menu).width / 2, 2 + item * kMenuRow + kMenuRow / 2);
    ASSERT_TRUE(x_->WaitNoWindowId(menu, 20)) << "the tile's menu stays";
  }

  // From the start of a run to tile 1 alone, live. One tile: the recorder
  // sends the one camera shown, so the viewer keeps up with it even when
  // the machine is loaded, and what the simulator wrote is what the tile
  // has received.
  void LogInToOneLiveTile(dvr::e2e::ProgramRun& run, unsigned long* main) {
    ASSERT_NO_FATAL_FAILURE(LogInToMain(run, main));
    std::vector<CellLook> seen;
    Press(*main, kButtonSplit1);
    ASSERT_TRUE(Shows(*main, 1, "1", &seen)) << Join(seen);
  }

  // Tile 1's recordings in the profile's recording folder.
  static std::vector<fs::path> Recordings() {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dvr::SystemRoot() / "drives" / "c"))
      if (entry.path().extension() == ".mp4" && entry.path().filename().string().rfind("P1_", 0) == 0)
        found.push_back(entry.path());
    return found;
  }

  int loopFrames_ = 90;  // set before SetUp
  bool answerEachRequest_ = false;  // set before SetUp: a recorder that sends only when asked
  std::unique_ptr<dvr::e2e::Simulator> sim_;
  fs::path viewer_;
};

TEST_F(ViewerOnScreen, SplitsPagesLogoutIntoAnotherProfile) {
  const int shop = StoreProfile("shop");
  StoreProfile("night");
  CProfileStore().SetLastProfile(shop);
  dvr::e2e::ProgramRun run(viewer_, {}, env_);
  unsigned long main = 0;
  ASSERT_NO_FATAL_FAILURE(LogInToMain(run, &main));

  std::vector<CellLook> seen, page1;
  Press(main, kButtonSplit1 + 1);  // 4
  EXPECT_TRUE(Shows(main, 2, "1111", &seen)) << Join(seen);
  page1 = seen;
  Press(main, kButtonNextPage);  // cameras 5 to 8
  EXPECT_TRUE(Shows(main, 2, "1111", &seen, page1)) << Join(seen);
  Press(main, kButtonSplit1 + 3);  // 9: eight cameras, then a cell without one
  EXPECT_TRUE(Shows(main, 3, "111111110", &seen)) << Join(seen);
  EXPECT_GE(ConnectRecords("shop"), 1);

  // The five control panels: each panel button shows its own panel in the
  // panel area (the program opens with the speed panel), and the PTZ
  // panel's Preset shows the preset keypad beside the video.
  const SkinBox area = Skin(kSkinPacingPanel);
  // The panel area once it holds still: a capture in the middle of a
  // repaint would show half a panel.
  auto panel = [&] {
    Picture last, now = x_->Capture(main).Crop(area.left, area.top, area.Width(), area.Height());
    for (int i = 0; i < 50 && dvr::e2e::DifferentShare(now, last, 0) > 0; ++i) {
      last = std::move(now);
      now = x_->Capture(main).Crop(area.left, area.top, area.Width(), area.Height());
    }
    return now;
  };
  const struct {
    const char* name;
    int button;
  } panels[] = {{"PTZ", kButtonPtzPanel}, {"Colour", kButtonColourPanel}, {"Display", kButtonDisplayPanel},
                {"Speed", kButtonSpeedPanel}};
  std::vector<Picture> looks = {panel()};
  for (const auto& p : panels) {
    SCOPED_TRACE(p.name);
    Press(main, p.button);
    Picture now;
    // Unlike every panel shown before it (the speed panel, shown first, last).
    EXPECT_TRUE(dvr::testing::Eventually(
        [&] {
          now = panel();
          // A panel is drawn: not the plain fill an empty area shows (the
          // panels' text is drawn without smoothing: few colours).
          std::vector<std::uint32_t> colours = now.pixels;
          std::sort(colours.begin(), colours.end());
          if (std::unique(colours.begin(), colours.end()) - colours.begin() < 3) return false;
          for (std::size_t i = p.button == kButtonSpeedPanel ? 1 : 0; i < looks.size(); ++i)
            if (dvr::e2e::DifferentShare(now, looks[i]) < 0.01) return false;
          return true;
        },
        15));
    looks.push_back(now);
  }
  EXPECT_LT(dvr::e2e::DifferentShare(looks.front(), looks.back()), 0.05) << "the speed panel looks otherwise again";
  Press(main, kButtonPtzPanel);
  const SkinBox preset = Skin(96);  // the PTZ panel's Preset, in the panel
  const SkinBox pad = Skin(kSkinPresetPad);
  const Picture padBefore = x_->Capture(main).Crop(pad.left, pad.top, pad.Width(), pad.Height());
  ASSERT_TRUE(dvr::testing::Eventually([&] { return dvr::e2e::DifferentShare(panel(), looks[1]) < 0.05; }, 15));
  x_->Click(main, area.left + preset.X(), area.top + preset.Y());
  EXPECT_TRUE(dvr::testing::Eventually(
      [&] {
        return dvr::e2e::DifferentShare(x_->Capture(main).Crop(pad.left, pad.top, pad.Width(), pad.Height()),
                                        padBefore) > 0.2;
      },
      15))
      << "the preset keypad did not show";

  // Logout: the login window again, where the drop list offers the other profile.
  Press(main, kButtonLogout);
  const unsigned long login = WaitLogin();
  ASSERT_NE(login, 0u);
  Picture shopName;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return InkColumns(shopName = Field(login, kSkinLoginName)) > 6; }, 30))
      << "the profile field does not show the profile left";
  const std::vector<unsigned long> shown = x_->AllWindows();
  Press(login, kSkinLoginListButton);
  // The list opens as a window of its own, a line per profile in the order
  // made, each some 16 pixels high: "night" is the second.
  const unsigned long list = NewWindow(shown, 20);
  ASSERT_NE(list, 0u) << "the profile list did not open";
  // The profile logged in last ("shop") shows selected; "night" is the
  // line below it, found where the list draws it, not at a fixed place.
  const Picture listLook = x_->Capture(list);
  const Band line = SelectedLine(listLook);
  ASSERT_GT(line.height, 6) << "no line shows selected (list saved as "
                            << (listLook.SavePng(snapshots_ / "profile_list.png"), "profile_list.png") << ")";
  x_->Click(list, x_->Box(list).width / 2, line.top + line.height + line.height / 2);
  ASSERT_TRUE(x_->WaitNoWindowId(list, 20));
  // The profile field shows the profile picked before anything is typed:
  // picking a profile clears the password field.
  ASSERT_TRUE(dvr::testing::Eventually(
      [&] {
        const Picture now = Field(login, kSkinLoginName);
        return InkColumns(now) > 0 && dvr::e2e::DifferentShare(now, shopName) > 0.01;
      },
      30))
      << "the profile field does not show the profile picked";
  ASSERT_NO_FATAL_FAILURE(LogIn(login));
  ASSERT_TRUE(dvr::testing::Eventually([] { return ConnectRecords("night") >= 1; }, 60));
  // The profile left keeps the split it had.
  PROFILE_INFO old;
  ASSERT_EQ(CProfileStore().LoadProfile(shop, old, FALSE), 1);
  EXPECT_EQ(old.general.split, 9);
  CProfileStore().FreeSites(old);

  main = WaitMain();
  ASSERT_NE(main, 0u);
  ASSERT_TRUE(x_->WaitNoWindowId(login, 60)) << "the login window stays\n" << x_->Describe();
}

// Exit with live pictures on screen: the question opens at the first click
// (the click that focuses the window counts), and the program ends cleanly
// although windows close while other threads still wake the display.
TEST_F(ViewerOnScreen, ExitAnsweredYesEndsTheProgram) {
  const int shop = StoreProfile("shop");
  CProfileStore().SetLastProfile(shop);
  dvr::e2e::ProgramRun run(viewer_, {}, env_);
  unsigned long main = 0;
  ASSERT_NO_FATAL_FAILURE(LogInToMain(run, &main));
  ASSERT_TRUE(dvr::testing::Eventually([] { return ConnectRecords("shop") >= 1; }, 60));
  ExitAnsweredYes(main, run);
}

// The tile's right-click menu: a snapshot saved from the snapshot window
// is a JPEG of the camera's picture size, and a recording of a few seconds
// lasts as long as it was recorded and keeps every picture the tile got.
// A short loop (one key picture each): a recording of a few seconds holds
// it many times over, however slowly a loaded machine sends.
constexpr int kLoopFrames = 30;

class ViewerTileMenu : public ViewerOnScreen {
 protected:
  ViewerTileMenu() { loopFrames_ = kLoopFrames; }
};

TEST_F(ViewerTileMenu, SnapshotAndRecording) {
  const int shop = StoreProfile("shop");
  CProfileStore().SetLastProfile(shop);
  dvr::e2e::ProgramRun run(viewer_, {}, env_);
  unsigned long main = 0;
  ASSERT_NO_FATAL_FAILURE(LogInToOneLiveTile(run, &main));

  // Snapshot: its window, a double-click into it, the file's name typed.
  ASSERT_NO_FATAL_FAILURE(TileMenu(main, 1));
  const unsigned long snapshot = x_->WaitWindow("Snapshot", 30);
  ASSERT_NE(snapshot, 0u) << "no snapshot window\n" << x_->Describe();
  ASSERT_TRUE(x_->WaitSettled(snapshot));
  const WindowBox box = x_->Box(snapshot);
  x_->Click(snapshot, box.width / 2, box.height / 2, 1, 2);
  const unsigned long chooser = x_->WaitWindow("Save As", 30);
  ASSERT_NE(chooser, 0u) << "the double-click asked for no file name\n" << x_->Describe();
  ASSERT_TRUE(x_->WaitSettled(chooser));
  x_->Focus(chooser);
  // The field offers "*.JPG": the end of it, rubbed out.
  x_->Keys({"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "BackSpace"});
  x_->Type("c:\\tile1.jpg");
  x_->Keys({"Return"});
  const fs::path jpeg = dvr::SystemRoot() / "drives" / "c" / "tile1.jpg";
  JpegLook look;
  EXPECT_TRUE(dvr::testing::Eventually([&] { return (look = DecodeJpeg(jpeg)).width > 0; }, 30))
      << jpeg << " is no whole JPEG";
  EXPECT_EQ(look.width, kPictureWidth);
  EXPECT_EQ(look.height, kPictureHeight);
  EXPECT_GT(look.levels, 32) << "the snapshot is not the camera's moving picture";
  EXPECT_TRUE(x_->WaitNoWindowId(snapshot, 30)) << "the snapshot window stays after saving";

  // A recording of about six seconds from the same menu (Record checked,
  // then Record again to stop).
  auto recordings = [] { return Recordings(); };
  ASSERT_TRUE(recordings().empty());
  ASSERT_NO_FATAL_FAILURE(TileMenu(main, 0));
  const auto started = std::chrono::steady_clock::now();
  const std::vector<long long> sentBefore = sim_->LiveSent();
  ASSERT_FALSE(sentBefore.empty()) << "the simulator tells no count";
  ASSERT_TRUE(dvr::testing::Eventually([&] { return recordings().size() == 1; }, 20)) << "no recording file";
  // The length of the recording itself, not a wait for something to happen.
  std::this_thread::sleep_until(started + std::chrono::seconds(6));
  ASSERT_NO_FATAL_FAILURE(TileMenu(main, 0));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const std::vector<long long> sentAfter = sim_->LiveSent();
  ASSERT_FALSE(sentAfter.empty()) << "the simulator tells no count";
  // The file is closed by the tile's next frame or tick; ffprobe reads it then.
  TrackLook track;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return (track = Probe(recordings().front())).frames > 0; }, 30))
      << recordings().front() << ": " << track.said;
  EXPECT_NEAR(track.seconds, wall, 0.10 * wall) << track.said;
  // Every picture the tile received while recording is in the file. The
  // simulator's count over the same wall time is no measure of that: the
  // viewer reads its socket in 64 KB gulps and lags the simulator by a
  // varying number of pictures (in the kernel's buffers and the client's
  // read), so the tile's recording covers another stretch of the stream
  // than the count. Measured under load with every picture kept: the file
  // held from 20 % fewer to 55 % more pictures than that count. The stream
  // itself tells: the camera's pictures come as a loop of kLoopFrames, so
  // in a file without a gap, after the kept key picture that opens it,
  // picture i and picture i + kLoopFrames are the same picture.
  const std::vector<std::string> pictures = PictureDigests(recordings().front());
  EXPECT_EQ(static_cast<int>(pictures.size()), track.frames) << "pictures stored that do not decode";
  ASSERT_GT(pictures.size(), static_cast<std::size_t>(1 + kLoopFrames))
      << "too short a recording to tell a gap: " << pictures.size() << " pictures";
  int gaps = 0;
  for (std::size_t i = 1; i + kLoopFrames < pictures.size(); ++i)
    if (pictures[i] != pictures[i + kLoopFrames] && ++gaps <= 3)
      ADD_FAILURE() << "pictures lost between picture " << i << " and " << i + kLoopFrames << " of "
                    << pictures.size();
  EXPECT_EQ(gaps, 0);
  EXPECT_GT(sentAfter[0], sentBefore[0]) << "the simulator sent nothing while recording";
  EXPECT_GT(track.frames, 0) << track.said;
}

// A recorder that answers each live request with one JPEG picture and
// sends nothing unasked: Record in the tile's menu writes the pictures the
// tile shows, and Record again ends a file that plays.
class ViewerOnePictureRecorder : public ViewerOnScreen {
 protected:
  ViewerOnePictureRecorder() {
    answerEachRequest_ = true;
    loopFrames_ = 10;
  }
};

TEST_F(ViewerOnePictureRecorder, RecordWritesThePicturesTheTileShows) {
  const int shop = StoreProfile("shop");
  CProfileStore().SetLastProfile(shop);
  dvr::e2e::ProgramRun run(viewer_, {}, env_);
  unsigned long main = 0;
  ASSERT_NO_FATAL_FAILURE(LogInToOneLiveTile(run, &main));
  auto recordings = [] { return Recordings(); };
  ASSERT_NO_FATAL_FAILURE(TileMenu(main, 0));
  ASSERT_TRUE(dvr::testing::Eventually([&] { return recordings().size() == 1; }, 20)) << "no recording file";
  // The length of the recording itself, not a wait for something to happen.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_EQ(recordings().size(), 1u) << "the recording stopped by itself";
  ASSERT_NO_FATAL_FAILURE(TileMenu(main, 0));
  TrackLook track;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return (track = Probe(recordings().front())).frames > 5; }, 30))
      << recordings().front() << ": " << track.said;
}

}  // namespace
