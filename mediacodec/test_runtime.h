// Test access to the software Media SDK runtime's script (see
// outside/mediasdk-runtime/runtime_script.h): the fixture holds its own
// handle of the runtime, so the script outlives the sessions that the
// dispatcher opens and closes, and starts and ends every test with an empty
// script.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "runtime_script.h"

namespace tamrix::testing {

class RuntimeScript {
 public:
  RuntimeScript() {
    handle_ = dlopen(MFXSW_RUNTIME_FILE, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    script_ = reinterpret_cast<mfxsw_script_status_fn>(dlsym(handle_, MFXSW_SCRIPT_STATUS));
    clear_ = reinterpret_cast<mfxsw_clear_script_fn>(dlsym(handle_, MFXSW_CLEAR_SCRIPT));
    count_ = reinterpret_cast<mfxsw_call_count_fn>(dlsym(handle_, MFXSW_CALL_COUNT));
    if (clear_) clear_();
  }
  ~RuntimeScript() {
    if (clear_) clear_();
    if (handle_) dlclose(handle_);
  }
  RuntimeScript(const RuntimeScript&) = delete;
  RuntimeScript& operator=(const RuntimeScript&) = delete;

  bool Loaded() const { return script_ && clear_ && count_; }
  void At(const char* entry, unsigned nth, int status) { script_(entry, nth, status); }
  void Next(const char* entry, int status) { script_(entry, 1, status); }
  unsigned Calls(const char* entry) const { return count_(entry); }

 private:
  void* handle_ = nullptr;
  mfxsw_script_status_fn script_ = nullptr;
  mfxsw_clear_script_fn clear_ = nullptr;
  mfxsw_call_count_fn count_ = nullptr;
};

}  // namespace tamrix::testing
