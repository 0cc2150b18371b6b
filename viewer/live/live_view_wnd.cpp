// The live view's window, layout, selection, zoom, drag and the operations
// the main window and the tiles call.
#include "viewer/live/live_view_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "viewer/live/live_view_ids.h"
#include "viewer/live/tile_layout.h"
#include "viewer/skin/skin_text.h"

namespace {

// How long after a layout change m_dwLayoutTick stays set; OnTimer clears it on the first tick
// after this time.
constexpr DWORD kLayoutSettleMs = 900;

}  // namespace

BEGIN_MESSAGE_MAP(CLiveViewWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_MOUSEWHEEL()
  ON_MESSAGE(WM_LIVE_ASK_TOOLS, &CLiveViewWnd::OnAskTools)
  ON_MESSAGE(WM_LIVE_AUDIO_ANSWER, &CLiveViewWnd::OnAudioAnswer)
END_MESSAGE_MAP()

CLiveViewWnd::CLiveViewWnd(std::unique_ptr<CLiveViewClient> client)
    : m_netSdk(client ? std::move(client) : MakeLibraryLiveViewClient()),
      m_channels(std::make_unique<LIVE_CHANNEL[]>(kLiveSlots)),
      m_dwChannelFrames(std::make_unique<std::atomic<DWORD>[]>(kLiveSlots)),
      m_dwChannelBytes(std::make_unique<std::atomic<DWORD>[]>(kLiveSlots)) {
  // Position p starts with tile p. SwapTiles only exchanges entries, so each tile keeps exactly
  // one position.
  for (int i = 0; i < kProfilePositions; ++i) m_nTilePos[static_cast<std::size_t>(i)] = static_cast<short>(i);
}

// The client is stopped before the tiles go, because its callbacks may still be working with them.
// The tiles' windows are destroyed ahead of their parent's, and windows that were never created
// are skipped.
CLiveViewWnd::~CLiveViewWnd() {
  DisconnectAll();
  for (auto& tile : m_tiles)
    if (tile.GetSafeHwnd()) tile.DestroyWindow();
  if (GetSafeHwnd()) DestroyWindow();
}

// Keeps the profile pointer rather than a copy, and later writes captions, intervals and switching
// flags through it, so the profile must outlive this window. No connection is made here; that is
// ConnectAll's work. After a failure halfway, the windows already made are left for the
// destructor.
BOOL CLiveViewWnd::Create(CWnd* parent, PROFILE_INFO* profile) {
  if (!parent || !profile) return FALSE;
  m_pProfile = profile;
  m_hParent = parent->GetSafeHwnd();
  m_nSingleMode = profile->oneSplit;
  LPCSTR className = AfxRegisterWndClass(0x100, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
  if (!CWnd::Create(className, "", WS_CHILD, CRect(0, 0, 0, 0), parent, kLiveViewId)) return FALSE;
  const BOOL rounds = m_paintRounds.Create();
  for (int i = 0; i < kProfilePositions; ++i) {
    CVideoTileWnd& tile = Tile(i);
    if (!tile.Create(this, i, this)) return FALSE;
    // The shared paint rounds are optional: if they could not be created, the tiles are used
    // without them and Create still succeeds.
    if (rounds) tile.SetPaintRounds(&m_paintRounds);
    tile.SetOverlayFlags(profile->general.caption);
    tile.UpdateCaption(0, nullptr, nullptr, nullptr, -1, nullptr, 0, 0, 0);
  }
  ShowWindow(SW_SHOW);
  ::SetCoalescableTimer(m_hWnd, kTimerSwitching, static_cast<UINT>(profile->general.switchInterval), nullptr,
                        kTimerToleranceMs);
  return TRUE;
}

// The window class has no background brush, so the area not covered by tiles gets its black here.
void CLiveViewWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, RGB(0, 0, 0));
}

BOOL CLiveViewWnd::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// ---------------------------------------------------------------------------
// Positions, tiles and channels

const char* CLiveViewWnd::SiteName(int site) const {
  if (!m_pProfile || !m_pProfile->sites || site < 0 || site >= m_pProfile->siteCount) return "";
  return m_pProfile->sites[site].key;
}

