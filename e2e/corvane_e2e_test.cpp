// Corvane run whole on a virtual X display, driven with a real pointer and
// keyboard: sections opened from the launcher, a value changed and kept by
// OK, nothing kept by Close; a user added on the users page; the first
// login on an empty user store. What stays behind is checked: the screen
// against the page shown before, the window's own picture, the settings
// file, the change log and the registry's user store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/on_screen_test.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "platform/files/system_root.h"
#include "platform/registry/registry.h"
#include "platform/testing/eventually.h"
#include "setup/core/users/user_store_test_support.h"

namespace {

namespace fs = std::filesystem;
using dvr::e2e::Picture;

// Where the launcher's section pages stand (they open below its buttons)
// and their shared buttons, in the page's own coordinates.
constexpr int kPageTop = 110;
constexpr int kPageWidth = 1024, kPageHeight = 658;
struct Point {
  int x, y;
};
constexpr Point kPageClose{970, 22};
constexpr Point kPageOk{785, 630};

// The stored users' values ("id,scrambled password,rights,...").
std::vector<std::string> StoredUsers() {
  std::vector<std::string> users;
  for (int i = 0; i < 100; ++i)
    if (auto v = corvane::testing::StoreValue(std::to_string(i))) users.push_back(*v);
  return users;
}

// Pixels that differ between two pictures of a page.
int Differing(const Picture& a, const Picture& b) {
  return static_cast<int>(dvr::e2e::DifferentShare(a, b) * static_cast<double>(a.pixels.size()) + 0.5);
}

fs::path RootFile(const std::string& relative) { return dvr::SystemRoot() / "drives" / "c" / relative; }

class CorvaneOnScreen : public dvr::e2e::testing::OnScreenTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OnScreenTest::SetUp());
    if (IsSkipped()) return;
    program_ = dvr::e2e::InstallProgram(dvr::e2e::SetupProgram());
  }

  // Starts `Corvane 1` and waits for its launcher.
  void StartLocal() {
    run_ = std::make_unique<dvr::e2e::ProgramRun>(program_, std::vector<std::string>{"1"}, env_);
    ASSERT_TRUE(run_->Started());
    launcher_ = x_->WaitWindow("DVR Setting", 90, 1024, 768);
    ASSERT_NE(launcher_, 0u) << Why();
    ASSERT_TRUE(x_->WaitSettled(launcher_));
    blank_ = Description();
    for (int section = 1; section <= 7; ++section) enabled_[section] = ButtonLook(section);
  }

  // For a failed wait for a window: whether the program still runs, the
  // windows on the screen and what the program wrote to its error output.
  std::string Why() {
    return std::string("the program ") + (run_->Running() ? "runs" : "ended") + ", windows:" + x_->Describe() + "\n" +
           run_->Errors();
  }

  // A section button as the launcher draws it now (greyed while disabled).
  Picture ButtonLook(int section) {
    const Point p = SectionButton(section);
    return x_->Capture(launcher_).Crop(p.x - 40, p.y - 12, 80, 24);
  }

  // The section buttons stand in a row of 100-pixel steps from x 12.
  static Point SectionButton(int section) { return {59 + 100 * (section - 1), 54}; }

  // The seven lines below the buttons where the launcher describes the
  // section button the pointer is on.
  Picture Description() { return x_->Capture(launcher_).Crop(40, 178, 944, 196); }

  // Points at a section's button and waits until the launcher describes
  // it: the description changes only when the button itself takes the
  // pointer, which a disabled button does not. (The launcher disables a
  // section's button while its page runs and enables it a moment after
  // the page has gone, with no change on screen: a click in that moment
  // would be lost.) `unlike` is what the lines must differ from when this
  // section's description has not been seen yet.
  bool PointAt(int section, const Picture& unlike) {
    x_->MoveTo(launcher_, SectionButton(section).x, SectionButton(section).y);
    // The launcher describes sections 1 to 6; the POS section's button is
    // waited for until it shows enabled again.
    if (section == 7)
      return dvr::testing::Eventually([&] { return Differing(ButtonLook(7), enabled_[7]) == 0; }, 30);
    Picture last = Description();
    auto known = described_.find(section);
    return dvr::testing::Eventually(
        [&] {
          Picture now = Description();
          const bool still = dvr::e2e::DifferentShare(now, last, 0) == 0;
          last = std::move(now);
          if (!still) return false;
          if (known != described_.end()) return dvr::e2e::DifferentShare(last, known->second, 0) < 0.001;
          if (dvr::e2e::DifferentShare(last, unlike, 0) < 0.001) return false;
          described_[section] = last;
          return true;
        },
        30);
  }

  // Opens a section by a click on its launcher button; the page's window.
  unsigned long Open(int section) {
    // Another section's button first, so that pointing at this one changes
    // the description whichever section the launcher described last.
    const int other = section == 1 ? 2 : 1;
    auto seen = described_.find(section);
    EXPECT_TRUE(PointAt(other, seen == described_.end() ? blank_ : seen->second)) << "section " << other;
    EXPECT_TRUE(PointAt(section, described_[other])) << "section " << section;
    x_->Click(launcher_, SectionButton(section).x, SectionButton(section).y);
    unsigned long page = 0;
    EXPECT_TRUE(dvr::testing::Eventually(
        [&] {
          for (unsigned long w : x_->AllWindows()) {
            const dvr::e2e::WindowBox b = x_->Box(w);
            if (b.y == kPageTop && b.width == kPageWidth && b.height == kPageHeight) page = w;
          }
          return page != 0;
        },
        30))
        << "section " << section << ", windows:" << x_->Describe() << "\n" << run_->Errors();
    if (page) {
      EXPECT_TRUE(x_->WaitSettled(page));
    }
    return page;
  }

  bool Closed(unsigned long page) {
    return dvr::testing::Eventually([&] { return x_->Box(page).width == 0; }, 30);
  }

  // The page as the screen shows it, the text caret's column left out.
  Picture Look(unsigned long page) { return x_->Capture(page); }

  std::unique_ptr<dvr::e2e::ProgramRun> run_;
  fs::path program_;
  unsigned long launcher_ = 0;
  Picture blank_;  // the description lines before any section was pointed at
  std::map<int, Picture> described_;  // each section's description once seen
  std::map<int, Picture> enabled_;    // each section button's enabled look
};

