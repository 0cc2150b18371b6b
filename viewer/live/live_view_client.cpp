/*
 * Adapts a ZOziROR object to the CLiveViewClient interface. Each override passes its arguments
 * unchanged to the member of the same name and hands back that member's result as it comes. The
 * adapter adds no checks, locks or state of its own, so the order of calls that ConnectAll and
 * DisconnectAll keep is what the wrapped object sees. The class is local to this translation unit;
 * callers get it through the factory at the end and know only the interface.
 */
#include "viewer/live/live_view_client.h"

#include "netclient/include/ZOziROR.h"

namespace {

class CLibraryLiveViewClient : public CLiveViewClient {
 public:
  void Initialize(CWnd* owner) override { m_netSdk.Initialize(owner); }
  void Uninitialize() override { m_netSdk.Uninitialize(); }
  void SetGeneralProcEx2(GENERALPROCEX2 proc) override { m_netSdk.SetGeneralProcEx2(proc); }
  // The interface gives this setter an empty body instead of making it pure. If this override were
  // removed, the code would still compile and the request for planes would be silently dropped.
  void SetLivePlanes(int on) override { m_netSdk.SetLivePlanes(on); }
  void SetToolsProc(TOOLSPROC proc) override { m_netSdk.SetToolsProc(proc); }
  void SetSoundProc(SOUNDPROC proc) override { m_netSdk.SetSoundProc(proc); }
  void SetEventProc2(EVENTPROC2 proc) override { m_netSdk.SetEventProc2(proc); }
  void SetEventProc3(EVENTPROC3 proc) override { m_netSdk.SetEventProc3(proc); }
  void SetSetupProc(SETUPPROC proc) override { m_netSdk.SetSetupProc(proc); }
  int SetSecurity(int number) override { return m_netSdk.SetSecurity(number); }
  // The five ports share one type, so a swapped pair would compile. ConnectAll fills them from
  // ports[0] to ports[3] and ports[6] of the site, and takes a negative result as a refused site.
  int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password, int connectType,
                    unsigned port1, unsigned port2, unsigned port3, unsigned port4, unsigned port7) override {
    return m_netSdk.AddSiteInfoEx(name, address, user, password, connectType, port1, port2, port3, port4, port7);
  }
  int SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) override {
    return m_netSdk.SetLiveTimeOut(site, on, minutes, seconds);
  }
  int SetNetOption(unsigned site, int option, int value) override { return m_netSdk.SetNetOption(site, option, value); }
  int SetChannelInfo(unsigned channel, unsigned site, int camera) override {
    return m_netSdk.SetChannelInfo(channel, site, camera);
  }
  void SetTextOverlayMode(int channel, int on) override { m_netSdk.SetTextOverlayMode(channel, on); }
  int StartChannel(int channel, const char* user, const char* password, int stream) override {
    return m_netSdk.StartChannel(channel, user, password, stream);
  }
  void StopChannel(int channel, int closeSite) override { m_netSdk.StopChannel(channel, closeSite); }
  int RequestNextImageEx(unsigned site, int pacing1, int pacing2) override {
    return m_netSdk.RequestNextImageEx(site, pacing1, pacing2);
  }
  // The mask travels without a length. FastCameraRequest passes kSiteMaskCameras characters, '0'
  // or '1', followed by a zero byte.
  int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) override {
    return m_netSdk.RequestChangeFastOnOffCamera(site, mask);
  }
  int SetDivisionMultiCodec(unsigned site, int division) override {
    return m_netSdk.SetDivisionMultiCodec(site, division);
  }
  int GetBoardType(unsigned site) override { return m_netSdk.GetBoardType(site); }
  int GetUserAuthority(unsigned site, unsigned right) override { return m_netSdk.GetUserAuthority(site, right); }
  const char* GetCameraName(int channel) override { return m_netSdk.GetCameraName(channel); }
  int RequestPtzCommand(int channel, unsigned command, int value, int preset) override {
    return m_netSdk.RequestPtzCommand(channel, command, value, preset);
  }
  // The header may be null: SetColour passes null when one of its four values is negative.
  int RequestImageInfo(int channel, _tagCOLORHEADER* colour) override {
    return m_netSdk.RequestImageInfo(channel, colour);
  }
  int RequestRelayInfo(int channel, int relay, int value) override {
    return m_netSdk.RequestRelayInfo(channel, relay, value);
  }
  int SetSoundMode(int channel, int mode, unsigned notifyTarget, unsigned sampleBits) override {
    return m_netSdk.SetSoundMode(channel, mode, notifyTarget, sampleBits);
  }
  int CheckSetupLogin(unsigned site, const char* user, const char* password) override {
    return m_netSdk.CheckSetupLogin(site, user, password);
  }
  int SetRegisterServer(const char* server, const char* name, int interval) override {
    return m_netSdk.SetRegisterServer(server, name, interval);
  }
  int StartNotify() override { return m_netSdk.StartNotify(); }
  void StopNotify() override { m_netSdk.StopNotify(); }
  int RequestConnectIpFromServer(int site, char* address) override {
    return m_netSdk.RequestConnectIpFromServer(site, address);
  }
  int GetMainNetworkVersion(unsigned site) override { return m_netSdk.GetMainNetworkVersion(site); }

 private:
  // Held by value, so it lives exactly as long as the adapter. CLiveViewWnd's destructor runs
  // DisconnectAll, and with it Uninitialize, before this member is destroyed.
  ZOziROR m_netSdk;
};

}  // namespace

std::unique_ptr<CLiveViewClient> MakeLibraryLiveViewClient() { return std::make_unique<CLibraryLiveViewClient>(); }
