// Search, backup, setup and tools sessions and the gates of their requests.
#include <cstring>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/include/ZOziROR.h"
#include "netclient/protocol/search_request.h"
#include "platform/kernel/thread.h"
#include "platform/ui/queue/pump.h"

using namespace quorvel;

namespace {

// Marks the site's session of that state stopping (when it was connecting or
// connected), then stops and drops the session.
template <typename Session>
void StopSiteSession(SiteInfo* s, int stateIndex, std::unique_ptr<Session>& session) {
  // The state is read once and changed only from connecting or connected, so an idle or closed
  // site is not marked as stopping.
  const int state = s->state[stateIndex].load();
  if (state == kConnecting || state == kConnected) s->state[stateIndex] = kStopping;
  if (session) {
    // Stop comes before the reset so that the session has been told to end before its object is
    // destroyed. Unlike the live sessions, which StopLive keeps, this one is built anew at the
    // next start.
    session->Stop();
    session.reset();
  }
}

}  // namespace

// Reports a refusal through the callback that belongs to the session kind, with QST_NO_RIGHT and
// no data. Live and setup-login kinds have no case here, so nothing is reported for them.
void ZOziRORWnd::NoRight(int kind, int site) {
  CallbackArgs a;
  a.code = QST_NO_RIGHT;
  switch (kind) {
    case kSessionSearch: CallSearch(site, a); break;
    case kSessionBackup: Backup(site, QST_NO_RIGHT, nullptr, 0); break;
    case kSessionSetup: Setup(site, QST_NO_RIGHT, nullptr, 0); break;
    case kSessionTools: CallTools(site, QST_NO_RIGHT, -1, -1, nullptr, 0); break;
    default: break;
  }
}

// Shared start for search and backup. LoginSite must accept the site first; then, unless a session
// is connecting or connected, any leftover one is stopped and dropped, make builds its successor,
// and that is opened on the site's first port. A result of 1 means the session is under way, not
// that the login has succeeded.
template <class Session, class Make>
int ZOziRORWnd::StartLoginSession(unsigned site, const char* user, const char* password, int stateIndex, int right,
                                  int kind, std::unique_ptr<Session> Sessions::*slot, Make make) {
  SiteInfo* s = LoginSite(site, user, password);
  if (!s) return 0;
  int st = static_cast<int>(site);
  Sessions& ss = m_sessions[site];
  std::unique_ptr<Session>& session = ss.*slot;
  int state = s->state[stateIndex].load();
  if (state != kConnecting && state != kConnected) {
    if (!ResolveAddress(st)) return 0;
    // A session can still be here after its connection has ended, since only the state was tested
    // above. It must be gone before make runs, because the new search session shares its assembly.
    if (session) {
      session->Stop();
      session.reset();
    }
    session = make(ss, st);
    // Set before Open, so that a repeated start finds the session connecting and does not replace
    // it.
    s->state[stateIndex] = kConnecting;
    session->Open(Address(st).c_str(), static_cast<int>(s->port[0]), FALSE);
  } else if (s->logged_in.load() && !s->rights[right].load()) {
    NoRight(kind, st);
  }
  return 1;
}

int ZOziROR::StartSearch(unsigned site, const char* user, const char* password) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  auto make = [&w](ZOziRORWnd::Sessions& ss, int st) {
    // The assembly outlives the sessions that use it: each new search session gets a raw pointer
    // to the same one, and StopSearch drops only the session.
    if (!ss.search_assembly) ss.search_assembly = std::make_unique<CFrameAssembly>(&w.m_bank, &w, &w);
    // StartLoginSession has already dropped the previous session, so no thread of it can start the
    // replay again after this.
    ss.search_assembly->StopPlayback();
    return std::make_unique<CSearchSession>(w.m_hWnd, &w, ss.search_assembly.get(), st);
  };
  // Right 1 is the one SearchGate tests later; the two must stay the same.
  return w.StartLoginSession(site, user, password, kSearchState, 1, kSessionSearch, &ZOziRORWnd::Sessions::search,
                             make);
}

