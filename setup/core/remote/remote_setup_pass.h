// One pass of the remote-setup worker, run on the worker's thread: a new
// client (remote_setup_client.h) initialised with the owner window, the
// recorder added as a site with the command line's address, user,
// password and ports (G, T, S, P), a setup session started, then a poll of
// the code that the setup callback stored, every 1500 ms (frame) or
// 2000 ms (launcher), until the pass ends:
//   download   settings into the settings file (code 40), then the user
//              list into the users file (41: a 16-channel recorder, 42: a
//              32-channel one), which ends it as a success;
//   send-back  on connect, the user list (when users changed) and then the
//              settings file (when settings changed, followed by 0x406 to
//              the caller window); a success only when every needed send
//              was accepted. The launcher then waits 8 s after a settings
//              file; the frame, after a settings file alone, waits for the
//              recorder to end the session, six polls at most.
// Login refused, no right, a closed or failed connection, a file that
// could not be written while a receive is pending, a refused request, or
// 30 polls without any report end the pass as a failure, as does the
// owner clearing keep-running (an exit during the pass).
//
// The pass runs as named steps (connecting, receiving settings, receiving
// users, sending, awaiting close) over one transition table keyed by step
// and QST_* code (remote_setup_pass.cpp).
//
// The pass writes the state's busy, success and site fields and the
// application's channel mode, and tells the owner everything else by
// posting kRemoteWorkerMessage.
#pragma once

#include "netclient/include/quorvel_callbacks.h"
#include "platform/base/wintypes.h"
#include "setup/core/remote/remote_setup_state.h"
#include "setup/core/remote/remote_setup_worker.h"

class CWnd;

void RunRemoteSetupPass(RemoteSetupState& state, CWnd* owner, SETUPPROC proc, RemoteOwnerKind kind);
