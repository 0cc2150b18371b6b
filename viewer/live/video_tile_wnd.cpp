/*
 * Runs a video tile window from creation to destruction, and the window that batches tile
 * painting. Pictures enter through UpdateCaption into the overlay, and Repaint either paints at
 * once on the window thread or marks the tile for a round, which ends in OnPaint. Compressed
 * frames take a separate path: DrawFrame writes them to the open file and keeps the newest key
 * frame for the next recording. m_csRecord guards the file and its state, so a stop only clears
 * m_bRecord and the next tick or frame closes the file. Mouse input becomes PTZ, drag and zoom
 * calls on the host.
 */
#include "viewer/live/video_tile_wnd.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/kernel/debug_output.h"
#include "platform/kernel/program_folder.h"
#include "platform/kernel/shell_execute.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/tile_resources.h"
#include "viewer/profile/app_switches.h"
#include "viewer/skin/skin_text.h"

namespace {

constexpr char kPtzClientTitle[] = "Drovel";
constexpr char kPtzClientProgram[] = "Drovel.exe";
// Asks the user to close the client window that is already open; StartDrovel shows it instead of
// starting a second client.
constexpr char kPtzClientOpen[] = "이미 떠 있는 창을 종료 하세요";
constexpr char kOldRecorder[] = "DVR is Old Version! Save Failure";
constexpr UINT kTextRecord = 149, kTextSnapshot = 148, kTextSwitching = 73;
constexpr int kLastNameTry = 99;     // "_2" to "_99" after the plain name
constexpr int kCaptionRecordLength = 80;

// Regions in row order: their PTZ commands (-1 none).
constexpr int kRegionCommand[9] = {8, 1, 2, 7, -1, 3, 6, 5, 4};

// There are no cursor pictures on this platform: each region gets the
// nearest standard shape of the direction it moves.
LPCSTR RegionCursor(int region) {
  static const LPCSTR kCursors[9] = {IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE, IDC_ARROW,
                                     IDC_SIZEWE,   IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE};
  // RegionAt gives -1 for a point outside the grid, so the range check is needed before indexing;
  // such a point gets the arrow.
  return region >= 0 && region < 9 ? kCursors[region] : IDC_ARROW;
}
const LPCSTR kWheelCursor = IDC_CROSS;  // zoom in or out
const LPCSTR kDragCursor = IDC_SIZEALL;

void ShowCursorShape(LPCSTR shape) { ::SetCursor(::LoadCursor(nullptr, shape)); }

int WheelCommand(int direction) { return direction == 1 ? kPtzZoomIn : kPtzZoomOut; }

// A value the PTZ client reads from its command line: a "/" would start a
// switch of its own, a blank or a quote would split or join arguments.
bool SafeSwitchValue(const char* value) { return std::strpbrk(value, "/ \t\"'") == nullptr; }

// One hook serves all tiles. It is atomic because SetPresentHook may replace it while OnPaint
// reads it; OnPaint loads it once and calls that loaded value.
std::atomic<CVideoTileWnd::PresentHook> g_presentHook{nullptr};

}  // namespace