void ZOziROR::StopSearch(unsigned site) {
  if (!m_client) return;
  SiteInfo* s = m_client->Site(site);
  if (!s) return;
  // This lifts the refusal in StartChannel that a second login had caused.
  s->second_login = 0;
  // The session first: its thread is the one that starts a stored replay,
  // so once it is gone the replay stopped next cannot start again.
  ZOziRORWnd::Sessions& ss = m_client->m_sessions[site];
  StopSiteSession(s, kSearchState, ss.search);
  if (ss.search_assembly) ss.search_assembly->StopPlayback();
}

int ZOziROR::StartBackup(unsigned site, const char* user, const char* password) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  // Backup uses right 4, as BackupGate does, and its session is built without a frame assembly.
  return w.StartLoginSession(
      site, user, password, kBackupState, 4, kSessionBackup, &ZOziRORWnd::Sessions::backup,
      [&w](ZOziRORWnd::Sessions&, int st) { return std::make_unique<CBackupSession>(w.m_hWnd, &w, st); });
}

void ZOziROR::StopBackup(unsigned site) {
  if (!m_client) return;
  SiteInfo* s = m_client->Site(site);
  if (!s) return;
  StopSiteSession(s, kBackupState, m_client->m_sessions[site].backup);
}

// Returns the site's session only when it is connected and the user holds the right. A missing
// connection gives a quiet null, while a missing right is also reported through NoRight. The
// pointer stays owned by m_sessions, so callers must not keep it past a stop.
template <class Session>
Session* ZOziRORWnd::SessionGate(unsigned site, int stateIndex, int right, int kind,
                                 std::unique_ptr<Session> Sessions::*slot) {
  SiteInfo* s = Site(site);
  // The site is tested first because only a known one may index m_sessions.
  if (!s || s->state[stateIndex].load() != kConnected || !(m_sessions[site].*slot)) return nullptr;
  if (!s->rights[right].load()) {
    NoRight(kind, static_cast<int>(site));
    return nullptr;
  }
  return (m_sessions[site].*slot).get();
}

CLiveSession* ZOziRORWnd::SearchGate(unsigned site) {
  return SessionGate(site, kSearchState, 1, kSessionSearch, &Sessions::search);
}

CLiveSession* ZOziRORWnd::BackupGate(unsigned site) {
  return SessionGate(site, kBackupState, 4, kSessionBackup, &Sessions::backup);
}

// A request that goes out on the search session when it is connected and
// the user holds right 1.
#define SEARCH_GATE(call)                                                  \
  if (!m_client) return kNoClientResult;                                   \
  CLiveSession* session = m_client->SearchGate(site);                      \
  return session ? session->call : 0

int ZOziROR::RequestDateTable(unsigned site, int year, int month) {
  if (!m_client) return kNoClientResult;
  CLiveSession* session = m_client->SearchGate(site);
  // Site cannot be null here, because SearchGate returns a session only for a known site. The flag
  // comes from the recorder's status reply, so tables are refused until it has allowed them.
  if (!session || !m_client->Site(site)->date_tables.load()) return 0;
  return session->RequestDateTable(year, month);
}
int ZOziROR::RequestTimeTable(unsigned site, int year, int month, int day) {
  SEARCH_GATE(RequestTimeTable(year, month, day));
}
int ZOziROR::RequestMinuteTable(unsigned site, int year, int month, int day, int hour, int camera) {
  SEARCH_GATE(RequestMinuteTable(year, month, day, hour, camera));
}
int ZOziROR::RequestSecondTable(unsigned site, int year, int month, int day, int hour, int minute, int camera) {
  SEARCH_GATE(RequestSecondTable(year, month, day, hour, minute, camera));
}
int ZOziROR::RequestMoveMinute(unsigned site, int year, int month, int day, int hour, int camera, int minute) {
  SEARCH_GATE(RequestMoveMinute(year, month, day, hour, camera, minute));
}
int ZOziROR::RequestMoveSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute,
                               int second) {
  SEARCH_GATE(RequestMoveSecond(year, month, day, hour, camera, minute, second));
}
int ZOziROR::RequestMoveMilliSecond(unsigned site, int year, int month, int day, int hour, int camera, int minute,
                                    int second, int millisecond) {
  SEARCH_GATE(RequestMoveMilliSecond(year, month, day, hour, camera, minute, second, millisecond));
}
int ZOziROR::RequestMovePos(unsigned site, char* position, int camera, char* text1, char* text2) {
  // The macro holds the client test, so this check runs before it: a null pointer gives 0 even
  // when there is no client object.
  if (!position || !text1 || !text2) return 0;
  SEARCH_GATE(RequestMovePos(position, camera, text1, text2));
}
int ZOziROR::RequestSearchImage(unsigned site, int mode, int direction) {
  SEARCH_GATE(RequestSearchImage(mode, direction));
}
int ZOziROR::RequestSearchMode(unsigned site, int mode) { SEARCH_GATE(RequestSearchMode(mode)); }
int ZOziROR::RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2, int option3,
                               unsigned char* text, int length) {
  // A length of 0 is allowed with a null text; a positive length needs a pointer.
  if (length < 0 || (length > 0 && !text)) return 0;
  SEARCH_GATE(RequestSearchText(from, to, option1, option2, option3, text, length));
}
int ZOziROR::RequestPosEventList(unsigned site) { SEARCH_GATE(RequestPosEventList()); }
int ZOziROR::RequestPosEventList2(unsigned site, int selector) { SEARCH_GATE(RequestPosEventList2(selector)); }

