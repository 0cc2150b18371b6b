/*
 * Opens Media SDK sessions after a one-time attempt to load the runtime file from this library's
 * own folder.
 */
#include "mediacodec/runtime_beside.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>
#include <mutex>

namespace tamrix {
namespace {

constexpr const char* kRuntimeFile = "libmfx-gen.so.1.2";

void LoadOnce() {
  Dl_info info{};
  // The address of a function in this library makes dladdr name the library's file rather than the
  // program's.
  if (!dladdr(reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&LoadOnce)), &info) || !info.dli_fname) return;
  const std::filesystem::path runtime = std::filesystem::path(info.dli_fname).parent_path() / kRuntimeFile;
  std::error_code error;
  // The error_code form does not throw on a failed lookup; an exception would leave the once_flag
  // unset.
  if (!std::filesystem::exists(runtime, error)) return;
  dlopen(runtime.c_str(), RTLD_NOW | RTLD_LOCAL);  // kept for the life of the process
}

}  // namespace

void LoadRuntimeBesideLibrary() {
  static std::once_flag once;
  std::call_once(once, LoadOnce);
}

mfxStatus OpenRuntimeSession(mfxIMPL implementation, mfxSession* session) {
  LoadRuntimeBesideLibrary();
  mfxVersion version{{0, 1}};
  const mfxStatus status = MFXInit(implementation, &version, session);
  if (status != MFX_ERR_NONE) *session = nullptr;
  return status;
}

}  // namespace tamrix
