// Search, backup, setup and tools sessions and the gates of their requests.
#include <cstring>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/protocol/search_request.h"
#include "platform/kernel/thread.h"
#include "platform/ui/pump.h"

using namespace quorvel;

namespace {

// Marks the site's session of that state stopping (when it was connecting or
// connected), then stops and drops the session.
template <typename Session>
void StopSiteSession(SiteInfo* s, int stateIndex, std::unique_ptr<Session>& session) {
  const int state = s->state[stateIndex].load();
  if (state == kConnecting || state == kConnected) s->state[stateIndex] = kStopping;
  if (session) {
    session->Stop();
    session.reset();
  }
}

}  // namespace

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

template <class Session, class Make>
int ZOziRORWnd::StartLoginSession(unsigned site, const char* user, const char* password, int stateIndex, int right,
                                  int kind, std::unique_ptr<Session> Sessions::*slot, Make make) {
  SiteInfo* s = Site(site);
  if (!s) return 0;
  CopyLogin(s, user, password);
  int st = static_cast<int>(site);
  Sessions& ss = m_sessions[site];
  std::unique_ptr<Session>& session = ss.*slot;
  int state = s->state[stateIndex].load();
  if (state != kConnecting && state != kConnected) {
    if (!ResolveAddress(st)) return 0;
    if (session) {
      session->Stop();
      session.reset();
    }
    session = make(ss, st);
    s->state[stateIndex] = kConnecting;
    session->Open(Address(st).c_str(), static_cast<int>(s->port[0]), FALSE);
  } else if (s->logged_in.load() && !s->rights[right].load()) {
    NoRight(kind, st);
  }
  return 1;
}

int ZOziRORWnd::StartSearch(unsigned site, const char* user, const char* password) {
  auto make = [this](Sessions& ss, int st) {
    if (!ss.search_assembly) ss.search_assembly = std::make_unique<CFrameAssembly>(&m_bank, this, this);
    ss.search_assembly->StopPlayback();
    return std::make_unique<CSearchSession>(m_hWnd, this, ss.search_assembly.get(), st);
  };
  return StartLoginSession(site, user, password, kSearchState, 1, kSessionSearch, &Sessions::search, make);
}

void ZOziRORWnd::StopSearch(unsigned site) {
  SiteInfo* s = Site(site);
  if (!s) return;
  s->second_login = 0;
  // The session first: its thread is the one that starts a stored replay,
  // so once it is gone the replay stopped next cannot start again.
  Sessions& ss = m_sessions[site];
  StopSiteSession(s, kSearchState, ss.search);
  if (ss.search_assembly) ss.search_assembly->StopPlayback();
}

int ZOziRORWnd::StartBackup(unsigned site, const char* user, const char* password) {
  return StartLoginSession(site, user, password, kBackupState, 4, kSessionBackup, &Sessions::backup,
                           [this](Sessions&, int st) { return std::make_unique<CBackupSession>(m_hWnd, this, st); });
}

void ZOziRORWnd::StopBackup(unsigned site) {
  SiteInfo* s = Site(site);
  if (!s) return;
  StopSiteSession(s, kBackupState, m_sessions[site].backup);
}

