// The services the sessions call and the dispatch of every callback.
#include <array>
#include <cstring>
#include <vector>

#include "netclient/client/zoziror_wnd.h"

using namespace quorvel;

// Only sites already counted are read: AddSite writes a record's slot (under
// the data lock) before it counts it, so a session thread, which takes no
// lock here, never reads a slot the caller's thread is writing.
SiteInfo* ZOziRORWnd::Site(unsigned site) const {
  // Callers cast signed site numbers, so a negative one is caught here as well: -1 becomes
  // 4294967295, far above either limit.
  if (site >= static_cast<unsigned>(kMaxSites) || site >= static_cast<unsigned>(m_siteCount.load())) return nullptr;
  return m_sites[site].get();
}

void ZOziRORWnd::GetLogin(int site, std::string* user, std::string* password) const {
  // The strings are copied under the lock, so the caller can use them after it is released. An
  // unknown site gives two empty strings.
  std::lock_guard lock(m_data);
  SiteInfo* s = Site(static_cast<unsigned>(site));
  *user = s ? s->user : "";
  *password = s ? s->password : "";
}

bool ZOziRORWnd::IsCameraStarted(int site, int camera) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s || camera < 0 || camera >= kSiteCameras) return false;
  // Binding alone is not enough: StopChannel clears the started flag and leaves the bound one set.
  return s->camera_started[camera].load() && s->camera_bound[camera].load();
}

bool ZOziRORWnd::IsStopping(int site) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  return s && s->state[kLiveState].load() == kStopping;
}

int ZOziRORWnd::StreamOption(int site) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  return s ? s->stream.load() : 0;
}

int ZOziRORWnd::NetOption(int site, int which) const {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  // Entry 0 is the option and entry 1 its value, as SetNetOption stores them. Any other index
  // gives 0.
  return s && (which == 0 || which == 1) ? s->net_option[which].load() : 0;
}

DWORD ZOziRORWnd::NextRequestId(int site) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  // fetch_add returns the old count, so 1 is added to get the new one: a counter at 7 returns 8.
  // Being atomic, it gives two threads asking at once different numbers.
  return s ? s->request_id.fetch_add(1) + 1 : 0;
}

void ZOziRORWnd::RecordLogin(int site, const LoginAnswer& answer) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s) return;
  if (answer.verdict == LoginVerdict::kRefused) {
    s->login_state = 0;
    return;
  }
  // The rights are stored before login_state and logged_in. StartLoginSession tests logged_in
  // first and then a right, so it must not see the login before its rights.
  for (int r = 0; r < kRights; ++r) s->rights[static_cast<std::size_t>(r)] = answer.rights[static_cast<std::size_t>(r)];
  // The value 2 makes StartChannel refuse further starts on this site.
  s->second_login = answer.second_login ? 2 : 0;
  s->login_state = 3;
  s->logged_in = true;
}

// The status reply's option flag is the date-tables permission.
void ZOziRORWnd::RecordStatus(int site, const StatusHeader& status) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s) return;
  // The version decides which connection RequestNextImageEx uses, or whether it sends anything.
  s->version = status.network_version;
  s->board_type = status.board_type;
  // RequestDateTable returns 0 while this is 0, even on a connected search session.
  s->date_tables = status.option_flag ? 1 : 0;
}

void ZOziRORWnd::SetCameraAvailable(int site, int camera, bool available) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (s && camera >= 0 && camera < kSiteCameras) s->camera_available[static_cast<std::size_t>(camera)] = available;
}

void ZOziRORWnd::SetCameraTitle(int site, int camera, std::string_view title) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s || camera < 0 || camera >= kSiteCameras) return;
  std::lock_guard lock(m_data);
  auto& buffer = s->titles[static_cast<std::size_t>(camera)];
  // The buffer is allocated once at full size, so later titles overwrite it and the pointer
  // returned by GetCameraName stays the same.
  if (!buffer) buffer = std::make_unique<char[]>(kTitleSize);
  // Longer titles are cut to leave room for the zero added below, which is needed because a
  // string_view need not end in one.
  std::size_t n = std::min(title.size(), kTitleSize - 1);
  std::memcpy(buffer.get(), title.data(), n);
  buffer[n] = 0;
}

void ZOziRORWnd::NoteMessage(int site) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (s) s->timeout_counter = 0;
}

bool ZOziRORWnd::LiveOverlayOn(int site, int camera) const {
  std::lock_guard lock(m_data);
  if (camera < 0 || camera >= kMaxChannels) return false;
  ChannelInfo* c = m_channels[static_cast<std::size_t>(camera)].get();
  (void)site;
  return c && !c->overlay_off;
}

bool ZOziRORWnd::SearchOverlayOn(int site) const {
  std::lock_guard lock(m_data);
  SiteInfo* s = Site(static_cast<unsigned>(site));
  return s && !s->search_overlay_off;
}

void ZOziRORWnd::GeneralCode(int site, int code) {
  CallbackArgs a;
  a.code = code;
  CallGeneral(site, -1, a);
}

