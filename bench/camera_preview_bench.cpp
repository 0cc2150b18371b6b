// The camera preview's I420 to BGR24 conversion (picture::ToBgr24 with the
// rows bottom-up) against libswscale's (same picture, same output) at 704 x 576 and 1920 x 1080,
// the motion test (grid mode 0) against the conversion at 704 x 576, and
// the preview window's ShowFrame of a 704 x 576 picture into a 352 x 288
// preview (through to the window's pixels) against one StretchDIBits of
// the same picture onto a memory bitmap of that size.
// Each runs several times, interleaved at random (bench/repetitions.h); ends
// with each pair's ratio, median and spread.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

extern "C" {
#include <libswscale/swscale.h>
}

#include "bench/repetitions.h"
#include "picture/convert.h"
#include "platform/mfc.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/preview_wnd.h"
#include "tools/recorder-sim/media_encode.h"

namespace {

using Bytes = std::vector<BYTE>;

struct Size {
  const char* name;
  int width, height;
};
// The names become part of the benchmark names, and main builds them again to look the results up.
// The first entry has to stay 704 x 576, since main passes it to DetectFine under a name with that
// size in it.
const Size kSizes[] = {{"704x576", 704, 576}, {"1920x1080", 1920, 1080}};

// What the preview does with the IP library's I420 pictures.
void ConvertI420ToBgr24(const BYTE* yuv, BYTE* out, int width, int height) {
  // Chroma planes are half size rounded up, so an odd width still has a sample for its last
  // column: 705 gives 353.
  const std::ptrdiff_t cw = (width + 1) / 2;
  const BYTE* u = yuv + std::ptrdiff_t{width} * height;
  // The three planes lie back to back. At 704 x 576, U starts at byte 405504 and V 352 * 288 =
  // 101376 bytes later, at 506880.
  const BYTE* v = u + cw * ((height + 1) / 2);
  const std::ptrdiff_t stride = 3 * std::ptrdiff_t{width};
  // Output starts at the last row in memory and steps backwards, so the picture's top row ends up
  // last, as a DIB with positive height expects.
  picture::ToBgr24(picture::Planar(yuv, width, u, cw, v, cw, width, height), picture::RgbFormula::kSixteenBitFraction,
                   out + (height - 1) * stride, -stride);
}

// Call it after the timing loop, when the iteration count is final. One item is one pixel, so the
// rates of different sizes can be compared.
void Pixels(benchmark::State& state, const Size& s) {
  state.SetItemsProcessed(state.iterations() * s.width * s.height);
}

// Input and output are allocated before the loop, so only the conversion is timed. ConvertSwscale
// asks for its pattern with the same arguments, which gives both sides the same work.
void ConvertOurs(benchmark::State& state, Size s) {
  const Bytes yuv = recorder_sim::PatternYuv(s.width, s.height, 5);
  Bytes out(size_t(s.width) * s.height * 3);
  for (auto _ : state) {
    ConvertI420ToBgr24(yuv.data(), out.data(), s.width, s.height);
    benchmark::DoNotOptimize(out.data());
  }
  Pixels(state, s);
}

void ConvertSwscale(benchmark::State& state, Size s) {
  const Bytes yuv = recorder_sim::PatternYuv(s.width, s.height, 5);
  // The context is built once outside the loop, which keeps its setup out of the time. Source and
  // destination sizes are equal, so this converts the format without scaling.
  SwsContext* sws = sws_getContext(s.width, s.height, AV_PIX_FMT_YUV420P, s.width, s.height, AV_PIX_FMT_BGR24,
                                   SWS_POINT, nullptr, nullptr, nullptr);
  Bytes out(size_t(s.width) * s.height * 3);
  // Plain halving agrees with the rounding up in ConvertI420ToBgr24 only for even sizes, which
  // both entries of kSizes are.
  const int cw = s.width / 2;
  const uint8_t* src[4] = {yuv.data(), yuv.data() + size_t(s.width) * s.height,
                           yuv.data() + size_t(s.width) * s.height + size_t(cw) * (s.height / 2), nullptr};
  int srcStride[4] = {s.width, cw, cw, 0};
  // Bottom-up, as ours writes it.
  uint8_t* dst[4] = {out.data() + size_t(s.width) * 3 * (s.height - 1), nullptr, nullptr, nullptr};
  int dstStride[4] = {-s.width * 3, 0, 0, 0};
  for (auto _ : state) {
    sws_scale(sws, src, srcStride, 0, s.height, dst, dstStride);
    benchmark::DoNotOptimize(out.data());
  }
  sws_freeContext(sws);
  Pixels(state, s);
}

// Two different pictures in turn, every cell in the area, changed cells
// collected: the motion test as the preview runs it.
void DetectFine(benchmark::State& state, Size s) {
  Bytes pictures[2];
  for (int i = 0; i < 2; ++i) {
    const Bytes yuv = recorder_sim::PatternYuv(s.width, s.height, i * 7);
    pictures[i].resize(size_t(s.width) * s.height * 3);
    ConvertI420ToBgr24(yuv.data(), pictures[i].data(), s.width, s.height);
  }
  CAMERAREC cam{};
  cam.MD_Compare = 1;
  cam.MD_Value = 10;
  cam.MD_Percent = 20;
  cam.MD_Base[0] = 352;
  cam.MD_Base[1] = 240;
  const RECT window{0, 0, 352, 288};
  CMotionDetector detector(TRUE, &cam, &window);
  detector.Configure(0, 0, s.width, s.height, nullptr);
  // Reused by every call: clear() keeps the capacity, so the vector's growth is paid in the early
  // iterations only.
  std::vector<RECT> cells;
  size_t i = 0;
  for (auto _ : state) {
    cells.clear();
    // Even calls get the first picture and odd calls the second, so successive calls never see the
    // same picture twice.
    const Bytes& p = pictures[i++ % 2];
    benchmark::DoNotOptimize(detector.Detect(0, p.data(), p.size(), &cells));
  }
  Pixels(state, s);
}

// Gives ShowFrame and StretchOnce identical bytes, so their ratio compares the drawing and not the
// content.
Bytes BgrPicture(int width, int height) {
  const Bytes yuv = recorder_sim::PatternYuv(width, height, 3);
  Bytes bgr(size_t(width) * height * 3);
  ConvertI420ToBgr24(yuv.data(), bgr.data(), width, height);
  return bgr;
}

void ShowFrame(benchmark::State& state) {
  const Bytes picture = BgrPicture(704, 576);
  CWnd parent;
  // The parent has to be visible for its child to be seen, and it is large enough to hold the
  // whole preview: that ends at 364 x 300 inside 400 x 320.
  parent.CreateEx(0, AfxRegisterWndClass(0, nullptr, nullptr), "page", WS_POPUP | WS_VISIBLE, 0, 0, 400, 320, HWND(),
                  nullptr);
  CPreviewWnd preview;
  // The border takes a pixel on each side: a client of 352 x 288.
  preview.Create(RECT{10, 10, 10 + 354, 10 + 290}, &parent, 1242, 16, 0, 1, 0, nullptr, RGB(0, 0, 255));
  preview.ShowWindow(SW_SHOW);
  for (auto _ : state) preview.ShowFrame(704, 576, picture.data(), static_cast<DWORD>(picture.size()), 0);
  // The windows go before the CWnd objects on the stack do, child first.
  preview.DestroyWindow();
  parent.DestroyWindow();
}

void StretchOnce(benchmark::State& state) {
  const Bytes picture = BgrPicture(704, 576);
  HDC screen = GetDC(HWND());
  HDC memory = CreateCompatibleDC(screen);
  // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would be monochrome too.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 352, 288);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 704;
  // A positive height marks the rows as bottom-up, the order BgrPicture writes.
  info.bmiHeader.biHeight = 576;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // This mode drops the surplus rows and columns without blending them; halving both ways keeps
  // one source pixel in four.
  SetStretchBltMode(memory, COLORONCOLOR);
  for (auto _ : state) {
    StretchDIBits(memory, 0, 0, 352, 288, 0, 0, 704, 576, picture.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
  // The old bitmap goes back in first, since a bitmap should not be deleted while it is selected
  // into a DC.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(HWND(), screen);
}

void PrintPair(const dvr::bench::RepetitionCollector& c, const std::string& label, const std::string& ours,
               const std::string& theirs, const char* goal) {
  // A benchmark that did not run, for example because a filter left it out, has no figures, so its
  // pair is skipped.
  if (!c.Has(ours) || !c.Has(theirs)) return;
  const dvr::bench::Spread a = c.Cpu(ours), b = c.Cpu(theirs), ratio = c.CpuRatio(ours, theirs);
  dvr::bench::PrintComparison(40, label, 8, a, b, "ours/theirs", ratio, goal);
}

}  // namespace

int main(int argc, char** argv) {
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    benchmark::RegisterBenchmark(("I420ToBgr24/Ours/" + n).c_str(), ConvertOurs, s);
    benchmark::RegisterBenchmark(("I420ToBgr24/Swscale/" + n).c_str(), ConvertSwscale, s);
  }
  benchmark::RegisterBenchmark("Detect/Fine/704x576", DetectFine, kSizes[0]);
  benchmark::RegisterBenchmark("Preview/ShowFrame/704x576to352x288", ShowFrame);
  benchmark::RegisterBenchmark("Preview/StretchDIBits/704x576to352x288", StretchOnce);
  dvr::bench::RepetitionCollector collector;
  // Fills the collector, so it has to come after every registration and before the first
  // PrintPair.
  dvr::bench::RunRepeated(argc, argv, 9, collector);
  std::printf("\nCPU time a call: median of the repetitions (minimum .. maximum; the ratio's spread pairs the\n"
              "k-th runs of both)\n");
  for (const Size& s : kSizes) {
    const std::string n = s.name;
    PrintPair(collector, "ConvertI420ToBgr24 vs swscale " + n, "I420ToBgr24/Ours/" + n, "I420ToBgr24/Swscale/" + n,
              "goal <= 1.5");
  }
  // Here the conversion is the yardstick in the "theirs" place: a ratio below 1.0 means that
  // testing a picture for motion costs less CPU than converting it.
  PrintPair(collector, "Detect (grid 0) vs the conversion 704x576", "Detect/Fine/704x576", "I420ToBgr24/Ours/704x576",
            "goal < 1.0");
  PrintPair(collector, "ShowFrame vs one StretchDIBits", "Preview/ShowFrame/704x576to352x288",
            "Preview/StretchDIBits/704x576to352x288", "goal <= 1.3");
  benchmark::Shutdown();
  return 0;
}