// A slot outside the list, including the -1 that TileChannel returns for no channel, is simply
// inactive, so callers need not check first. The const_cast is there because atomic_ref needs a
// non-const object; the flag is only read.
BOOL CLiveViewWnd::IsActive(int slot) const {
  if (slot < 0 || slot >= m_nChannelCount) return FALSE;
  return std::atomic_ref<int32_t>(const_cast<int32_t&>(m_channels[static_cast<std::size_t>(slot)].active)).load() != 0;
}

void CLiveViewWnd::SetActive(int slot, int on) {
  if (slot < 0 || slot >= m_nChannelCount) return;
  std::atomic_ref<int32_t>(m_channels[static_cast<std::size_t>(slot)].active).store(on);
}

// First step from a tile to its camera: gives the index into the position's channels and cameras
// that is shown now, or -1 when the position has no site or no cameras. The slot is read
// atomically, matching the store in SwitchCameras.
int CLiveViewWnd::TileSlot(int tile) const {
  if (!m_pProfile || !ValidTile(tile)) return -1;
  const POSITION_INFO& position = m_pProfile->positions[tile];
  if (position.siteIndex >= m_pProfile->siteCount || position.cameraCount == 0) return -1;
  const int slot = std::atomic_ref<int32_t>(const_cast<int32_t&>(position.currentSlot)).load();
  return slot >= 0 && slot < kPositionCameras ? slot : -1;
}

// Goes on from the slot to the index in m_channels. An entry beyond the current list gives -1,
// which is also the result after DisconnectAll has set the count to 0.
int CLiveViewWnd::TileChannel(int tile) const {
  const int slot = TileSlot(tile);
  if (slot < 0) return -1;
  const int channel = m_pProfile->positions[tile].channels[slot];
  return channel < m_nChannelCount ? channel : -1;
}

int CLiveViewWnd::TileCamera(int tile) const {
  const int slot = TileSlot(tile);
  if (slot < 0) return -1;
  const POSITION_INFO& position = m_pProfile->positions[tile];
  // A position that holds all kPositionCameras cameras does not use its table: the slot is the
  // camera number. Otherwise the table decides: with two cameras {3, 7}, slot 1 gives camera 7.
  const int camera = position.cameraCount == kPositionCameras ? slot : position.cameras[slot];
  return camera < kPositionCameras ? camera : -1;
}

BOOL CLiveViewWnd::IsSwitchingPosition(int tile) const {
  if (!m_pProfile || !ValidTile(tile)) return FALSE;
  const POSITION_INFO& position = m_pProfile->positions[tile];
  return position.cameraCount >= 2 && position.switching;
}

BOOL CLiveViewWnd::IsCameraUsable(int site, int camera) const {
  // Also the answer while disconnected, when the masks are gone and the count is -1.
  if (!m_pSiteState || site < 0 || site >= m_nSiteStateCount || camera < 0 || camera >= kSiteMaskCameras)
    return FALSE;
  return m_pSiteState[static_cast<std::size_t>(site) * kSiteStateStride + camera] == '1';
}

void CLiveViewWnd::NoCamera(int tile) {
  if (ValidTile(tile)) Tile(tile).UpdateCaption(0, nullptr, nullptr, nullptr, -1, nullptr, 0, 0, 0);
}

int CLiveViewWnd::IsTileOnPage(int tile) const {
  // The end is cut at the last position: a page starting at 32 with split 9 covers only 32 to 35.
  // The search goes through m_nTilePos because dragged tiles no longer sit at the position of
  // their own number.
  const int end = std::min(m_nPageFirst + m_nSplit, kProfilePositions);
  for (int p = std::max(m_nPageFirst, 0); p < end; ++p)
    if (m_nTilePos[static_cast<std::size_t>(p)] == tile) return 1;
  return 0;
}

void CLiveViewWnd::MessageText(UINT id) { AfxMessageBox(GetSkinText(id)); }

// ---------------------------------------------------------------------------
// Layout