template <class Session>
Session* ZOziRORWnd::SessionGate(unsigned site, int stateIndex, int right, int kind,
                                 std::unique_ptr<Session> Sessions::*slot) {
  SiteInfo* s = Site(site);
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

#define SEARCH_GATE(call)                   \
  CLiveSession* session = SearchGate(site); \
  return session ? session->call : 0

int ZOziRORWnd::RequestDateTable(unsigned site, int year, int month) {
  CLiveSession* session = SearchGate(site);
  if (!session || !Site(site)->date_tables.load()) return 0;
  return session->RequestDateTable(year, month);
}
int ZOziRORWnd::RequestTimeTable(unsigned site, int year, int month, int day) {
  SEARCH_GATE(RequestTimeTable(year, month, day));
}
int ZOziRORWnd::RequestMinuteTable(unsigned site, int v1, int v2, int v3, int v4, int v5) {
  SEARCH_GATE(RequestMinuteTable(v1, v2, v3, v4, v5));
}
int ZOziRORWnd::RequestSecondTable(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6) {
  SEARCH_GATE(RequestSecondTable(v1, v2, v3, v4, v5, v6));
}
int ZOziRORWnd::RequestMoveMinute(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6) {
  SEARCH_GATE(RequestMoveMinute(v1, v2, v3, v4, v5, v6));
}
int ZOziRORWnd::RequestMoveSecond(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6, int v7) {
  SEARCH_GATE(RequestMoveSecond(v1, v2, v3, v4, v5, v6, v7));
}
int ZOziRORWnd::RequestMoveMilliSecond(unsigned site, int v1, int v2, int v3, int v4, int v5, int v6, int v7,
                                       int v8) {
  SEARCH_GATE(RequestMoveMilliSecond(v1, v2, v3, v4, v5, v6, v7, v8));
}
int ZOziRORWnd::RequestMovePos(unsigned site, char* position, int value, char* text1, char* text2) {
  if (!position || !text1 || !text2) return 0;
  SEARCH_GATE(RequestMovePos(position, value, text1, text2));
}
int ZOziRORWnd::RequestSearchImage(unsigned site, int value1, int value2) {
  SEARCH_GATE(RequestSearchImage(value1, value2));
}
int ZOziRORWnd::RequestSearchMode(unsigned site, int mode) { SEARCH_GATE(RequestSearchMode(mode)); }
int ZOziRORWnd::RequestSearchText(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int v1, int v2, int v3,
                                  unsigned char* text, int length) {
  if (length < 0 || (length > 0 && !text)) return 0;
  SEARCH_GATE(RequestSearchText(from, to, v1, v2, v3, text, length));
}
int ZOziRORWnd::RequestPosEventList(unsigned site) { SEARCH_GATE(RequestPosEventList()); }
int ZOziRORWnd::RequestPosEventList2(unsigned site, int value) { SEARCH_GATE(RequestPosEventList2(value)); }

int ZOziRORWnd::RequestSearch(unsigned site, int year, int month, int day, int hour, int minute, int second,
                              int* cameras1, int* cameras2, int count, int skip, int mode, int speed, int option) {
  if (!Site(site) || !m_sessions[site].search || !cameras1 || !cameras2) return 0;
  Sessions& ss = m_sessions[site];
  CLiveReceiver* receiver = ss.search->Receiver();
  if (!receiver) return 0;
  SearchRequest request;
  request.start.wYear = static_cast<WORD>(year);
  request.start.wMonth = static_cast<WORD>(month);
  request.start.wDay = static_cast<WORD>(day);
  request.start.wHour = static_cast<WORD>(hour);
  request.start.wMinute = static_cast<WORD>(minute);
  request.start.wSecond = static_cast<WORD>(second);
  for (int c = 0; c < 32; ++c) {
    if (cameras1[c]) request.mask1 |= 1u << c;
    if (cameras2[c]) request.mask2 |= 1u << c;
  }
  request.count = count;
  request.skip = static_cast<BYTE>(skip);
  request.mode = static_cast<BYTE>(mode);
  request.speed = static_cast<BYTE>(speed);
  request.option = static_cast<BYTE>(option);
  return ss.search_assembly->RequestSearch(ss.search.get(), receiver->NetworkVersion(), request);
}

int ZOziRORWnd::RequestMotionSearch(unsigned site, SYSTEMTIME from, SYSTEMTIME to, int v1, int v2, int v3, int* area,
                                    int length) {
  if (!Site(site) || !m_sessions[site].search || length < 0 || (length > 0 && !area)) return 0;
  return m_sessions[site].search->RequestMotionSearch(from, to, v1, v2, v3,
                                                     std::span<const int>(area, static_cast<std::size_t>(length)));
}

int ZOziRORWnd::RequestGetCurrentPosPointer(unsigned site, int* value, char* text) {
  if (!Site(site) || !m_sessions[site].search) return 0;
  return m_sessions[site].search->RequestGetCurrentPosPointer(value, text, 64);
}

void ZOziRORWnd::SetSearchTextOverlayMode(unsigned site, int on) {
  SiteInfo* s = Site(site);
  if (!s) return;
  std::lock_guard lock(m_data);
  s->search_overlay_off = !on;
}

int ZOziRORWnd::GetSearchTextOverlayMode(unsigned site) {
  SiteInfo* s = Site(site);
  if (!s) return 0;
  std::lock_guard lock(m_data);
  return s->search_overlay_off ? 0 : 1;
}

int ZOziRORWnd::RequestBackupTable(unsigned site, int value) {
  CLiveSession* session = BackupGate(site);
  return session ? session->RequestBackupTable(value) : 0;
}

int ZOziRORWnd::RequestBackupData(unsigned site, int value1, int value2, char* text, int value3) {
  if (value3 < 0 || (value3 > 0 && !text)) return 0;
  CLiveSession* session = BackupGate(site);
  return session ? session->RequestBackupData(value1, value2, reinterpret_cast<const BYTE*>(text), value3) : 0;
}

// Setup.
int ZOziRORWnd::StartSetup(unsigned site, const char* user, const char* password) {
  SiteInfo* s = Site(site);
  if (!s) return 0;
  CopyLogin(s, user, password);
  int st = static_cast<int>(site);
  int right = GetUserAuthority(site, 0);
  if (right == 1) {
    int state = s->state[kSetupState].load();
    if (state == kConnecting || state == kConnected) return 1;
    if (!ResolveAddress(st)) return 0;
    Sessions& ss = m_sessions[site];
    if (!ss.setup) ss.setup = std::make_unique<CSetupSession>(m_hWnd, this, st);
    s->state[kSetupState] = kConnecting;
    ss.setup->Open(Address(st).c_str(), static_cast<int>(s->port[3]), FALSE);
  } else if (right == -1) {
    std::string u, p;
    GetLogin(st, &u, &p);
    CheckSetupLogin(site, u.c_str(), p.c_str());
  } else {
    NoRight(kSessionSetup, st);
  }
  return 1;
}

void ZOziRORWnd::StopSetup(unsigned site) {
  SiteInfo* s = Site(site);
  if (!s) return;
  StopSiteSession(s, kSetupState, m_sessions[site].setup);
}

int ZOziRORWnd::CheckSetupLogin(unsigned site, const char* user, const char* password) {
  SiteInfo* s = Site(site);
  if (!s) return 0;
  CopyLogin(s, user, password);
  int st = static_cast<int>(site);
  m_setupLoginSite = st;
  if (m_setupLogin) {
    m_setupLogin->Stop();
    m_setupLogin.reset();
  }
  if (!ResolveAddress(st)) return 0;
  m_setupLogin = std::make_unique<CLiveSession>(m_hWnd, this, nullptr, kSessionSetupLogin, st);
  m_setupLogin->Open(Address(st).c_str(), static_cast<int>(s->port[0]), FALSE);
  return 1;
}

int ZOziRORWnd::RequestSetupData(unsigned site, int kind, const char* path) {
  if (!path) return 0;
  CSetupSession* session = SessionGate(site, kSetupState, 0, kSessionSetup, &Sessions::setup);
  return session ? session->RequestSetupData(kind, path) : 0;
}

// Tools.
CToolsSession* ZOziRORWnd::ChannelToolsGate(int channel, int* camera) {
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
  return ss.tools.get();
}

CToolsSession* ZOziRORWnd::SiteToolsGate(unsigned site) {
  CToolsSession* tools = ToolsNoRight(site);
  if (!tools) return nullptr;
  if (!Site(site)->rights[6].load()) {
    NoRight(kSessionTools, static_cast<int>(site));
    return nullptr;
  }
  return tools;
}

CToolsSession* ZOziRORWnd::ToolsNoRight(unsigned site) {
  return Site(site) ? m_sessions[site].tools.get() : nullptr;
}

int ZOziRORWnd::RequestImageInfo(int channel, _tagCOLORHEADER* colour) {
  int camera = 0;
  CToolsSession* tools = ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestImageInfo(camera, colour) : 0;
}

int ZOziRORWnd::RequestRelayInfo(int channel, int relay, int value) {
  int camera = 0;
  CToolsSession* tools = ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestRelayInfo(relay, value) : 0;
}

int ZOziRORWnd::RequestPtzCommand(int channel, unsigned command, int value1, int value2) {
  int camera = 0;
  CToolsSession* tools = ChannelToolsGate(channel, &camera);
  return tools ? tools->RequestPtzCommand(camera, command, value1, value2) : 0;
}

int ZOziRORWnd::RequestAudioOutInfo(unsigned site, int value1, int value2) {
  CToolsSession* tools = SiteToolsGate(site);
  return tools ? tools->RequestAudioOutInfo(value1, value2) : 0;
}

int ZOziRORWnd::RequestChangeSoundOutput(unsigned site, int value1, int value2) {
  CToolsSession* tools = SiteToolsGate(site);
  return tools ? tools->RequestChangeSoundOutput(value1, value2) : 0;
}

int ZOziRORWnd::RequestShutdownCmd(unsigned site, int command) {
  CToolsSession* tools = ToolsNoRight(site);
  SiteInfo* s = Site(site);
  if (!tools || s->state[kLiveState].load() != kConnected || s->state[kToolsState].load() != kConnected) return 0;
  return tools->RequestShutdownCmd(command);
}

int ZOziRORWnd::RequestDVRTime(unsigned site) {
  CToolsSession* tools = ToolsNoRight(site);
  return tools ? tools->RequestDVRTime() : 0;
}

int ZOziRORWnd::RequestGeneralMainControlCmd(unsigned site, int command, int value) {
  CToolsSession* tools = ToolsNoRight(site);
  return tools ? tools->RequestGeneralMainControlCmd(command, value) : 0;
}