BEGIN_MESSAGE_MAP(CVideoTileWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_SIZE()
  ON_WM_MOUSEWHEEL()
  ON_WM_TIMER()
  ON_WM_DESTROY()
  ON_WM_RBUTTONUP()
  ON_COMMAND(kCmdTileRecord, &CVideoTileWnd::OnRecord)
  ON_COMMAND(kCmdTileSnapshot, &CVideoTileWnd::OnSnapshot)
  ON_COMMAND(kCmdTileSwitching, &CVideoTileWnd::OnSwitching)
END_MESSAGE_MAP()

CVideoTileWnd::CVideoTileWnd()
    : m_pHost(nullptr),
      m_bKeyCome(0),
      m_bKeptWritten(0),
      m_nTile(0),
      m_bPressed(0),
      m_bSelected(0),
      m_bPtzMouse(0),
      m_nPtzDir(-1),
      m_nWheelDir(0),
      m_dwWheelTick(0),
      m_bWriteOk(0),
      m_bFileOpen(0) {}

CVideoTileWnd::~CVideoTileWnd() {
  // The window must go while the object is still a CVideoTileWnd: in the base destructor this
  // class's message map would no longer apply, and OnDestroy would not run to stop the timer.
  if (GetSafeHwnd()) DestroyWindow();
  {
    // A recording may still be open here, running or stopped but waiting for its tick, so it is
    // closed under the lock like everywhere else.
    CSingleLock hold(&m_csRecord, TRUE);
    CloseRecordingFile();
  }
}

BOOL CVideoTileWnd::Create(CWnd* parent, int index, ITileHost* host) {
  RegisterTileResources();
  m_pHost = host;
  // CS_DBLCLKS is what makes Windows send the double click message at all. The class has no
  // background brush, so nothing is erased before a paint and the picture does not flicker.
  LPCSTR className = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  if (!CWnd::Create(className, "", WS_CHILD, CRect(0, 0, 0, 0), parent, kTileFirstId + index)) return FALSE;
  // Set only once the window exists; host calls, file names and paint rounds all identify the tile
  // by this index. The window starts with an empty rectangle and gets its size from Place.
  m_nTile = static_cast<short>(index);
  ShowWindow(SW_SHOW);
  ::SetCoalescableTimer(m_hWnd, kTileTimer, kTileTimerMs, nullptr, kTimerToleranceMs);
  return TRUE;
}

void CVideoTileWnd::Place(const RECT* rect, BOOL redraw) {
  // A null rectangle, or one without width or height, means the tile has no place in the layout:
  // it is hidden, but keeps its window, timer and recording.
  if (!rect || ::IsRectEmpty(rect)) {
    ShowWindow(SW_HIDE);
    return;
  }
  MoveWindow(rect, redraw);
  ShowWindow(SW_SHOW);
}

// Drops only the kept key frame, not the overlay's picture. Without this a new recording could
// begin with a key frame that came before the reset.
void CVideoTileWnd::ResetPicture() {
  CSingleLock hold(&m_csRecord, TRUE);
  m_pKept.reset();
}

void CVideoTileWnd::Select(BOOL on) {
  // Folds any nonzero BOOL to 1 so that the comparison below detects a real change and a repeated
  // call does not repaint.
  const int value = on ? 1 : 0;
  if (m_bSelected == value) return;
  m_bSelected = value;
  Repaint();
}

void CVideoTileWnd::SetSwitchState(int state) {
  if (m_bSwitchState.load() == state) return;
  m_bSwitchState = static_cast<BYTE>(state);
  Repaint();
}

void CVideoTileWnd::SetOverlayFlags(WORD flags) {
  m_overlay.SetFlags(flags);
  Repaint();
}

void CVideoTileWnd::SetLogo(const char* path) { m_overlay.SetLogo(path); }

void CVideoTileWnd::Repaint() {
  if (!GetSafeHwnd()) return;
  const bool windowThread = ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
  // Another thread (the client's) goes back to its socket at once: the
  // window thread paints the tile, with its newest picture, together with
  // every other tile marked meanwhile.
  if (!windowThread && m_pRounds) {
    m_pRounds->Mark(m_nTile);
    return;
  }
  Invalidate(FALSE);
  if (windowThread) UpdateWindow();
}

void CVideoTileWnd::Refuse(UINT text) {
  // The tick is stored before the text: OnTimer reads the text first, so when it sees a new reason
  // it also sees that reason's time and does not clear it early. Repeating the same reason extends
  // its display without a repaint.
  m_dwRefusalTick = GetTickCount();
  if (m_nRefusal.exchange(text) != text) Repaint();
}

void CVideoTileWnd::SetPaintRounds(CTilePaintRounds* rounds) {
  m_pRounds = rounds;
  // Attach files the tile under GetTile(), so this must follow a successful Create; before it the
  // index is still 0 and the tile would take slot 0.
  if (rounds) rounds->Attach(this);
}

void CVideoTileWnd::SetPresentHook(PresentHook hook) { g_presentHook = hook; }

void CVideoTileWnd::OnPaint() {
  unsigned painted;
  {
    // The inner block ends the CPaintDC before the hook is called, so the time the hook measures
    // includes the end of the paint.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    TileMarks marks;
    marks.tile = m_nTile;
    marks.switchState = m_bSwitchState;
    marks.selected = m_bSelected;
    marks.recording = m_bRecord;
    // Declared outside the if because marks.notice refers to its text, which must live until Paint
    // returns.
    CString notice;
    if (const UINT refusal = m_nRefusal.load()) {
      notice = GetSkinText(refusal);
      marks.notice = notice;
    }
    painted = m_overlay.Paint(&dc, client, marks);
  }
  // The paint has ended: its pixels are with the display.
  if (painted && painted != m_nPresented) {
    m_nPresented = painted;
    if (PresentHook hook = g_presentHook.load()) hook(m_nTile, painted);
  }
  // A second picture came before this paint: the next one shows it.
  if (m_overlay.HasWaitingPicture()) {
    if (m_pRounds) {
      m_pRounds->Mark(m_nTile);
    } else {
      Invalidate(FALSE);
    }
  }
}

// ---------------------------------------------------------------------------
// Paint rounds

namespace {

// Private to the rounds' own window.
constexpr UINT WM_TILES_MARKED = WM_USER + 1;

}  // namespace

BEGIN_MESSAGE_MAP(CTilePaintRounds, CWnd)
  ON_MESSAGE(WM_TILES_MARKED, &CTilePaintRounds::OnMarked)
  ON_WM_TIMER()
END_MESSAGE_MAP()

BOOL CTilePaintRounds::Create() {
  return CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
}

void CTilePaintRounds::Attach(CVideoTileWnd* tile) {
  const int index = tile->GetTile();
  if (index >= 0 && index < kMaxTiles) m_tiles[static_cast<std::size_t>(index)] = tile;
}

// Sets the tile's bit and kScheduled in one atomic step. Only the caller that found kScheduled
// clear posts the message, so if tiles 3, 7 and 9 are marked in a row, one message wakes the
// window thread for all of them. Tile 63 is refused because bit 63 is kScheduled itself.
void CTilePaintRounds::Mark(int tile) {
  if (tile < 0 || tile >= kMaxTiles) return;
  const std::uint64_t before = m_state.fetch_or((std::uint64_t{1} << tile) | kScheduled);
  if (!(before & kScheduled) && GetSafeHwnd()) PostMessage(WM_TILES_MARKED);
}

LRESULT CTilePaintRounds::OnMarked(WPARAM, LPARAM) {
  // Takes all marks at once but leaves kScheduled set: while the timer runs, new marks only
  // collect in m_state and post nothing.
  PaintMarked(m_state.exchange(kScheduled) & ~kScheduled);
  // The timer starts afresh: the next round is a refresh from this one.
  ::SetCoalescableTimer(m_hWnd, kRoundTimer, kRoundMs, nullptr, kTimerToleranceMs);
  return 0;
}

void CTilePaintRounds::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kRoundTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // Either takes the marks for this round or, if there are none, clears kScheduled and stops the
  // timer. A failed exchange reloads state, so a mark that slips in between is seen on the next
  // pass instead of being lost. A mark that comes after the clear posts a new message, which this
  // same thread handles only after KillTimer, so the timer starts again.
  std::uint64_t state = m_state.load();
  for (;;) {
    if (!(state & ~kScheduled)) {
      // A refresh without pictures: the next one is told again.
      if (state && !m_state.compare_exchange_weak(state, 0)) continue;
      KillTimer(kRoundTimer);
      return;
    }
    if (m_state.compare_exchange_weak(state, kScheduled)) break;
  }
  PaintMarked(state & ~kScheduled);
}