void CLiveViewWnd::LayOutPage() {
  CRect client;
  GetClientRect(&client);
  // A layout fills only its own tiles' rectangles; the rest are empty, not
  // whatever the stack held, since all of them are kept for a split that
  // has no rectangles of its own.
  RECT rects[kProfilePositions]{};
  if (LayoutRects(m_nSplit, m_nSingleMode, client.Width(), client.Height(), rects))
    std::copy(std::begin(rects), std::end(rects), m_rcTiles.begin());
  int firstVisible = -1;
  BOOL selectedVisible = FALSE;
  for (int p = 0; p < kProfilePositions; ++p) {
    const int tile = m_nTilePos[static_cast<std::size_t>(p)];
    // The place within the page chooses the rectangle: with first position 4 and split 4, position
    // 6 uses rectangle 2 and position 8 is hidden.
    const int index = p - m_nPageFirst;
    if (index >= 0 && index < m_nSplit) {
      Tile(tile).Place(&m_rcTiles[static_cast<std::size_t>(index)], TRUE);
      if (firstVisible < 0) firstVisible = tile;
      if (tile == m_nSelTile) selectedVisible = TRUE;
    } else {
      Tile(tile).Place(nullptr, FALSE);
    }
  }
  // If the selected tile left the page, the first visible one takes over. SetLayout calls this
  // with m_critSect held, so the parent handles the selection message inside the lock.
  if (!selectedVisible && firstVisible >= 0) ChangeSelection(firstVisible);
}

// A negative page means the current page, or page 0 if the split changes, and it forces a new
// layout. From split 4 and page 2, SetLayout(4, 2) returns at once, SetLayout(4, -1) lays page 2
// out again, and SetLayout(9, -1) goes to page 0.
void CLiveViewWnd::SetLayout(int split, int page) {
  const BOOL splitChanged = split != m_nSplit;
  if (!splitChanged && page >= 0 && page == m_nPage) return;
  if (page < 0) page = splitChanged ? 0 : m_nPage;
  {
    CSingleLock hold(&m_critSect, TRUE);
    // Split, page and first position change under one lock, so code that takes it sees three
    // values that agree.
    m_nSplit = split;
    m_nPage = page;
    m_nPageFirst = FirstPosition(split, page);
    LayOutPage();
  }
  if (splitChanged) {
    Invalidate(TRUE);
    UpdateWindow();
  }
  // Both calls take the lock themselves and work from the page just set, so they must follow the
  // block above.
  SetMultiCodec(split);
  FastCameraRequest();
  m_dwLayoutTick = ::GetTickCount();
  ::SendMessage(m_hParent, WM_LIVE_LAYOUT, static_cast<WPARAM>(split), static_cast<LPARAM>(page));
  for (auto& tile : m_tiles) tile.SetRecording(m_bRecordAll);
}

void CLiveViewWnd::NextPage() { SetLayout(m_nSplit, NextPageOf(m_nSplit, m_nPage)); }

// Looks through the pages of the current split in order and shows the first one holding the tile;
// a tile found on none leads to page 0.
void CLiveViewWnd::ShowTilePage(int tile) {
  const int last = LastPage(m_nSplit);
  for (int page = 0; page <= last; ++page) {
    const int first = FirstPosition(m_nSplit, page);
    for (int p = first; p < std::min(first + m_nSplit, kProfilePositions); ++p)
      if (m_nTilePos[static_cast<std::size_t>(p)] == tile) {
        SetLayout(m_nSplit, page);
        return;
      }
  }
  SetLayout(m_nSplit, 0);
}

void CLiveViewWnd::StepSingleMode(BOOL up) {
  if (m_nSplit != 1) return;
  const int mode = std::clamp(m_nSingleMode + (up ? 1 : -1), 0, 2);
  if (mode == m_nSingleMode) return;
  m_nSingleMode = mode;
  // The split is unchanged, so the -1 is needed to make SetLayout apply the new mode.
  SetLayout(m_nSplit, -1);
}

// ---------------------------------------------------------------------------
// Selection, zoom, drag

void CLiveViewWnd::ChangeSelection(int tile) {
  if (ValidTile(m_nSelTile)) Tile(m_nSelTile).Select(FALSE);
  m_nSelTile = tile;
  Tile(tile).Select(TRUE);
  // The two facts are combined as bits: a tile with the image right whose position switches is
  // sent as 0x10001.
  LPARAM info = 0;
  if (HasImageRight(tile) == 1) info |= kSelectedImageRight;
  if (IsSwitchingPosition(tile)) info |= kSelectedSwitching;
  ::SendMessage(m_hParent, WM_LIVE_TILE_SELECTED, static_cast<WPARAM>(tile), info);
}

