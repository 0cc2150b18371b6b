/*
 * Ties one network client to the page's window and keeps a slot per camera saying whether it is
 * bound to a site. Opening either builds the client at once from the settings file or leaves that
 * to a timer; starting and stopping then walk the bound slots. Client callbacks carry only the
 * owner window, so a locked list leads them back to their object. From there pictures go straight
 * to the sink, while colour answers are stored under the selection's lock and announced by a
 * posted action. Closing empties the slots, so each new client is bound afresh.
 */
#include "setup/camera/preview/network_preview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include "netclient/include/ZOziROR.h"
#include "platform/mfc.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/camera/preview/preview_sink.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/settings/camera_ex_section.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/skin_text_format.h"

namespace corvane::camera::preview {
namespace {

constexpr int kSiteRefusedText = 581;
constexpr int kFirstServerCode = 60;
constexpr int kLiveStream = 1;
constexpr UINT kRemoteClientDelayMs = 100;
constexpr UINT kColourRetryMs = 200;
// With 200 ms between tries, 25 repeats amount to about five seconds of asking.
constexpr int kMaxColourRetries = 25;

unsigned Port(int port) { return static_cast<unsigned>(port); }

// The client's callbacks name the owner window it was initialised with
// (the page); this finds the back end of that window.
std::mutex g_ownersLock;
std::vector<std::pair<CWnd*, NetworkPreview*>> g_owners;

// Gives null for a window that has no entry, and the two callback functions then drop the event.
NetworkPreview* BackendOf(CWnd* owner) {
  std::lock_guard lock(g_ownersLock);
  for (const auto& [window, backend] : g_owners) {
    if (window == owner) return backend;
  }
  return nullptr;
}

void GeneralProcEx2(CWnd* owner, int /*site*/, int code, int channel, int /*camera*/, int width, int height,
                    unsigned char* data, unsigned long /*length*/, unsigned char*, unsigned long, void*,
                    unsigned char*, unsigned char*, unsigned long, int, int) {
  if (NetworkPreview* backend = BackendOf(owner)) backend->OnGeneralProcEx2(code, channel, width, height, data);
}

void ToolsProc(CWnd* owner, unsigned /*site*/, int code, int channel, int /*camera*/, unsigned char* data,
               unsigned long length) {
  if (NetworkPreview* backend = BackendOf(owner)) backend->OnToolsProc(code, channel, data, length);
}

}  // namespace

NetworkPreview::NetworkPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink,
                               const CConfigData& settings)
    : owner_(owner), selection_(selection), sink_(sink), settings_(settings) {
  std::lock_guard lock(g_ownersLock);
  g_owners.emplace_back(owner, this);
}

NetworkPreview::~NetworkPreview() {
  // Close comes before the entry is removed and outside g_ownersLock: a callback may still need
  // that lock in BackendOf while Uninitialize is ending its thread.
  Close();
  std::lock_guard lock(g_ownersLock);
  std::erase_if(g_owners, [this](const auto& entry) { return entry.second == this; });
}

// In remote setup TRUE only means the timer was set. The client does not exist yet and its site
// may still be refused; until it is there, Start returns FALSE.
BOOL NetworkPreview::Open() {
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    owner_->SetTimer(kRemoteClientTimer, kRemoteClientDelayMs, nullptr);
  } else {
    CreateLocalClient();
  }
  return TRUE;
}

BOOL NetworkPreview::OnTimer(UINT_PTR timer) {
  if (timer == kRemoteClientTimer) {
    // A window timer repeats until killed; left running, it would close and rebuild the client
    // every 100 ms.
    owner_->KillTimer(kRemoteClientTimer);
    CreateRemoteClient();
    return TRUE;
  }
  if (timer == kColourRetryTimer) {
    owner_->KillTimer(kColourRetryTimer);
    OnSiteConnected();
    return TRUE;
  }
  return FALSE;
}

