// The two short exchanges with a registration server, each on a socket made
// for it and closed at its end.
#pragma once

#include "netclient/protocol/register_server.h"

namespace quorvel {

// Connects, sends the "RB" report with this machine's addresses and `name`,
// closes. 1 sent, 0 when the socket or the connect failed.
int ReportToRegisterServer(const char* server, int port, const RegisterRecord& record, BYTE option,
                           const char* name);

// The "QB" query: waits for the answer up to `timeoutMs` (in 2-second
// polls). The address length (> 0) with the address in `address`, 0 when
// the recorder is not registered, a negative value on failure.
int QueryRegisterServer(const char* server, int port, DWORD timeoutMs, const RegisterRecord& record, BYTE option,
                        char (&address)[kRegisterAddressSize]);

}  // namespace quorvel