int CLiveViewWnd::SelectTile(int tile) {
  if (!ValidTile(tile) || tile == m_nSelTile) return 0;
  // While audio is on for a tile, the selection may not move to another one. After a refused
  // request m_nTalkTile is -1, and that does not hold the selection.
  if (m_nTalkMode != kTalkOff && m_nTalkTile >= 0 && m_nTalkTile != tile) {
    MessageText(kTextAudioBusy);
    return 0;
  }
  ChangeSelection(tile);
  return 1;
}

// A non-negative m_nSavedPage means zoomed in, and then the next call goes back whatever tile it
// names. Zooming tile 9 at position 9 from split 4, page 2 saves 4 and 2 and shows split 1, page
// 9; the next call restores split 4, page 2.
void CLiveViewWnd::ToggleZoom(int tile) {
  if (m_nDragTile >= 0) {
    if (m_nDragTile != tile && ValidTile(m_nDragTile)) Tile(m_nDragTile).ClearPressed();
    m_nDragTile = -1;
  }
  if (m_nTalkMode != kTalkOff && m_nTalkTile >= 0) {
    MessageText(kTextAudioBusy);
    if (ValidTile(m_nSelTile)) Tile(m_nSelTile).Select(TRUE);
    return;
  }
  if (m_nSavedPage >= 0) {
    const int split = m_nSavedSplit, page = m_nSavedPage;
    // Cleared before SetLayout, so code run by its message to the parent already finds the zoom
    // ended; GetPtServerInfo, for one, depends on this value.
    m_nSavedSplit = 0;
    m_nSavedPage = -1;
    SetLayout(split, page);
    return;
  }
  if (!ValidTile(tile)) return;
  int position = 0;
  for (int p = 0; p < kProfilePositions; ++p)
    if (m_nTilePos[static_cast<std::size_t>(p)] == tile) position = p;
  m_nSavedSplit = m_nSplit;
  m_nSavedPage = m_nPage;
  // With split 1 the page number is the position, so the position is passed as the page.
  SetLayout(1, position);
}

void CLiveViewWnd::BeginDrag(int tile) {
  // Only one tile is pressed at a time: an earlier one is released when a drag begins elsewhere.
  if (m_nDragTile >= 0 && m_nDragTile != tile && ValidTile(m_nDragTile)) Tile(m_nDragTile).ClearPressed();
  m_nDragTile = tile;
}

void CLiveViewWnd::DropDrag(int tile) {
  if (m_nDragTile < 0) return;
  const int dragged = m_nDragTile;
  m_nDragTile = -1;
  SwapTiles(dragged, tile);
}

// Exchanges the positions of the two tiles; the tiles keep their numbers, cameras and channels.
// Dropping a tile on itself only releases it.
void CLiveViewWnd::SwapTiles(int tileA, int tileB) {
  if (!ValidTile(tileA) || !ValidTile(tileB)) return;
  Tile(tileA).ClearPressed();
  if (tileA == tileB) return;
  auto a = std::find(m_nTilePos.begin(), m_nTilePos.end(), tileA);
  auto b = std::find(m_nTilePos.begin(), m_nTilePos.end(), tileB);
  if (a == m_nTilePos.end() || b == m_nTilePos.end()) return;
  std::iter_swap(a, b);
  SetLayout(m_nSplit, -1);
}

BOOL CLiveViewWnd::HitTest(POINT screenPoint) {
  CRect client;
  GetClientRect(&client);
  ClientToScreen(&client);
  return client.PtInRect(screenPoint);
}

// With split 1 only the tile on show may record; with other splits each tile may.
int CLiveViewWnd::MayRecordTile(int tile) {
  if (m_nSplit != 1) return 1;
  return m_nPageFirst >= 0 && m_nPageFirst < kProfilePositions &&
         m_nTilePos[static_cast<std::size_t>(m_nPageFirst)] == tile;
}

// ---------------------------------------------------------------------------
// Requests for a tile's camera

