// Internal: the endpoint through which other processes reach this process's
// windows (endpoint_client.h calls other processes' endpoints).
//
// The endpoint is a Unix stream socket at EndpointPath(instance). Each
// connection carries one request (wire.h) and is served on its own thread,
// which posts or sends the message to the window's thread like any other
// thread of this process would; so a slow window never holds up requests
// for others, and a sender in this process that waits keeps handling what
// arrives for its windows.
#pragma once

#include <memory>

#include "platform/ui/process/process_instance.h"

namespace dvr::ui {

// Starts the endpoint's listening thread. Connections of processes of
// another user are closed without an answer.
void StartEndpoint(const std::shared_ptr<ProcessInstance>& instance);
// Whether the process at the other end of the connected Unix socket `fd`
// runs as this process's user (SO_PEERCRED).
bool PeerIsSameUser(int fd);

}  // namespace dvr::ui
