// The camera picture the painting benchmarks draw: 704 x 480, bottom-up,
// 24 bits a pixel, of random bytes (the same ones in every run), built once.
//
// Header-only, for the bench programs.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"

namespace dvr::bench {

constexpr int kPictureWidth = 704, kPictureHeight = 480;

struct CameraPicture {
  BITMAPINFO info{};
  std::vector<std::uint8_t> bits;
  CameraPicture() {
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kPictureWidth, kPictureHeight, 1, 24, BI_RGB,
                      static_cast<DWORD>(kPictureWidth * 3 * kPictureHeight), 0, 0, 0, 0};
    bits.resize(static_cast<size_t>(kPictureWidth) * 3 * kPictureHeight);
    std::mt19937 random(7);
    for (auto& b : bits) b = static_cast<std::uint8_t>(random());
  }
};

inline const CameraPicture& TheCameraPicture() {
  static CameraPicture picture;
  return picture;
}

}  // namespace dvr::bench
