// The drag image: a copy of one image in a shaped, pass-through window.
#include "platform/mfc/image_list_drag.h"

#include "platform/mfc/image_list.h"
#include "platform/mfc/wnd.h"

#include <mutex>

#include "platform/base/errors.h"
#include "platform/display/input.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/regions.h"

namespace {

constexpr const char* kClass = "DvrDragImage";

// The one drag of the process, guarded by lock. copy is set from a successful BeginDrag until
// EndDrag, window from the first successful DragEnter until EndDrag. A hidden window still exists;
// only shown tells the difference.
struct DragImage {
  // Recursive: showing and moving the window may paint it at once, and the
  // painting reads the copy.
  std::recursive_mutex lock;
  HIMAGELIST copy = nullptr;  // one image, the drag's own
  int cx = 0, cy = 0;
  POINT hotSpot{};
  POINT origin{};  // screen point that DragEnter/DragMove coordinates start from
  HWND window{};
  bool shown = false;
};

DragImage& D() {
  static auto* drag = new DragImage;
  return *drag;
}

LRESULT CALLBACK DragImageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      {
        // Holding the lock through the draw keeps EndDrag from destroying the copy while it is in
        // use. Once EndDrag has taken it, copy is null and nothing is drawn.
        std::lock_guard guard(D().lock);
        if (D().copy) ImageList_Draw(D().copy, 0, dc, 0, 0, ILD_NORMAL);
      }
      EndPaint(hwnd, &ps);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Copies image `index` of `list` into a new one-image masked list.
HIMAGELIST CopyImage(HIMAGELIST list, int index, int cx, int cy) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP image = CreateBitmap(cx, cy, 1, 32, nullptr), mask = CreateBitmap(cx, cy, 1, 32, nullptr);
  HIMAGELIST copy = nullptr;
  if (dc && image && mask) {
    HGDIOBJ old = SelectObject(dc, image);
    // A bitmap created without bits has undefined contents. The transparent draw leaves masked
    // pixels untouched, so they keep this black.
    PatBlt(dc, 0, 0, cx, cy, BLACKNESS);
    bool drawn = ImageList_Draw(list, index, dc, 0, 0, ILD_TRANSPARENT);
    SelectObject(dc, mask);
    drawn = drawn && ImageList_Draw(list, index, dc, 0, 0, ILD_MASK);
    // Takes the mask out of the DC, as the image already is, so that both bitmaps can be deleted
    // below.
    SelectObject(dc, old);
    copy = drawn ? ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 1) : nullptr;
    // The first image of a new list has index 0, so any other result means failure.
    if (copy && ImageList_Add(copy, image, mask) != 0) {
      ImageList_Destroy(copy);
      copy = nullptr;
    }
  }
  if (image) DeleteObject(image);
  if (mask) DeleteObject(mask);
  if (dc) DeleteDC(dc);
  return copy;
}

// The window's shape: the image's opaque pixels.
HRGN ShapeOf(HIMAGELIST copy, int cx, int cy) {
  IMAGEINFO info{};
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  if (!ImageList_GetImageInfo(copy, 0, &info) || !info.hbmMask) return shape;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, info.hbmMask);
  for (int y = 0; y < cy; ++y) {
    // Collects runs of black mask pixels, black being opaque. For a row of white, black, black,
    // white, black the first pass adds 1 to 3 and the second 4 to 5, right edges excluded. A row
    // that ends in white leaves a last run of no width, which is skipped.
    for (int x = 0; x < cx;) {
      while (x < cx && (GetPixel(dc, info.rcImage.left + x, y) & 0xFFFFFF) != 0) ++x;
      int start = x;
      while (x < cx && (GetPixel(dc, info.rcImage.left + x, y) & 0xFFFFFF) == 0) ++x;
      if (x > start) {
        HRGN run = CreateRectRgn(start, y, x, y + 1);
        CombineRgn(shape, shape, run, RGN_OR);
        DeleteObject(run);
      }
    }
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return shape;
}

HWND MakeWindow(DragImage& d) {
  // Runs once per process; a failed registration is remembered, and later calls then answer no
  // window.
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DragImageProc;
    wc.lpszClassName = kClass;
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return HWND();
  HWND window = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, d.cx, d.cy, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
  // The window takes over the region, so it is not deleted here. No redraw is asked for, as the
  // window is still hidden.
  if (window) SetWindowRgn(window, ShapeOf(d.copy, d.cx, d.cy), FALSE);
  return window;
}

