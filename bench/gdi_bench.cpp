// The viewer's tile path: a 704 x 480 bottom-up 24-bit camera picture
// stretched onto 32-bit surfaces with StretchDIBits (COLORONCOLOR), shrunk,
// enlarged, and painted as 36 tiles over a 1280 x 1024 window; each against
// memcpy of the same destination bytes in the same run. The goal is a
// 36-tile repaint under 8 ms (36 channels at 30 frames per second on one
// core).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/camera_picture.h"
#include "platform/gdi/gdi.h"

namespace {

using dvr::bench::kPictureHeight;
using dvr::bench::kPictureWidth;

// A memory DC with a width x height bitmap.
struct Surface {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Surface(int w, int h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    old = SelectObject(dc, bitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
  }
  ~Surface() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void StretchOne(benchmark::State& state, int w, int h) {
  const dvr::bench::CameraPicture& p = dvr::bench::TheCameraPicture();
  Surface s(w, h);
  for (auto _ : state) {
    const int rows = StretchDIBits(s.dc, 0, 0, w, h, 0, 0, kPictureWidth, kPictureHeight, p.bits.data(), &p.info,
                                   DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(w) * h * 4);
}

void BM_StretchDIBits_352x240(benchmark::State& state) { StretchOne(state, 352, 240); }
void BM_StretchDIBits_1408x960(benchmark::State& state) { StretchOne(state, 1408, 960); }

void BM_StretchDIBits_36Tiles_1280x1024(benchmark::State& state) {
  const dvr::bench::CameraPicture& p = dvr::bench::TheCameraPicture();
  Surface s(1280, 1024);
  for (auto _ : state) {
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col < 6; ++col) {
        const int x0 = col * 1280 / 6, x1 = (col + 1) * 1280 / 6;
        const int y0 = row * 1024 / 6, y1 = (row + 1) * 1024 / 6;
        StretchDIBits(s.dc, x0, y0, x1 - x0, y1 - y0, 0, 0, kPictureWidth, kPictureHeight, p.bits.data(), &p.info,
                      DIB_RGB_COLORS, SRCCOPY);
      }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 1280ll * 1024 * 4);
}

void MemcpyOf(benchmark::State& state, size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void BM_Memcpy_352x240x4(benchmark::State& state) { MemcpyOf(state, 352ull * 240 * 4); }
void BM_Memcpy_1408x960x4(benchmark::State& state) { MemcpyOf(state, 1408ull * 960 * 4); }
void BM_Memcpy_1280x1024x4(benchmark::State& state) { MemcpyOf(state, 1280ull * 1024 * 4); }

BENCHMARK(BM_StretchDIBits_352x240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_352x240x4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchDIBits_1408x960)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_1408x960x4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchDIBits_36Tiles_1280x1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy_1280x1024x4)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
