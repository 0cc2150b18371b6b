// Channel slots, starting and stopping live sessions, pacing and live options.
#include <cstring>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/include/ZOziROR.h"
#include "netclient/protocol/raw_requests.h"

using namespace quorvel;

// Binds viewer slots to a site's cameras, starts and stops the live sessions behind them, and
// answers queries and option changes for them. A slot must be bound first, which creates its
// record; starting it then opens the site's two live connections, or joins them when they are
// already connecting or connected. Started and bound flags on the site record decide which cameras
// are requested, while the slot's own state decides whether its pictures are delivered. Slot
// bindings and states are written under the data lock, because the callback dispatch reads them
// under it.
ChannelInfo* ZOziRORWnd::Channel(unsigned channel) const {
  if (channel >= static_cast<unsigned>(kMaxChannels)) return nullptr;
  return m_channels[channel].get();
}

// The viewer binds slots without checking the site or camera itself.
int ZOziROR::SetChannelInfo(unsigned channel, unsigned site, int camera) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  SiteInfo* s = w.Site(site);
  // The camera index is checked here because StartChannel and StopChannel later use the stored
  // value as an array index without testing it again.
  if (channel >= static_cast<unsigned>(kMaxChannels) || !s || camera < 0 || camera >= kSiteCameras) return 0;
  s->camera_bound[camera] = 1;
  std::lock_guard lock(w.m_data);
  auto& c = w.m_channels[channel];
  // Rebinding reuses the record, so pointers already handed out by Channel stay valid and the slot
  // keeps its state and overlay setting.
  if (!c) c = std::make_unique<ChannelInfo>();
  c->site = static_cast<int>(site);
  c->kind = 0;
  c->camera_count = 1;
  c->cameras[0] = camera;
  return 1;
}

int ZOziROR::StartChannel(int channel, const char* user, const char* password, int stream) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  ChannelInfo* c = w.Channel(static_cast<unsigned>(channel));
  if (!c || c->site < 0) return 0;
  int site = c->site;
  SiteInfo* s = w.Site(static_cast<unsigned>(site));
  // RecordLogin stores 2 here when the login answer reports a second login. Starting is then
  // refused until StopChannel or StopSearch sets it back to 0.
  if (!s || s->second_login.load() > 1) return 0;
  if (!w.InstallOptionAllowsStream()) stream = 0;
  int camera = c->cameras[0];
  bool turnRuns = false;
  // This must run before the camera's own flags are set below. Computed afterwards it would always
  // be true, and a turn that had stopped for lack of cameras would never be started again.
  for (int k = 0; k < kSiteCameras; ++k) turnRuns = turnRuns || w.IsCameraStarted(site, k);
  s->camera_started[camera] = 1;
  s->camera_bound[camera] = 1;
  w.CopyLogin(s, user, password);
  int live = s->state[kLiveState].load();
  ZOziRORWnd::Sessions& ss = w.m_sessions[static_cast<std::size_t>(site)];
  if (live == kConnecting || live == kConnected) {
    {
      std::lock_guard lock(w.m_data);
      c->state = 1;
    }
    // A connected live session asks for its started cameras in turn, one
    // request after each answer; the turn stopped when no camera was left.
    if (!turnRuns && ss.live && ss.live->Receiver()) ss.live->RequestNextPicture();
    return 1;
  }
  if (!w.ResolveAddress(site)) return 0;
  s->stream = stream;
  // StopLive stops the live sessions without destroying them, so a restart opens the same objects
  // again. The assembly is built first because the session is given a raw pointer to it.
  if (!ss.live) {
    ss.live_assembly = std::make_unique<CFrameAssembly>(&w.m_bank, &w, &w);
    ss.live = std::make_unique<CLiveSession>(w.m_hWnd, &w, ss.live_assembly.get(), kSessionLive, site);
  }
  if (!ss.live2) {
    ss.live2_assembly = std::make_unique<CFrameAssembly>(&w.m_bank, &w, &w);
    ss.live2 = std::make_unique<CLiveSession>(w.m_hWnd, &w, ss.live2_assembly.get(), kSessionLive2, site, true);
  }
  // Set before either Open, so that another StartChannel on this site takes the branch above and
  // does not open the connections twice.
  s->state[kLiveState] = kConnecting;
  std::string address = w.Address(site);
  ss.live->Open(address.c_str(), static_cast<int>(s->port[0]), TRUE);
  ss.live2->Open(address.c_str(), s->live2_port, TRUE);
  std::lock_guard lock(w.m_data);
  // CallGeneral delivers pictures only to slots in state 1.
  c->state = 1;
  return 1;
}