int CLiveViewWnd::HasImageRight(int tile) {
  tile = ResolveTile(tile);
  if (!m_pProfile || !ValidTile(tile)) return 0;
  const int site = m_pProfile->positions[tile].siteIndex;
  if (site >= m_pProfile->siteCount) return 0;
  // Only an answer of exactly 1 grants the right; other values count as none.
  return m_netSdk->GetUserAuthority(static_cast<unsigned>(site), kRightImage) == 1 ? 1 : 0;
}

int CLiveViewWnd::SendPtz(int tile, int command, int value1, int value2) {
  tile = ResolveTile(tile);
  const int slot = TileChannel(tile);
  if (!IsActive(slot) || HasImageRight(tile) != 1) return 0;
  return m_netSdk->RequestPtzCommand(slot, static_cast<unsigned>(command), value1, value2);
}

int CLiveViewWnd::SetColour(int tile, int value0, int value1, int value2, int value3) {
  tile = ResolveTile(tile);
  const int slot = TileChannel(tile);
  if (slot < 0) return 0;
  // One negative value is enough: the call then carries no colours and does not need the image
  // right. Sending colours does need it.
  if (value0 < 0 || value1 < 0 || value2 < 0 || value3 < 0) return m_netSdk->RequestImageInfo(slot, nullptr);
  if (HasImageRight(tile) != 1) {
    MessageText(kTextColourNoRight);
    return 0;
  }
  // Each value is cut to its low byte, so 300 would be sent as 44; callers should stay within 0 to
  // 255.
  _tagCOLORHEADER colour{{static_cast<BYTE>(value0), static_cast<BYTE>(value1), static_cast<BYTE>(value2),
                          static_cast<BYTE>(value3)}};
  return m_netSdk->RequestImageInfo(slot, &colour);
}

int CLiveViewWnd::SetRelay(int tile, int relay, int value) {
  const int slot = TileChannel(ResolveTile(tile));
  if (slot < 0) return 0;
  return m_netSdk->RequestRelayInfo(slot, relay, value);
}

int CLiveViewWnd::SetTalkMode(int tile, int mode) {
  if (mode == m_nTalkMode) return 0;
  m_nTalkMode = mode;
  // kTalkOffQuiet keeps the earlier tile, so the request goes to the channel that was talking and
  // the tile argument is ignored.
  if (mode != kTalkOffQuiet) m_nTalkTile = ResolveTile(tile);
  const int slot = TileChannel(m_nTalkTile);
  const int result = IsActive(slot) ? m_netSdk->SetSoundMode(slot, mode, 1024, 16) : 0;
  if (!result) {
    m_nTalkTile = -1;
    return 0;
  }
  if (mode != kTalkOff && mode != kTalkOffQuiet) {
    m_audio.Open();
  } else {
    m_audio.Close();
    m_nTalkTile = -1;
    // Stored as plain off, so code comparing with kTalkOff sees no talk, and a later request for
    // kTalkOff returns early as no change.
    if (mode == kTalkOffQuiet) m_nTalkMode = kTalkOff;
  }
  return result;
}

void CLiveViewWnd::SetOverlayFlags(WORD flags) {
  if (!m_pProfile || flags == m_pProfile->general.caption) return;
  const WORD old = m_pProfile->general.caption;
  // The exclusive or leaves the bits that differ, so the client is called only when the
  // recorder-text bit itself changed. The other flags concern the tiles alone.
  if ((old ^ flags) & kCaptionRecorderText)
    for (int slot = 0; slot < m_nChannelCount; ++slot)
      m_netSdk->SetTextOverlayMode(slot, (flags & kCaptionRecorderText) ? 1 : 0);
  m_pProfile->general.caption = flags;
  for (auto& tile : m_tiles) tile.SetOverlayFlags(flags);
}

void CLiveViewWnd::SetSwitchInterval(int ms) {
  if (m_pProfile) m_pProfile->general.switchInterval = ms;
  KillTimer(kTimerSwitching);
  ::SetCoalescableTimer(m_hWnd, kTimerSwitching, static_cast<UINT>(ms), nullptr, kTimerToleranceMs);
}

