// The network client as the live view uses it: exactly the operations of
// ZOziROR that the connection manager calls, behind an interface, so that a
// test can put a scripted client in place of the library for what a real
// recorder never brings about (a slot or camera out of range, a refused
// site, board types the simulator does not report).
//
// Threads: every member is called on the live view's window thread; the
// callbacks registered through it are called on the library's threads.
#pragma once

#include <memory>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/include/quorvel_types.h"

class CWnd;

class CLiveViewClient {
 public:
  virtual ~CLiveViewClient() = default;
  // As the ZOziROR members of the same names.
  virtual void Initialize(CWnd* owner) = 0;
  virtual void Uninitialize() = 0;
  virtual void SetGeneralProcEx2(GENERALPROCEX2 proc) = 0;
  // Live pictures as the decoder's planes where they can come so (the
  // library's QST_PICTURE_PLANES); a client that has none ignores it.
  virtual void SetLivePlanes(int) {}
  virtual void SetToolsProc(TOOLSPROC proc) = 0;
  virtual void SetSoundProc(SOUNDPROC proc) = 0;
  virtual void SetEventProc2(EVENTPROC2 proc) = 0;
  virtual void SetEventProc3(EVENTPROC3 proc) = 0;
  virtual void SetSetupProc(SETUPPROC proc) = 0;
  virtual int SetSecurity(int number) = 0;
  virtual int AddSiteInfoEx(const char* name, const char* address, const char* user, const char* password,
                            int connectType, unsigned port1, unsigned port2, unsigned port3, unsigned port4,
                            unsigned port7) = 0;
  virtual int SetLiveTimeOut(unsigned site, int on, int minutes, int seconds) = 0;
  virtual int SetNetOption(unsigned site, int option, int value) = 0;
  virtual int SetChannelInfo(unsigned channel, unsigned site, int camera) = 0;
  virtual void SetTextOverlayMode(int channel, int on) = 0;
  virtual int StartChannel(int channel, const char* user, const char* password, int stream) = 0;
  virtual void StopChannel(int channel, int closeSite) = 0;
  virtual int RequestNextImageEx(unsigned site, int pacing1, int pacing2) = 0;
  virtual int RequestChangeFastOnOffCamera(unsigned site, unsigned char* mask) = 0;
  virtual int SetDivisionMultiCodec(unsigned site, int division) = 0;
  virtual int GetBoardType(unsigned site) = 0;
  virtual int GetUserAuthority(unsigned site, unsigned right) = 0;
  virtual const char* GetCameraName(int channel) = 0;
  virtual int RequestPtzCommand(int channel, unsigned command, int value, int preset) = 0;
  virtual int RequestImageInfo(int channel, _tagCOLORHEADER* colour) = 0;
  virtual int RequestRelayInfo(int channel, int relay, int value) = 0;
  virtual int SetSoundMode(int channel, int mode, unsigned notifyTarget, unsigned sampleBits) = 0;
  virtual int CheckSetupLogin(unsigned site, const char* user, const char* password) = 0;
  virtual int SetRegisterServer(const char* server, const char* name, int interval) = 0;
  virtual int StartNotify() = 0;
  virtual void StopNotify() = 0;
  virtual int RequestConnectIpFromServer(int site, char* address) = 0;
  virtual int GetMainNetworkVersion(unsigned site) = 0;
};

// The Quorvel library's ZOziROR behind the interface.
std::unique_ptr<CLiveViewClient> MakeLibraryLiveViewClient();
