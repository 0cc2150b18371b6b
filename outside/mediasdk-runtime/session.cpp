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

mfxSyncPoint NewSyncPoint(Session* session, mfxStatus status) {
  // Numbered, never an address: a stale sync point is not mistaken for a
  // new one.
  auto* point = reinterpret_cast<mfxSyncPoint>(static_cast<std::uintptr_t>(++session->lastSyncPoint));
  session->pending[point] = status;
  return point;
}

}  // namespace mfxsw
