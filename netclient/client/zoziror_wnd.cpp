// The client object's life, its window messages and timers.
#include "netclient/client/zoziror_wnd.h"

#include <cstring>

#include "netclient/include/ZOziROR.h"
#include "netclient/session/net_session.h"
#include "netclient/session/register_link.h"
#include "platform/base/clock.h"
#include "platform/kernel/kernel_time.h"
#include "platform/ui/queue/pump.h"

using namespace quorvel;

namespace {
// Posted to the hidden window by a live login that granted right 6: the
// tools session is opened on the caller's thread, where the tables change.
constexpr UINT kOpenToolsMessage = WM_APP + 0x84E;
}  // namespace

// Arming the timer needs the window, so the window is created first. From then on the messages of
// the sessions are handled on the thread that ran this constructor.
ZOziRORWnd::ZOziRORWnd(CWnd* owner) : m_owner(owner) {
  HWND parent = owner ? owner->GetSafeHwnd() : HWND();
  // Without an owner window the hidden window is a message-only one: the
  // messages and timers behave the same.
  LPCSTR cls = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
  CreateEx(0, cls, "", parent ? WS_CHILD : 0, 0, 0, 0, 0, parent ? parent : HWND_MESSAGE,
           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kControlId)), nullptr);
  // From here on Shutdown has something to undo; while this is false it returns at once.
  m_initialized = true;
  // One tick per second, which OnTimeOutTimer relies on: it counts ticks as seconds.
  SetTimer(kTimeOutTimer, 1000, nullptr);
}

// Shutdown does nothing if it already ran. The window goes last because sessions report to it by
// SendMessage while they are being stopped.
ZOziRORWnd::~ZOziRORWnd() {
  Shutdown();
  m_bank.ReleaseAll();
  if (m_hWnd) DestroyWindow();
}

// Sessions first (each stop waits for its thread while this thread's
// messages are dispatched), then the assemblies' decode threads; the tables
// go last, when nothing reads them any more.
void ZOziRORWnd::Shutdown() {
  if (!m_initialized) return;
  KillTimer(kTimeOutTimer);
  KillTimer(kReportTimer);
  // Set before any session is stopped: the stops dispatch messages, and OnConnect and OnClose
  // return early on this flag, so no callback fires for a site being torn down.
  m_closing.store(true);
  StopAudioCapture();
  m_notify.reset();  // stops the listener
  if (m_setupLogin) {
    m_setupLogin->Stop();
    m_setupLogin.reset();
  }
  int count = m_siteCount.load();
  for (int site = 0; site < count; ++site) StopSessionSet(site);
  {
    // The tables are emptied under the data lock because session threads read their texts under
    // it.
    std::lock_guard lock(m_data);
    for (auto& s : m_sites) s.reset();
    for (auto& c : m_channels) c.reset();
  }
  m_register.reset();
  m_initialized = false;
  m_siteCount.store(0);
  m_audioChannel = -1;
  m_setupLoginSite = -1;
  dvr::PumpFor(ZOziROR::kUninitializePauseMs);
}

// Empties every slot of one site; slots that were never opened are skipped, so it suits a site in
// any state.
void ZOziRORWnd::StopSessionSet(int site) {
  Sessions& s = m_sessions[static_cast<std::size_t>(site)];
  auto stop = [](auto& session) {
    if (!session) return;
    session->Stop();
    session.reset();
  };
  // Sound has its own stop because its session may only be reset under m_audioLock, which the
  // capture thread also takes.
  StopSound(site);
  stop(s.live);
  stop(s.search);
  stop(s.tools);
  stop(s.setup);
  stop(s.live2);
  stop(s.backup);
  // The assemblies go after the sessions above, which decode through them.
  s.live_assembly.reset();
  s.live2_assembly.reset();
  s.search_assembly.reset();
}

LRESULT ZOziRORWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The low word of lParam is the site and the high word a flag: 0x00010003 means site 3 with the
  // flag true. The flag says "connected" for a connect message and "told" for a close message.
  int site = static_cast<int>(lParam & 0xFFFF);
  bool high = ((static_cast<DWORD>(lParam) >> 16) & 0xFFFF) != 0;
  switch (message) {
    case WM_NET_CONNECT: OnConnect(static_cast<int>(wParam), site, high); return 0;
    case WM_NET_CLOSE: OnClose(static_cast<int>(wParam), site, high); return 0;
    case kOpenToolsMessage: OpenToolsSession(static_cast<int>(wParam)); return 0;
    case WM_TIMER:
      if (wParam == kTimeOutTimer) OnTimeOutTimer();
      else if (wParam == kReportTimer) OnReportTimer();
      return 0;
    default: return CWnd::WindowProc(message, wParam, lParam);
  }
}

