// A session host that answers as one started site whose login the recorder
// takes: user and password "admin", the default security number, every
// camera started, no stop under way, no limits; what the sessions report is
// dropped. Test and benchmark hosts derive from it and override only the
// answers and reports they look at.
#pragma once

#include <string>
#include <string_view>

#include "netclient/protocol/login.h"
#include "netclient/session/session_host.h"

namespace quorvel::testing {

class StartedSiteHost : public SessionHost {
 public:
  bool IsClosing() const override { return false; }
  void GetLogin(int, std::string* user, std::string* password) const override {
    *user = "admin";
    *password = "admin";
  }
  int Security() const override { return kDefaultSecurity; }
  bool IsCameraStarted(int, int) const override { return true; }
  bool IsStopping(int) const override { return false; }
  int StreamOption(int) const override { return 1; }
  int Bandwidth() const override { return 0; }
  int Capacity() const override { return 0; }
  int NetOption(int, int) const override { return 0; }
  DWORD NextRequestId(int) override { return 1; }
  void RecordLogin(int, const LoginAnswer&) override {}
  void RecordStatus(int, const StatusHeader&) override {}
  void SetCameraAvailable(int, int, bool) override {}
  void SetCameraTitle(int, int, std::string_view) override {}
  void SetSoundCamera(int, int) override {}
  void NoteMessage(int) override {}
  void CountPicture(int) override {}
  void General(int, const CallbackArgs&) override {}
  void Search(int, const CallbackArgs&) override {}
  void Setup(int, int, const BYTE*, unsigned long) override {}
  void Backup(int, int, const BYTE*, unsigned long) override {}
};

}  // namespace quorvel::testing
