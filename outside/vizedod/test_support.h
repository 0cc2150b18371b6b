// Helpers of the skin engine's tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "outside/vizedod/ordinals.h"
#include "platform/files/host_path.h"

namespace vizedod::testing {

inline constexpr const char* kCorvaneSkin = "C:\\Program Files\\DVR\\skin\\Corvane.ini";
inline constexpr const char* kLoginSkin = "C:\\Program Files\\DVR\\skin\\LoginMSkin.ini";

// Writes `text` as C:\skins\<name> and answers that Windows path.
inline std::string WriteSkinFile(const std::string& name, const std::string& text) {
  const std::string windowsPath = "C:\\skins\\" + name;
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath.c_str(), &host));
  std::filesystem::create_directories(host.parent_path());
  std::ofstream(host, std::ios::binary) << text;
  return windowsPath;
}

// Loads for one test and unloads after it, so no skin leaks into the next.
class LoadedSkin {
 public:
  explicit LoadedSkin(const std::string& path, const char* picture = nullptr)
      : result_(Vizedod_1(path.c_str(), picture, 1)) {}
  ~LoadedSkin() { UnloadSkin(); }
  bool Ok() const { return result_ >= 1; }

 private:
  int result_;
};

}  // namespace vizedod::testing
