/*
 * Supplies the client a remote-setup pass talks through: a wrapper that forwards each call
 * unchanged to ZOziROR, or whatever an installed maker returns. The maker is one process-wide
 * function guarded by a mutex, and replacing it affects only clients made afterwards.
 */
#include "setup/core/remote/remote_setup_client.h"

#include <mutex>
#include <utility>

#include "netclient/include/ZOziROR.h"

namespace {

class CLibraryClient : public CRemoteSetupClient {
 public:
  void Initialize(CWnd* owner) override { m_Client.Initialize(owner); }
  void Uninitialize() override { m_Client.Uninitialize(); }
  int AddSiteInfo(const char* name, const char* address, const char* user, const char* password, int connectType,
                  unsigned port1, unsigned port2, unsigned port3, unsigned port4) override {
    return m_Client.AddSiteInfo(name, address, user, password, connectType, port1, port2, port3, port4);
  }
  void SetSetupProc(SETUPPROC proc) override { m_Client.SetSetupProc(proc); }
  int StartSetup(unsigned site, const char* user, const char* password) override {
    return m_Client.StartSetup(site, user, password);
  }
  void StopSetup(unsigned site) override { m_Client.StopSetup(site); }
  int CheckSetupLogin(unsigned site, const char* user, const char* password) override {
    return m_Client.CheckSetupLogin(site, user, password);
  }
  int RequestSetupData(unsigned site, int kind, const char* path) override {
    return m_Client.RequestSetupData(site, kind, path);
  }

 private:
  ZOziROR m_Client;
};

std::mutex g_makerLock;
RemoteSetupClientMaker g_maker;

}  // namespace

std::unique_ptr<CRemoteSetupClient> MakeRemoteSetupClient() {
  RemoteSetupClientMaker maker;
  {
    // The maker is copied under the lock and called after its release. It may therefore call
    // SetRemoteSetupClientMaker itself without deadlocking, and a swap on another thread cannot
    // destroy the function while it runs.
    std::lock_guard lock(g_makerLock);
    maker = g_maker;
  }
  if (maker) return maker();
  return MakeLibraryRemoteSetupClient();
}

std::unique_ptr<CRemoteSetupClient> MakeLibraryRemoteSetupClient() { return std::make_unique<CLibraryClient>(); }

RemoteSetupClientMaker SetRemoteSetupClientMaker(RemoteSetupClientMaker maker) {
  std::lock_guard lock(g_makerLock);
  // The result is empty when no maker was set; passing it back in then restores the library
  // client.
  return std::exchange(g_maker, std::move(maker));
}