void Place(DragImage& d, int x, int y) {
  // With origin (100, 50), point (30, 20) and hot spot (4, 4) the window's corner goes to (126,
  // 66), which puts the hot spot at (130, 70).
  SetWindowPos(d.window, HWND_TOPMOST, d.origin.x + x - d.hotSpot.x, d.origin.y + y - d.hotSpot.y, 0, 0,
               SWP_NOSIZE | SWP_NOACTIVATE);
}

BOOL NoDrag() {
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot) {
  int cx = 0, cy = 0;
  if (!ImageList_GetIconSize(himlTrack, &cx, &cy) || iTrack < 0 || iTrack >= ImageList_GetImageCount(himlTrack)) return NoDrag();
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  if (d.copy) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  // The other fields are written only once the copy exists, so a failure here leaves the next
  // BeginDrag free to start.
  d.copy = CopyImage(himlTrack, iTrack, cx, cy);
  if (!d.copy) return FALSE;
  d.cx = cx;
  d.cy = cy;
  d.hotSpot = POINT{dxHotspot, dyHotspot};
  return TRUE;
}

BOOL ImageList_DragEnter(HWND hwndLock, int x, int y) {
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  if (!d.copy) return NoDrag();
  // Stays zero for a null hwndLock, which makes x and y plain screen coordinates.
  RECT r{};
  if (hwndLock && !GetWindowRect(hwndLock, &r)) return FALSE;
  d.origin = POINT{r.left, r.top};
  // DragLeave only hides the window, so entering again reuses it with the new origin. It is placed
  // before it is shown, so it does not appear at its old position first.
  if (!d.window) d.window = MakeWindow(d);
  if (!d.window) return FALSE;
  Place(d, x, y);
  ShowWindow(d.window, SW_SHOWNOACTIVATE);
  d.shown = true;
  return TRUE;
}

BOOL ImageList_DragMove(int x, int y) {
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  if (!d.window) return NoDrag();
  Place(d, x, y);
  return TRUE;
}

BOOL ImageList_DragShowNolock(BOOL fShow) {
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  if (!d.window) return NoDrag();
  ShowWindow(d.window, fShow ? SW_SHOWNOACTIVATE : SW_HIDE);
  d.shown = fShow != FALSE;
  return TRUE;
}

// The argument is ignored, as there is only one drag window to hide. DragMove still moves it while
// it is hidden.
BOOL ImageList_DragLeave(HWND) {
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  if (!d.window) return NoDrag();
  ShowWindow(d.window, SW_HIDE);
  d.shown = false;
  return TRUE;
}

void ImageList_EndDrag() {
  DragImage& d = D();
  HWND window{};
  HIMAGELIST copy = nullptr;
  {
    // The handles are taken out under the lock and destroyed after it is released. A paint in
    // between finds no copy, and a second call finds nothing to destroy.
    std::lock_guard guard(d.lock);
    window = d.window;
    copy = d.copy;
    d.window = HWND();
    d.copy = nullptr;
    d.shown = false;
  }
  if (window) DestroyWindow(window);
  if (copy) ImageList_Destroy(copy);
}

// --- CImageList's drag members ---

BOOL CImageList::BeginDrag(int nImage, CPoint ptHotSpot) {
  return ImageList_BeginDrag(m_hImageList, nImage, ptHotSpot.x, ptHotSpot.y);
}
BOOL CImageList::DragEnter(CWnd* pWndLock, CPoint point) {
  return ImageList_DragEnter(pWndLock ? pWndLock->GetSafeHwnd() : HWND(), point.x, point.y);
}
BOOL CImageList::DragMove(CPoint pt) { return ImageList_DragMove(pt.x, pt.y); }
BOOL CImageList::DragLeave(CWnd* pWndLock) { return ImageList_DragLeave(pWndLock ? pWndLock->GetSafeHwnd() : HWND()); }
void CImageList::EndDrag() { ImageList_EndDrag(); }
BOOL CImageList::DragShowNolock(BOOL bShow) { return ImageList_DragShowNolock(bShow); }

namespace dvr {
HWND DragImageWindow() {
  DragImage& d = D();
  std::lock_guard guard(d.lock);
  return d.shown ? d.window : HWND();
}
}  // namespace dvr
