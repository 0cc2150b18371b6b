/*
 * Keeps one process-wide list of waiting statuses and a call count per entry point, both guarded
 * by one mutex. TakeScripted counts a call and hands back the status due for it, while the
 * exported C functions let a test add statuses, drop them and read the counts.
 */
#include "script.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "runtime_script.h"

namespace mfxsw {
namespace {

struct Waiting {
  std::string entry;
  unsigned callsLeft;  // 1: the next call of `entry` takes this status
  mfxStatus status;
};

struct Script {
  std::mutex mutex;
  std::vector<Waiting> waiting;
  std::map<std::string, unsigned, std::less<>> calls;
};

Script& TheScript() {
  static Script script;
  return script;
}

}  // namespace

std::optional<mfxStatus> TakeScripted(const char* entry) {
  Script& script = TheScript();
  std::lock_guard lock(script.mutex);
  ++script.calls[entry];
  std::optional<mfxStatus> result;
  // Each waiting status for this entry counts down, even once a result is found: statuses added
  // together for calls 1 and 3 hit the first and third call. If two fall due at once, the one
  // added first is returned and both are erased.
  for (auto it = script.waiting.begin(); it != script.waiting.end();) {
    if (it->entry != entry) {
      ++it;
      continue;
    }
    if (--it->callsLeft == 0) {
      if (!result) result = it->status;
      it = script.waiting.erase(it);
    } else {
      ++it;
    }
  }
  return result;
}

}  // namespace mfxsw

extern "C" __attribute__((visibility("default"))) void mfxsw_script_status(const char* entry, unsigned nth_call,
                                                                            int status) {
  // A count of 0 would wrap around at its first decrement instead of falling due.
  if (!entry || nth_call == 0) return;
  auto& script = mfxsw::TheScript();
  std::lock_guard lock(script.mutex);
  script.waiting.push_back({entry, nth_call, static_cast<mfxStatus>(status)});
}

extern "C" __attribute__((visibility("default"))) void mfxsw_clear_script(void) {
  auto& script = mfxsw::TheScript();
  std::lock_guard lock(script.mutex);
  script.waiting.clear();
  script.calls.clear();
}

extern "C" __attribute__((visibility("default"))) unsigned mfxsw_call_count(const char* entry) {
  if (!entry) return 0;
  auto& script = mfxsw::TheScript();
  std::lock_guard lock(script.mutex);
  auto it = script.calls.find(std::string_view(entry));
  return it == script.calls.end() ? 0 : it->second;
}