void NetworkPreview::OnGeneralProcEx2(int code, int channel, int width, int height, const BYTE* data) {
  if (code >= kFirstServerCode || channel < 0 || channel >= selection_.count) return;
  // A negative height marks top-down rows, so its absolute value counts: 640 by -480 gives 480 *
  // 640 * 3 = 921600 bytes. A negative width counts as 0, which makes the size 0 and the delivery
  // one without a picture.
  const DWORD size = static_cast<DWORD>(std::abs(height)) * static_cast<DWORD>(std::max(width, 0)) * 3;
  const BOOL noPicture = code == QST_CAMERA_NO_PICTURE || size == 0;
  sink_.Draw(channel, noPicture, width, height, data, size, 0);
}

void NetworkPreview::OnToolsProc(int code, int channel, const BYTE* data, unsigned long length) {
  if (code == QST_TOOLS_COLOUR) {
    if (!data || length < 4) return;
    {
      // The camera check, the flag and the four bytes share one lock, so Colours cannot read a
      // half-written set. The post follows once the lock is released.
      std::lock_guard lock(selection_.lock);
      if (channel != selection_.current) return;  // an answer for another camera changes nothing
      colourKnown_ = TRUE;
      std::copy(data, data + 4, colour_);
    }
    sink_.Post(PreviewAction::kColours);
  } else if (code == QST_CONNECTED) {
    sink_.Post(PreviewAction::kSiteConnected);
  }
}

void NetworkPreview::OnSiteConnected() {
  if (!client_) return;
  // Stays 1 outside remote setup, so only a refused query to the remote recorder leads to the
  // retry below.
  int sent = 1;
  const int shown = selection_.current;
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    sent = client_->RequestImageInfo(shown, nullptr);
    // Relay information is asked for only after the picture query was accepted; a refused round is
    // repeated as a whole from the timer.
    if (sent) client_->RequestRelayInfo(shown, -1, 0);
  } else {
    {
      std::lock_guard lock(selection_.lock);
      // Without forgetting the old answer, RequestColours would return early and send nothing.
      colourKnown_ = FALSE;
    }
    RequestColours();
  }
  // The tools session may connect before the live session has logged in;
  // the client then refuses the query: ask again shortly, a few times.
  if (!sent && colourRetries_ < kMaxColourRetries) {
    ++colourRetries_;
    owner_->SetTimer(kColourRetryTimer, kColourRetryMs, nullptr);
  }
}

std::array<BYTE, 4> NetworkPreview::Colours() {
  std::lock_guard lock(selection_.lock);
  return {colour_[0], colour_[1], colour_[2], colour_[3]};
}

// The client takes all four colours together, so one change sends the stored set: with 10, 20, 30,
// 40 stored, index 2 and value 99 send 10, 20, 99, 40. The value is stored even when nothing is
// sent. The index must be 0 to 3, and only the low eight bits of the value are kept.
void NetworkPreview::SendColour(int index, int value, BOOL send) {
  _tagCOLORHEADER colour{};
  {
    std::lock_guard lock(selection_.lock);  // the client's tools answers write them
    colour_[index] = static_cast<BYTE>(value);
    std::copy(std::begin(colour_), std::end(colour_), colour.value);
  }
  if (send && client_) client_->RequestImageInfo(selection_.current, &colour);
}

void NetworkPreview::SetAllColours(BYTE value) {
  std::lock_guard lock(selection_.lock);
  std::fill(std::begin(colour_), std::end(colour_), value);
}

void NetworkPreview::RequestColours() {
  if (!client_ || !selection_.cameras) return;
  {
    std::lock_guard lock(selection_.lock);
    if (colourKnown_) return;
  }
  const int shown = selection_.current;
  // Outside remote setup only type-14 cameras are given a channel in this client, so for other
  // types there is nobody to ask.
  if (theApp.m_nProgramMode != kModeRemoteSetup && selection_.cameras[shown].TYPE != kNetworkChannelType) return;
  // The null header makes this a query; SendColour passes a filled one through the same call to
  // set the colours.
  client_->RequestImageInfo(shown, nullptr);
}

void NetworkPreview::RegisterCallbacks() {
  client_->SetGeneralProcEx2(&GeneralProcEx2);
  client_->SetToolsProc(&ToolsProc);
}

void NetworkPreview::Close() {
  if (!client_) return;
  Stop();
  // Uninitialize ends every session thread: no callback comes after it.
  client_->Uninitialize();
  client_.reset();
  remoteSite_ = -1;
  // Start and Stop go by the bound flag alone, so a flag left over from the old client would start
  // a channel the next one never bound.
  for (Channel& c : channels_) c = Channel{};
}