int ZOziROR::RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second,
                           int* cameras1, int* cameras2, int count, int skip, int mode, int speed, int option) {
  // Builds one search request from the separate arguments and hands it to the search assembly,
  // which sends it on the session. The receiver must exist because its network version is passed
  // along with the request.
  if (!m_client) return kNoClientResult;
  if (!m_client->Site(site) || !m_client->m_sessions[site].search || !cameras1 || !cameras2) return 0;
  ZOziRORWnd::Sessions& ss = m_client->m_sessions[site];
  CLiveReceiver* receiver = ss.search->Receiver();
  if (!receiver) return 0;
  SearchRequest request;
  request.start.wYear = static_cast<WORD>(year);
  request.start.wMonth = static_cast<WORD>(month);
  request.start.wDay = static_cast<WORD>(day);
  request.start.wHour = static_cast<WORD>(hour);
  request.start.wMinute = static_cast<WORD>(minute);
  request.start.wSecond = static_cast<WORD>(second);
  // Both arrays must hold 32 entries, and any nonzero entry selects its camera. With only entries
  // 0 and 3 set in cameras1, mask1 gains 1 and 8, which makes 9.
  for (int c = 0; c < 32; ++c) {
    if (cameras1[c]) request.mask1 |= 1u << c;
    if (cameras2[c]) request.mask2 |= 1u << c;
  }
  request.count = count;
  // These four fields are one byte wide, so only the low 8 bits of each argument are kept: 300
  // would go out as 44.
  request.skip = static_cast<BYTE>(skip);
  request.mode = static_cast<BYTE>(mode);
  request.speed = static_cast<BYTE>(speed);
  request.option = static_cast<BYTE>(option);
  // The assembly is there whenever the session is, because StartSearch creates it before building
  // the session and StopSearch never removes it.
  return ss.search_assembly->RequestSearch(ss.search.get(), receiver->NetworkVersion(), request);
}

int ZOziROR::RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int option1, int option2,
                                 int option3, int* area, int rows) {
  if (!m_client) return kNoClientResult;
  // Zero rows may come with a null area and become an empty span; a negative count is rejected
  // before it is cast to an unsigned size.
  if (!m_client->Site(site) || !m_client->m_sessions[site].search || rows < 0 || (rows > 0 && !area)) return 0;
  return m_client->m_sessions[site].search->RequestMotionSearch(
      from, to, option1, option2, option3, std::span<const int>(area, static_cast<std::size_t>(rows)));
}

int ZOziROR::RequestGetCurrentPosPointer(unsigned site, int* position, char* text) {
  if (!m_client) return kNoClientResult;
  if (!m_client->Site(site) || !m_client->m_sessions[site].search) return 0;
  // The caller gives no size for text, so 64 is passed on as its fixed size.
  return m_client->m_sessions[site].search->RequestGetCurrentPosPointer(position, text, 64);
}

void ZOziROR::SetSearchTextOverlayMode(unsigned site, int on) {
  if (!m_client) return;
  SiteInfo* s = m_client->Site(site);
  if (!s) return;
  std::lock_guard lock(m_client->m_data);
  // The flag is stored inverted, and under the lock because SearchOverlayOn reads it under the
  // same one.
  s->search_overlay_off = !on;
}

int ZOziROR::GetSearchTextOverlayMode(unsigned site) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s) return 0;
  std::lock_guard lock(m_client->m_data);
  return s->search_overlay_off ? 0 : 1;
}

