// Test support: the camera page's tests start from the default skin in
// program mode 0 and leave the program mode as they found it; the board
// stand-in's log is read through its own exports.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "outside/vizedod/ordinals.h"
#include "platform/kernel/module.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "setup/camera/camera_test_support.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera::testing {

class CameraPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Vizedod_1(kSkin, nullptr, 0), 1);
    theApp.m_nProgramMode = 0;
    theApp.m_nStartSection = 0;
  }
  void TearDown() override { theApp.m_nProgramMode = 0; }
};

// The board stand-in's own controls, reached in the module the page loads.
class BoardFake {
 public:
  BoardFake() : module_(LoadLibrary("Corribex.dll")) {
    if (module_) reinterpret_cast<void (*)()>(GetProcAddress(module_, "CorribexFake_Reset"))();
  }
  ~BoardFake() {
    if (module_) {
      reinterpret_cast<void (*)()>(GetProcAddress(module_, "CorribexFake_Reset"))();
      FreeLibrary(module_);
    }
  }
  bool Loaded() const { return module_ != nullptr; }
  void Configure(int boards, int cameras) {
    reinterpret_cast<void (*)(int, int)>(GetProcAddress(module_, "CorribexFake_Configure"))(boards, cameras);
  }
  std::vector<std::string> Lines() const {
    auto read = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(module_, "CorribexFake_ReadLog"));
    std::vector<char> text(static_cast<size_t>(read(nullptr, 0)) + 1);
    read(text.data(), static_cast<int>(text.size()));
    std::vector<std::string> lines;
    std::istringstream in(text.data());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Calls(const std::string& name) const {
    std::vector<std::string> found;
    for (const std::string& l : Lines()) {
      if (l.rfind(name + " ", 0) == 0 || l == name) found.push_back(l);
    }
    return found;
  }

 private:
  HMODULE module_;
};

// Byte `at` of a record logged as "... #<hex>".
inline int RecordByte(const std::string& line, size_t at) {
  const size_t hex = line.find('#');
  return std::stoi(line.substr(hex + 1 + 2 * at, 2), nullptr, 16);
}

}  // namespace corvane::camera::testing