void CTilePaintRounds::PaintMarked(std::uint64_t marked) {
  for (int i = 0; i < kMaxTiles; ++i) {
    CVideoTileWnd* tile = m_tiles[static_cast<std::size_t>(i)];
    if (!(marked & (std::uint64_t{1} << i)) || !tile || !tile->GetSafeHwnd()) continue;
    // Invalidate alone would leave the paint until the queue is empty; UpdateWindow sends it now,
    // so the marked tiles are painted within this round.
    tile->Invalidate(FALSE);
    tile->UpdateWindow();
  }
}

void CVideoTileWnd::UpdateCaption(int mode, const char* siteName, const SYSTEMTIME* time, const char* title,
                                  int camera, const BYTE* data, unsigned long length, int width, int height,
                                  const QUORVEL_PLANES* planes) {
  m_overlay.Update(mode, siteName, time, title, camera, data, length, width, height, planes);
  // Mode 0 also ends a running recording. The file itself is closed later, by the next tick or
  // frame.
  if (mode == 0) SetRecording(FALSE);
  Repaint();
}

// ---------------------------------------------------------------------------
// Recording

BOOL CVideoTileWnd::OpenRecordingFile(const char* folder) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char base[400];
  // Tile numbers in file names count from 1: tile 0 at 14:07:09 on 5 March 2024 gives
  // P1_20240305_140709.mp4, and a second try gives P1_20240305_140709_2.mp4.
  std::snprintf(base, sizeof base, "%s\\P%d_%04d%02d%02d_%02d%02d%02d", folder, m_nTile + 1, now.wYear, now.wMonth,
                now.wDay, now.wHour, now.wMinute, now.wSecond);
  // A second recording within the same second takes the next free name:
  // an existing recording is never overwritten.
  for (int n = 1; n <= kLastNameTry; ++n) {
    std::string name = base;
    if (n > 1) name += "_" + std::to_string(n);
    name += ".mp4";
    if (m_saveDb.OpenAVIFile(name.c_str())) return TRUE;
    // A failed open has two causes. If the file exists, the name is taken and the next number is
    // tried; if it does not, another number would fail as well, for example in a missing folder,
    // so the search ends.
    if (::GetFileAttributes(name.c_str()) == INVALID_FILE_ATTRIBUTES) break;  // not taken: it cannot be made
  }
  return FALSE;
}

