// Internal: the endpoint through which other processes reach this process's
// windows, and the client side that calls other processes' endpoints.
//
// The endpoint is a Unix stream socket at EndpointPath(instance). Each
// connection carries one request (wire.h) and is served on its own thread,
// which posts or sends the message to the window's thread like any other
// thread of this process would; so a slow window never holds up requests
// for others, and a sender in this process that waits keeps handling what
// arrives for its windows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/process_instance.h"
#include "platform/ui/wire.h"

namespace dvr::ui {

// Starts the endpoint's listening thread. Connections of processes of
// another user are closed without an answer.
void StartEndpoint(const std::shared_ptr<ProcessInstance>& instance);
// Whether the process at the other end of the connected Unix socket `fd`
// runs as this process's user (SO_PEERCRED).
bool PeerIsSameUser(int fd);

// The live instance of another process that owns `hwnd`, if any.
std::optional<std::string> ForeignOwner(HWND hwnd);
// Carries one request to an instance's endpoint; false (with the last error
// set) when it cannot be reached or does not answer within `realTimeoutMs`.
bool CallEndpoint(const std::string& instance, const Request& request, Reply* reply, std::uint32_t realTimeoutMs);
// The messages that may cross processes: they carry no pointer, or (WM_COPYDATA)
// one whose data the layer copies.
bool CrossesProcesses(UINT message);

}  // namespace dvr::ui
