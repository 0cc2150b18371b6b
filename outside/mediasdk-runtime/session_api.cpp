// Session and core entry points of the software runtime.
#include <mfxvideo.h>

#include <atomic>

#include "runtime_script.h"
#include "script.h"
#include "session.h"

namespace {

std::atomic<mfxIMPL> g_lastImplementation{0};

// A software runtime serves any request for "the" device or for whatever is
// available, through any device interface: the outside component that
// loads Tamrix was written for Windows and asks for Direct3D 9 or 11, which
// has no meaning here, so those requests take the software path like the
// others. A second, third or fourth adapter and audio sessions do not exist
// here.
bool ImplementationServed(mfxIMPL impl) {
  const mfxIMPL base = MFX_IMPL_BASETYPE(impl);
  if (base > MFX_IMPL_HARDWARE_ANY) return false;
  return (impl & MFX_IMPL_AUDIO) == 0;
}

// Gives the application `answer(session)` in `*out`; a null `out` is
// reported before an unknown session.
template <class T, class Answer>
mfxStatus Report(mfxSession handle, T* out, Answer answer) {
  if (!out) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, handle);
  *out = answer(*session);
  return MFX_ERR_NONE;
}

// Keeps the application's `value` in the session's `member`.
template <class T>
mfxStatus Keep(mfxSession handle, T mfxsw::Session::*member, T value) {
  MFXSW_SESSION(session, handle);
  session->*member = value;
  return MFX_ERR_NONE;
}

}  // namespace

mfxStatus MFXInitEx(mfxInitParam par, mfxSession* session) {
  MFXSW_SCRIPTED("MFXInitEx");
  if (!session) return MFX_ERR_NULL_PTR;
  mfxVersion version = par.Version;
  if (version.Major == 0 && version.Minor == 0) version = {{mfxsw::kApiMinor, mfxsw::kApiMajor}};
  if (version.Major != mfxsw::kApiMajor || version.Minor > mfxsw::kApiMinor) return MFX_ERR_UNSUPPORTED;
  if (!ImplementationServed(par.Implementation)) return MFX_ERR_UNSUPPORTED;
  mfxsw::Session* opened = mfxsw::OpenSession(par.Implementation, version);
  if (!opened) return MFX_ERR_MEMORY_ALLOC;
  g_lastImplementation = par.Implementation;
  *session = reinterpret_cast<mfxSession>(opened);
  return MFX_ERR_NONE;
}

mfxStatus MFXInit(mfxIMPL impl, mfxVersion* ver, mfxSession* session) {
  MFXSW_SCRIPTED("MFXInit");
  mfxInitParam par{};
  par.Implementation = impl;
  if (ver) par.Version = *ver;
  return MFXInitEx(par, session);
}

mfxStatus MFXClose(mfxSession handle) {
  MFXSW_SCRIPTED("MFXClose");
  MFXSW_SESSION(session, handle);
  mfxsw::CloseSession(session);
  return MFX_ERR_NONE;
}

mfxStatus MFXQueryIMPL(mfxSession handle, mfxIMPL* impl) {
  MFXSW_SCRIPTED("MFXQueryIMPL");
  return Report(handle, impl, [](const mfxsw::Session&) -> mfxIMPL { return MFX_IMPL_SOFTWARE; });
}

mfxStatus MFXQueryVersion(mfxSession handle, mfxVersion* version) {
  MFXSW_SCRIPTED("MFXQueryVersion");
  return Report(handle, version, [](const mfxsw::Session&) { return mfxVersion{{mfxsw::kApiMinor, mfxsw::kApiMajor}}; });
}

// Sessions run their work on the caller's thread, so there is nothing to
// join, share or hand out to worker threads.
mfxStatus MFXJoinSession(mfxSession, mfxSession) {
  MFXSW_SCRIPTED("MFXJoinSession");
  return MFX_ERR_UNSUPPORTED;
}
mfxStatus MFXDisjoinSession(mfxSession) {
  MFXSW_SCRIPTED("MFXDisjoinSession");
  return MFX_ERR_UNSUPPORTED;
}
mfxStatus MFXCloneSession(mfxSession, mfxSession*) {
  MFXSW_SCRIPTED("MFXCloneSession");
  return MFX_ERR_UNSUPPORTED;
}
mfxStatus MFXDoWork(mfxSession) {
  MFXSW_SCRIPTED("MFXDoWork");
  return MFX_ERR_UNSUPPORTED;
}

mfxStatus MFXSetPriority(mfxSession handle, mfxPriority priority) {
  MFXSW_SCRIPTED("MFXSetPriority");
  MFXSW_SESSION(session, handle);
  if (priority < MFX_PRIORITY_LOW || priority > MFX_PRIORITY_HIGH) return MFX_ERR_INVALID_VIDEO_PARAM;
  session->priority = priority;
  return MFX_ERR_NONE;
}

mfxStatus MFXGetPriority(mfxSession handle, mfxPriority* priority) {
  MFXSW_SCRIPTED("MFXGetPriority");
  return Report(handle, priority, [](const mfxsw::Session& session) { return session.priority; });
}

mfxStatus MFXVideoCORE_SetFrameAllocator(mfxSession handle, mfxFrameAllocator* allocator) {
  MFXSW_SCRIPTED("MFXVideoCORE_SetFrameAllocator");
  return Keep(handle, &mfxsw::Session::frameAllocator, allocator);
}

mfxStatus MFXVideoCORE_SetBufferAllocator(mfxSession handle, mfxBufferAllocator* allocator) {
  MFXSW_SCRIPTED("MFXVideoCORE_SetBufferAllocator");
  return Keep(handle, &mfxsw::Session::bufferAllocator, allocator);
}

mfxStatus MFXVideoCORE_SetHandle(mfxSession handle, mfxHandleType type, mfxHDL hdl) {
  MFXSW_SCRIPTED("MFXVideoCORE_SetHandle");
  MFXSW_SESSION(session, handle);
  if (!hdl) return MFX_ERR_NULL_PTR;
  if (session->handles.count(type)) return MFX_ERR_UNDEFINED_BEHAVIOR;
  session->handles[type] = hdl;
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoCORE_GetHandle(mfxSession handle, mfxHandleType type, mfxHDL* hdl) {
  MFXSW_SCRIPTED("MFXVideoCORE_GetHandle");
  if (!hdl) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, handle);
  auto it = session->handles.find(type);
  if (it == session->handles.end()) return MFX_ERR_NOT_FOUND;
  *hdl = it->second;
  return MFX_ERR_NONE;
}

mfxStatus MFXVideoCORE_QueryPlatform(mfxSession handle, mfxPlatform* platform) {
  MFXSW_SCRIPTED("MFXVideoCORE_QueryPlatform");
  // No graphics processor: code name unknown.
  return Report(handle, platform, [](const mfxsw::Session&) { return mfxPlatform{}; });
}

// Work runs to its end inside the call that starts it, so a sync point is
// already settled: waiting gives its status and retires it.
mfxStatus MFXVideoCORE_SyncOperation(mfxSession handle, mfxSyncPoint syncp, mfxU32 /*wait*/) {
  MFXSW_SCRIPTED("MFXVideoCORE_SyncOperation");
  if (!syncp) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, handle);
  auto it = session->pending.find(syncp);
  if (it == session->pending.end()) return MFX_ERR_INVALID_HANDLE;
  const mfxStatus status = it->second;
  session->pending.erase(it);
  return status;
}

extern "C" __attribute__((visibility("default"))) int mfxsw_last_implementation(void) {
  return g_lastImplementation;
}