BOOL CVideoTileWnd::IsFileOpen() const {
  CSingleLock hold(&m_csRecord, TRUE);
  return m_bFileOpen;
}

void CVideoTileWnd::CloseRecordingFile() {
  // Does nothing when no file is open, so callers may use it freely before opening or after a
  // failure. The caller holds m_csRecord.
  if (m_bFileOpen) m_saveDb.CloseAVIFile();
  m_bFileOpen = 0;
}

void CVideoTileWnd::SetRecording(BOOL on) {
  {
    // The lock covers only this change of state. The checks for a start run without it, because
    // they call the host and may show a message box, and DrawFrame would wait on the client's
    // thread all that time.
    CSingleLock hold(&m_csRecord, TRUE);
    m_bKeptWritten = 0;
    if (!on) {
      if (!m_bRecord) return;
      m_bRecord = 0;  // the file is closed by the next tick or frame
    }
  }
  if (!on) {
    Repaint();
    return;
  }
  if (m_bRecord) return;
  // Every start that does not record says why, in the tile: Record all
  // asks every tile at once, where a message for each would be a flood.
  Refuse(0);
  if (m_overlay.GetState() != kCaptionPicture) {
    Refuse(kTextRecordNoPicture);
    return;
  }
  // Without a host the version counts as 0, which passes this check; the null test after it then
  // ends the start. Versions 1001 to 1004, both included, are refused with a message box.
  const int version = m_pHost ? m_pHost->GetNetworkVersion(m_nTile) : 0;
  if (version >= 1001 && version <= 1004) {
    AfxMessageBox(kOldRecorder);
    return;
  }
  if (!m_pHost) return;
  if (m_bSwitchState == 1) {
    Refuse(kTextRecordSwitching);
    return;
  }
  if (!m_pHost->MayRecordTile(m_nTile)) {
    Refuse(kTextRecordOneTile);
    Repaint();
    return;
  }
  char folder[261] = {};
  if (!m_pHost->GetAviPath(folder, sizeof folder) || !folder[0]) {
    Refuse(kTextRecordNoFolder);
    return;
  }
  {
    CSingleLock hold(&m_csRecord, TRUE);
    // m_saveDb serves one file at a time. With a quick stop and start, no tick or frame may have
    // closed the old file yet.
    CloseRecordingFile();  // one stopped but not yet closed
    // A new file has no key frame yet; DrawFrame uses this to put the kept one in front.
    m_bKeyCome = 0;
    if (OpenRecordingFile(folder)) {
      m_bWriteOk = 1;
      m_bFileOpen = 1;
      m_bRecord = 1;
    } else {
      char reason[400];
      std::snprintf(reason, sizeof reason, "Lyskor: tile %d: no recording file could be made in %s\n", m_nTile + 1,
                    folder);
      OutputDebugString(reason);
      m_bRecord = 0;
      Refuse(kTextRecordNoFile);
    }
  }
  Repaint();
}