// A caret blinks in the focused field (a line of some 15 pixels): pages
// that differ in fewer pixels than a check mark show the same values.
bool Same(const Picture& a, const Picture& b) { return !a.Empty() && a.width == b.width && Differing(a, b) < 20; }

// The columns of a picture that hold dark ink (text on a light row).
int InkWidth(const Picture& p) {
  int columns = 0;
  for (int x = 0; x < p.width; ++x) {
    bool ink = false;
    for (int y = 0; y < p.height && !ink; ++y) {
      const std::uint32_t c = p.At(x, y);
      ink = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 3 * 96;
    }
    columns += ink;
  }
  return columns;
}

// A part of a page, in the page's coordinates.
struct Area {
  int x, y, width, height;
};
// The neighbourhood of a control, where its change shows.
Area Around(Point p) { return {p.x - 20, p.y - 12, 40, 24}; }
Picture Part(const Picture& page, Area a) { return page.Crop(a.x, a.y, a.width, a.height); }
bool Changed(const Picture& a, const Picture& b, Area area) { return Differing(Part(a, area), Part(b, area)) > 8; }

// What the program keeps: every file of the system root with its bytes
// (the registry is a file there too), but the pictures the windows leave as
// they close and the runs' own output.
std::map<fs::path, std::string> Kept() {
  std::map<fs::path, std::string> files;
  const fs::path root = dvr::SystemRoot();
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path relative = it->path().lexically_relative(root);
    // The pictures the pages leave, and the platform's run state (window
    // handles, locks) kept while a program runs.
    if (it->is_directory() && (relative == "snapshots" || relative == "run")) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string extension = it->path().extension().string();
    // SQLite's shared-memory index of the registry changes on reading too.
    if (!it->is_regular_file() || extension == ".out" || extension == ".err" || extension == ".db-shm") continue;
    // The installed programs and their shared objects: large, and never written.
    const auto permissions = it->status().permissions();
    if (extension == ".so" || (permissions & fs::perms::owner_exec) != fs::perms::none) continue;
    files[relative] = dvr::e2e::ReadText(it->path());
  }
  return files;
}

