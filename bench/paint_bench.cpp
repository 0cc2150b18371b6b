// A full repaint of a 1280 x 1024 viewer window through the paint cycle:
// InvalidateRect + UpdateWindow, whose WM_PAINT StretchDIBits a 704 x 480
// bottom-up 24-bit picture into each of 36 tiles (headless display), against
// memcpy of the same destination bytes in the same run. Goal: under 8 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/camera_picture.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/paint/paint.h"
#include "platform/ui/ui.h"

namespace {

using dvr::bench::kPictureHeight;
using dvr::bench::kPictureWidth;

// Times a window's synchronous repaint against a plain memcpy of as many bytes. The repaint
// benchmark registers Tiles as the window procedure, then each iteration marks the window dirty
// and UpdateWindow runs Tiles before returning, so the whole paint falls inside the timing. Both
// benchmarks report bytes processed for the same window size, which makes their rates comparable.
constexpr int kWidth = 1280, kHeight = 1024;

LRESULT CALLBACK Tiles(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  const dvr::bench::CameraPicture& p = dvr::bench::TheCameraPicture();
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  SetStretchBltMode(dc, COLORONCOLOR);
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 6; ++col) {
      // Each edge is computed from the window size, so neighbours share it and rounding leaves no
      // gap: columns run 0, 213, 426, 640, giving widths 213, 213 and 214.
      const int x0 = col * kWidth / 6, x1 = (col + 1) * kWidth / 6;
      const int y0 = row * kHeight / 6, y1 = (row + 1) * kHeight / 6;
      StretchDIBits(dc, x0, y0, x1 - x0, y1 - y0, 0, 0, kPictureWidth, kPictureHeight, p.bits.data(), &p.info,
                    DIB_RGB_COLORS, SRCCOPY);
    }
  }
  EndPaint(hwnd, &ps);
  return 0;
}

void BM_Repaint36TilesThroughPaintCycle(benchmark::State& state) {
  // The final 0 keeps a DVR_DISPLAY already set by the caller.
  setenv("DVR_DISPLAY", "headless", 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = Tiles;
  wc.lpszClassName = "PaintBenchTiles";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(0, "PaintBenchTiles", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), nullptr,
                          nullptr, nullptr);
  // Flushes paint still pending from creation, before timing starts.
  UpdateWindow(w);
  for (auto _ : state) {
    // Without a fresh dirty region UpdateWindow would send no WM_PAINT, and the loop would time
    // nothing.
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kWidth) * kHeight * 4);
  DestroyWindow(w);
}

void BM_MemcpyOfTheWindowBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(static_cast<size_t>(kWidth) * kHeight * 4, 1), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    // Makes the compiler treat the copy as observed, so it cannot drop it.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(from.size()));
}

BENCHMARK(BM_Repaint36TilesThroughPaintCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyOfTheWindowBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