BOOL CVideoTileWnd::Save(const tagSAVEPARAM& param, const tagSAVE_ADDPARAM& add, const BYTE* data,
                         const tagTEXT_HEADER* text, const BYTE* textData) {
  return m_saveDb.SaveImage(&param, &add, data, text, textData);
}

void CVideoTileWnd::DrawFrame(int camera, const SYSTEMTIME* time, const BYTE* frame, int resolutionKind,
                              unsigned long length, int codecKind, int keyFrame, const tagTEXT_HEADER* text,
                              const BYTE* textData, int width, int height) {
  if (!frame || length == 0) return;
  bool repaint = false;
  {
    CSingleLock hold(&m_csRecord, TRUE);
    // Switching began during the recording, so it ends here on the thread that brings the frame.
    // The frame still goes on below and is kept if it is a key frame.
    if (m_bRecord && m_bSwitchState == 1) {
      CloseRecordingFile();
      m_bRecord = 0;
      Refuse(kTextRecordSwitching);
      repaint = true;
    }
    // Completes a stop that SetRecording only flagged; when no more frames come, OnTimer does it.
    if (!m_bRecord && m_bFileOpen) CloseRecordingFile();

    tagSAVEPARAM param{};
    tagSAVE_ADDPARAM add{};
    param.wKind = kSaveParamKind;
    if (time) param.time = *time;
    param.byCamera = static_cast<BYTE>(camera);
    param.byCodec = static_cast<BYTE>(codecKind);
    param.byResolution = static_cast<BYTE>(resolutionKind);
    param.byKeyFrame = static_cast<BYTE>(keyFrame ? 1 : 0);
    param.dwFrameLength = static_cast<DWORD>(length);
    // The total covers the text, the frame and a fixed 80 bytes: 20 bytes of text with a 1000-byte
    // frame give 1100. Without text it stays 0.
    if (text) param.dwTotalLength = static_cast<DWORD>(text->dwTextLength + length + kCaptionRecordLength);
    // For this kind the size travels in the additional record. A negative height is stored as its
    // positive value, so -480 becomes 480.
    if (resolutionKind == 255) {
      if (codecKind == 9) param.byKeyFrame = 1;
      add.wKind = kSaveAddParamKind;
      add.nWidth = width;
      add.nHeight = height < 0 ? -height : height;
    }

    if (m_bRecord && m_bFileOpen) {
      bool ok = true;
      // A file starts with a key frame: the kept one goes first when the
      // frame itself is none, once per file.
      if (!m_bKeyCome) {
        // When the first frame is a key frame it is enough by itself. Otherwise the kept one is
        // written first, and the frames that came between the two are not in the file.
        if (param.byKeyFrame) {
          m_bKeyCome = 1;
        } else if (m_pKept) {
          ok = Save(m_pKept->param, m_pKept->add, m_pKept->data.data(), nullptr, nullptr) != FALSE;
          m_bKeyCome = 1;
        }
        m_bKeptWritten = 1;
      }
      // Skipped when writing the kept frame failed, so one failure leads straight to closing the
      // file.
      if (ok) ok = Save(param, add, frame, text, textData) != FALSE;
      m_bWriteOk = ok ? 1 : 0;
      if (!ok) {
        CloseRecordingFile();
        m_bRecord = 0;
        Refuse(kTextRecordWriteFailed);
        repaint = true;
      }
    }
    // Done whether or not a recording runs, so that a later start has a key frame at hand. It
    // comes after the write above, which needs the previous key frame. The bytes are copied
    // because the kept frame must outlast this call. It is marked 2 instead of 1, and its total
    // length is 0 because it is saved without text.
    if (param.byKeyFrame) {
      if (!m_pKept) m_pKept = std::make_unique<KeptFrame>();
      m_pKept->param = param;
      m_pKept->param.byKeyFrame = 2;
      m_pKept->param.dwTotalLength = 0;
      m_pKept->add = add;
      m_pKept->data.assign(frame, frame + length);
    }
  }
  if (repaint) Repaint();
}

