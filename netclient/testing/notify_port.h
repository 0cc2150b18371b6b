// The client object's notify listener, for the tests of programs that link
// the client object: test processes running at once cannot share the one
// fixed UDP port, so each moves the listener to a free port of its own
// before it makes a client object, and back when it is done. Applies to
// every client object of the process made from then on.
#pragma once

#include "netclient/client/zoziror_wnd.h"
#include "netclient/notify/notify_socket.h"

namespace quorvel::testing {

inline void SetNotifyPort(int port) { ZOziRORWnd::SetNotifyPort(port); }
inline void UseDefaultNotifyPort() { ZOziRORWnd::SetNotifyPort(CNotifySocket::kDefaultPort); }

}  // namespace quorvel::testing
