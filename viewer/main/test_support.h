// Helpers of the viewer's tests: files of the test's system root by their
// Windows paths, and JPEG files decoded again.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "outside/ijl/ijl.h"
#include "platform/files/host_path.h"

namespace lyskor::testing {

inline std::filesystem::path Host(const char* windowsPath) {
  std::filesystem::path host;
  EXPECT_TRUE(dvr::HostPath(windowsPath, &host)) << windowsPath;
  return host;
}

inline std::string ReadRootFile(const char* windowsPath) {
  std::ifstream in(Host(windowsPath), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteRootFile(const char* windowsPath, const std::string& bytes) {
  std::ofstream(Host(windowsPath), std::ios::binary | std::ios::trunc) << bytes;
}

// `size` bytes of JPEG data decoded to B, G, R rows, top row first.
inline std::vector<BYTE> DecodeJpeg(const std::string& jpeg, std::size_t size, int width, int height) {
  std::vector<BYTE> out(static_cast<std::size_t>(width) * height * 3);
  JPEG_CORE_PROPERTIES props;
  ijlInit(&props);
  props.JPGBytes = reinterpret_cast<const std::uint8_t*>(jpeg.data());
  props.JPGSizeBytes = static_cast<int>(size);
  props.DIBBytes = out.data();
  props.DIBCapacity = out.size();
  props.DIBWidth = width;
  props.DIBHeight = -height;
  EXPECT_EQ(ijlRead(&props, IJL_JBUFF_READWHOLEIMAGE), IJL_OK);
  ijlFree(&props);
  return out;
}

}  // namespace lyskor::testing
