// Sessions of the software runtime.
//
// A session is what MFXInit/MFXInitEx hand to the dispatcher: the
// implementation it was opened with, the allocators and device handles the
// application gave it, the state of its decoder, encoder and video
// processor, and the sync points of the work it has started. The runtime
// checks every session pointer it is given against the sessions it opened,
// so a stale or foreign pointer gives MFX_ERR_INVALID_HANDLE instead of a
// crash.
//
// Threads: the session table is guarded; one session is used by one thread
// at a time, as the Media SDK requires of its callers.
#pragma once

#include <map>
#include <memory>

#include <mfxvideo.h>

#include "stream_decoder.h"
#include "stream_encoder.h"

namespace mfxsw {

// The API version this runtime implements.
inline constexpr mfxU16 kApiMajor = 1;
inline constexpr mfxU16 kApiMinor = 35;

struct Component {
  bool initialised = false;
  mfxVideoParam params{};
};

struct Session {
  mfxIMPL requested = 0;
  mfxVersion version{};
  mfxPriority priority = MFX_PRIORITY_NORMAL;
  mfxFrameAllocator* frameAllocator = nullptr;  // owned by the application
  mfxBufferAllocator* bufferAllocator = nullptr;
  std::map<mfxHandleType, mfxHDL> handles;
  Component decoder, encoder, vpp;
  std::unique_ptr<StreamDecoder> stream;  // the decoder's, while it is initialised
  std::unique_ptr<StreamEncoder> encoding;  // the encoder's, while it is initialised
  // The encoder's packet did not fit the application's bitstream; the call
  // that repeats the picture writes it out instead of encoding again.
  bool encodedHeld = false;
  // Work started but not yet synchronised, with the status its sync point
  // gives.
  std::map<mfxSyncPoint, mfxStatus> pending;
  mfxU64 lastSyncPoint = 0;
};

// Opens a session; null on a lack of memory.
Session* OpenSession(mfxIMPL impl, mfxVersion version);
// The session behind `handle`, or null when this runtime did not open it or
// has closed it.
Session* FindSession(mfxSession handle);
void CloseSession(Session* session);
// A new sync point of `session` whose wait gives `status`.
mfxSyncPoint NewSyncPoint(Session* session, mfxStatus status);

// Whether the application has left as many sync points of `session`
// unsynchronised as `component`'s AsyncDepth (4 when 0) allows.
bool DeviceBusy(const Session& session, const Component& component);

// Copies `from` into the application's `to`, whose extension buffers stay
// its own: the runtime neither fills nor keeps them.
void CopyParams(const mfxVideoParam& from, mfxVideoParam* to);

// The surfaces a decoder or encoder asks for (`type`) to work on `par`:
// one at the least, as the runtime is done with a surface before the call
// that uses it returns, and one for each operation in flight suggested.
mfxFrameAllocRequest SurfaceRequest(const mfxVideoParam& par, mfxU16 type);

// GetVideoParam of the component `member` of the session behind `handle`.
mfxStatus GetParams(mfxSession handle, mfxVideoParam* par, Component Session::*member);

// Whether `asked` may reset `component`: the codec stays and the frames do
// not grow.
bool ResetFits(const Component& component, const mfxVideoParam& asked);

}  // namespace mfxsw

// The session for `handle`, or a return of MFX_ERR_INVALID_HANDLE.
#define MFXSW_SESSION(var, handle)                       \
  ::mfxsw::Session* var = ::mfxsw::FindSession(handle); \
  if (!var) return MFX_ERR_INVALID_HANDLE