// Records the outcome in the site's state and then tells the callback of that kind, so a callback
// that looks at the state already finds the new value. An unknown site or a closing object is
// ignored.
void ZOziRORWnd::OnConnect(int kind, int site, bool connected) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s || m_closing.load()) return;
  auto& state = s->state;
  if (!connected) {
    // Every failed connect reaches the callback of its kind as 999; the
    // second live session has none, and a failed setup-login check leaves
    // the live session's state alone.
    CallbackArgs a;
    a.code = QST_CONNECT_FAILED;
    switch (kind) {
      case kSessionLive: state[kLiveState] = kConnectFailed; CallGeneral(site, -1, a); break;
      case kSessionSearch: state[kSearchState] = kConnectFailed; CallSearch(site, a); break;
      case kSessionTools: state[kToolsState] = kConnectFailed; CallTools(site, a.code, -1, -1, nullptr, 0); break;
      case kSessionSound: state[kSoundState] = kConnectFailed; CallSound(site, a.code, 0, nullptr, 0); break;
      case kSessionSetup: state[kSetupState] = kConnectFailed; Setup(site, a.code, nullptr, 0); break;
      case kSessionSetupLogin: Setup(site, a.code, nullptr, 0); break;
      case kSessionBackup: state[kBackupState] = kConnectFailed; Backup(site, a.code, nullptr, 0); break;
      default: break;
    }
    return;
  }
  switch (kind) {
    case kSessionLive:
      // With second_login above 1, a live connect is recorded and reported as closed instead of
      // connected.
      if (s->second_login.load() > 1) {
        state[kLiveState] = kClosed;
        GeneralCode(site, QST_CLOSED);
        return;
      }
      s->first_picture = 0;
      state[kLiveState] = kConnected;
      GeneralCode(site, QST_CONNECTED);
      break;
    case kSessionSearch: {
      state[kSearchState] = kConnected;
      CallbackArgs a;
      a.code = QST_CONNECTED;
      CallSearch(site, a);
      break;
    }
    case kSessionTools: state[kToolsState] = kConnected; CallTools(site, QST_CONNECTED, -1, -1, nullptr, 0); break;
    case kSessionSound: state[kSoundState] = kConnected; CallSound(site, QST_CONNECTED, 0, nullptr, 0); break;
    case kSessionSetup: state[kSetupState] = kConnected; Setup(site, QST_CONNECTED, nullptr, 0); break;
    case kSessionBackup: state[kBackupState] = kConnected; Backup(site, QST_CONNECTED, nullptr, 0); break;
    default: break;
  }
}

// Both branches update the state, but only a close with `told` true reaches a callback; the other
// is recorded silently.
void ZOziRORWnd::OnClose(int kind, int site, bool told) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s || m_closing.load()) return;
  auto& state = s->state;
  if (!told) {
    switch (kind) {
      case kSessionLive2: state[kLiveState] = kClosed; break;
      case kSessionSearch: state[kSearchState] = kClosed; break;
      case kSessionTools: state[kToolsState] = kClosed; break;
      case kSessionSound: state[kSoundState] = kClosed; break;
      case kSessionSetup: state[kSetupState] = kClosed; break;
      default: break;
    }
    return;
  }
  CallbackArgs a;
  a.code = QST_CLOSED;
  switch (kind) {
    case kSessionLive: state[kLiveState] = kClosed; CallGeneral(site, -1, a); break;
    case kSessionSearch: state[kSearchState] = kClosed; CallSearch(site, a); break;
    case kSessionTools: state[kToolsState] = kClosed; CallTools(site, QST_CLOSED, -1, -1, nullptr, 0); break;
    case kSessionSound:
      state[kSoundState] = kClosed;
      CallSound(site, QST_CLOSED, 0, nullptr, 0);
      // Captured blocks go out on a sound session, so capture ends when one closes.
      StopAudioCapture();
      break;
    case kSessionSetup:
      state[kSetupState] = kClosed;
      Setup(site, QST_CLOSED, nullptr, 0);
      // The setup-login check ends together with the setup session, but only when it belongs to
      // the same site.
      if (m_setupLoginSite == site) EndSetupLogin();
      break;
    case kSessionBackup: state[kBackupState] = kClosed; Backup(site, QST_CLOSED, nullptr, 0); break;
    default: break;
  }
}

// Counts seconds for each connected site with a time-out set, and reports when the count passes
// the limit.
void ZOziRORWnd::OnTimeOutTimer() {
  int count = m_siteCount.load();
  for (int site = 0; site < count; ++site) {
    SiteInfo* s = Site(static_cast<unsigned>(site));
    if (!s || !s->timeout_on || (s->timeout_minutes <= 0 && s->timeout_seconds < 1)) continue;
    if (s->state[kLiveState].load() != kConnected) continue;
    // With 0 minutes and 10 seconds the limit is 11, so a counter starting at 0 reports on the
    // 12th tick. It then restarts from 0 and can report again while the site stays connected.
    int limit = s->timeout_seconds + 60 * s->timeout_minutes + 1;
    if (s->timeout_counter.fetch_add(1) + 1 > limit) {
      s->timeout_counter = 0;
      GeneralCode(site, QST_LIVE_TIMEOUT);
    }
  }
}

