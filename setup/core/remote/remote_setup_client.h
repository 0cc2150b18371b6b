// The network client as the remote-setup worker uses it: the few
// operations of ZOziROR that a setup pass needs, behind an interface, so
// that a test can put a scripted client in place of the library where a
// fault cannot be brought about with a real recorder.
//
// Threads: a client is made, used and destroyed on the worker's thread;
// its setup callback is called on the library's threads.
#pragma once

#include <functional>
#include <memory>

#include "netclient/include/quorvel_callbacks.h"

class CWnd;

class CRemoteSetupClient {
 public:
  virtual ~CRemoteSetupClient() = default;
  // As the ZOziROR members of the same names.
  virtual void Initialize(CWnd* owner) = 0;
  virtual void Uninitialize() = 0;
  virtual int AddSiteInfo(const char* name, const char* address, const char* user, const char* password,
                          int connectType, unsigned port1, unsigned port2, unsigned port3, unsigned port4) = 0;
  virtual void SetSetupProc(SETUPPROC proc) = 0;
  virtual int StartSetup(unsigned site, const char* user, const char* password) = 0;
  virtual void StopSetup(unsigned site) = 0;
  virtual int CheckSetupLogin(unsigned site, const char* user, const char* password) = 0;
  virtual int RequestSetupData(unsigned site, int kind, const char* path) = 0;
};

using RemoteSetupClientMaker = std::function<std::unique_ptr<CRemoteSetupClient>()>;

// A new client: the Quorvel library's ZOziROR unless a maker was set.
std::unique_ptr<CRemoteSetupClient> MakeRemoteSetupClient();
// The library's client whatever maker is set (for a maker that watches it).
std::unique_ptr<CRemoteSetupClient> MakeLibraryRemoteSetupClient();
// Puts `maker` in place (null: the library again) and returns the one
// before. Any thread.
RemoteSetupClientMaker SetRemoteSetupClientMaker(RemoteSetupClientMaker maker);
