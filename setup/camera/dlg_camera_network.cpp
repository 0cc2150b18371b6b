// The camera page's network preview: in program modes 0 and 1 one site per
// camera that is a channel of another recorder (type 14), in program mode 2
// the remote recorder as the only site; pictures through the general
// callback, colour answers through the tools callback.
//
// The client's members are called on the page's thread only (the one that
// initialised it); its callbacks come on its own threads and post what
// they need of the client or of a window back to the page.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "netclient/include/ZOziROR.h"
#include "platform/profile/profile.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/preview_wnd.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/skin_text_format.h"

namespace {

constexpr int kNetworkChannelType = 14;
constexpr int kSiteRefusedText = 581;
constexpr int kFirstServerCode = 60;
constexpr int kLiveStream = 1;

}  // namespace

void CDlgCamera::GeneralProcEx2(CWnd* owner, int /*site*/, int code, int channel, int /*camera*/, int width,
                                int height, unsigned char* data, unsigned long /*length*/, unsigned char*,
                                unsigned long, void*, unsigned char*, unsigned char*, unsigned long, int, int) {
  if (auto* page = static_cast<CDlgCamera*>(owner)) page->OnGeneralProcEx2(code, channel, width, height, data);
}

void CDlgCamera::ToolsProc(CWnd* owner, unsigned /*site*/, int code, int channel, int /*camera*/,
                           unsigned char* data, unsigned long length) {
  if (auto* page = static_cast<CDlgCamera*>(owner)) page->OnToolsProc(code, channel, data, length);
}

void CDlgCamera::OnGeneralProcEx2(int code, int channel, int width, int height, const BYTE* data) {
  if (code >= kFirstServerCode || channel < 0 || channel >= m_nCameraCount) return;
  const DWORD size = static_cast<DWORD>(std::abs(height)) * static_cast<DWORD>(std::max(width, 0)) * 3;
  const BOOL noPicture = code == QST_CAMERA_NO_PICTURE || size == 0;
  DrawPreviewFrame(channel, noPicture, width, height, data, size, 0);
}

void CDlgCamera::OnToolsProc(int code, int channel, const BYTE* data, unsigned long length) {
  if (code == QST_TOOLS_COLOUR) {
    if (!data || length < 4) return;
    {
      std::lock_guard lock(m_Lock);
      if (channel != m_nCamera) return;  // an answer for another camera changes nothing
      m_bColourKnown = TRUE;
      std::copy(data, data + 4, m_abColour);
    }
    PostPreviewAction(PreviewAction::kColours);
  } else if (code == QST_CONNECTED) {
    PostPreviewAction(PreviewAction::kSiteConnected);
  }
}

void CDlgCamera::OnSiteConnected() {
  if (!m_pNetClient) return;
  int sent = 1;
  if (theApp.m_nProgramMode == 2) {
    sent = m_pNetClient->RequestImageInfo(m_nCamera, nullptr);
    if (sent) m_pNetClient->RequestRelayInfo(m_nCamera, -1, 0);
  } else {
    {
      std::lock_guard lock(m_Lock);
      m_bColourKnown = FALSE;
    }
    RequestColourInfo();
  }
  // The tools session may connect before the live session has logged in;
  // the client then refuses the query: ask again shortly, a few times.
  if (!sent && m_nColourRetries < kMaxColourRetries) {
    ++m_nColourRetries;
    SetTimer(kColourRetryTimer, kColourRetryMs, nullptr);
  }
}

void CDlgCamera::ShowAnsweredColours() {
  BYTE colour[4];
  {
    std::lock_guard lock(m_Lock);
    std::copy(std::begin(m_abColour), std::end(m_abColour), colour);
  }
  ShowColours(colour[0], colour[1], colour[2], colour[3]);
}

void CDlgCamera::RequestColourInfo() {
  if (!m_pNetClient || !m_pCameras) return;
  {
    std::lock_guard lock(m_Lock);
    if (m_bColourKnown) return;
  }
  if (theApp.m_nProgramMode != 2 && m_pCameras[m_nCamera].TYPE != kNetworkChannelType) return;
  m_pNetClient->RequestImageInfo(m_nCamera, nullptr);
}

void CDlgCamera::RegisterNetCallbacks() {
  m_pNetClient->SetGeneralProcEx2(&CDlgCamera::GeneralProcEx2);
  m_pNetClient->SetToolsProc(&CDlgCamera::ToolsProc);
}

