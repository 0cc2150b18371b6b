#include "platform/profile/profile_session.h"

#include <algorithm>
#include <vector>

#include "platform/base/errors.h"
#include "platform/files/host_path.h"
#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_session_table.h"

namespace dvr {
namespace {

// Sessions are per thread, so the table needs no lock; it is empty except
// during a save, which keeps the look-up of every profile call cheap.
thread_local std::vector<ProfileWriteSession::State*> openSessions;

}  // namespace

namespace profile_detail {

ProfileWriteSession::State* SessionOf(const std::string& full) {
  for (auto* state : openSessions) {
    if (EqualsNoCase(state->full, full)) return state;
  }
  return nullptr;
}

}  // namespace profile_detail

BOOL ProfileWriteSession::State::Write() {
  if (!changed) return TRUE;
  const std::string text = doc->Serialize();
  if (!ReplaceFileContents(host, text)) return FALSE;
  changed = false;
  // The cache keeps documents that never change again, and this one goes
  // on being edited while the session lasts: it gets its own copy.
  ProfileCache::Instance().Store(full, host, std::make_shared<IniDocument>(text));
  return TRUE;
}

ProfileWriteSession::ProfileWriteSession(LPCSTR fileName) {
  std::string full;
  if (!profile_detail::FullPathOf(fileName, &full)) return;
  if (auto* joined = profile_detail::SessionOf(full)) {
    ++joined->depth;
    state_ = joined;
    return;
  }
  auto state = std::make_unique<State>(full, HostPathOfNormalized(full));
  if (!state->lock.held()) return;
  std::string text;
  if (!ReadWholeFile(state->host, &text)) {
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return;
    text.clear();
  }
  state->doc = std::make_shared<IniDocument>(text);
  state_ = state.release();
  openSessions.push_back(state_);
}

ProfileWriteSession::~ProfileWriteSession() {
  if (!state_ || --state_->depth > 0) return;
  state_->Write();
  openSessions.erase(std::find(openSessions.begin(), openSessions.end(), state_));
  delete state_;  // releases the lock
}

BOOL ProfileWriteSession::Flush() {
  if (!state_) return TRUE;
  return state_->Write();
}

}  // namespace dvr
