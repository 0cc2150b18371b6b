// The base of every end-to-end test: its own virtual X display (skipped
// where Xvfb or xdotool is missing), a snapshot folder in the test's system
// root and the environment the programs run in.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/x_session.h"
#include "platform/files/system_root.h"

namespace dvr::e2e::testing {

class OnScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "Xvfb or xdotool is missing";
    x_ = std::make_unique<XSession>();
    ASSERT_TRUE(x_->Ok()) << x_->Failure();
    snapshots_ = dvr::SystemRoot() / "snapshots";
    std::filesystem::create_directories(snapshots_);
    env_ = ProgramEnvironment(x_->Environment(), snapshots_);
  }

  std::unique_ptr<XSession> x_;
  std::filesystem::path snapshots_;
  std::vector<std::string> env_;
};

}  // namespace dvr::e2e::testing