void CLiveViewWnd::SetSwitching(int tile, int on) {
  if (!m_pProfile || !ValidTile(tile)) return;
  POSITION_INFO& position = m_pProfile->positions[tile];
  if (position.cameraCount < 2) return;
  position.switching = on ? 1 : 0;
  // State 2 marks switching turned off by this call; ConnectAll starts tiles that do not switch
  // with 0. A position with fewer than two cameras never gets here.
  Tile(tile).SetSwitchState(on ? 1 : 2);
}

// Both values are cut to one byte before they are kept: a speed of 300 becomes 44, and
// StartVisible then sends it as 440.
void CLiveViewWnd::SetPtzPacing(int speed, int step) {
  m_nPtzSpeed = speed & 0xFF;
  m_nPtzStep = step & 0xFF;
  StartVisible(0);
}

int CLiveViewWnd::GetSiteAddress(int site, char* buffer) {
  if (!m_pProfile || !buffer || site < 0 || site >= m_pProfile->siteCount) return 0;
  const SITE_INFO& info = m_pProfile->sites[site];
  if (info.method == 2) return m_netSdk->RequestConnectIpFromServer(site, buffer);
  // The buffer must hold 128 bytes; a longer address is cut to 127 characters and the ending zero.
  // Sites with method 2 do not use the stored address, and their result is the client's.
  std::snprintf(buffer, 128, "%s", info.address);
  return 1;
}

int CLiveViewWnd::GetNetworkVersion(int slot) {
  if (slot < 0 || slot >= m_nChannelCount) return 0;
  return m_netSdk->GetMainNetworkVersion(m_channels[static_cast<std::size_t>(slot)].siteIndex);
}

int CLiveViewWnd::GetBoardType(int site) { return m_netSdk->GetBoardType(static_cast<unsigned>(site)); }

// A known board type is returned as it is. Otherwise a login check is requested without user or
// password, and the result is -1 if the client took the request and -2 if it did not.
int CLiveViewWnd::CheckBoard(int site) {
  const int board = GetBoardType(site);
  if (board >= 0) return board;
  return m_netSdk->CheckSetupLogin(static_cast<unsigned>(site), nullptr, nullptr) ? -1 : -2;
}

// Answers only while zoomed in. The three buffers must have the sizes kPtAddressSize, kPtUserSize
// and kPtPasswordSize, and longer texts are cut to fit.
int CLiveViewWnd::GetPtServerInfo(int tile, char* address, char* user, char* password, int* port) {
  if (m_nSavedPage < 0 || !m_pProfile || !ValidTile(tile) || !address || !user || !password || !port) return 0;
  const int site = m_pProfile->positions[tile].siteIndex;
  if (site >= m_pProfile->siteCount) return 0;
  const SITE_INFO& info = m_pProfile->sites[site];
  std::snprintf(address, kPtAddressSize, "%s", info.address);
  std::snprintf(user, kPtUserSize, "%s", info.user);
  std::snprintf(password, kPtPasswordSize, "%s", info.password);
  *port = static_cast<int>(info.ports[0]);
  return 1;
}

int CLiveViewWnd::GetAviPath(char* buffer, int size) {
  if (!m_pProfile || !buffer) return 0;
  const std::size_t length = std::strlen(m_pProfile->general.aviPath);
  // A path that does not fit is refused, not cut: 10 characters need a size of at least 11.
  if (size <= 0 || length + 1 > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, m_pProfile->general.aviPath, length + 1);
  return 1;
}

// ---------------------------------------------------------------------------
// Tiles together

void CLiveViewWnd::SetAllRecording(BOOL on) {
  // Positions that switch cameras are passed over, both for on and for off.
  for (int tile = 0; tile < kProfilePositions; ++tile)
    if (!IsSwitchingPosition(tile)) Tile(tile).SetRecording(on);
}

BOOL CLiveViewWnd::IsAnyRecording() {
  return std::any_of(m_tiles.begin(), m_tiles.end(), [](const CVideoTileWnd& t) { return t.IsRecording(); });
}

void CLiveViewWnd::SetAllLogos(const char* path) {
  for (auto& tile : m_tiles) tile.SetLogo(path);
}

void CLiveViewWnd::SetAllPtzMouse(BOOL on) {
  for (auto& tile : m_tiles) tile.SetPtzMouse(on);
}

// ---------------------------------------------------------------------------
// Statistics

