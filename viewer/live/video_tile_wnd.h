// CVideoTileWnd: one of the 36 video tiles of the live view. It shows its
// camera's picture with a caption (CTileOverlay), the selection frame and
// the recording and switching marks, or the idle logo; takes the mouse for
// its camera (select, drag to swap, double click to zoom and start the PTZ
// client, PTZ by mouse over nine regions, zoom by wheel, context menu);
// and records its camera's compressed stream to an .mp4 file (Stovane).
//
// Threads: created and used on the window thread. UpdateCaption and
// DrawFrame are called on the network client's threads as well: the
// picture and caption are stored under the overlay's locks. A caller on
// another thread does not wait for the paint: the tile is marked for
// painting, and the window thread paints the marked tiles together, in
// rounds of its CTilePaintRounds when it has one (else when its queue is
// empty), so pictures that arrive meanwhile go to the screen in one round,
// and a tile whose picture did not change is not painted. On the window
// thread itself the tile is painted at once. The
// recording (the file, its state, the kept key frame) is read and written
// only under m_csRecord, by whichever thread holds it: the window thread
// starts, stops and closes recordings, the client's thread writes frames
// and closes a file that failed. The recording flag and the switching
// state, which the paint and the callers read without the lock, are
// atomic.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "outside/stovane/stovane.h"
#include "platform/mfc.h"
#include "viewer/live/tile_host.h"
#include "viewer/live/tile_overlay.h"

inline constexpr int kTileFirstId = 51;
inline constexpr UINT_PTR kTileTimer = 201;
inline constexpr UINT kTileTimerMs = 200;
inline constexpr DWORD kWheelEndMs = 250;
inline constexpr int kPtzStart = 0;
inline constexpr int kPtzStop = 1;
// PTZ commands of the wheel.
inline constexpr int kPtzZoomOut = 10;  // wheel down
inline constexpr int kPtzZoomIn = 11;   // wheel up

class CVideoTileWnd;

// CTilePaintRounds: paints the tiles whose pictures came on other threads
// together, at most once a display refresh, on the window thread, so that
// the client's threads do not wake that thread for each picture (under a
// display without a graphics processor, every wake-up is a switch of the
// one core the viewer may have, and every paint a copy to the screen). The
// first picture after a quiet refresh is painted at once; the pictures of
// the next refreshes wait for its timer, which stops after a refresh
// without any. A hidden message-only window, made on the window thread
// before any picture comes; tiles indexed 0 to kMaxTiles - 1 are attached
// there and must outlive it or be destroyed first (a destroyed tile is
// skipped). Mark may be called on any thread.
class CTilePaintRounds : public CWnd {
 public:
  static constexpr int kMaxTiles = 63;
  static constexpr UINT kRoundMs = 16;  // one refresh of a 60 Hz display
  static constexpr UINT_PTR kRoundTimer = 1;

  BOOL Create();
  void Attach(CVideoTileWnd* tile);
  // The tile has something new to show.
  void Mark(int tile);

 protected:
  LRESULT OnMarked(WPARAM, LPARAM);
  void OnTimer(UINT_PTR nIDEvent);
  DECLARE_MESSAGE_MAP()

 private:
  // Bits 0 to kMaxTiles - 1: tiles marked; kScheduled: the window thread
  // was told (its message is on the way or its timer runs).
  static constexpr std::uint64_t kScheduled = std::uint64_t{1} << kMaxTiles;
  void PaintMarked(std::uint64_t marked);
  std::atomic<std::uint64_t> m_state{0};
  std::array<CVideoTileWnd*, kMaxTiles> m_tiles{};
};

class CVideoTileWnd : public CWnd {
 public:
  CVideoTileWnd();
  ~CVideoTileWnd() override;

