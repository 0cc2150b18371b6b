// CSarrowener: the main window's link to the megapixel viewer Sarrowen, a
// program outside this suite started once per tile position. It reads the
// tiles from the live view that holds them and speaks for the owner window
// (the main window), whose handle the viewer is given. The link
// starts it ("/c<position> /p<program number> /h<owner window>"), finds its
// window by the caption Ambrix makes for the owner and the position, keeps
// that window for the position, and feeds it the tile's picture through
// Ambrix's shared memory. The two programs talk by WM_COPYDATA (data kind
// 25, a 12-byte payload of three 32-bit words: version 1, 0, kind): the
// viewer reports its shared memory created (4), failed (1) or that it is
// closing (99); the link answers a written picture (5) or none (2).
//
// Threads: the main window's thread. WM_COPYDATA is handled while the
// viewer waits in its SendMessage. Every step is traced to the debugger
// output.
#pragma once

#include <array>

#include "platform/mfc.h"

class CLiveViewWnd;

inline constexpr ULONG_PTR kMegaPixelDataKind = 25;

class CSarrowener {
 public:
  static constexpr int kPositions = 36;
  static constexpr int kViewerCreated = 4, kViewerFailed = 1, kViewerClosing = 99;
  static constexpr int kPictureWritten = 5, kNoPicture = 2;
  static constexpr int kHeaderSize = 248;

  CSarrowener() = default;
  virtual ~CSarrowener();
  CSarrowener(const CSarrowener&) = delete;
  CSarrowener& operator=(const CSarrowener&) = delete;

  // `owner` names the viewer's owner; `tiles` is the live view whose
  // selected tile and pictures the viewer shows. Both outlive the link.
  void SetOwner(CWnd* owner, CLiveViewWnd* tiles, int programNumber);
  // For the owner's selected tile: refreshes its viewer's picture when
  // the viewer runs (1), else starts the viewer and waits (pumping, at
  // most 20 x 200 ms) for its window (1). 0 without owner, and when the
  // window found is not the one kept for the position (that one is closed
  // and the found one kept).
  int Execute();
  // A WM_COPYDATA of data kind 25 from `sender`: see the header comment.
  // A sender that is no kept viewer is closed (0); a payload that is not
  // 12 bytes of version 1 answers 0.
  int OnCopyData(CWnd* sender, COPYDATASTRUCT* data);
  // 0 without owner or viewer; else sends kind `kind` and answers 1.
  int SendMessageToViewer(HWND viewer, int kind);
  // Writes the picture of the tile at `position` with its header; the
  // result of the shared-memory write, 0 when the tile has no picture.
  int WriteFrame(int position);
  // Posts WM_CLOSE to every kept viewer and forgets them.
  void CloseAll();

  HWND Viewer(int position) const { return m_ArraySarrowener[static_cast<std::size_t>(position)]; }

 private:
  std::array<HWND, kPositions> m_ArraySarrowener{};
  CWnd* m_pOwner = nullptr;
  CLiveViewWnd* m_pTiles = nullptr;
  int m_nProgramNumber = 0;
};
