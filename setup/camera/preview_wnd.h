// The camera page's preview window: shows the live picture of the selected
// camera (or a colour, the background bitmap, a message) and lets the
// operator draw the camera's motion area and mask area with the mouse,
// corners snapped to the motion detector's cells. Over the picture it
// draws the motion regions, the mask region, the cells a motion test found
// changed and a corner text while motion is detected.
//
// Pictures: image format 0 is a 24-bit BGR picture the window scales
// itself (a negative height means the first row is the top row); formats 1
// and 2 are drawn by the display library Dunmorel into the window's
// colour-keyed area.
//
// Threads: ShowFrame may come from any thread (the capture libraries', the
// network client's): it copies the picture under the window's own lock and
// has the window's thread draw it; only that thread ever draws. Every
// other operation runs on the window's thread.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "picture/scale.h"
#include "platform/mfc.h"
#include "setup/camera/dunmorel_dll.h"

class CMotionDetector;

// Display flags.
inline constexpr DWORD kPreviewMotionRegions = 0x01;
inline constexpr DWORD kPreviewEditing = 0x02;
inline constexpr DWORD kPreviewMotionTest = 0x04;
inline constexpr DWORD kPreviewChangedCells = 0x08;
inline constexpr DWORD kPreviewMaskRegion = 0x10;

// Skin text shown when no more rectangles may be drawn.
inline constexpr int kTooManyAreasText = 593;

class CPreviewWnd : public CWnd {
 public:
  static constexpr int kRegionCount = 4;
  static constexpr int kMaxMotionRects = 40;  // a drag starts only up to this many
  static constexpr int kMaxMaskRects = 4;
  static constexpr int kDrawnMaskRects = 6;

  CPreviewWnd();
  ~CPreviewWnd() override;

  // Creates the child window (style 0x50800000, text "DETECTED") hidden;
  // loads the background bitmap (may be null); for image format 1 or 2
  // binds and opens the display library. The created flag: 0 when the
  // window or the display library could not be made.
  BOOL Create(const RECT& rect, CWnd* parent, UINT id, int channelCount, int imageFormat, int videoStandard,
              int overlayUpdate, const char* bitmapPath, COLORREF markColour);
  BOOL IsCreated() const { return m_bCreated; }

  // A picture of |height| rows of `width` pixels; `size` bytes at
  // `pixels` (refused when fewer than the format needs: 3 a pixel for
  // format 0, 2 for formats 1 and 2). Paint state 1.
  void ShowFrame(int width, int height, const BYTE* pixels, DWORD size, int format);
  void ShowColour(COLORREF colour);
  void ShowBackground();
  void DrawMessage(const char* text, const char* faceName, int height);

  void SetDisplayFlag(DWORD flag, BOOL on);
  DWORD GetDisplayFlags() const { return m_dwFlags; }
  void SetEditMode(int mode) { m_nEditMode = mode; }
  void SetDetector(CMotionDetector* detector) { m_pDetector = detector; }
  void SetCameraType(int type) { m_nCameraType = type; }

  void SetMotionRegions(BOOL whole, int count, const RECT* rects, BOOL raw);
  void ClearMotionRegions();
  void SetMaskArea(int drawnCount, const RECT* drawnRects, int count, const RECT* rects, BOOL raw);
  void ClearMaskArea();
  int GetMotionRectCount() const;
  int GetMotionRects(int max, RECT* out, int index) const;
  HRGN GetMotionRegion() const { return m_bRegionsLoaded ? m_hMotion[0] : nullptr; }
  int GetMaskRectCount() const;
  int GetMaskRects(int max, RECT* out, int* outDrawnCount, RECT* outDrawnRects) const;

  // Copies of the changed cells' rectangles (held by value); repaints
  // when there are any.
  void SetChangedCells(const std::vector<RECT>& cells);
  void SetCornerText(BOOL on, COLORREF colour, DWORD corners);
  DWORD GetCornerText() const { return m_dwCorners; }  // the corners it is drawn in; 0: off