// ---------------------------------------------------------------------------
// Mouse

void CVideoTileWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // The last column and row take what the division by three leaves: a width of 100 gives columns 0
  // to 33, 33 to 66 and 66 to 100, so no strip at the edge lies outside the regions.
  const int w = cx / 3, h = cy / 3;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      m_rcPtz[row * 3 + col] = CRect(col * w, row * h, col == 2 ? cx : (col + 1) * w, row == 2 ? cy : (row + 1) * h);
}

int CVideoTileWnd::RegionAt(CPoint point) const {
  for (int i = 0; i < 9; ++i)
    if (m_rcPtz[i].PtInRect(point)) return i;
  return -1;
}

// m_nPtzDir holds the region whose move is running, or -1. Dragging from region 1 to region 2
// first stops command 1, and the next mouse message starts command 2. The middle region has no
// command, so entering it only stops. Callers make sure that m_pHost is set.
void CVideoTileWnd::PtzMove(CPoint point) {
  const int region = RegionAt(point);
  ShowCursorShape(RegionCursor(region));
  if (region == m_nPtzDir) return;
  if (m_nPtzDir != -1) {
    // Leaving a region stops its move; the next move starts the new one.
    m_pHost->SendPtz(m_nTile, kRegionCommand[m_nPtzDir], kPtzStop, -1);
    m_nPtzDir = -1;
    return;
  }
  if (region >= 0 && kRegionCommand[region] != -1) {
    m_pHost->SendPtz(m_nTile, kRegionCommand[region], kPtzStart, -1);
    m_nPtzDir = region;
  }
}

void CVideoTileWnd::OnLButtonDown(UINT, CPoint point) {
  m_bPressed = 1;
  if (m_pHost) m_pHost->SelectTile(m_nTile);
  // Capture brings the button's release to this tile even when the pointer has left it; without it
  // the stop for a running move could be missed.
  if (m_bPtzMouse && m_pHost) {
    ::SetCapture(m_hWnd);
    SetFocus();
    PtzMove(point);  // a press in a region moves at once
  }
}

void CVideoTileWnd::OnMouseMove(UINT nFlags, CPoint point) {
  // An exact comparison: a drag with Ctrl, Shift or another button held is ignored.
  if (nFlags != MK_LBUTTON || !m_pHost) return;
  if (!m_bPtzMouse) {
    if (m_bPressed) m_pHost->BeginDrag(m_nTile);
    ShowCursorShape(kDragCursor);
    return;
  }
  if (m_bPressed) PtzMove(point);
}