// The files that differ between two states, for a failure's message.
std::string KeptChanges(const std::map<fs::path, std::string>& a, const std::map<fs::path, std::string>& b) {
  std::string out;
  for (const auto& [path, bytes] : a)
    if (!b.count(path) || b.at(path) != bytes) out += " " + path.string();
  for (const auto& [path, bytes] : b)
    if (!a.count(path)) out += " +" + path.string();
  return out.empty() ? " none" : out;
}

// A value changed on each section's page, as the operator changes it.
struct Section {
  const char* what;
  int section;
  // Makes a change; `round` 0 the first, 1 a second one that differs from it.
  std::function<void(dvr::e2e::XSession&, unsigned long page, int round)> change;
  Area shows;      // where the change shows on the page
  Point leave;     // the button that keeps: OK, or Close on a page without OK
  bool cancelable; // tried: a second change left by Close keeps nothing
};

// A check box clicked; clicked again it is as before.
std::function<void(dvr::e2e::XSession&, unsigned long, int)> Tick(Point p) {
  return [p](dvr::e2e::XSession& x, unsigned long page, int) { x.Click(page, p.x, p.y); };
}

// A user typed and added.
void AddUser(dvr::e2e::XSession& x, unsigned long page, int) {
  x.Click(page, 240, 85);  // User ID
  x.Type("guard");
  x.Click(page, 240, 119);  // Password
  x.Type("pw12");
  x.Click(page, 240, 153);  // Confirm
  x.Type("pw12");
  x.Click(page, 747, 581);  // Add
}

// The disk page's day limit switched on with a number of days typed (a
// limit of 0 days is no limit).
void DayLimit(dvr::e2e::XSession& x, unsigned long page, int) {
  x.Click(page, 817, 521);  // Day limit
  x.Click(page, 855, 551);  // its days
  x.Keys({"End", "BackSpace", "BackSpace", "BackSpace"});
  x.Type("7");
}

// A device added on the POS page's device tab ("New Device", its name
// being edited), taken as it is with Enter.
void AddDevice(dvr::e2e::XSession& x, unsigned long page, int) {
  x.Click(page, 384, 134);  // Add
  x.Keys({"Return"});
}

const Section kSections[] = {
    // The disk page has no OK: its day limit is kept as the page closes.
    {"Disk: day limit", 1, DayLimit, {800, 510, 110, 54}, kPageClose, false},
    {"System: watchdog", 2, Tick({531, 207}), Around({531, 207}), kPageOk, true},
    {"Camera: store image only", 3, Tick({23, 377}), Around({23, 377}), kPageOk, true},
    {"Sensor: use", 4, Tick({337, 123}), Around({337, 123}), kPageOk, true},
    {"Backup: overwrite the oldest", 5, Tick({711, 115}), Around({711, 115}), kPageOk, true},
    // The user list's first lines. Reopened, the page shows the stored user
    // chosen, its ID locked: a second user cannot be typed as the first
    // was, so Close is not tried here.
    {"Users: a user added", 6, AddUser, {30, 305, 950, 40}, kPageOk, false},
    // The device list's first lines.
    {"POS: a device added", 7, AddDevice, {42, 142, 258, 40}, kPageOk, true},
};

