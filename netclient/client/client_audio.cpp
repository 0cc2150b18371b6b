// Two-way audio of a channel slot and the UDP notify listener.
#include <cstring>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/include/ZOziROR.h"

using namespace quorvel;

std::atomic<int> ZOziRORWnd::s_notifyPort{CNotifySocket::kDefaultPort};

namespace {
constexpr int kToolsSoundVersion = 1011;   // the sound mode travels on the tools session from here on
constexpr int kBothSoundCameras = 99;      // a slot that speaks already asks for every camera's sound
}  // namespace

// Modes: 0 off, 1 listen, 2 speak, 3 both, 4 off without telling the
// recorder (newer recorders), 5 as 4 but keeping the session.
int ZOziROR::SetSoundMode(int channel, int mode, unsigned notifyTarget, unsigned sampleBits) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  ChannelInfo* c = w.Channel(static_cast<unsigned>(channel));
  if (mode < 0 || mode >= 6 || !c || c->state == 2 || c->site < 0) return 0;
  int site = c->site;
  SiteInfo* s = w.Site(static_cast<unsigned>(site));
  ZOziRORWnd::Sessions& ss = w.m_sessions[static_cast<std::size_t>(site)];
  if (!s || s->state[kLiveState].load() != kConnected || !ss.live) return 0;

  int sound = s->state[kSoundState].load();
  if (mode == 0 || mode == 4) {
    if (mode == 4 || sound == kConnecting || sound == kConnected) s->state[kSoundState] = kStopping;
    w.StopSound(site);
  } else if (sound != kConnecting && sound != kConnected) {
    if (!w.ResolveAddress(site)) return 0;
    if (!ss.sound) {
      std::lock_guard lock(w.m_audioLock);
      ss.sound = std::make_unique<CSoundSession>(w.m_hWnd, &w, site);
    }
    s->state[kSoundState] = kConnecting;
    ss.sound->Open(w.Address(site).c_str(), static_cast<int>(s->port[2]), FALSE);
  }

  int camera = c->cameras[0];
  int version = s->version.load();
  int sent = 0;
  if (version < kToolsSoundVersion) {
    sent = ss.live->SetSoundMode(camera, mode);
  } else if (mode == 4 || mode == 5) {
    c->sound_mode = 0;
    w.StopAudioCapture();
    return 1;
  } else {
    if (!ss.tools) return 0;
    int target = c->sound_mode == 2 ? kBothSoundCameras : camera;
    sent = ss.tools->SetSoundMode(version, target, mode);
    // As the live session's form does: listening modes name the camera
    // whose sound is delivered.
    if (sent) w.SetSoundCamera(site, mode == 1 || mode == 3 ? target : -1);
  }
  if (!sent) return 0;
  c->sound_mode = mode;
  if (mode == 2 || mode == 3) return w.StartAudioCapture(channel, notifyTarget, sampleBits);
  w.StopAudioCapture();
  return 1;
}

void ZOziRORWnd::StopSound(int site) {
  Sessions& ss = m_sessions[static_cast<std::size_t>(site)];
  if (!ss.sound) return;
  // Stopped first (a send of the capture thread then fails at once), reset
  // under the lock the capture thread sends under.
  ss.sound->Stop();
  std::lock_guard lock(m_audioLock);
  ss.sound.reset();
}

// The notify target would name the window or thread the wave device notifies; the
// device runs a capture thread of its own, so it is not needed.
int ZOziRORWnd::StartAudioCapture(int channel, unsigned, unsigned bits) {
  m_audioChannel.store(channel);
  if (m_capture) return 1;
  auto device = std::make_unique<CSoundDevice>(this, &ZOziRORWnd::OnCaptured);
  if (!device->OpenCapture(static_cast<int>(bits)) || !device->StartCapture()) {
    char text[MAXERRORLENGTH] = {};
    device->ErrorText(text, sizeof text);  // nothing is shown: the result is the report
    return 0;
  }
  m_capture = std::move(device);
  return 1;
}

void ZOziRORWnd::StopAudioCapture() {
  m_audioChannel.store(-1);
  if (!m_capture) return;
  m_capture->CloseCapture();  // the capture thread has ended when this returns
  m_capture.reset();
}

void ZOziRORWnd::OnCaptured(void* self, const SoundBuffer& buffer) {
  static_cast<ZOziRORWnd*>(self)->SendCaptured(buffer);
}

void ZOziRORWnd::SendCaptured(const SoundBuffer& buffer) {
  std::lock_guard audio(m_audioLock);
  int channel = m_audioChannel.load();
  int site = -1;
  {
    std::lock_guard lock(m_data);
    ChannelInfo* c = Channel(static_cast<unsigned>(channel));
    if (!c || c->state == 2) return;
    site = c->site;
  }
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s || s->state[kLiveState].load() != kConnected || s->state[kSoundState].load() != kConnected) return;
  if (CSoundSession* session = m_sessions[static_cast<std::size_t>(site)].sound.get()) session->Send(buffer);
}

// SoundHost.
void ZOziRORWnd::SetSoundCamera(int site, int camera) {
  if (SiteInfo* s = Site(static_cast<unsigned>(site))) s->sound_camera = camera;
}

int ZOziRORWnd::SoundCamera(int site) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  return s ? s->sound_camera.load() : -1;
}

bool ZOziRORWnd::IsNewerFamily(int site) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  return s && s->version.load() >= kNewerFamilyVersion;
}

void ZOziRORWnd::Sound(int site, int code, int value, const BYTE* data, unsigned long length) {
  if (!m_closing.load()) CallSound(site, code, value, data, length);
}

// Notifications.
int ZOziROR::StartNotify() {
  if (!m_client) return kNoClientResult;
  StopNotify();
  auto listener = std::make_unique<CNotifySocket>();
  if (!listener->Start(m_client, ZOziRORWnd::NotifyPort())) return 0;
  m_client->m_notify = std::move(listener);
  return 1;
}

void ZOziROR::StopNotify() {
  if (m_client) m_client->m_notify.reset();  // stops the listener
}

void ZOziRORWnd::Event(const char* sender, const NotifyRecord& record) {
  if (m_closing.load()) return;
  EventProcs procs{m_owner, m_event.load(), m_event2.load(), m_event3.load()};
  DispatchEvent(*this, procs, sender, record);
}

int ZOziRORWnd::FindSiteByName(const std::string& name) const {
  std::lock_guard lock(m_data);
  for (int i = 0; i < m_siteCount.load(); ++i)
    if (SiteInfo* s = Site(static_cast<unsigned>(i)); s && name == s->name) return i;
  return -1;
}

int ZOziRORWnd::FindSiteByAddress(const std::string& address) const {
  std::lock_guard lock(m_data);
  for (int i = 0; i < m_siteCount.load(); ++i)
    if (SiteInfo* s = Site(static_cast<unsigned>(i)); s && address == s->address) return i;
  return -1;
}
