// Test support for the main setup frame and the launcher: small pages
// registered by page type, the log the stand-in programs write, and a
// clock that runs through the long waits of an exit.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/base/clock.h"
#include "platform/display/input_injection.h"
#include "platform/kernel/test_support.h"
#include "platform/testing/control_driver.h"
#include "platform/ui/dialog/answer_script.h"
#include "setup/core/windows/dlg_page.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_test_support.h"

namespace corvane::core::testing {

// A page as every section page builds itself, telling which type it was
// made for and counting what happens to pages.
struct PageCounts {
  int made = 0;
  int alive = 0;
  std::vector<std::pair<WPARAM, LPARAM>> progress;  // 0xFBE received
};
inline PageCounts g_pages;

template <int Type>
class TypedPage : public CDlgPage {
 public:
  TypedPage() {
    ++g_pages.made;
    ++g_pages.alive;
  }
  ~TypedPage() override { --g_pages.alive; }
  static constexpr int kType = Type;

 protected:
  BOOL OnInitDialog() override {
    CDlgPage::OnInitDialog();
    Vizedod_14(1101, m_hWnd, 0);
    CreateControls();
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == 0xFBE) g_pages.progress.emplace_back(wParam, lParam);
    if (message == WM_DESTROY) DestroyControls();
    return CDlgPage::WindowProc(message, wParam, lParam);
  }
};

// Registers the test pages of the given types for one test, and puts back
// what was registered before.
class TestPages {
 public:
  TestPages() {
    g_pages = {};
    Keep(kPageTypeDisk, [] { return static_cast<CDlgPage*>(new TypedPage<kPageTypeDisk>); });
    Keep(kPageTypeSystem, [] { return static_cast<CDlgPage*>(new TypedPage<kPageTypeSystem>); });
    Keep(kPageTypeCamera, [] { return static_cast<CDlgPage*>(new TypedPage<kPageTypeCamera>); });
    Keep(kPageTypeSensor, [] { return static_cast<CDlgPage*>(new TypedPage<kPageTypeSensor>); });
  }
  ~TestPages() {
    for (auto& [type, maker] : saved_) RegisterPageType(type, maker);
  }

 private:
  void Keep(int type, PageMaker maker) { saved_.emplace_back(type, RegisterPageType(type, maker)); }
  std::vector<std::pair<int, PageMaker>> saved_;
};

template <int Type>
bool IsPageOfType(CDlgPage* page) {
  return dynamic_cast<TypedPage<Type>*>(page) != nullptr;
}

// Virtual time in which every wait of a second (or `shortest` ms) or more,
// up to a minute, passes at once, while shorter ones (timers, tooltips)
// stand still.
class LongWaitsPass {
 public:
  explicit LongWaitsPass(std::uint64_t shortest = 1000) : shortest_(shortest), thread_([this] { Run(); }) {}
  ~LongWaitsPass() {
    stop_ = true;
    thread_.join();
    dvr::clock::UseRealTime();
  }

 private:
  void Run() {
    while (!stop_) {
      const std::uint64_t next = dvr::clock::NextDeadline();
      const std::uint64_t now = dvr::clock::MonotonicMs();
      if (next != dvr::clock::kNever && next > now && next - now >= shortest_ && next - now <= 60000) {
        dvr::clock::Advance(next - now);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool started_ = (dvr::clock::UseVirtualTime(1'600'000'000'000'000), true);
  std::uint64_t shortest_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The lines the stand-in programs wrote: "<name> [arg]...".
inline std::vector<std::string> StartedPrograms() { return dvr::testing::ReadLines(dvr::testing::RootFile("started.txt")); }

// Waits until `count` programs have written their line.
inline bool WaitForStarted(std::size_t count) {
  return dvr::testing::Eventually([&] { return StartedPrograms().size() >= count; });
}

// The default skin loaded, the application's state cleared, the test pages
// registered and the program folder as current directory.
class SetupWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    corvane::testing::StartWithSkin(1);
    ResetApp();
    SetCurrentDirToProgramFolder();
  }
  void TearDown() override {
    vizedod::UnloadSkin();
    ResetApp();
    CWnd::DeleteTempMap();
  }
  static void ResetApp() {
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
    theApp.m_hCallerWnd = HWND();
    theApp.m_bSettingsChanged = 0;
    theApp.m_bUsersChanged = 0;
    theApp.m_nCameraHintState = 0;
  }
  TestPages pages_;
};

// Clicks the middle of a window's button.
template <class Window>
void Press(Window& window, UINT id) {
  dvr::testing::ClickOn(window.GetButton(id));
}

// The texts of the message boxes shown.
inline std::vector<std::string> MessageTexts() {
  std::vector<std::string> texts;
  for (const auto& q : dvr::script::Asked()) texts.push_back(q.text);
  return texts;
}

}  // namespace corvane::core::testing
