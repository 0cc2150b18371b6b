// CDlgSnapshot: a frozen picture of a video tile in a small window of its
// own. A double click saves it as a JPEG file the user chooses, caption
// included, with the information trailer behind it (snapshot_file.h).
//
// Modeless, made on the heap by its tile: Create, SetFrame, and from then
// on the window owns itself; it deletes its object when its window is
// destroyed (after a save, on close). The tile keeps the window's handle
// and tests ::IsWindow, since the object is gone with the window. Used on
// the window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/mfc.h"
#include "viewer/live/live_view_ids.h"

// The frame a tile hands over.
struct SnapshotFrame {
  int32_t width;
  int32_t height;     // |height| rows
  char caption[256];  // drawn over the picture
  BYTE* pixels;       // 24-bit B, G, R, rows packed without gaps, bottom row first for a positive height
  SYSTEMTIME frameTime;
  int32_t camera;     // zero-based
};

class CDlgSnapshot : public CDialog {
 public:
  CDlgSnapshot();
  ~CDlgSnapshot() override;

  // The modeless window, owned by `parent` (may be null).
  BOOL Create(CWnd* parent);
  // Copies the frame and its pixels (`pixelBytes` readable at
  // frame->pixels) and sizes the client area to the picture, window shown.
  // FALSE, nothing shown, for a width or height of 0, a picture larger than
  // `pixelBytes` or one whose size does not fit in memory.
  BOOL SetFrame(const SnapshotFrame* frame, std::size_t pixelBytes);
  int IsClosed() const { return m_bClosed; }
  // The picture stretched into `rect`, the caption at its top left: black
  // at the eight points around (x+1, y+1), then white there.
  void DrawPicture(CDC* dc, const RECT* rect);

 protected:
  void OnPaint();
  void OnSize(UINT nType, int cx, int cy);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnClose();
  void OnDestroy();
  void PostNcDestroy() override;
  void OnOK() override {}      // Enter does not end a modeless window
  void OnCancel() override;   // Escape closes it
  DECLARE_MESSAGE_MAP()

 private:
  void Save();
  void FreePicture();

  int m_bClosed;
  SnapshotFrame m_frame;
  BYTE* m_pPicture;           // DIB rows (4-byte aligned), bottom row first as the frame's
  std::size_t m_nStride;
};
