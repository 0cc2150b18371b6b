/*
 * Answers queries for system colours, brushes, metrics and parameters from constants, with the
 * screen size taken from dvr::ScreenSize(). Colours come from one table, which also feeds the
 * brushes; these are created on first request and cached for the life of the process. UiFont
 * supplies the fonts that SystemParametersInfo reports.
 */
#include "platform/gdi/system_metrics.h"

#include <cstring>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/gdi/dc_target.h"
#include "platform/gdi/gdi_objects.h"

namespace {

constexpr int kColorCount = 31;

// Indexed by the COLOR_ constants, five to a row: COLOR_BTNFACE, 15, is the first entry of the
// fourth row.
constexpr COLORREF kColors[kColorCount] = {
    RGB(212, 208, 200), RGB(58, 110, 165), RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),      RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),  RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),      RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),   RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),    RGB(166, 202, 240), RGB(192, 192, 192), RGB(10, 36, 106),
    RGB(212, 208, 200),
};

LOGFONT UiFont(LONG weight = FW_NORMAL) {
  LOGFONT lf{};
  // Character height in pixels, about 8 points at 96 dots per inch: 8 * 96 / 72 = 10.7.
  lf.lfHeight = -11;
  lf.lfWeight = weight;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "Tahoma");
  return lf;
}

}  // namespace

DWORD GetSysColor(int index) { return index >= 0 && index < kColorCount ? kColors[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  static std::mutex lock;
  static HBRUSH brushes[kColorCount] = {};
  if (index < 0 || index >= kColorCount) return nullptr;
  // Held across both the check and the creation, so two threads cannot register separate brushes
  // for one colour.
  std::lock_guard guard(lock);
  if (!brushes[index]) {
    auto brush = std::make_shared<dvr::BrushObject>(LOGBRUSH{BS_SOLID, kColors[index], 0});
    // Marks the brush as system-owned; the cached handle must outlive a caller's DeleteObject.
    brush->stock = true;
    brushes[index] = static_cast<HBRUSH>(dvr::RegisterGdiObject(brush));
  }
  return brushes[index];
}

int GetSystemMetrics(int index) {
  const SIZE screen = dvr::ScreenSize();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN:
    case SM_CXMAXIMIZED: return screen.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXIMIZED: return screen.cy;
    case SM_CXFULLSCREEN: return screen.cx;
    // The screen height less the caption height of 18 returned for SM_CYCAPTION.
    case SM_CYFULLSCREEN: return screen.cy - 18;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYCAPTION:
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CYSMCAPTION: return 15;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS: return 1;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    // The same value as the virtual screen origin above, so a caller cannot tell an unknown index
    // from a real 0.
    default: return 0;
  }
}

BOOL SystemParametersInfo(UINT action, UINT param, PVOID value, UINT) {
  // Checked once for all actions, since each of them writes through value.
  if (!value) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (action) {
    case SPI_GETWORKAREA: {
      const SIZE s = dvr::ScreenSize();
      *static_cast<RECT*>(value) = {0, 0, s.cx, s.cy};
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      auto* m = static_cast<NONCLIENTMETRICS*>(value);
      // The size is verified before anything is written, so a caller with a structure of another
      // size gets an error instead of an overrun. On success the whole structure is replaced,
      // cbSize included.
      if (m->cbSize != sizeof(NONCLIENTMETRICS) || (param != 0 && param != sizeof(NONCLIENTMETRICS))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
      }
      *m = NONCLIENTMETRICS{sizeof(NONCLIENTMETRICS), 1, 16, 16, 18, 18, UiFont(FW_BOLD), 12, 15, UiFont(FW_BOLD),
                            18, 19, UiFont(), UiFont(), UiFont()};
      return TRUE;
    }
    case SPI_GETICONTITLELOGFONT: *static_cast<LOGFONT*>(value) = UiFont(); return TRUE;
    case SPI_GETWHEELSCROLLLINES: *static_cast<UINT*>(value) = 3; return TRUE;
    case SPI_GETFONTSMOOTHING: *static_cast<BOOL*>(value) = FALSE; return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}