  int GetPaintState() const { return m_nPaintState; }

 protected:
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void Draw(HDC target);
  // The window's two drawing surfaces of the client size: the scaled
  // picture, kept between paints, and the one the overlays are drawn on.
  void EnsureSurfaces(HDC target, const RECT& client);
  void ReleaseSurfaces();
  // Scales a 24-bit picture onto the picture surface (once, at its size).
  void StretchPicture(const BYTE* pixels, int width, int height);
  // ShowFrame of a 24-bit picture on the window's own thread.
  void ShowOwnPicture(const BYTE* pixels, int width, int height);
  // The picture surface onto the target, through the other surface when
  // overlays go over it.
  void DrawPicture(HDC target, const RECT& client);
  void DrawKeyedPicture(HDC memory, const RECT& client);
  void DrawOverlays(HDC memory, const RECT& client);
  void DrawNow();
  void Snap(POINT* p, BOOL topLeft) const;
  void AddRect(HRGN region, const RECT& r, BOOL raw);
  void RecountMotion();
  static int RectCount(HRGN region);
  void ScreenClient(RECT* out) const;

  CMotionDetector* m_pDetector = nullptr;
  int m_nCameraType = 0;
  BOOL m_bRegionsLoaded = FALSE;
  BOOL m_bCreated = FALSE;
  int m_nImageFormat = 0;
  int m_nVideoStandard = 0;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  std::atomic<int> m_nPaintState{0};  // 0 background, 1 picture, 2 colour
  BOOL m_bMotionDrag = FALSE;
  DWORD m_dwFlags = 0;
  COLORREF m_crFill = 0;
  BOOL m_bMaskDrag = FALSE;
  // The picture, guarded by m_lock: ShowFrame writes it from any thread.
  mutable std::mutex m_lock;
  std::vector<BYTE> m_picture;
  int m_nPictureWidth = 0;
  int m_nPictureHeight = 0;
  int m_nPictureFormat = 0;
  bool m_bPictureKept = false;     // m_picture is the picture shown (not an older one)
  bool m_bPicturePending = false;  // m_picture not yet on the picture surface
  picture::Bgr24ToXrgbScaler m_scaler;  // the window's thread only
  std::vector<RECT> m_changedCells;
  BOOL m_bChangedValid = FALSE;
  CDunmorelDll* m_pDisplay = nullptr;
  HBITMAP m_hBackground = nullptr;
  HRGN m_hMotion[kRegionCount] = {};
  HRGN m_hMask = nullptr;
  RECT m_rcMotionDrag{};
  RECT m_rcMaskDrag{};
  HRGN m_hMotionDrag = nullptr;
  HRGN m_hMaskDrag = nullptr;
  HBRUSH m_hFrameBrush[kRegionCount] = {};
  HBRUSH m_hHatchBrush[kRegionCount] = {};
  HBRUSH m_hMarkBrush = nullptr;
  HBRUSH m_hMaskHatch = nullptr;
  HBRUSH m_hMaskFrame = nullptr;
  RECT m_rcDrawnMask[kDrawnMaskRects] = {};
  int m_nChannelCount = 0;
  int m_nOverlayUpdate = 0;
  COLORREF m_crMark = 0;
  DWORD m_dwCorners = 0;
  COLORREF m_crCornerText = 0;
  int m_nMotionRectCount = 0;
  int m_nEditMode = 0;
  int m_nMaskRectCount = 0;
  // Surfaces of the window's thread (see EnsureSurfaces).
  HDC m_hPictureDC = nullptr;
  HBITMAP m_hPictureBitmap = nullptr;
  BYTE* m_pPictureBits = nullptr;  // the picture bitmap's pixels
  HGDIOBJ m_hPictureOld = nullptr;
  HDC m_hComposeDC = nullptr;
  HBITMAP m_hComposeBitmap = nullptr;
  HGDIOBJ m_hComposeOld = nullptr;
  int m_nSurfaceWidth = 0;
  int m_nSurfaceHeight = 0;
};