void CVideoTileWnd::OnLButtonUp(UINT, CPoint) {
  if (m_bPtzMouse) {
    if (m_bPressed && m_nPtzDir != -1 && m_pHost)
      m_pHost->SendPtz(m_nTile, kRegionCommand[m_nPtzDir], kPtzStop, -1);
    if (m_bPressed) m_nPtzDir = -1;
    ::ReleaseCapture();
  } else if (!m_bPressed && m_pHost) {
    m_pHost->DropDrag(m_nTile);
  }
  m_bPressed = 0;
}

BOOL CVideoTileWnd::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!m_bPtzMouse || !m_pHost) return FALSE;
  // A wheel step up (120) gives direction 1 and zooms in; a step down (-120) gives 2 and zooms
  // out. 0 in m_nWheelDir means no zoom is running.
  const int direction = zDelta < 1 ? 2 : 1;
  m_dwWheelTick = GetTickCount();
  // A further step the same way sends nothing; it only renews the tick, which puts off the stop in
  // OnTimer.
  if (m_nWheelDir == direction) return TRUE;
  if (m_nWheelDir != 0) {
    // A step the other way ends the running zoom instead of reversing it.
    m_pHost->SendPtz(m_nTile, WheelCommand(m_nWheelDir), kPtzStop, -1);
    m_nWheelDir = 0;
    ShowCursorShape(IDC_ARROW);
    return TRUE;
  }
  m_pHost->SendPtz(m_nTile, WheelCommand(direction), kPtzStart, -1);
  m_nWheelDir = direction;
  ShowCursorShape(kWheelCursor);
  return TRUE;
}

void CVideoTileWnd::OnLButtonDblClk(UINT, CPoint) {
  m_bPressed = 0;
  if (!m_pHost) return;
  m_pHost->ToggleZoom(m_nTile);
  CAppSwitches* app = CAppSwitches::Current();
  if (app && app->m_bPtServerUse) StartDrovel();
}

void CVideoTileWnd::StartDrovel() {
  char address[kPtAddressSize] = {}, user[kPtUserSize] = {}, password[kPtPasswordSize] = {};
  int port = 0;
  if (!m_pHost->GetPtServerInfo(m_nTile, address, user, password, &port)) return;
  // The buffers are ended here whatever the host wrote, since they are read as strings below.
  address[sizeof address - 1] = user[sizeof user - 1] = password[sizeof password - 1] = '\0';
  if (::FindWindow(nullptr, kPtzClientTitle)) {
    AfxMessageBox(kPtzClientOpen);
    return;
  }
  if (!dvr::ResolveProgram(kPtzClientProgram)) return;
  // Values that would change the client's switches start nothing, as a
  // missing client does.
  if (!SafeSwitchValue(address) || !SafeSwitchValue(user) || !SafeSwitchValue(password)) return;
  char arguments[256];
  // The client counts cameras from 1, so camera 0 is passed as /c1.
  std::snprintf(arguments, sizeof arguments, "/a%s /b%s /r%s /p%d /c%d", user, password, address, port,
                m_overlay.GetCamera() + 1);
  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  info.lpVerb = "open";
  info.lpFile = kPtzClientProgram;
  info.lpParameters = arguments;
  info.nShow = SW_SHOW;
  ::ShellExecuteEx(&info);
}

// ---------------------------------------------------------------------------
// Timer, menu, snapshot, switching