void CDlgCamera::DestroyLocalClient() {
  if (!m_pNetClient) return;
  StopNetworkChannels();
  // Uninitialize ends every session thread: no callback comes after it.
  m_pNetClient->Uninitialize();
  delete m_pNetClient;
  m_pNetClient = nullptr;
  m_nRemoteSite = -1;
  for (NetChannel& c : m_NetChannels) c = NetChannel{};
}

void CDlgCamera::CreateLocalClient() {
  DestroyLocalClient();
  m_pNetClient = new ZOziROR();
  m_pNetClient->Initialize(this);
  // Straight from the file, as the recorder has them.
  const std::string& file = m_ConfigData.GetPath();
  for (int i = 0; i < m_nCameraCount; ++i) {
    char section[32];
    std::snprintf(section, sizeof section, "CAMERA%d", i + 1);
    const int type = m_pCameras ? m_pCameras[i].TYPE
                                : static_cast<int>(GetPrivateProfileInt(section, "TYPE", 0, file.c_str()));
    if (type != kNetworkChannelType) continue;
    std::snprintf(section, sizeof section, "CAMERAEX%d", i + 1);
    NetChannel& c = m_NetChannels[static_cast<size_t>(i)];
    GetPrivateProfileString(section, "KEY1", "", c.address, sizeof c.address, file.c_str());
    GetPrivateProfileString(section, "KEY7", "", c.user, sizeof c.user, file.c_str());
    GetPrivateProfileString(section, "KEY8", "", c.password, sizeof c.password, file.c_str());
    const int camera = static_cast<int>(GetPrivateProfileInt(section, "KEY11", 0, file.c_str())) - 1;
    // A camera number outside the recorder's 32 binds nothing.
    if (camera < 0 || camera >= kMaxCameraRecords) continue;
    const int site = m_pNetClient->AddSiteInfo(c.address, c.address, c.user, c.password, 0,
                                               static_cast<unsigned>(theApp.m_nPortG), static_cast<unsigned>(theApp.m_nPortT),
                                               static_cast<unsigned>(theApp.m_nPortS), static_cast<unsigned>(theApp.m_nPortP));
    // A site that could not be added keeps its slot unbound and unstarted.
    if (site < 0) continue;
    m_pNetClient->SetChannelInfo(static_cast<unsigned>(i), static_cast<unsigned>(site), camera);
    c.site = site;
    c.camera = camera;
    c.bound = true;
  }
  RegisterNetCallbacks();
}

void CDlgCamera::CreateRemoteClient() {
  DestroyLocalClient();
  auto* client = new ZOziROR();
  client->Initialize(this);
  const char* address = theApp.m_strRemoteAddress.GetString();
  const int site = client->AddSiteInfo(address, address, theApp.m_strRemoteUser.GetString(),
                                       theApp.m_strRemotePassword.GetString(), 0, static_cast<unsigned>(theApp.m_nPortG),
                                       static_cast<unsigned>(theApp.m_nPortT), static_cast<unsigned>(theApp.m_nPortS),
                                       static_cast<unsigned>(theApp.m_nPortP));
  if (site < 0) {
    client->Uninitialize();
    delete client;
    AfxMessageBox(SkinText(kSiteRefusedText));
    return;
  }
  m_pNetClient = client;
  m_nRemoteSite = site;
  for (int i = 0; i < m_nCameraCount; ++i) {
    m_pNetClient->SetChannelInfo(static_cast<unsigned>(i), static_cast<unsigned>(site), i);
    m_NetChannels[static_cast<size_t>(i)].bound = true;
  }
  RegisterNetCallbacks();
}

void CDlgCamera::StartNetworkChannels() {
  if (!m_pNetClient) return;
  const bool remote = theApp.m_nProgramMode == 2;
  for (int i = 0; i < m_nCameraCount; ++i) {
    const NetChannel& c = m_NetChannels[static_cast<size_t>(i)];
    if (!c.bound) continue;
    if (remote) {
      m_pNetClient->StartChannel(i, theApp.m_strRemoteUser.GetString(), theApp.m_strRemotePassword.GetString(),
                                 kLiveStream);
    } else {
      m_pNetClient->StartChannel(i, c.user, c.password, kLiveStream);
    }
  }
}

void CDlgCamera::StopNetworkChannels() {
  if (!m_pNetClient) return;
  for (int i = 0; i < m_nCameraCount; ++i) {
    if (m_NetChannels[static_cast<size_t>(i)].bound) m_pNetClient->StopChannel(i, 1);
  }
}
