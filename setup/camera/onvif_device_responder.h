// Test support: an ONVIF device on a loopback server. It checks the
// WS-Security password digest of each request (user "admin"), answers
// GetProfiles with `profilesAnswer` and GetStreamUri with the stream
// address fixture of the token asked; a refused login gets a SOAP fault.
#pragma once

#include <atomic>
#include <string>

#include "setup/camera/loopback_server.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {

struct OnvifDevice {
  std::string password = "secret";
  std::string profilesAnswer = corvane::testing::Fixture("onvif_get_profiles.xml");
  std::atomic<int> refused{0};
  std::atomic<int> requests{0};

  LoopbackServer::Serve Serve();
};

}  // namespace corvane::camera::testing