// Each section opened from the launcher with the pointer: a value changed
// and kept by OK is shown again when the page reopens, and one changed
// after it and left by Close is not kept. The screen shows what the page
// itself painted (its own picture, saved as it closes).
// A suite per section: each starts the program of its own, and ctest runs
// them side by side, each on its own display.
class CorvaneSectionOnScreen : public CorvaneOnScreen {
 protected:
  void Check(const Section& c);
};

void CorvaneSectionOnScreen::Check(const Section& c) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  {
    SCOPED_TRACE(c.what);
    unsigned long page = Open(c.section);
    ASSERT_NE(page, 0u);
    const Picture before = Look(page);
    c.change(*x_, page, 0);
    Picture changed, last;
    // The change shows, and the page holds still after it.
    ASSERT_TRUE(dvr::testing::Eventually(
        [&] {
          last = std::move(changed);
          changed = Look(page);
          return Changed(changed, before, c.shows) && Same(changed, last);
        },
        15));
    const auto keptBefore = Kept();
    x_->Click(page, c.leave.x, c.leave.y);
    ASSERT_TRUE(Closed(page));
    const auto keptChanged = Kept();
    EXPECT_TRUE(keptChanged != keptBefore) << "nothing was stored";

    // Reopened, the page shows the change (a list's new row shows without
    // the selection it had when added, so the page as it opens is the
    // measure of what it keeps).
    page = Open(c.section);
    ASSERT_NE(page, 0u);
    Picture reopened, kept;
    EXPECT_TRUE(dvr::testing::Eventually(
        [&] {
          reopened = Look(page);
          const bool still = Same(Part(reopened, c.shows), Part(kept, c.shows));
          kept = reopened;
          return still && Changed(reopened, before, c.shows);
        },
        15))
        << "the change does not show after reopening: " << Differing(Part(reopened, c.shows), Part(before, c.shows));

    if (c.cancelable) {
      // Changed again, then closed: nothing is stored, and the page shows
      // the kept value again.
      c.change(*x_, page, 1);
      ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(Look(page), kept, c.shows); }, 15));
      x_->Click(page, kPageClose.x, kPageClose.y);
      ASSERT_TRUE(Closed(page));
      const auto keptAfter = Kept();
      EXPECT_TRUE(keptAfter == keptChanged) << "Close stored:" << KeptChanges(keptAfter, keptChanged);
      page = Open(c.section);
      ASSERT_NE(page, 0u);
      EXPECT_TRUE(dvr::testing::Eventually([&] { return Same(Part(reopened = Look(page), c.shows), Part(kept, c.shows)); }, 10))
          << Differing(Part(reopened, c.shows), Part(kept, c.shows));
    }

    // The page's closing picture is compared with the screen as the page
    // closes: Close held down, once the press has shown. The press takes the
    // keyboard, so a field that had it (the users page's Channels) no longer
    // shows its text selected; whether that paint came before the page
    // closed depended on whether the release was handled before the page
    // was idle, which made one run in two differ from a picture taken before
    // the press.
    const Picture unpressed = Look(page);
    const auto closing = fs::file_time_type::clock::now();
    x_->Press(page, kPageClose.x, kPageClose.y);
    const Area closeArea{kPageClose.x - 48, kPageClose.y - 16, 96, 32};
    Picture shown, previous;
    const bool pressed = dvr::testing::Eventually(
        [&] {
          previous = std::move(shown);
          shown = Look(page);
          return Changed(shown, unpressed, closeArea) && Same(shown, previous);
        },
        15);
    x_->Release();
    ASSERT_TRUE(pressed) << "Close does not show pressed";
    ASSERT_TRUE(Closed(page));
    Picture own;
    ASSERT_TRUE(dvr::testing::Eventually(
        [&] {
          for (const auto& entry : fs::directory_iterator(snapshots_)) {
            if (fs::last_write_time(entry) < closing) continue;
            Picture p = Picture::FromPng(entry.path());
            if (p.width == kPageWidth && p.height == kPageHeight) own = std::move(p);
          }
          return !own.Empty();
        },
        10))
        << "the page left no picture of itself";
    // Close itself, pressed in both, is left out; the rest is alike.
    auto withoutClose = [](Picture p) {
      for (int y = kPageClose.y - 16; y < kPageClose.y + 16; ++y)
        for (int x = kPageClose.x - 48; x < kPageClose.x + 48; ++x)
          if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<std::size_t>(y) * p.width + x] = 0;
      return p;
    };
    // The caret may be in either phase of its blink in the two pictures.
    EXPECT_LT(Differing(withoutClose(own), withoutClose(shown)), 60);
  }
}

class CorvaneDiskSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneDiskSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[0]); }
class CorvaneSystemSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneSystemSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[1]); }
class CorvaneCameraSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneCameraSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[2]); }
class CorvaneSensorSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneSensorSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[3]); }
class CorvaneBackupSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneBackupSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[4]); }
class CorvaneUsersSection : public CorvaneSectionOnScreen {};
TEST_F(CorvaneUsersSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[5]); }
class CorvanePosSection : public CorvaneSectionOnScreen {};
TEST_F(CorvanePosSection, KeepsAValueByOkAndNothingByClose) { Check(kSections[6]); }

// A device added on the POS page and renamed in place (its name typed over
// "New Device", Enter) is stored under the name typed, and the page shows
// it so when it opens again.
TEST_F(CorvaneOnScreen, PosDeviceRenamedInPlaceIsStoredByItsNewName) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  unsigned long page = Open(7);
  ASSERT_NE(page, 0u);
  const Area list{42, 142, 258, 20};
  const Picture before = Look(page);
  x_->Click(page, 384, 134);  // Add: the new row's name is being edited
  Picture added;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(added = Look(page), before, list); }, 15));
  x_->Keys({"ctrl+a"});
  x_->Type("Till1");
  x_->Keys({"Return"});
  Picture renamed;
  ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(renamed = Look(page), added, list); }, 15))
      << "the typed name does not show";
  x_->Click(page, kPageOk.x, kPageOk.y);
  ASSERT_TRUE(Closed(page));
  bool stored = false;
  for (const auto& [path, bytes] : Kept()) stored = stored || bytes.find("Till1") != std::string::npos;
  EXPECT_TRUE(stored) << "no file holds the name typed";

  page = Open(7);
  ASSERT_NE(page, 0u);
  ASSERT_TRUE(x_->WaitSettled(page));
  // The first row reads "Till1" (some 25 pixels of ink in the list's
  // font), not "NewDevice" (some 55).
  const int ink = InkWidth(Part(Look(page), list));
  EXPECT_GT(ink, 5) << "the device list shows no device";
  EXPECT_LT(ink, 40) << "the device list does not show the name typed";
  x_->Click(page, kPageClose.x, kPageClose.y);
  ASSERT_TRUE(Closed(page));
}

// A window that showed since `before` was taken (0 when none did within
// `seconds`).
unsigned long NewWindow(dvr::e2e::XSession& x, const std::vector<unsigned long>& before, int seconds = 30) {
  unsigned long shown = 0;
  dvr::testing::Eventually(
      [&] {
        for (unsigned long w : x.AllWindows()) {
          if (std::find(before.begin(), before.end(), w) == before.end() && x.Box(w).width > 0) shown = w;
        }
        return shown != 0;
      },
      seconds);
  return shown;
}

// Whether `inner`'s top-left corner lies on `outer`.
bool Over(const dvr::e2e::WindowBox& inner, const dvr::e2e::WindowBox& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x < outer.x + outer.width &&
         inner.y < outer.y + outer.height;
}

std::string Place(const dvr::e2e::WindowBox& b) {
  return std::to_string(b.width) + "x" + std::to_string(b.height) + " at " + std::to_string(b.x) + "," +
         std::to_string(b.y);
}

// On a screen larger than the recorder's, a popup a page opens stands over
// that page, not in the screen's corner over the launcher's buttons.
struct PopupCase {
  const char* what;
  int section;
  std::vector<Point> clicks;  // in the page, the last one opening the popup
};

