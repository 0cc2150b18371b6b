// A full repaint of the grid control through the paint cycle
// (InvalidateRect + UpdateWindow, double-buffered WM_PAINT): 1,000 rows x
// 40 columns of text with a fixed heading row and column, scrolled to the
// middle both ways, in a 1280 x 1024 window on the headless display;
// against a window of the same size whose WM_PAINT is one FillSolidRect,
// in the same run. Goal: under 5 ms, so that scrolling stays fluid.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "setup/controls/grid/grid_ctrl.h"

namespace {

constexpr int kWidth = 1280, kHeight = 1024, kRows = 1000, kCols = 40;

HWND MakeHost(WNDPROC proc, const char* name) {
  setenv("DVR_DISPLAY", "headless", 0);
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  RegisterClass(&wc);
  return CreateWindowEx(0, name, "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, HWND(), nullptr, nullptr,
                        nullptr);
}

void BM_GridRepaintScrolledToMiddle(benchmark::State& state) {
  HWND host = MakeHost(&DefWindowProc, "GridBenchHost");
  CGridCtrl grid(kRows, kCols, 1, 1);
  grid.Create(CRect(0, 0, kWidth, kHeight), CWnd::FromHandle(host), 1, WS_CHILD | WS_VISIBLE);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      CString text;
      text.Format("%d:%d", row, col);
      grid.SetItemText(row, col, text);
    }
  }
  grid.ResetScrollBars();
  grid.SetScrollPosition(SB_VERT, (grid.GetTotalHeight() - kHeight) / 2);
  grid.SetScrollPosition(SB_HORZ, (grid.GetTotalWidth() - kWidth) / 2);
  grid.UpdateWindow();
  for (auto _ : state) {
    grid.InvalidateRect(nullptr, FALSE);
    grid.UpdateWindow();
  }
  const GridCellRange visible = grid.GetVisibleScrollRange();
  state.counters["cells"] = static_cast<double>(visible.GetRowSpan() * visible.GetColSpan());
  state.counters["top_row"] = visible.m_nMinRow;
  grid.DestroyWindow();
  DestroyWindow(host);
}

LRESULT CALLBACK Filled(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  PAINTSTRUCT ps;
  CDC* dc = CDC::FromHandle(BeginPaint(hwnd, &ps));
  dc->FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 255, 255));
  EndPaint(hwnd, &ps);
  return 0;
}

void BM_FillSolidRectOfTheSameWindow(benchmark::State& state) {
  HWND w = MakeHost(&Filled, "GridBenchFilled");
  UpdateWindow(w);
  for (auto _ : state) {
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
  }
  DestroyWindow(w);
}

}  // namespace

BENCHMARK(BM_GridRepaintScrolledToMiddle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillSolidRectOfTheSameWindow)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