namespace {
// The record is zero-filled, and a name longer than it is cut; a name that fills it has no
// terminating zero.
quorvel::RegisterRecord RecordOfName(const char* name) {
  quorvel::RegisterRecord record{};
  std::size_t n = std::min(std::strlen(name), record.size());
  std::memcpy(record.data(), name, n);
  return record;
}
}  // namespace

void ZOziRORWnd::OnReportTimer() {
  // The timer is used as a one-shot, so the interval is counted from the end of one report, not
  // from its start.
  KillTimer(kReportTimer);
  if (!m_register) return;
  int sent = ReportToRegisterServer(m_register->server, 4000, RecordOfName(m_register->name), 0, m_register->name);
  // Rearmed before the callback runs, so a SetRegisterServer call made from the callback keeps its
  // own immediate timer. An interval of 0 or less means a single report.
  if (m_register->interval > 0) SetTimer(kReportTimer, static_cast<UINT>(m_register->interval), nullptr);
  GeneralCode(-1, sent ? QST_REPORT_SENT : QST_REPORT_FAILED);
}

// Stores the settings and returns; 1 means they were accepted, not that a report was sent. Longer
// texts are cut to 127 characters for the server and 63 for the name.
int ZOziROR::SetRegisterServer(const char* server, const char* name, int interval) {
  if (!m_client) return kNoClientResult;
  if (!server || !name) return 0;
  ZOziRORWnd& w = *m_client;
  if (!w.m_register) w.m_register = std::make_unique<ZOziRORWnd::RegisterRecord>();
  std::snprintf(w.m_register->server, sizeof w.m_register->server, "%s", server);
  std::snprintf(w.m_register->name, sizeof w.m_register->name, "%s", name);
  w.m_register->interval = interval;
  // A zero delay makes the first report run from the message loop rather than inside this call.
  w.SetTimer(ZOziRORWnd::kReportTimer, 0, nullptr);
  return 1;
}

// Connect type 2: the site's address comes from its registration server,
// asked at most once a minute.
bool ZOziRORWnd::ResolveAddress(int site) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  if (!s) return false;
  // Other connect types use the address they already have, with no lookup and no callback.
  if (s->connect_type != 2) return true;
  DWORD now = GetTickCount();
  // Unsigned subtraction survives the wrap of the tick count: a lookup at 0xFFFFFF00 and now at
  // 0x100 gives 512 ms. Up to 60000 ms the earlier result is repeated.
  if (s->looked_up && now - s->lookup_time < kLookupCacheMs + 1) {
    bool have;
    {
      std::lock_guard lock(m_data);
      have = s->address[0] != 0;
    }
    GeneralCode(site, have ? QST_ADDRESS_FOUND : QST_ADDRESS_FAILED);
    return have;
  }
  s->looked_up = true;
  // Noted before the query, so a failed lookup also counts: it leaves the address empty, and calls
  // within the minute report failure without asking again.
  s->lookup_time = now;
  char address[kRegisterAddressSize] = {};
  int found = QueryRegisterServer(s->register_server, s->register_port, kLookupWaitMs, RecordOfName(s->name), 0,
                                  address);
  {
    std::lock_guard lock(m_data);
    std::snprintf(s->address, sizeof s->address, "%s", found > 0 ? address : "");
  }
  GeneralCode(site, found > 0 ? QST_ADDRESS_FOUND : QST_ADDRESS_FAILED);
  return found > 0;
}

// Returns a copy made under the lock, since the caller uses the text after the lock is released.
std::string ZOziRORWnd::Address(int site) const {
  std::lock_guard lock(m_data);
  SiteInfo* s = m_sites[static_cast<std::size_t>(site)].get();
  return s ? std::string(s->address) : std::string();
}

void ZOziRORWnd::OpenToolsSession(int site) {
  SiteInfo* s = Site(static_cast<unsigned>(site));
  // The right is checked again here because the message was posted earlier and is handled later.
  if (!s || m_closing.load() || !s->rights[6].load()) return;
  int state = s->state[kToolsState].load();
  if (state == kConnecting || state == kConnected) return;
  if (!ResolveAddress(site)) return;
  Sessions& ss = m_sessions[static_cast<std::size_t>(site)];
  if (!ss.tools) ss.tools = std::make_unique<CToolsSession>(m_hWnd, this, site);
  // Set before Open, so that a result arriving during Open is not overwritten.
  s->state[kToolsState] = kConnecting;
  ss.tools->Open(Address(site).c_str(), static_cast<int>(s->port[1]), TRUE);
}

void ZOziRORWnd::EndSetupLogin() {
  if (m_setupLogin) {
    m_setupLogin->Stop();
    m_setupLogin.reset();
  }
  m_setupLoginSite = -1;
}

// The 114 of a live login tells that the site's rights are recorded.
void ZOziRORWnd::General(int site, const CallbackArgs& args) {
  // Posted rather than called, because this runs on a session thread; posting does not wait for
  // the caller's thread.
  if (args.code == QST_LOGIN_ACCEPTED && args.camera < 0 && site >= 0 && !m_closing.load())
    ::PostMessage(m_hWnd, kOpenToolsMessage, static_cast<WPARAM>(site), 0);
  CallGeneral(site, args.channel, args);
}
