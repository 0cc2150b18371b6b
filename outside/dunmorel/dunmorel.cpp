/*
 * Imitates a colour-key overlay with GDI. Render stores a picture, Update arms a timer on the
 * window, and the timer's callback Draw reads the window's pixels, replaces those that match the
 * key and copies the result back. All of them share one Display behind a mutex. Quadrin_Open must
 * come first, since Render and Update answer 0 until then; a close or a new open drops the kept
 * picture.
 */
#include "outside/dunmorel/dunmorel.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/win32.h"

namespace {

// One fixed id means that a second Update before the drawing replaces the pending timer, so both
// lead to a single draw.
constexpr UINT_PTR kDrawTimer = 0x0D0E;

struct Display {
  std::mutex mutex;
  bool open = false;
  std::uint32_t record[16] = {};
  HWND window;
  COLORREF key = 0;
  std::vector<std::uint8_t> picture;  // U Y V Y
  int width = 0, height = 0;
  std::atomic<int> draws{0};
};

Display& D() {
  static Display d;
  return d;
}

BYTE Clamp(int v) { return static_cast<BYTE>(std::clamp(v, 0, 255)); }

void Draw(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // Windows timers repeat until killed; this makes each Update draw once.
  KillTimer(hwnd, id);
  std::vector<std::uint8_t> picture;
  int pw, ph;
  COLORREF key;
  {
    std::lock_guard lock(D().mutex);
    // The display may have been closed or opened on another window since the timer was set.
    if (!D().open || D().window != hwnd || D().picture.empty()) return;
    // Copied so that a Render from another thread cannot change the picture during drawing.
    picture = D().picture;
    pw = D().width;
    ph = D().height;
    key = D().key;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  const int w = client.right, h = client.bottom;
  if (w <= 0 || h <= 0) return;
  HDC window = GetDC(hwnd);
  HDC memory = CreateCompatibleDC(window);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  // A negative height makes the bitmap top-down, so row y in memory is row y of the client area.
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP surface = CreateDIBSection(window, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, surface);
  BitBlt(memory, 0, 0, w, h, window, 0, 0, SRCCOPY);
  auto* px = static_cast<std::uint8_t*>(bits);
  const std::uint8_t kb = GetBValue(key), kg = GetGValue(key), kr = GetRValue(key);
  for (int y = 0; y < h && px; ++y) {
    // Nearest-row scaling: with 480 picture rows on 240 window rows, y 100 takes row 200.
    const int sy = y * ph / h;
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
      if (p[0] != kb || p[1] != kg || p[2] != kr) continue;
      const int sx = x * pw / w;
      // Two neighbouring pixels share U and V in four bytes. Column 5 uses the pair starting at
      // column 4 and takes its brightness from byte 3.
      const std::uint8_t* pair = &picture[(static_cast<size_t>(sy) * pw + (sx & ~1)) * 2];
      const int luma = pair[(sx & 1) ? 3 : 1] - 16, u = pair[0] - 128, v = pair[2] - 128;
      // Video-range YUV to RGB in fixed point, scaled by 256, with 128 added for rounding.
      // Brightness 235 without colour gives (298 * 219 + 128) >> 8 = 255.
      p[0] = Clamp((298 * luma + 516 * u + 128) >> 8);
      p[1] = Clamp((298 * luma - 100 * u - 208 * v + 128) >> 8);
      p[2] = Clamp((298 * luma + 409 * v + 128) >> 8);
    }
  }
  BitBlt(window, 0, 0, w, h, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteObject(surface);
  DeleteDC(memory);
  ReleaseDC(hwnd, window);
  ++D().draws;
}

}  // namespace

extern "C" {

int DunmorelFake_OpenRecord(std::uint32_t* words) {
  std::lock_guard lock(D().mutex);
  if (words) std::memcpy(words, D().record, sizeof D().record);
  return D().open ? 1 : 0;
}

int DunmorelFake_DrawCount() { return D().draws; }

int Quadrin_Open(const std::uint32_t* record) {
  if (!record) return 0;
  std::lock_guard lock(D().mutex);
  std::memcpy(D().record, record, sizeof D().record);
  D().window = HWND(record[2]);
  D().key = record[5];
  D().open = true;
  D().picture.clear();
  D().draws = 0;
  return 1;
}

int Quadrin_Close() {
  std::lock_guard lock(D().mutex);
  D().open = false;
  D().picture.clear();
  return 1;
}

int Quadrin_Render(int channel, int width, int height, const std::uint8_t* pixels) {
  // The limit of 4096 each way keeps the copy below to at most 32 MiB.
  if (channel != 0 || width <= 0 || height <= 0 || width > 4096 || height > 4096 || !pixels) return 0;
  std::lock_guard lock(D().mutex);
  if (!D().open) return 0;
  D().picture.assign(pixels, pixels + static_cast<size_t>(width) * height * 2);
  D().width = width;
  D().height = height;
  return 1;
}

// The rectangle is only checked for null; Draw covers the whole client area.
int Quadrin_Update(const RECT* screen) {
  HWND window;
  {
    std::lock_guard lock(D().mutex);
    if (!D().open || !screen) return 0;
    window = D().window;
  }
  // After the window's own paint, whose pixels carry the key.
  return SetTimer(window, kDrawTimer, 0, &Draw) ? 1 : 0;
}

int Quadrin_SetSplite(int) { return 1; }

#define DUNMOREL_UNUSED(name) \
  int name() { return 0; }
DUNMOREL_UNUSED(Quadrin_SetSpliteEx)
DUNMOREL_UNUSED(Quadrin_FieldRender)
DUNMOREL_UNUSED(Quadrin_ColorRender)
DUNMOREL_UNUSED(Quadrin_BitmapRender)
DUNMOREL_UNUSED(Quadrin_LoadBitmap)
DUNMOREL_UNUSED(Quadrin_UnloadBitmap)
DUNMOREL_UNUSED(Quadrin_SetText)
DUNMOREL_UNUSED(Quadrin_ClearText)
DUNMOREL_UNUSED(Quadrin_GetSurfaceParam)
DUNMOREL_UNUSED(Quadrin_DeflateSrcRect)

}  // extern "C"
