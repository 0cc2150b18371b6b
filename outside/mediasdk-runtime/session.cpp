/*
 * Holds the process-wide table of open sessions and the helpers that entry points share.
 * OpenSession enters a session, FindSession accepts a handle only while it is listed, and
 * CloseSession delists it before freeing it. The mutex covers the table, not the fields of a
 * session.
 */
#include "session.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <set>

namespace mfxsw {
namespace {

std::mutex& TableMutex() {
  static std::mutex mutex;
  return mutex;
}

std::set<Session*>& Table() {
  static std::set<Session*> sessions;
  return sessions;
}

}  // namespace

Session* OpenSession(mfxIMPL impl, mfxVersion version) {
  auto* session = new (std::nothrow) Session;
  if (!session) return nullptr;
  session->requested = impl;
  session->version = version;
  std::lock_guard lock(TableMutex());
  Table().insert(session);
  return session;
}

Session* FindSession(mfxSession handle) {
  // Only the pointer's value is compared, so a stale handle is never dereferenced here.
  auto* session = reinterpret_cast<Session*>(handle);
  std::lock_guard lock(TableMutex());
  return Table().count(session) ? session : nullptr;
}

void CloseSession(Session* session) {
  {
    std::lock_guard lock(TableMutex());
    Table().erase(session);
  }
  delete session;
}

// Numbers start at 1, because 0 would be a null sync point, which MFXVideoCORE_SyncOperation
// refuses.
mfxSyncPoint NewSyncPoint(Session* session, mfxStatus status) {
  // Numbered, never an address: a stale sync point is not mistaken for a
  // new one.
  auto* point = reinterpret_cast<mfxSyncPoint>(static_cast<std::uintptr_t>(++session->lastSyncPoint));
  session->pending[point] = status;
  return point;
}

bool DeviceBusy(const Session& session, const Component& component) {
  constexpr size_t kDefaultDepth = 4;
  const mfxU16 depth = component.params.AsyncDepth;
  // Pending work is counted for the whole session, not per component: with AsyncDepth 2, two open
  // sync points of any origin mean busy.
  return session.pending.size() >= (depth ? depth : kDefaultDepth);
}

void CopyParams(const mfxVideoParam& from, mfxVideoParam* to) {
  // Saved first, since the whole-struct assignment overwrites both fields.
  mfxExtBuffer** ext = to->ExtParam;
  const mfxU16 extCount = to->NumExtParam;
  *to = from;
  to->ExtParam = ext;
  to->NumExtParam = extCount;
}

mfxFrameAllocRequest SurfaceRequest(const mfxVideoParam& par, mfxU16 type) {
  mfxFrameAllocRequest request{};
  request.Info = par.mfx.FrameInfo;
  request.Type = type;
  request.NumFrameMin = 1;
  request.NumFrameSuggested = par.AsyncDepth ? par.AsyncDepth : 1;
  return request;
}

mfxStatus GetParams(mfxSession handle, mfxVideoParam* par, Component Session::*member) {
  // A null `par` is reported before an unknown session.
  if (!par) return MFX_ERR_NULL_PTR;
  MFXSW_SESSION(session, handle);
  const Component& component = session->*member;
  if (!component.initialised) return MFX_ERR_NOT_INITIALIZED;
  CopyParams(component.params, par);
  return MFX_ERR_NONE;
}

bool ResetFits(const Component& component, const mfxVideoParam& asked) {
  const mfxFrameInfo& now = component.params.mfx.FrameInfo;
  // Width and height are checked separately: 1920x1080 may become 1280x720, but not 1080x1920,
  // though the area is equal.
  return asked.mfx.CodecId == component.params.mfx.CodecId && asked.mfx.FrameInfo.Width <= now.Width &&
         asked.mfx.FrameInfo.Height <= now.Height;
}

}  // namespace mfxsw