// Camera below 0: one call. Camera 0 or more: one call per started slot of
// the site showing that camera while it is available; 99 reaches every slot
// whose first camera it is. The bank painted the overlay already.
void ZOziRORWnd::CallGeneral(int site, int channel, const CallbackArgs& a) {
  // Each pointer is loaded once, so every slot served by this dispatch gets the same callbacks
  // even if another thread registers new ones meanwhile.
  GENERALPROC g = m_general.load();
  GENERALPROCEX gx = m_generalEx.load();
  GENERALPROCEX2 gx2 = m_generalEx2.load();
  if (!g && !gx && !gx2) return;
  // A negative site passes, for events that belong to no site; a site number of 0 or more must be
  // known.
  if (site >= 0 && !Site(static_cast<unsigned>(site))) return;
  auto call = [&](int ch, int code) {
    // The callback types take non-const pointers, hence the casts. Every registered callback gets
    // the same event, the later forms with more of its fields.
    auto* data = const_cast<BYTE*>(a.data);
    auto* data2 = const_cast<BYTE*>(a.data2);
    auto* data3 = const_cast<BYTE*>(a.data3);
    auto* overlay = const_cast<void*>(a.overlay);
    auto* text = const_cast<BYTE*>(a.text);
    if (g) g(m_owner, site, code, ch, a.camera, a.width, a.height, data, a.length, overlay, text);
    if (gx) gx(m_owner, site, code, ch, a.camera, a.width, a.height, data, a.length, data2, a.length2, overlay, text);
    if (gx2)
      gx2(m_owner, site, code, ch, a.camera, a.width, a.height, data, a.length, data2, a.length2, overlay, text, data3,
          a.length3, a.value1, a.value2);
  };
  if (a.camera < 0 || site < 0) {
    call(channel, a.code);
    return;
  }
  // On the stack: this runs for every picture.
  std::array<int, kMaxChannels> slots;
  std::size_t count = 0;
  {
    // The slots are collected under the lock and called after it is released, so a callback may
    // use client functions that take the same lock, and other threads do not wait while it runs.
    std::lock_guard lock(m_data);
    SiteInfo* s = Site(static_cast<unsigned>(site));
    if (!s || a.camera >= kSiteCameras) return;
    bool available = s->camera_available[static_cast<std::size_t>(a.camera)].load() != 0;
    for (int i = 0; i < kMaxChannels; ++i) {
      ChannelInfo* c = m_channels[static_cast<std::size_t>(i)].get();
      if (!c || c->site != site || c->camera_count < 1 || c->cameras[0] != a.camera) continue;
      // A stream-stopped event ignores slot state and camera availability, so a slot already
      // stopped still hears of it. Each slot is added at most once, so the array cannot overflow.
      if ((available && c->state == 1) || a.code == QST_STREAM_STOPPED) slots[count++] = i;
    }
  }
  for (std::size_t i = 0; i < count; ++i) call(slots[i], a.code);
}

void ZOziRORWnd::Search(int site, const CallbackArgs& a) { CallSearch(site, a); }

void ZOziRORWnd::CallSearch(int site, const CallbackArgs& a) {
  if (!Site(static_cast<unsigned>(site))) return;
  auto* data = const_cast<BYTE*>(a.data);
  auto* data2 = const_cast<BYTE*>(a.data2);
  auto* data3 = const_cast<BYTE*>(a.data3);
  auto* overlay = const_cast<void*>(a.overlay);
  auto* text = const_cast<BYTE*>(a.text);
  unsigned s = static_cast<unsigned>(site);
  // The two search callbacks are independent: with both registered, both are called for the same
  // event, the second with the extra data and values.
  if (SEARCHPROC p = m_search.load())
    p(m_owner, s, a.code, a.channel, data, a.length, a.width, a.height, data2, a.length2, overlay, text);
  if (SEARCHPROC2 p = m_search2.load())
    p(m_owner, s, a.code, a.channel, data, a.length, a.width, a.height, data2, a.length2, overlay, text, data3,
      a.length3, a.value1, a.value2);
}

void ZOziRORWnd::Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) {
  CallTools(site, code, channel, camera, data, length);
}

void ZOziRORWnd::CallTools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) {
  TOOLSPROC p = m_tools.load();
  if (!p || !Site(static_cast<unsigned>(site))) return;
  auto* d = const_cast<BYTE*>(data);
  // An event tied to no camera goes out once with the channel it was given. One with a camera
  // ignores that channel and is repeated for each matching slot.
  if (camera < 0) {
    p(m_owner, static_cast<unsigned>(site), code, channel, camera, d, length);
    return;
  }
  std::vector<int> slots;
  {
    std::lock_guard lock(m_data);
    SiteInfo* s = Site(static_cast<unsigned>(site));
    // An unavailable camera ends the dispatch without a call; unlike in CallGeneral, no event code
    // is exempt.
    if (!s || camera >= kSiteCameras || !s->camera_available[static_cast<std::size_t>(camera)].load()) return;
    for (int i = 0; i < kMaxChannels; ++i) {
      ChannelInfo* c = m_channels[static_cast<std::size_t>(i)].get();
      if (c && c->site == site && c->state == 1 && c->camera_count >= 1 && c->cameras[0] == camera)
        slots.push_back(i);
    }
  }
  // The lock is released by now, for the same reason as in CallGeneral.
  for (int slot : slots) p(m_owner, static_cast<unsigned>(site), code, slot, camera, d, length);
}

void ZOziRORWnd::CallSound(int site, int code, int value, const BYTE* data, unsigned long length) {
  SOUNDPROC p = m_sound.load();
  // The pointer is held in a local, so the one tested is the one called even if the registration
  // changes in between.
  if (p && Site(static_cast<unsigned>(site)))
    p(m_owner, static_cast<unsigned>(site), code, value, const_cast<BYTE*>(data), length);
}

void ZOziRORWnd::Setup(int site, int code, const BYTE* data, unsigned long length) {
  SETUPPROC p = m_setup.load();
  if (p && Site(static_cast<unsigned>(site))) p(m_owner, static_cast<unsigned>(site), code, const_cast<BYTE*>(data), length);
}

void ZOziRORWnd::Backup(int site, int code, const BYTE* data, unsigned long length) {
  BACKUPPROC p = m_backup.load();
  if (p && Site(static_cast<unsigned>(site))) p(m_owner, static_cast<unsigned>(site), code, const_cast<BYTE*>(data), length);
}
