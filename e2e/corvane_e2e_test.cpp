// Corvane run whole on a virtual X display, driven with a real pointer and
// keyboard: sections opened from the launcher, a value changed and kept by
// OK, nothing kept by Close; a user added on the users page; the first
// login on an empty user store. What stays behind is checked: the screen
// against the page shown before, the window's own picture, the settings
// file, the change log and the registry's user store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/on_screen_test.h"
#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "platform/files/system_root.h"
#include "platform/registry/registry.h"
#include "platform/testing/eventually.h"

namespace {

namespace fs = std::filesystem;
using dvr::e2e::Picture;

constexpr char kUserStoreKey[] = "SOFTWARE\\VB and VBA Program Settings\\ZulmDVR\\User\\";

// Where the launcher's section pages stand (they open below its buttons)
// and their shared buttons, in the page's own coordinates.
constexpr int kPageTop = 110;
constexpr int kPageWidth = 1024, kPageHeight = 658;
struct Point {
  int x, y;
};
constexpr Point kPageClose{970, 22};
constexpr Point kPageOk{785, 630};

std::optional<std::string> UserValue(const std::string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kUserStoreKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  char data[1024] = {};
  DWORD size = sizeof data - 1;
  const LSTATUS status = RegQueryValueEx(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return std::string(data, strnlen(data, size));
}

// The stored users' values ("id,scrambled password,rights,...").
std::vector<std::string> StoredUsers() {
  std::vector<std::string> users;
  for (int i = 0; i < 100; ++i)
    if (auto v = UserValue(std::to_string(i))) users.push_back(*v);
  return users;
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
    ASSERT_NE(launcher_, 0u) << run_->Errors();
    ASSERT_TRUE(x_->WaitSettled(launcher_));
    blank_ = Description();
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
};

// Pixels that differ between two pictures of a page.
int Differing(const Picture& a, const Picture& b) {
  return static_cast<int>(dvr::e2e::DifferentShare(a, b) * static_cast<double>(a.pixels.size()) + 0.5);
}
// A caret blinks in the focused field (a line of some 15 pixels): pages
// that differ in fewer pixels than a check mark show the same values.
bool Same(const Picture& a, const Picture& b) { return !a.Empty() && a.width == b.width && Differing(a, b) < 20; }
// The neighbourhood of a control, where its change shows.
Picture Around(const Picture& page, Point p) { return page.Crop(p.x - 20, p.y - 12, 40, 24); }
bool Changed(const Picture& a, const Picture& b, Point p) { return Differing(Around(a, p), Around(b, p)) > 8; }

TEST_F(CorvaneOnScreen, AValueChangedAndOkIsKeptAndCloseKeepsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartLocal());
  const fs::path settings = RootFile("windows/Tobrin.dat");
  struct Case {
    const char* what;
    int section;
    Point change;  // a check box of the page
  } cases[] = {
      {"System: Watchdog", 2, {531, 207}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unsigned long page = Open(c.section);
    ASSERT_NE(page, 0u);
    const Picture before = Look(page);
    x_->Click(page, c.change.x, c.change.y);
    Picture changed;
    ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(changed = Look(page), before, c.change); }, 10));
    const std::string storedBefore = dvr::e2e::ReadText(settings);
    x_->Click(page, kPageOk.x, kPageOk.y);
    ASSERT_TRUE(Closed(page));
    EXPECT_NE(dvr::e2e::ReadText(settings), storedBefore);

    page = Open(c.section);
    ASSERT_NE(page, 0u);
    Picture reopened;
    EXPECT_TRUE(dvr::testing::Eventually([&] { return Same(reopened = Look(page), changed); }, 10))
        << Differing(reopened, changed);

    // Changed back, then closed: the stored value stays the changed one.
    x_->Click(page, c.change.x, c.change.y);
    ASSERT_TRUE(dvr::testing::Eventually([&] { return Changed(Look(page), changed, c.change); }, 10));
    const std::string storedChanged = dvr::e2e::ReadText(settings);
    x_->Click(page, kPageClose.x, kPageClose.y);
    ASSERT_TRUE(Closed(page));
    EXPECT_EQ(dvr::e2e::ReadText(settings), storedChanged);
    page = Open(c.section);
    ASSERT_NE(page, 0u);
    EXPECT_TRUE(dvr::testing::Eventually([&] { return Same(reopened = Look(page), changed); }, 10))
        << Differing(reopened, changed);

    // The screen shows what the page itself painted: its own picture, saved
    // as it closes, is what the X server showed.
    const Picture shown = Look(page);
    x_->Click(page, kPageClose.x, kPageClose.y);
    ASSERT_TRUE(Closed(page));
    Picture own;
    for (const auto& entry : fs::directory_iterator(snapshots_)) {
      Picture p = Picture::FromPng(entry.path());
      if (p.width == kPageWidth && p.height == kPageHeight && fs::last_write_time(entry) >= fs::last_write_time(settings))
        own = p;
    }
    ASSERT_FALSE(own.Empty());
    // Close itself is drawn pressed in the last picture; the rest is alike.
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
      << run_->Errors();
  ASSERT_TRUE(x_->WaitSettled(login));
  const auto element = [&](int id) { return dvr::e2e::SkinRect(program_, "LoginMSkin.ini", id); };
  x_->Click(login, element(11302).X(), element(11302).Y());  // ID
  x_->Type("chief");
  x_->Click(login, element(11303).X(), element(11303).Y());  // password
  x_->Type("s3cret");
  x_->Click(login, element(11304).X(), element(11304).Y());  // Log in
  // The setup opens for the new administrator.
  ASSERT_NE(x_->WaitWindow("DVR Setting", 90, 1024, 768), 0u) << run_->Errors();
  const std::vector<std::string> users = StoredUsers();
  ASSERT_EQ(users.size(), 2u);
  EXPECT_EQ(users[0].rfind("chief,", 0), 0u) << users[0];
  EXPECT_NE(users[0].find(",11111110FFFFFFFF"), std::string::npos) << users[0];
  EXPECT_EQ(users[1].rfind("vexar,", 0), 0u) << users[1];
  EXPECT_NE(users[1].find(",00000002FFFFFFFF"), std::string::npos) << users[1];
}

}  // namespace
