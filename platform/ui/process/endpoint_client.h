// Internal: the client side of the endpoints through which processes reach
// each other's windows (endpoint.h serves them), and what both sides share.
//
// Focus, the message queue and window lookups call other processes through
// here; the serving side answers with those same units, so the client stays
// below them and knows nothing of how a request is answered.
#pragma once

#include <sys/un.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/ui/process/wire.h"

namespace dvr::ui {

// The live instance of another process that owns `hwnd`, if any.
std::optional<std::string> ForeignOwner(HWND hwnd);
// Carries one request to an instance's endpoint; false (with the last error
// set) when it cannot be reached or does not answer within `realTimeoutMs`.
bool CallEndpoint(const std::string& instance, const Request& request, Reply* reply, std::uint32_t realTimeoutMs);
// The messages that may cross processes: they carry no pointer, or (WM_COPYDATA)
// one whose data the layer copies.
bool CrossesProcesses(UINT message);

// Fills `addr` for `path`. A path too long for sockaddr_un is reached
// through its folder's descriptor (kept open in *dirFd until the call is done).
bool SocketAddress(const std::filesystem::path& path, sockaddr_un* addr, int* dirFd);

// Closes the folder descriptor SocketAddress may have opened.
class DirFd {
 public:
  int fd = -1;
  DirFd() = default;
  DirFd(const DirFd&) = delete;
  DirFd& operator=(const DirFd&) = delete;
  ~DirFd();
};

}  // namespace dvr::ui