void ZOziRORWnd::StopLive(int site) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  Sessions& ss = m_sessions[static_cast<std::size_t>(site)];
  int live = s->state[kLiveState].load();
  // IsStopping reports true from here until the state becomes closed below. A site that was not
  // connecting or connected skips this step.
  if (live == kConnecting || live == kConnected) s->state[kLiveState] = kStopping;
  if (ss.live) ss.live->Stop();
  int tools = s->state[kToolsState].load();
  if (tools == kConnecting || tools == kConnected) s->state[kToolsState] = kStopping;
  if (ss.tools) {
    // The state is closed before the callback runs, so a tools request made from inside it is
    // refused by ChannelToolsGate.
    s->state[kToolsState] = kClosed;
    CallTools(site, QST_CLOSED, -1, -1, nullptr, 0);
    ss.tools->Stop();
  }
  if (ss.live2) ss.live2->Stop();
  s->state[kLiveState] = kClosed;
  GeneralCode(site, QST_CLOSED);
  // The pacing belongs to the connection that has ended; the next one starts from 0 until
  // RequestNextImageEx sets it.
  s->pacing[0] = s->pacing[1] = 0;
}

void ZOziROR::StopChannel(int channel, int closeSite) {
  if (!m_client) return;
  ZOziRORWnd& w = *m_client;
  ChannelInfo* c = w.Channel(static_cast<unsigned>(channel));
  // Stopping a slot twice does nothing, because the first call leaves it in state 2.
  if (!c || c->state == 0 || c->state == 2 || c->site < 0) return;
  int site = c->site;
  SiteInfo* s = w.Site(static_cast<unsigned>(site));
  if (!s) return;
  int camera = c->cameras[0];
  s->first_picture = 0;
  s->camera_started[camera] = 0;
  // Login state 3 is what RecordLogin stores for an accepted login; without one there is no sound
  // request to make.
  if (s->login_state.load() == 3) SetSoundMode(channel, 0, 0, 0);
  {
    std::lock_guard lock(w.m_data);
    c->state = 2;
  }
  s->second_login = 0;
  if (closeSite) {
    w.StopLive(site);
    return;
  }
  // The live session leaves the camera out of its turn now that it is not
  // started; a paced recorder of a newer network is told the new mask.
  ZOziRORWnd::Sessions& ss = w.m_sessions[static_cast<std::size_t>(site)];
  // Versions above 1004 are the ones RequestNextImageEx can send to. It gets the stored pacing
  // back, so only the camera mask changes.
  if (s->login_state.load() == 3 && ss.live && s->version.load() > 1004 && s->stream.load() == 1)
    RequestNextImageEx(static_cast<unsigned>(site), s->pacing[0], s->pacing[1]);
}

int ZOziROR::GetChannelState(unsigned channel) {
  if (!m_client) return kNoClientIndex;
  ChannelInfo* c = m_client->Channel(channel);
  return c && c->camera_count > 0 ? c->state : -1;
}

int ZOziROR::GetChannelSite(unsigned channel) {
  if (!m_client) return kNoClientIndex;
  ChannelInfo* c = m_client->Channel(channel);
  return c && c->camera_count > 0 ? c->site : -1;
}

int ZOziROR::GetChannelCamera(unsigned channel) {
  if (!m_client) return kNoClientIndex;
  ChannelInfo* c = m_client->Channel(channel);
  return c && c->camera_count > 0 ? c->cameras[0] : -1;
}

// Finds the first slot at or after from that shows this camera. With any set, its index is
// returned whatever its state; otherwise that first match must also be started and its camera
// available. If slots 2 and 5 show the camera and any is set, from 0 gives 2 and from 3 gives 5.
int ZOziROR::FindChannelIndex(unsigned site, unsigned camera, unsigned from, int any) {
  if (!m_client) return kNoClientIndex;
  SiteInfo* s = m_client->Site(site);
  if (!s || camera >= static_cast<unsigned>(kSiteCameras) || from >= static_cast<unsigned>(kMaxChannels)) return -1;
  if (!any && s->state[kLiveState].load() == kIdle) return -1;
  for (unsigned i = from; i < static_cast<unsigned>(kMaxChannels); ++i) {
    ChannelInfo* c = m_client->Channel(i);
    if (!c || c->site != static_cast<int>(site) || c->camera_count < 1 || c->cameras[0] != static_cast<int>(camera))
      continue;
    if (any) return static_cast<int>(i);
    return c->state == 1 && s->camera_available[camera].load() ? static_cast<int>(i) : -1;
  }
  return -1;
}

const char* ZOziROR::GetCameraName(int channel) {
  if (!m_client) return nullptr;
  ChannelInfo* c = m_client->Channel(static_cast<unsigned>(channel));
  if (!c || c->camera_count < 1) return nullptr;
  SiteInfo* s = m_client->Site(static_cast<unsigned>(c->site));
  if (!s) return nullptr;
  std::lock_guard lock(m_client->m_data);
  // This is the site's own buffer, which SetCameraTitle rewrites in place; it is null until a
  // title has arrived. The overload below copies the text instead.
  return s->titles[static_cast<std::size_t>(c->cameras[0])].get();
}