int ZOziROR::RequestBackupTable(unsigned site, int selector) {
  if (!m_client) return kNoClientResult;
  CLiveSession* session = m_client->BackupGate(site);
  return session ? session->RequestBackupTable(selector) : 0;
}

int ZOziROR::RequestBackupData(unsigned site, int selector1, int selector2, char* data, int length) {
  if (!m_client) return kNoClientResult;
  // The arguments are checked before the gate, so a bad length or pointer returns 0 without
  // causing a no-right callback.
  if (length < 0 || (length > 0 && !data)) return 0;
  CLiveSession* session = m_client->BackupGate(site);
  return session ? session->RequestBackupData(selector1, selector2, reinterpret_cast<const BYTE*>(data), length) : 0;
}

// Setup.
int ZOziROR::StartSetup(unsigned site, const char* user, const char* password) {
  // What happens depends on the user's authority for setup: 1 opens the setup session, -1 starts a
  // login check instead, and any other value is reported as a missing right. All three paths
  // return 1, so the caller must watch the setup callback to learn the outcome.
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  SiteInfo* s = w.LoginSite(site, user, password);
  if (!s) return 0;
  int st = static_cast<int>(site);
  int right = GetUserAuthority(site, 0);
  if (right == 1) {
    int state = s->state[kSetupState].load();
    if (state == kConnecting || state == kConnected) return 1;
    if (!w.ResolveAddress(st)) return 0;
    ZOziRORWnd::Sessions& ss = w.m_sessions[site];
    // An existing session object is opened again here, whereas search and backup replace theirs.
    // After StopSetup there is none, and a new one is built.
    if (!ss.setup) ss.setup = std::make_unique<CSetupSession>(w.m_hWnd, &w, st);
    s->state[kSetupState] = kConnecting;
    // Setup connects to the site's fourth port, while the login check uses the first.
    ss.setup->Open(w.Address(st).c_str(), static_cast<int>(s->port[3]), FALSE);
  } else if (right == -1) {
    // The login is read back from the site's record, not taken from the arguments. This call opens
    // no setup session; StartSetup has to be called again once the authority is known.
    std::string u, p;
    w.GetLogin(st, &u, &p);
    CheckSetupLogin(site, u.c_str(), p.c_str());
  } else {
    w.NoRight(kSessionSetup, st);
  }
  return 1;
}

void ZOziROR::StopSetup(unsigned site) {
  if (!m_client) return;
  SiteInfo* s = m_client->Site(site);
  if (!s) return;
  StopSiteSession(s, kSetupState, m_client->m_sessions[site].setup);
}

// Opens a short session of its own kind to log in for setup. The client has one such session for
// all sites, so a new check ends the one before it, even when that was for another site.
int ZOziROR::CheckSetupLogin(unsigned site, const char* user, const char* password) {
  if (!m_client) return kNoClientResult;
  ZOziRORWnd& w = *m_client;
  SiteInfo* s = w.LoginSite(site, user, password);
  if (!s) return 0;
  int st = static_cast<int>(site);
  w.m_setupLoginSite = st;
  if (w.m_setupLogin) {
    w.m_setupLogin->Stop();
    w.m_setupLogin.reset();
  }
  if (!w.ResolveAddress(st)) return 0;
  // The assembly argument is null because this session serves a login and has no pictures to put
  // together.
  w.m_setupLogin = std::make_unique<CLiveSession>(w.m_hWnd, &w, nullptr, kSessionSetupLogin, st);
  w.m_setupLogin->Open(w.Address(st).c_str(), static_cast<int>(s->port[0]), FALSE);
  return 1;
}

int ZOziROR::RequestSetupData(unsigned site, int kind, const char* path) {
  if (!m_client) return kNoClientResult;
  if (!path) return 0;
  // Right 0 is the same one whose authority StartSetup asks for before it opens the session.
  CSetupSession* session =
      m_client->SessionGate(site, kSetupState, 0, kSessionSetup, &ZOziRORWnd::Sessions::setup);
  return session ? session->RequestSetupData(kind, path) : 0;
}

