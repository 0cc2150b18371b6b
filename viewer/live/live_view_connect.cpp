// The live view's sessions: connecting every site of the profile, starting
// and stopping channels, the fast-camera request and the multi-codec
// division.
#include <algorithm>
#include <cstring>

#include "platform/profile/profile.h"
#include "viewer/links/program_folder.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/live_view_wnd.h"
#include "viewer/profile/profile_store.h"

namespace {

// Passed to SetLiveTimeOut as the seconds, with 0 for the minutes.
constexpr int kLiveTimeOutSeconds = 50;
constexpr int kStartStream = 1;

// These boards take another path: StartView resets the pictures of all their tiles before starting
// a channel, and StartVisible neither starts their channels nor requests images from them.
bool IsResetBoard(int board) { return board == 1 || board == 4; }

// Reads the settings file afresh on each call. A missing key gives 0, with which ConnectAll leaves
// the net option alone and SetMultiCodec does nothing.
int ConnectType() {
  return static_cast<int>(::GetPrivateProfileInt("SYSTEM", "CONNECTTYPE", 0, LyskorSettingsFile().c_str()));
}

}  // namespace

// Brings the client up in a fixed order: the callbacks first, so that they are in place before a
// site can report, then the sites, the camera masks, the channel list, and only then the channels
// and the notify listener. Without a profile nothing is initialized.
void CLiveViewWnd::ConnectAll() {
  if (!m_pProfile) return;
  ResetStatistics();
  m_netSdk->Initialize(this);
  m_netSdk->SetGeneralProcEx2(&CLiveViewWnd::OnGeneral);
  // The tiles convert each picture once, from the decoder's planes straight
  // to the size and pixels they show: no whole-picture BGR form is made.
  m_netSdk->SetLivePlanes(1);
  m_netSdk->SetToolsProc(&CLiveViewWnd::OnTools);
  m_netSdk->SetSoundProc(&CLiveViewWnd::OnSound);
  m_netSdk->SetEventProc2(&CLiveViewWnd::OnEvent2);
  m_netSdk->SetEventProc3(&CLiveViewWnd::OnEvent3);
  m_netSdk->SetSetupProc(&CLiveViewWnd::OnSetup);
  m_netSdk->SetSecurity(m_pProfile->securityCode);
  const int connectType = ConnectType();

  // A profile without a site array counts as having no sites, whatever siteCount says, so the
  // loops below never index a null pointer.
  const int siteCount = m_pProfile->sites ? m_pProfile->siteCount : 0;
  for (int i = 0; i < siteCount; ++i) {
    const SITE_INFO& s = m_pProfile->sites[i];
    const int site = m_netSdk->AddSiteInfoEx(s.key, s.address, s.user, s.password, s.method, s.ports[0], s.ports[1],
                                             s.ports[2], s.ports[3], s.ports[6]);
    // A refused site gets no time-out or option, and the remaining sites are still added.
    if (site < 0) continue;
    m_netSdk->SetLiveTimeOut(static_cast<unsigned>(site), 1, 0, kLiveTimeOutSeconds);
    if (connectType) m_netSdk->SetNetOption(static_cast<unsigned>(site), 1, 0);
  }
  // The camera masks are made here once, before any session runs, and
  // freed only after the client stopped: callbacks read them unlocked.
  m_pSiteState = std::make_unique<char[]>(static_cast<std::size_t>(std::max(siteCount, 1)) * kSiteStateStride);
  // All cameras start as usable, since IsCameraUsable looks for '1'; the rest of each stride stays
  // zero from make_unique. The block has room for at least one site, so it exists for an empty
  // profile too.
  for (int i = 0; i < siteCount; ++i) std::memset(&m_pSiteState[static_cast<std::size_t>(i) * kSiteStateStride], '1', kSiteMaskCameras);
  m_nSiteStateCount = siteCount;

  // Clears what an earlier connection left, so slots that BuildChannelList does not fill hold
  // default values.
  std::fill(m_channels.get(), m_channels.get() + kLiveSlots, LIVE_CHANNEL{});
  CProfileStore store;
  m_nChannelCount = store.BuildChannelList(*m_pProfile, m_channels.get(), kLiveSlots);
  const int overlay = (m_pProfile->general.caption & kCaptionRecorderText) ? 1 : 0;
  for (int i = 0; i < m_nChannelCount; ++i) {
    const LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
    // The client's channel number is the index into m_channels, so one number serves for both in
    // the calls that follow.
    m_netSdk->SetChannelInfo(static_cast<unsigned>(i), c.siteIndex, c.camera);
    m_netSdk->SetTextOverlayMode(i, overlay);
  }
  for (int tile = 0; tile < kProfilePositions; ++tile) Tile(tile).SetSwitchState(IsSwitchingPosition(tile) ? 1 : 0);

  StartView(0);
  // The interval is scaled by 60,000: 5 in the profile is passed as 300,000. StartNotify below
  // runs with or without a register server.
  if (m_pProfile->useIPServer)
    m_netSdk->SetRegisterServer(m_pProfile->ipServer.address, m_pProfile->ipServer.code,
                                m_pProfile->ipServer.notifyInterval * 60'000);
  m_netSdk->StartNotify();
  SetTimer(kTimerStatistics, kStatisticsMs, nullptr);
}

// The destructor calls this too, perhaps with no window or connection made, hence the handle
// checks. The timers go first because a reconnect tick would run StartView and start channels
// again during the shutdown.
void CLiveViewWnd::DisconnectAll() {
  if (GetSafeHwnd()) {
    KillTimer(kTimerStatistics);
    KillTimer(kTimerReconnect);
  }
  m_bReconnectTimer = 0;
  m_netSdk->StopNotify();
  // Clears the active flags and the captions without stopping channels one by one; Uninitialize
  // below ends the sessions together.
  StopView(0, 0);
  ResetStatistics();
  // Waits for the client's threads while handling the messages they send
  // this thread, so a callback blocked on the parent finishes first.
  m_netSdk->Uninitialize();
  for (auto& tile : m_tiles) {
    if (!tile.GetSafeHwnd()) continue;
    tile.SetRecording(FALSE);
    tile.UpdateCaption(0, nullptr, nullptr, nullptr, -1, nullptr, 0, 0, 0);
  }
  m_nChannelCount = 0;
  m_pSiteState.reset();
  m_nSiteStateCount = -1;
}

// Starts the active channels, or stops them when stop is set. The lock is held for the whole pass,
// and again for none of the callers' later steps.
void CLiveViewWnd::StartView(int stop) {
  {
    CSingleLock hold(&m_critSect, TRUE);
    for (int i = 0; i < m_nChannelCount; ++i) {
      LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
      // Takes the mark and clears it in one atomic step, so a mark set by another thread just
      // afterwards is kept for the next pass. This is how a channel marked by StopSite becomes
      // active again.
      if (std::atomic_ref<int32_t>(c.changed).exchange(0)) SetActive(i, 1);
      if (!IsActive(i)) continue;
      if (IsResetBoard(m_netSdk->GetBoardType(c.siteIndex)))
        for (int k = 0; k < c.positionCount; ++k) Tile(c.positions[k]).ResetPicture();
      if (stop)
        m_netSdk->StopChannel(i, 0);
      else
        m_netSdk->StartChannel(i, nullptr, nullptr, kStartStream);
    }
    if (!stop)
      for (int i = 0; i < m_nChannelCount; ++i) {
        const int site = m_channels[static_cast<std::size_t>(i)].siteIndex;
        // Asks once for each run of neighbouring channels of one site: sites 0, 0, 1, 1, 1 give
        // requests at channels 0 and 2. This relies on the list keeping a site's channels
        // together.
        if (i > 0 && m_channels[static_cast<std::size_t>(i - 1)].siteIndex == site) continue;
        m_netSdk->RequestNextImageEx(static_cast<unsigned>(site), m_nPtzSpeed * 10, m_nPtzStep);
      }
    m_bRequestPending = 0;
  }
  m_bRunning = 1;
}

// The lighter form of StartView: it starts only channels with a tile on the page or recording.
// With stop set it merely takes over the changed marks and clears the pending request.
void CLiveViewWnd::StartVisible(int stop) {
  {
    CSingleLock hold(&m_critSect, TRUE);
    for (int i = 0; i < m_nChannelCount; ++i) {
      LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
      if (std::atomic_ref<int32_t>(c.changed).exchange(0)) SetActive(i, 1);
      if (stop || !IsActive(i)) continue;
      const BOOL resetBoard = IsResetBoard(m_netSdk->GetBoardType(c.siteIndex));
      BOOL shown = FALSE;
      for (int k = 0; k < c.positionCount && !shown; ++k) {
        const int tile = c.positions[k];
        // A recording tile counts as shown even when it is off the page, so its channel is started
        // as well. One such tile is enough for the channel.
        shown = IsTileOnPage(tile) || Tile(tile).IsRecording();
        if (!shown && resetBoard) Tile(tile).ResetPicture();
      }
      if (!shown || resetBoard) continue;
      m_netSdk->StartChannel(i, nullptr, nullptr, kStartStream);
      m_netSdk->RequestNextImageEx(c.siteIndex, m_nPtzSpeed * 10, m_nPtzStep);
    }
    // This pass also reaches sites with no shown channel, so a new pacing from SetPtzPacing gets
    // to them as well.
    if (!stop)
      for (int i = 0; i < m_nChannelCount; ++i) {
        const int site = m_channels[static_cast<std::size_t>(i)].siteIndex;
        if (i > 0 && m_channels[static_cast<std::size_t>(i - 1)].siteIndex == site) continue;
        if (IsResetBoard(m_netSdk->GetBoardType(static_cast<unsigned>(site)))) continue;
        m_netSdk->RequestNextImageEx(static_cast<unsigned>(site), m_nPtzSpeed * 10, m_nPtzStep);
      }
    m_bRequestPending = 0;
  }
  m_bRunning = 1;
}

// DisconnectAll passes 0, 0 and loses the active flags. RunView passes 1, 1: the channels stop but
// keep their flags, so a later StartView resumes the same ones.
void CLiveViewWnd::StopView(int stopChannels, int keepFlags) {
  m_bRunning = 0;
  for (int i = 0; i < m_nChannelCount; ++i) {
    if (!keepFlags) SetActive(i, 0);
    if (stopChannels) m_netSdk->StopChannel(i, 0);
  }
  for (int tile = 0; tile < kProfilePositions; ++tile)
    if (Tile(tile).GetSafeHwnd()) NoCamera(tile);
}

void CLiveViewWnd::RunView(int run) {
  if (run)
    StartView(0);
  else
    StopView(1, 1);
}

void CLiveViewWnd::StopSite(int site) {
  for (int i = 0; i < m_nChannelCount; ++i) {
    LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
    if (c.siteIndex != site) continue;
    // Marked so that the next StartView, StartVisible or FastCameraRequest sets the channel active
    // again. Unlike the other stops here, StopChannel gets 1 for closeSite.
    std::atomic_ref<int32_t>(c.changed).store(1);
    m_netSdk->StopChannel(i, 1);
  }
}

void CLiveViewWnd::SetMultiCodec(int value) {
  if (!ConnectType()) return;
  CSingleLock hold(&m_critSect, TRUE);
  // Limits the request to sites on the page: first position 4, split 4 and six channels give
  // channels 4 and 5.
  const int end = std::min(m_nPageFirst + m_nSplit, m_nChannelCount);
  for (int i = std::max(m_nPageFirst, 0); i < end; ++i) {
    const int site = m_channels[static_cast<std::size_t>(i)].siteIndex;
    // The page's first channel is never skipped, even if the channel before it, on the previous
    // page, has the same site.
    if (i > m_nPageFirst && m_channels[static_cast<std::size_t>(i - 1)].siteIndex == site) continue;
    m_netSdk->SetDivisionMultiCodec(static_cast<unsigned>(site), value);
  }
}

// Tells each site which of its cameras the page shows. With a non-zero connection in the profile
// no masks are built or sent, but the active channels' tiles are still reset.
void CLiveViewWnd::FastCameraRequest() {
  struct Run {
    int site;
    // The extra byte stays zero and ends the mask as a string.
    unsigned char mask[kSiteMaskCameras + 1];
  };
  std::vector<Run> runs;
  {
    CSingleLock hold(&m_critSect, TRUE);
    const BOOL multiSite = m_pProfile && m_pProfile->connection != 0;
    const int first = std::max(m_nPage, 0) * m_nSplit;
    const int end = (std::max(m_nPage, 0) + 1) * m_nSplit;
    for (int i = 0; i < m_nChannelCount && !multiSite; ++i) {
      const int site = m_channels[static_cast<std::size_t>(i)].siteIndex;
      if (runs.empty() || runs.back().site != site) {
        Run run{site, {}};
        std::memset(run.mask, '0', kSiteMaskCameras);
        runs.push_back(run);
      }
      // Record i stands for position i: only the 36 positions have a tile,
      // and only tiles below 33 have a character.
      if (i >= kProfilePositions) continue;
      const int tile = m_nTilePos[static_cast<std::size_t>(i)];
      if (tile < 0 || tile >= kSiteMaskCameras) continue;
      // With split 4 and page 1, records 4 to 7 get '1'. The character is chosen by tile, not by
      // position: if tile 9 was dragged to position 5, record 5 sets character 9.
      runs.back().mask[tile] = (i >= first && i < end) ? '1' : '0';
    }
    for (int i = 0; i < m_nChannelCount; ++i) {
      LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
      if (std::atomic_ref<int32_t>(c.changed).exchange(0)) SetActive(i, 1);
      if (!IsActive(i)) continue;
      for (int k = 0; k < c.positionCount; ++k) Tile(c.positions[k]).ResetPicture();
    }
    // Sent after the resets, so that a picture answering the request is not wiped by them.
    for (Run& run : runs) m_netSdk->RequestChangeFastOnOffCamera(static_cast<unsigned>(run.site), run.mask);
  }
  m_dwTotalFrames = 0;
}
