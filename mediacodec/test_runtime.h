// Test access to the software Media SDK runtime's script (see
// outside/mediasdk-runtime/runtime_script.h): the fixture loads the runtime
// from beside libTamrix.so, as Tamrix does, and holds its own handle of it, so the script outlives the sessions that the
// dispatcher opens and closes, and starts and ends every test with an empty
// script.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include <mfxvideo.h>

#include "mediacodec/frame_allocator.h"
#include "runtime_script.h"

namespace tamrix::testing {

// A function of a loaded library, through an integer as POSIX allows.
template <typename Fn>
Fn Symbol(void* library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<std::uintptr_t>(dlsym(library, name)));
}

class RuntimeScript {
 public:
  RuntimeScript() {
    const std::string library = TAMRIX_LIBRARY_FILE;
    const std::string runtime = library.substr(0, library.rfind('/') + 1) + MFXSW_RUNTIME_FILE;
    handle_ = dlopen(runtime.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    script_ = Symbol<mfxsw_script_status_fn>(handle_, MFXSW_SCRIPT_STATUS);
    clear_ = Symbol<mfxsw_clear_script_fn>(handle_, MFXSW_CLEAR_SCRIPT);
    count_ = Symbol<mfxsw_call_count_fn>(handle_, MFXSW_CALL_COUNT);
    lastImplementation_ = Symbol<mfxsw_last_implementation_fn>(handle_, MFXSW_LAST_IMPLEMENTATION);
    if (clear_) clear_();
  }
  ~RuntimeScript() {
    if (clear_) clear_();
    if (handle_) dlclose(handle_);
  }
  RuntimeScript(const RuntimeScript&) = delete;
  RuntimeScript& operator=(const RuntimeScript&) = delete;

  bool Loaded() const { return script_ && clear_ && count_ && lastImplementation_; }
  void At(const char* entry, unsigned nth, int status) { script_(entry, nth, status); }
  void Next(const char* entry, int status) { script_(entry, 1, status); }
  unsigned Calls(const char* entry) const { return count_(entry); }
  // The implementation value the runtime received for its last session.
  int LastImplementation() const { return lastImplementation_(); }

 private:
  void* handle_ = nullptr;
  mfxsw_script_status_fn script_ = nullptr;
  mfxsw_clear_script_fn clear_ = nullptr;
  mfxsw_call_count_fn count_ = nullptr;
  mfxsw_last_implementation_fn lastImplementation_ = nullptr;
};

// A test that talks to the runtime through a session of its own, opened on
// the hardware implementation (which the runtime stands in for) and closed
// after the test.
class RuntimeSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(script_.Loaded());
    mfxVersion version{{0, 1}};
    ASSERT_EQ(MFXInit(MFX_IMPL_HARDWARE, &version, &session_), MFX_ERR_NONE);
  }
  void TearDown() override { MFXClose(session_); }

  // Readies `allocator` and makes one frame of `info` and `type` with it
  // (*response, for FreeFrames); *surface names the frame by its memory id
  // only, so it has planes only while the frame is locked.
  static mfxStatus AllocatedSurface(SysMemFrameAllocator& allocator, const mfxFrameInfo& info, mfxU16 type,
                                    mfxFrameAllocResponse* response, mfxFrameSurface1* surface) {
    mfxStatus status = allocator.Init(nullptr);
    if (status != MFX_ERR_NONE) return status;
    mfxFrameAllocRequest request{};
    request.Info = info;
    request.Type = type;
    request.NumFrameMin = request.NumFrameSuggested = 1;
    *response = {};
    if ((status = allocator.AllocFrames(&request, response)) != MFX_ERR_NONE) return status;
    *surface = {};
    surface->Info = info;
    surface->Data.MemId = response->mids[0];
    return MFX_ERR_NONE;
  }

  RuntimeScript script_;
  mfxSession session_ = nullptr;
};

}  // namespace tamrix::testing
