// Sites, rights and the other site queries.
#include <cstring>
#include <dlfcn.h>

#include "netclient/client/zoziror_wnd.h"
#include "netclient/include/ZOziROR.h"
#include "platform/files/host_path.h"
#include "platform/profile/profile.h"

using namespace quorvel;

namespace {
// An address inside this library, for dladdr.
const char kLibraryAnchor = 0;
// A null text passes, so an argument that must be present needs its own null check. The limit
// leaves out the terminator: 63 characters fill a 64-byte field.
bool Fits(const char* text, std::size_t most) { return !text || std::strlen(text) <= most; }
}  // namespace

// A null user or password leaves the stored one as it is, so a caller can change either alone. The
// data lock is held across both copies, so a reader under that lock never sees a new user paired
// with an old password.
void ZOziRORWnd::CopyLogin(SiteInfo* s, const char* user, const char* password) {
  std::lock_guard lock(m_data);
  if (user) std::snprintf(s->user, sizeof s->user, "%s", user);
  if (password) std::snprintf(s->password, sizeof s->password, "%s", password);
}

SiteInfo* ZOziRORWnd::LoginSite(unsigned site, const char* user, const char* password) {
  SiteInfo* s = Site(site);
  if (s) CopyLogin(s, user, password);
  return s;
}

// Texts longer than their fields are refused rather than cut: a cut name
// would be another site, a cut address another recorder.
int ZOziRORWnd::AddSite(const char* name, const char* address, const char* user, const char* password,
                        int connectType, const unsigned (&ports)[4], int live2Port, bool extended) {
  // The name is the one required text. Extended sites take logins of at most 20 characters, the
  // others 63, which is all the record's fields can hold.
  if (!name || !Fits(name, 63) || !Fits(address, 127) || !Fits(user, extended ? 20 : 63) ||
      !Fits(password, extended ? 20 : 63))
    return -1;
  int count = m_siteCount.load();
  // A name already present gives back its index, and the address, login and ports passed this time
  // are ignored. This comes before the capacity test, so with 60 sites stored a repeated name
  // still succeeds while a new one gets -1.
  for (int i = 0; i < count; ++i)
    if (m_sites[static_cast<std::size_t>(i)] && std::strcmp(m_sites[static_cast<std::size_t>(i)]->name, name) == 0)
      return i;
  if (count >= kMaxSites) return -1;
  auto s = std::make_unique<SiteInfo>();
  std::snprintf(s->name, sizeof s->name, "%s", name);
  s->connect_type = connectType;
  // With connect type 2 the text names the register server and the site's own address stays empty.
  // Both fields are 128 bytes, which the literal size relies on.
  if (address) std::snprintf(connectType == 2 ? s->register_server : s->address, 128, "%s", address);
  if (user) std::snprintf(s->user, sizeof s->user, "%s", user);
  if (password) std::snprintf(s->password, sizeof s->password, "%s", password);
  for (int p = 0; p < 4; ++p) s->port[p] = ports[p];
  s->live2_port = live2Port;
  // -1 marks the board type of an extended site as not yet known; GetBoardType returns the same -1
  // when there is no such site.
  s->board_type = extended ? -1 : 0;
  {
    // The record is filled before this point, while no other thread can reach it, so the lock need
    // cover only the pointer's move into the table.
    std::lock_guard lock(m_data);
    m_sites[static_cast<std::size_t>(count)] = std::move(s);
  }
  // The count goes up last: a thread that reads the new count finds the record already in its
  // slot.
  m_siteCount.store(count + 1);
  return count;
}

int ZOziROR::AddSiteInfo(const char* name, const char* address, const char* user, const char* password,
                         int connectType, unsigned livePort, unsigned toolsPort, unsigned soundPort,
                         unsigned setupPort) {
  if (!m_client) return kNoClientIndex;
  return m_client->AddSite(name, address, user, password, connectType, {livePort, toolsPort, soundPort, setupPort},
                           3007, false);
}

int ZOziROR::AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password,
                           int connectType, unsigned livePort, unsigned toolsPort, unsigned soundPort,
                           unsigned setupPort, unsigned secondLivePort) {
  if (!m_client) return kNoClientIndex;
  return m_client->AddSite(name, address, user, password, connectType, {livePort, toolsPort, soundPort, setupPort},
                           static_cast<int>(secondLivePort), true);
}

// Returns 1 or 0 for a right held or not, -1 while the site is not logged in, and -2 for an
// unknown site or a right outside 0 to 6. A negative right turns into a large unsigned number and
// so also gets -2.
int ZOziROR::GetUserAuthority(unsigned site, unsigned right) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  if (!s || right >= static_cast<unsigned>(kRights)) return -2;
  if (!s->logged_in.load()) return -1;
  return s->rights[right].load() ? 1 : 0;
}

int ZOziROR::GetBoardType(unsigned site) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  return s ? s->board_type.load() : -1;
}

int ZOziROR::GetMainNetworkVersion(unsigned site) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(site);
  return s ? s->version.load() : 0;
}

int ZOziROR::SetSecurity(int number) {
  if (!m_client) return kNoClientResult;
  // Just the low 16 bits are kept: 0x12345 is stored as 0x2345.
  m_client->m_security.store(number & 0xFFFF);
  return 1;
}

// The caller's buffer must have room for 128 bytes. It is written only when the result is 1.
int ZOziROR::RequestConnectIpFromServer(int site, char* address) {
  if (!m_client) return kNoClientResult;
  SiteInfo* s = m_client->Site(static_cast<unsigned>(site));
  if (!s || !address) return 0;
  int live = s->state[kLiveState].load();
  // While the live session is connecting or connected, the address it has is reported without a
  // new lookup. In the other states the address is resolved first, and a failed lookup gives 0.
  if (live != kConnecting && live != kConnected && !m_client->ResolveAddress(site)) return 0;
  std::snprintf(address, 128, "%s", m_client->Address(site).c_str());
  return 1;
}

// InstallLog.ini beside the library file: [IOCPSVR] USE=0 keeps the live
// sessions on stream 0 whatever the caller asks.
bool ZOziRORWnd::InstallOptionAllowsStream() const {
  Dl_info info{};
  if (!dladdr(&kLibraryAnchor, &info) || !info.dli_fname)
    return true;
  std::filesystem::path folder = std::filesystem::path(info.dli_fname).parent_path();
  std::string windowsFolder = dvr::WindowsPath(folder);
  if (windowsFolder.empty()) return true;
  std::string ini = windowsFolder + "\\InstallLog.ini";
  return GetPrivateProfileInt("IOCPSVR", "USE", 1, ini.c_str()) != 0;
}