const PopupCase kPopups[] = {
    // Picture view, the motion event switched on, then its actions.
    {"Camera: motion actions", 3, {{253, 57}, {638, 534}, {814, 534}}},
    // The relay hour schedule switched on, then its actions button.
    {"System: relay hour schedule", 2, {{534, 459}, {947, 458}}},
};

class CorvanePopupPlace : public CorvaneOnScreen {
 protected:
  void Check(const PopupCase& c) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(StartLocal());
    const unsigned long page = Open(c.section);
    ASSERT_NE(page, 0u);
    for (size_t i = 0; i + 1 < c.clicks.size(); ++i) {
      x_->Click(page, c.clicks[i].x, c.clicks[i].y);
      ASSERT_TRUE(x_->WaitSettled(page));
    }
    const std::vector<unsigned long> before = x_->AllWindows();
    x_->Click(page, c.clicks.back().x, c.clicks.back().y);
    const unsigned long popup = NewWindow(*x_, before);
    ASSERT_NE(popup, 0u) << Why();
    ASSERT_TRUE(x_->WaitSettled(popup));
    const dvr::e2e::WindowBox box = x_->Box(popup), under = x_->Box(page);
    EXPECT_TRUE(Over(box, under)) << "the popup " << Place(box) << ", its page " << Place(under);
  }
};

class CorvaneCameraPopup : public CorvanePopupPlace {};
TEST_F(CorvaneCameraPopup, OpensOverItsPage) { Check(kPopups[0]); }
class CorvaneSystemPopup : public CorvanePopupPlace {};
TEST_F(CorvaneSystemPopup, OpensOverItsPage) { Check(kPopups[1]); }

// The value of `key` in section `section` of the settings file as the
// program left it ("" when absent).
std::string StoredValue(const std::string& section, const std::string& key) {
  for (const auto& [path, bytes] : Kept()) {
    std::string name = path.filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name != "tobrin.dat") continue;
    std::istringstream lines(bytes);
    bool in = false;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line[0] == '[') in = line == "[" + section + "]";
      if (in && line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
  }
  return "";
}

// On a fresh store camera 1's quality is the record's 60, beyond the
// slider's 1 to 10. The operator renames the camera and keeps it by OK:
// the quality is written back as it was, and shows so when the page opens
// again.
TEST_F(CorvaneOnScreen, ACameraRenamedKeepsTheQualityItHad) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  unsigned long page = Open(3);
  ASSERT_NE(page, 0u);
  const Area quality{132, 236, 124, 26};  // the slider and its field
  const Area name{104, 170, 150, 20};
  const Picture before = Look(page);
  x_->Click(page, 179, 180);
  x_->Keys({"End"});
  x_->Keys(std::vector<std::string>(20, "BackSpace"));
  x_->Type("Gate");
  ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(Look(page), before, name); }, 15));
  x_->Click(page, kPageOk.x, kPageOk.y);
  ASSERT_TRUE(Closed(page));
  EXPECT_EQ(StoredValue("Camera1", "CAMERA_NAME"), "Gate");
  EXPECT_EQ(StoredValue("Camera1", "COMPRESS_RATE"), "60");

  page = Open(3);
  ASSERT_NE(page, 0u);
  Picture reopened;
  EXPECT_TRUE(dvr::testing::Eventually([&] { return Same(Part(reopened = Look(page), quality), Part(before, quality)); }, 10))
      << "the quality shows otherwise: " << Differing(Part(reopened, quality), Part(before, quality));
}