void CLiveViewWnd::ResetStatistics() {
  m_dwTotalBytes = 0;
  m_dwTotalFrames = 0;
  m_dwStartTick = 0;
  for (int i = 0; i < kLiveSlots; ++i) {
    m_dwChannelFrames[static_cast<std::size_t>(i)] = 0;
    m_dwChannelBytes[static_cast<std::size_t>(i)] = 0;
  }
}

DWORD CLiveViewWnd::GetFrameRate() const {
  const DWORD elapsed = ::GetTickCount() - m_dwStartTick.load();
  // 250 frames in 9,999 ms give 250,000 / 10,000 = 25. The added 1 prevents a division by zero,
  // and the 64-bit product is needed because 32 bits would overflow above 4,294,967 frames.
  return static_cast<DWORD>(static_cast<unsigned long long>(m_dwTotalFrames.load()) * 1000 / (elapsed + 1ull));
}

DWORD CLiveViewWnd::GetChannelFrameRate(int slot) const {
  if (slot < 0 || slot >= kProfilePositions) return 0;
  const DWORD elapsed = ::GetTickCount() - m_dwStartTick.load();
  return static_cast<DWORD>(static_cast<unsigned long long>(m_dwChannelFrames[static_cast<std::size_t>(slot)].load()) *
                            1000 / (elapsed + 1ull));
}

// ---------------------------------------------------------------------------
// Timers

void CLiveViewWnd::OnTimer(UINT_PTR nIDEvent) {
  // Checked on the tick of whichever timer comes first; 0 means no recent layout change. The
  // unsigned difference stays right when the tick count wraps.
  if (m_dwLayoutTick && ::GetTickCount() - m_dwLayoutTick > kLayoutSettleMs) m_dwLayoutTick = 0;
  switch (nIDEvent) {
    case kTimerSwitching:
      if (m_bRunning && m_pProfile && m_pProfile->connection != 0) SwitchCameras();
      break;
    case kTimerReconnect:
      // The reconnect timer fires once. Its flag is cleared before StartView, so it reads as
      // unarmed by the time the channels start again.
      KillTimer(kTimerReconnect);
      m_bReconnectTimer = 0;
      StartView(0);
      break;
    case kTimerStatistics:
      ResetStatistics();
      break;
    default:
      CWnd::OnTimer(nIDEvent);
  }
}

// Moves each switching position to its next usable camera. The profile is not checked here,
// because OnTimer calls this only when there is one.
void CLiveViewWnd::SwitchCameras() {
  for (int tile = 0; tile < kProfilePositions; ++tile) {
    POSITION_INFO& position = m_pProfile->positions[tile];
    if (position.siteIndex >= m_pProfile->siteCount || !position.switching || position.cameraCount < 2) continue;
    const int count = std::min<int>(position.cameraCount, kPositionCameras);
    std::atomic_ref<int32_t> current(position.currentSlot);
    int found = -1;
    for (int step = 1; step <= count && found < 0; ++step) {
      // Brings the stored slot into range before stepping, even if it is negative: with count 4,
      // -1 becomes 3 and step 1 tries slot 0. The last step comes back to the current slot, so a
      // lone usable camera stays.
      const int slot = ((current.load() % count + count) % count + step) % count;
      const int camera = position.cameraCount == kPositionCameras ? slot : position.cameras[slot];
      const int channel = position.channels[slot];
      if (camera < 255 && channel < m_nChannelCount && IsCameraUsable(position.siteIndex, camera)) found = slot;
    }
    // With no usable camera the caption is emptied but currentSlot stays, so the next tick
    // searches from the same place.
    if (found < 0) {
      NoCamera(tile);
      continue;
    }
    current.store(found);
    const int channel = position.channels[found];
    // Only a channel marked as having no picture gets its caption here, with the site, the local
    // time and the camera.
    if (std::atomic_ref<int32_t>(m_channels[static_cast<std::size_t>(channel)].noPicture).load()) {
      SYSTEMTIME now{};
      ::GetLocalTime(&now);
      const int camera = position.cameraCount == kPositionCameras ? found : position.cameras[found];
      Tile(tile).UpdateCaption(2, SiteName(position.siteIndex), &now, m_netSdk->GetCameraName(channel), camera,
                               nullptr, 0, 0, 0);
    }
  }
}