void NetworkPreview::CreateLocalClient() {
  Close();
  client_ = std::make_unique<ZOziROR>();
  client_->Initialize(owner_);
  // Straight from the file, as the recorder has them.
  const std::string& file = settings_.GetPath();
  for (int i = 0; i < selection_.count; ++i) {
    // The page's records win when they are loaded; otherwise the type is read from the file.
    const int type = selection_.cameras ? selection_.cameras[i].TYPE
                                        : corvane::camera_page_settings::LoadCameraType(file, i);
    if (type != kNetworkChannelType) continue;
    const corvane::CameraExSection ex(file, i);
    Channel& c = channels_[static_cast<size_t>(i)];
    // Text longer than 255 characters is cut to fit with its terminator. User and password stay in
    // the slot because Start hands them over again.
    std::snprintf(c.address, sizeof c.address, "%s", ex.Address().c_str());
    std::snprintf(c.user, sizeof c.user, "%s", ex.User().c_str());
    std::snprintf(c.password, sizeof c.password, "%s", ex.Password().c_str());
    // The file counts remote cameras from 1 and the client from 0: 1 becomes 0, and an unset 0
    // becomes -1 and is skipped below.
    const int camera = ex.RemoteCamera() - 1;
    // A camera number outside the recorder's 32 binds nothing.
    if (camera < 0 || camera >= kMaxCameraRecords) continue;
    const int site = client_->AddSiteInfo(c.address, c.address, c.user, c.password, 0, Port(theApp.m_nPortG),
                                          Port(theApp.m_nPortT), Port(theApp.m_nPortS), Port(theApp.m_nPortP));
    // A site that could not be added keeps its slot unbound and unstarted.
    if (site < 0) continue;
    client_->SetChannelInfo(static_cast<unsigned>(i), static_cast<unsigned>(site), camera);
    c.site = site;
    c.camera = camera;
    c.bound = true;
  }
  RegisterCallbacks();
}

void NetworkPreview::CreateRemoteClient() {
  Close();
  // Built in a local pointer, so client_ stays null if the site is refused and the other members
  // keep doing nothing.
  auto client = std::make_unique<ZOziROR>();
  client->Initialize(owner_);
  const char* address = theApp.m_strRemoteAddress.GetString();
  const int site = client->AddSiteInfo(address, address, theApp.m_strRemoteUser.GetString(),
                                       theApp.m_strRemotePassword.GetString(), 0, Port(theApp.m_nPortG),
                                       Port(theApp.m_nPortT), Port(theApp.m_nPortS), Port(theApp.m_nPortP));
  if (site < 0) {
    client->Uninitialize();
    client.reset();
    AfxMessageBox(SkinText(kSiteRefusedText));
    return;
  }
  client_ = std::move(client);
  remoteSite_ = site;
  for (int i = 0; i < selection_.count; ++i) {
    // Camera i here is camera i of the one remote site, whatever its type.
    client_->SetChannelInfo(static_cast<unsigned>(i), static_cast<unsigned>(site), i);
    channels_[static_cast<size_t>(i)].bound = true;
  }
  RegisterCallbacks();
}

BOOL NetworkPreview::Start() {
  if (!client_) return FALSE;
  const bool remote = theApp.m_nProgramMode == kModeRemoteSetup;
  for (int i = 0; i < selection_.count; ++i) {
    const Channel& c = channels_[static_cast<size_t>(i)];
    if (!c.bound) continue;
    // Remote slots are only marked bound and hold no login, so the application's own is used.
    if (remote) {
      client_->StartChannel(i, theApp.m_strRemoteUser.GetString(), theApp.m_strRemotePassword.GetString(),
                            kLiveStream);
    } else {
      client_->StartChannel(i, c.user, c.password, kLiveStream);
    }
  }
  return TRUE;
}

void NetworkPreview::Stop() {
  if (!client_) return;
  for (int i = 0; i < selection_.count; ++i) {
    if (channels_[static_cast<size_t>(i)].bound) client_->StopChannel(i, 1);
  }
}

}  // namespace corvane::camera::preview