  // `host` must outlive the window.
  BOOL Create(CWnd* parent, int index, ITileHost* host);
  void Place(const RECT* rect, BOOL redraw);
  void ResetPicture();
  void Select(BOOL on);
  void SetSwitchState(int state);
  int GetSwitchState() const { return m_bSwitchState.load(); }
  void SetOverlayFlags(WORD flags);
  void SetLogo(const char* path);
  void SetPtzMouse(BOOL on) { m_bPtzMouse = on; }
  void SetRecording(BOOL on);
  BOOL IsRecording() const { return m_bRecord.load(); }
  // A recording stopped keeps its file open until the next tick or frame.
  BOOL IsFileOpen() const;
  // Why the last start of a recording was refused, or why a recording
  // stopped by itself: the skin text the tile shows for kRefusalShownMs
  // after it; 0 when it shows none. Any thread.
  UINT GetRefusal() const { return m_nRefusal.load(); }
  // Pictures from other threads are painted in `rounds`' rounds from now
  // on (null: when the window thread's queue is empty). Window thread.
  void SetPaintRounds(CTilePaintRounds* rounds);
  // A drag of another tile took over: this tile no longer counts as pressed.
  void ClearPressed() { m_bPressed = 0; }
  int GetTile() const { return m_nTile; }
  int GetCaptionState() const { return m_overlay.GetState(); }
  CTileOverlay& Overlay() { return m_overlay; }

  // Told on the window thread once a paint has handed a new picture to the
  // display: the tile and the picture's number (the tile's pictures are
  // numbered from 1 in the order UpdateCaption took them). For measuring the
  // time from a picture's arrival to the screen; null: none.
  using PresentHook = void (*)(int tile, unsigned picture);
  static void SetPresentHook(PresentHook hook);

  // The picture comes as 24-bit BGR (`data`, `length`) or as the decoder's
  // planes (`planes`, kept by the tile without a copy).
  void UpdateCaption(int mode, const char* siteName, const SYSTEMTIME* time, const char* title, int camera,
                     const BYTE* data, unsigned long length, int width, int height,
                     const QUORVEL_PLANES* planes = nullptr);
  void DrawFrame(int camera, const SYSTEMTIME* time, const BYTE* frame, int resolutionKind, unsigned long length,
                 int codecKind, int keyFrame, const tagTEXT_HEADER* text, const BYTE* textData, int width,
                 int height);

 protected:
  void OnPaint();
  void OnLButtonDown(UINT nFlags, CPoint point);
  void OnMouseMove(UINT nFlags, CPoint point);
  void OnLButtonUp(UINT nFlags, CPoint point);
  void OnLButtonDblClk(UINT nFlags, CPoint point);
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  void OnTimer(UINT_PTR nIDEvent);
  void OnDestroy();
  void OnRButtonUp(UINT nFlags, CPoint point);
  void OnRecord();
  void OnSnapshot();
  void OnSwitching();
  DECLARE_MESSAGE_MAP()

 private:
  struct KeptFrame {
    tagSAVEPARAM param{};
    tagSAVE_ADDPARAM add{};
    std::vector<BYTE> data;
  };

  void Repaint();
  // Shows `text` (0: none) as the tile's reason for not recording. Any thread.
  void Refuse(UINT text);
  int RegionAt(CPoint point) const;
  void PtzMove(CPoint point);
  void StartDrovel();
  // Opens the next free file name of this second; FALSE when none opens.
  BOOL OpenRecordingFile(const char* folder);
  void CloseRecordingFile();  // under m_csRecord
  BOOL Save(const tagSAVEPARAM& param, const tagSAVE_ADDPARAM& add, const BYTE* data, const tagTEXT_HEADER* text,
            const BYTE* textData);

  ITileHost* m_pHost;
  // Under m_csRecord:
  std::unique_ptr<KeptFrame> m_pKept;  // the last key frame
  int m_bKeyCome;                      // a key frame went into the file since it was opened
  int m_bKeptWritten;                  // the kept frame was written since the last SetRecording
  std::vector<HWND> m_snapshots;       // the snapshot windows own their objects
  short m_nTile;
  unsigned m_nPresented = 0;  // the last picture handed to the display
  CTilePaintRounds* m_pRounds = nullptr;
  int m_bPressed;
  int m_bSelected;
  int m_bPtzMouse;
  CTileOverlay m_overlay;
  CRect m_rcPtz[9];
  int m_nPtzDir;
  int m_nWheelDir;
  DWORD m_dwWheelTick;
  std::atomic<int> m_bRecord{0};         // written under m_csRecord
  std::atomic<BYTE> m_bSwitchState{0};  // window thread writes, the client's reads
  std::atomic<UINT> m_nRefusal{0};       // a skin text; any thread
  std::atomic<DWORD> m_dwRefusalTick{0};  // when it came
  int m_bWriteOk, m_bFileOpen;          // under m_csRecord
  CAVISaveDB m_saveDb;                  // under m_csRecord
  mutable CCriticalSection m_csRecord;
};