// Tools.
CToolsSession* ZOziRORWnd::ChannelToolsGate(int channel, int* camera) {
  // Turns a slot into its site's tools session for requests that concern one camera. It needs a
  // bound slot that has not been stopped, both the live and the tools connection up, and right 6;
  // only a missing right is reported through the callback.
  ChannelInfo* c = Channel(static_cast<unsigned>(channel));
  if (!c || c->state == 2 || c->site < 0) return nullptr;
  SiteInfo* s = Site(static_cast<unsigned>(c->site));
  Sessions& ss = m_sessions[static_cast<std::size_t>(c->site)];
  if (!s || s->state[kLiveState].load() != kConnected || s->state[kToolsState].load() != kConnected || !ss.tools)
    return nullptr;
  if (!s->rights[6].load()) {
    NoRight(kSessionTools, c->site);
    return nullptr;
  }
  *camera = c->cameras[0];
  // The camera is written only on success, so a caller that gets null finds its own value
  // unchanged.
  return ss.tools.get();
}

// Used by requests that concern the whole site, where there is no slot to look up. It needs a
// tools session and right 6, and does not itself test the connection states as ChannelToolsGate
// does.
CToolsSession* ZOziRORWnd::SiteToolsGate(unsigned site) {
  CToolsSession* tools = ToolsNoRight(site);
  if (!tools) return nullptr;
  // Site cannot be null here, because ToolsNoRight has returned a session for it.
  if (!Site(site)->rights[6].load()) {
    NoRight(kSessionTools, static_cast<int>(site));
    return nullptr;
  }
  return tools;
}

// No right is tested and no callback is made; null means an unknown site or one without a tools
// session.
CToolsSession* ZOziRORWnd::ToolsNoRight(unsigned site) {
  return Site(site) ? m_sessions[site].tools.get() : nullptr;
}

int ZOziROR::RequestImageInfo(int channel, _tagCOLORHEADER* colour) {
  if (!m_client) return kNoClientResult;
  int camera = 0;
  CToolsSession* tools = m_client->ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestImageInfo(camera, colour) : 0;
}

// The slot is used only to reach the site and pass the gate. A relay belongs to the recorder, so
// the camera found is not sent.
int ZOziROR::RequestRelayInfo(int channel, int relay, int value) {
  if (!m_client) return kNoClientResult;
  int camera = 0;
  CToolsSession* tools = m_client->ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestRelayInfo(relay, value) : 0;
}

// The caller names a slot; the request carries the camera that slot is bound to, as the gate
// reports it.
int ZOziROR::RequestPtzCommand(int channel, unsigned command, int value, int preset) {
  if (!m_client) return kNoClientResult;
  int camera = 0;
  CToolsSession* tools = m_client->ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestPtzCommand(camera, command, value, preset) : 0;
}

int ZOziROR::RequestAudioOutInfo(unsigned site, int output, int state) {
  if (!m_client) return kNoClientResult;
  CToolsSession* tools = m_client->SiteToolsGate(site);
  return tools ? tools->RequestAudioOutInfo(output, state) : 0;
}

int ZOziROR::RequestChangeSoundOutput(unsigned site, int output, int value) {
  if (!m_client) return kNoClientResult;
  CToolsSession* tools = m_client->SiteToolsGate(site);
  return tools ? tools->RequestChangeSoundOutput(output, value) : 0;
}

int ZOziROR::RequestShutdownCmd(unsigned site, int command) {
  if (!m_client) return kNoClientResult;
  CToolsSession* tools = m_client->ToolsNoRight(site);
  SiteInfo* s = m_client->Site(site);
  // A tools session implies a known site, so s is valid once tools has been tested; the order of
  // these tests matters. Both connections must be up before the command goes out.
  if (!tools || s->state[kLiveState].load() != kConnected || s->state[kToolsState].load() != kConnected) return 0;
  return tools->RequestShutdownCmd(command);
}

int ZOziROR::RequestDVRTime(unsigned site) {
  if (!m_client) return kNoClientResult;
  CToolsSession* tools = m_client->ToolsNoRight(site);
  // With no right involved, a 0 from here brings no callback from the gate.
  return tools ? tools->RequestDVRTime() : 0;
}

int ZOziROR::RequestGeneralMainControlCmd(unsigned site, int command, int value) {
  if (!m_client) return kNoClientResult;
  CToolsSession* tools = m_client->ToolsNoRight(site);
  return tools ? tools->RequestGeneralMainControlCmd(command, value) : 0;
}