void CVideoTileWnd::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kTileTimer) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // The wheel has no release message, so a pause ends the zoom. With ticks every 200 ms and a
  // limit of 250 ms, a last step just after one tick is stopped at about the second tick after it.
  // The unsigned difference stays right when the tick count wraps.
  if (m_nWheelDir != 0 && GetTickCount() - m_dwWheelTick > kWheelEndMs) {
    if (m_pHost) m_pHost->SendPtz(m_nTile, WheelCommand(m_nWheelDir), kPtzStop, -1);
    m_nWheelDir = 0;
    ShowCursorShape(IDC_ARROW);
  }
  {
    CSingleLock hold(&m_csRecord, TRUE);
    // Needed for a stop after which no frame arrives; otherwise the file would stay open.
    if (!m_bRecord && m_bFileOpen) CloseRecordingFile();
  }
  if (m_nRefusal.load() && GetTickCount() - m_dwRefusalTick.load() > kRefusalShownMs) Refuse(0);
  // Snapshot windows delete themselves when closed; only their handles are kept.
  for (std::size_t i = m_snapshots.size(); i-- > 0;)
    if (!::IsWindow(m_snapshots[i])) m_snapshots.erase(m_snapshots.begin() + static_cast<std::ptrdiff_t>(i));
}

void CVideoTileWnd::OnDestroy() {
  KillTimer(kTileTimer);
  CWnd::OnDestroy();
}

void CVideoTileWnd::OnRButtonUp(UINT, CPoint point) {
  CMenu menu;
  if (!menu.LoadMenu(kTileMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  const struct {
    UINT id, text;
  } items[] = {{kCmdTileRecord, kTextRecord}, {kCmdTileSnapshot, kTextSnapshot}, {kCmdTileSwitching, kTextSwitching}};
  for (const auto& item : items) {
    const CString text = GetSkinText(item.text);
    // An empty skin text leaves the item with the text from its template.
    if (!text.IsEmpty()) popup->ModifyMenu(item.id, MF_BYCOMMAND | MF_STRING, item.id, text);
  }
  // Switching state 0 greys the switching item, 1 checks it and 2 leaves it enabled without a
  // check. With no camera the whole menu is grey.
  if (m_overlay.GetState() != kCaptionNoCamera) {
    popup->CheckMenuItem(kCmdTileRecord, MF_BYCOMMAND | (m_bRecord ? MF_CHECKED : MF_UNCHECKED));
    popup->EnableMenuItem(kCmdTileSwitching, MF_BYCOMMAND | (m_bSwitchState == 0 ? MF_GRAYED : MF_ENABLED));
    popup->CheckMenuItem(kCmdTileSwitching, MF_BYCOMMAND | (m_bSwitchState == 1 ? MF_CHECKED : MF_UNCHECKED));
  } else {
    for (const auto& item : items) popup->EnableMenuItem(item.id, MF_BYCOMMAND | MF_GRAYED);
  }
  ClientToScreen(&point);
  // The chosen item comes back to this window as a command and reaches OnRecord, OnSnapshot or
  // OnSwitching through the message map.
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

void CVideoTileWnd::OnRecord() { SetRecording(!m_bRecord); }

void CVideoTileWnd::OnSnapshot() {
  SnapshotFrame frame{};
  std::vector<BYTE> pixels;
  if (!m_overlay.TakeSnapshot(m_nTile, &frame, &pixels)) return;
  auto* snapshot = new CDlgSnapshot;
  if (!snapshot->Create(this)) {
    // No window was made that could delete the object, so it is deleted here; once Create
    // succeeds, the window does that.
    delete snapshot;
    return;
  }
  // The handle is kept rather than the pointer: the user may close the snapshot at any time, which
  // deletes the object, while OnTimer can still test a handle with IsWindow.
  const HWND window = snapshot->GetSafeHwnd();
  if (!snapshot->SetFrame(&frame, pixels.size())) {
    snapshot->DestroyWindow();  // the window deletes its object
    return;
  }
  m_snapshots.push_back(window);
}

void CVideoTileWnd::OnSwitching() {
  if (!m_pHost) return;
  // Toggles between 1 and 2: state 1 asks the host to turn switching off, state 2 to turn it on.
  // State 0 does nothing, in line with the grey menu item.
  if (m_bSwitchState == 1)
    m_pHost->SetSwitching(m_nTile, 0);
  else if (m_bSwitchState == 2)
    m_pHost->SetSwitching(m_nTile, 1);
}