int ZOziROR::GetCameraName(int channel, char* buffer, unsigned long size) {
  if (!m_client) return kNoClientResult;
  ChannelInfo* c = m_client->Channel(static_cast<unsigned>(channel));
  if (!buffer || !c || c->camera_count < 1) return 0;
  SiteInfo* s = m_client->Site(static_cast<unsigned>(c->site));
  if (!s) return 0;
  std::lock_guard lock(m_client->m_data);
  const char* title = s->titles[static_cast<std::size_t>(c->cameras[0])].get();
  // The terminating zero must fit too: a 15-character title needs a size of at least 16. On
  // failure the buffer is left untouched.
  if (!title || std::strlen(title) >= size) return 0;
  std::memcpy(buffer, title, std::strlen(title) + 1);
  return 1;
}

void ZOziROR::SetTextOverlayMode(int channel, int on) {
  if (!m_client) return;
  ChannelInfo* c = m_client->Channel(static_cast<unsigned>(channel));
  if (!c) return;
  std::lock_guard lock(m_client->m_data);
  c->overlay_off = !on;
}

int ZOziROR::GetTextOverlayMode(int channel) {
  if (!m_client) return kNoClientResult;
  ChannelInfo* c = m_client->Channel(static_cast<unsigned>(channel));
  return c && !c->overlay_off ? 1 : 0;
}

int ZOziROR::RequestNextImageEx(unsigned site, int pacing1, int pacing2) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s) return 0;
  int live = s->state[kLiveState].load();
  if (live != kConnected) return 0;
  s->pacing[0] = pacing1;
  s->pacing[1] = pacing2;
  // A camera enters the mask only when it is available, bound and started. If that holds for
  // cameras 0 and 2, the mask is 1 + 4 = 5.
  DWORD mask = 0;
  for (int c = 0; c < kSiteCameras; ++c)
    if (s->camera_available[c].load() && s->camera_bound[c].load() && s->camera_started[c].load()) mask |= 1u << c;
  ZOziRORWnd::Sessions& ss = m_client->m_sessions[site];
  int version = s->version.load();
  // Versions 1005 and 1006 take the request on the second live connection, 1007 and later on the
  // first. Older ones get 0, though the pacing has been stored.
  if (version == 1005 || version == 1006) return ss.live2 ? ss.live2->RequestSecondLive(mask, pacing1, pacing2) : 0;
  if (version >= 1007) return ss.live ? ss.live->RequestSecondLive(mask, pacing1, pacing2) : 0;
  return 0;
}

int ZOziROR::RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd::Sessions* ss = m_client->Site(site) ? &m_client->m_sessions[site] : nullptr;
  if (!ss || !ss->live || !mask) return 0;
  // Exactly 32 bytes are read, so the caller's mask must be at least that long.
  BYTE copy[32];
  std::memcpy(copy, mask, sizeof copy);
  return ss->live->RequestFastOnOff(copy);
}

int ZOziROR::SetLiveQuality(unsigned site, int quality) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s) return 0;
  s->live_quality = quality;
  return 1;
}

int ZOziROR::SetLiveBandWidth(int bandwidth) {
  if (!m_client) return kNoClientResult;
  m_client->m_bandwidth.store(bandwidth);
  return 1;
}

int ZOziROR::SetLiveNetworkCapacity(int capacity) {
  if (!m_client) return kNoClientResult;
  m_client->m_capacity.store(capacity);
  return 1;
}

int ZOziROR::SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  // An unknown site is ignored but still answers 1, unlike in SetLiveQuality.
  if (!s) return 1;
  s->timeout_on = on;
  s->timeout_minutes = minutes;
  s->timeout_seconds = seconds;
  // New limits start a fresh count; NoteMessage also sets the counter back to 0.
  s->timeout_counter = 0;
  return 1;
}

int ZOziROR::SetNetOption(unsigned site, int option, int value) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s || option < 0 || option > 255) return 1;
  // The pair is read back through NetOption, where 0 selects the option and 1 its value.
  s->net_option[0] = option;
  s->net_option[1] = value;
  return 1;
}

// "UD": the division the viewer shows, so the recorder can size its streams.
int ZOziROR::SetDivisionMultiCodec(unsigned site, int division) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s || division < 1) return 1;
  // The division is kept even when no live session exists yet; in that case no message is sent.
  s->division = division;
  const quorvel::Message message = quorvel::BuildDivision(quorvel::DivisionCode(division));
  ZOziRORWnd::Sessions& ss = m_client->m_sessions[site];
  if (message.empty() || !ss.live) return 1;
  ss.live->SendAll(message.data(), static_cast<int>(message.size()));
  return 1;
}

int ZOziROR::SetSlowLiveOption(unsigned site, int option) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd::Sessions* ss = m_client->Site(site) ? &m_client->m_sessions[site] : nullptr;
  return ss && ss->live ? ss->live->SetSlowLiveOption(option) : 0;
}

int ZOziROR::RequestDVRInfo(unsigned site) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd::Sessions* ss = m_client->Site(site) ? &m_client->m_sessions[site] : nullptr;
  return ss && ss->live ? ss->live->RequestDvrInfo() : 0;
}