// The launcher's Exit ends the program with status 0 and no reason of a
// failure on its error output: scripts that start the setup read a normal
// end.
TEST_F(CorvaneOnScreen, ExitEndsTheProgramWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  const dvr::e2e::SkinBox exit = dvr::e2e::SkinRect(program_, "Corvane.ini", 2010);
  ASSERT_FALSE(exit.Empty());
  x_->Click(launcher_, exit.X(), exit.Y());
  // Started with "1", the setup starts the recorder's program again as it
  // ends; that program is not installed here, which a box says.
  const unsigned long box = x_->WaitWindow("DVR Setup", 60);
  ASSERT_NE(box, 0u) << Why();
  ASSERT_TRUE(x_->WaitSettled(box));
  x_->Focus(box);
  x_->Keys({"Return"});
  EXPECT_EQ(run_->WaitExit(60), 0) << Why();
  EXPECT_EQ(run_->Errors().find("Corvane: "), std::string::npos) << run_->Errors();
}

// A user typed into a fresh users page and added with the pointer is in the
// store after OK, and the change log grew.
TEST_F(CorvaneOnScreen, UsersPageAddsAUserTypedOnAFreshPage) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  const std::size_t logBefore = dvr::e2e::ReadText(RootFile("SettingLog.dat")).size();
  const unsigned long page = Open(6);
  ASSERT_NE(page, 0u);
  x_->Click(page, 240, 85);  // User ID
  x_->Type("guard");
  x_->Keys({"Tab"});
  x_->Type("pw12");
  x_->Click(page, 240, 153);  // Confirm, by the pointer
  x_->Type("pw12");
  x_->Click(page, 747, 581);  // Add
  x_->Click(page, kPageOk.x, kPageOk.y);
  ASSERT_TRUE(Closed(page));
  bool found = false;
  for (const std::string& u : StoredUsers()) found = found || u.rfind("guard,", 0) == 0;
  EXPECT_TRUE(found);
  EXPECT_GT(dvr::e2e::ReadText(RootFile("SettingLog.dat")).size(), logBefore);
}

// `Corvane` with login on an empty store: the first ID and password typed
// become the administrator, with the restricted account beside it.
TEST_F(CorvaneOnScreen, TheFirstLoginOnAnEmptyStoreMakesTheAccounts) {
  // The setup with login runs only for an administrator of the host.
  if (::geteuid() != 0) GTEST_SKIP() << "the setup with login needs root or an administrators' group";
  ASSERT_TRUE(StoredUsers().empty());
  run_ = std::make_unique<dvr::e2e::ProgramRun>(program_, std::vector<std::string>{}, env_);
  ASSERT_TRUE(run_->Started());
  // The login window has no caption: it is found by its skin's size.
  const dvr::e2e::SkinBox frame = dvr::e2e::SkinRect(program_, "LoginMSkin.ini", 11301);
  unsigned long login = 0;
  ASSERT_TRUE(dvr::testing::Eventually(
      [&] {
        for (unsigned long w : x_->AllWindows()) {
          const dvr::e2e::WindowBox b = x_->Box(w);
          if (b.width == frame.Width() && b.height == frame.Height()) login = w;
        }
        return login != 0;
      },
      90))
      << Why();
  ASSERT_TRUE(x_->WaitSettled(login));
  const auto element = [&](int id) { return dvr::e2e::SkinRect(program_, "LoginMSkin.ini", id); };
  x_->Click(login, element(11302).X(), element(11302).Y());  // ID
  x_->Type("chief");
  x_->Click(login, element(11303).X(), element(11303).Y());  // password
  x_->Type("s3cret");
  x_->Click(login, element(11304).X(), element(11304).Y());  // Log in
  // The setup opens for the new administrator.
  ASSERT_NE(x_->WaitWindow("DVR Setting", 90, 1024, 768), 0u) << Why();
  const std::vector<std::string> users = StoredUsers();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].rfind("chief,", 0), 0u) << users[0];
  EXPECT_NE(users[0].find(",11111110FFFFFFFF"), std::string::npos) << users[0];
  EXPECT_EQ(users[1].rfind("vexar,", 0), 0u) << users[1];
  EXPECT_NE(users[1].find(",00000002FFFFFFFF"), std::string::npos) << users[1];
}

}  // namespace
