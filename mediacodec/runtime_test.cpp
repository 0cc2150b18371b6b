// The real Media SDK dispatcher (libmfx) loading the software runtime from
// the library folder, and the exported names of libTamrix.so.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include <mfxvideo.h>

#include "mediacodec/include/Tamrix.h"
#include "mediacodec/test_runtime.h"
#include "platform/testing/child_process.h"

namespace tamrix {
namespace {

using tamrix::testing::RuntimeScript;

// Each test has its own script_, which counts the calls reaching the runtime and can replace their
// statuses. A session from Open belongs to the test, which has to close it.
class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(script_.Loaded()) << dlerror(); }
  mfxSession Open(mfxIMPL impl = MFX_IMPL_HARDWARE) {
    // The minor number comes first, so this asks for version 1.0 or later.
    mfxVersion version{{0, 1}};
    mfxSession session = nullptr;
    // This check does not stop the test, so a failure returns a null session and callers assert on
    // it before use.
    EXPECT_EQ(MFXInit(impl, &version, &session), MFX_ERR_NONE) << std::hex << impl;
    return session;
  }
  RuntimeScript script_;
};

TEST_F(Dispatcher, LoadsTheSoftwareRuntimeFromTheLibraryFolder) {
  mfxSession session = Open();
  ASSERT_NE(session, nullptr);
  // RTLD_NOLOAD loads nothing and succeeds only if the runtime is already in the process, which
  // shows that the dispatcher loaded it. It still takes a reference, hence the dlclose below.
  void* runtime = dlopen(MFXSW_RUNTIME_FILE, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(runtime, nullptr);
  link_map* map = nullptr;
  // The link map holds the path the loader really used, so a copy of the runtime from another
  // folder would be noticed.
  ASSERT_EQ(dlinfo(runtime, RTLD_DI_LINKMAP, &map), 0);
  EXPECT_EQ(std::filesystem::path(map->l_name).parent_path(),
            std::filesystem::path(TAMRIX_LIBRARY_FILE).parent_path());
  dlclose(runtime);
  EXPECT_EQ(script_.Calls("MFXInitEx"), 1u) << "the session came from our runtime";
  EXPECT_EQ(MFXClose(session), MFX_ERR_NONE);
}

TEST_F(Dispatcher, EveryImplementationValueOfTheCallersOpensASession) {
  const mfxIMPL values[] = {MFX_IMPL_AUTO,         MFX_IMPL_SOFTWARE,
                            MFX_IMPL_HARDWARE,     MFX_IMPL_AUTO_ANY,
                            MFX_IMPL_HARDWARE_ANY, MFX_IMPL_HARDWARE | MFX_IMPL_VIA_ANY,
                            MFX_IMPL_HARDWARE | MFX_IMPL_VIA_VAAPI, MFX_IMPL_AUTO_ANY | MFX_IMPL_VIA_ANY,
                            // what the outside component, written for Windows, passes
                            MFX_IMPL_HARDWARE | MFX_IMPL_VIA_D3D9, MFX_IMPL_HARDWARE | MFX_IMPL_VIA_D3D11,
                            MFX_IMPL_HARDWARE_ANY | MFX_IMPL_VIA_D3D11, MFX_IMPL_AUTO_ANY | MFX_IMPL_VIA_D3D9};
  // Whichever value is requested, the runtime receives it as given and reports itself as software.
  for (mfxIMPL impl : values) {
    mfxSession session = Open(impl);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(script_.LastImplementation(), impl) << std::hex << impl << ": the value reaches the runtime unchanged";
    mfxIMPL actual = 0;
    EXPECT_EQ(MFXQueryIMPL(session, &actual), MFX_ERR_NONE);
    EXPECT_EQ(actual, MFX_IMPL_SOFTWARE);
    mfxVersion version{};
    EXPECT_EQ(MFXQueryVersion(session, &version), MFX_ERR_NONE);
    EXPECT_EQ(version.Major, 1);
    EXPECT_EQ(version.Minor, 35);
    EXPECT_EQ(MFXClose(session), MFX_ERR_NONE);
  }
  // Minor first again: this is 2.0, above the 1.35 the runtime reports. Errors are negative and
  // warnings positive, so the check below accepts only an error.
  mfxVersion tooNew{{0, 2}};
  mfxSession session = nullptr;
  EXPECT_LT(MFXInit(MFX_IMPL_HARDWARE, &tooNew, &session), MFX_ERR_NONE);
}

TEST_F(Dispatcher, SessionCoreKeepsHandlesAndAllocators) {
  mfxSession session = Open();
  ASSERT_NE(session, nullptr);
  // Only its address matters: the session has to give back the same pointer.
  int device = 0;
  mfxHDL got = nullptr;
  EXPECT_EQ(MFXVideoCORE_GetHandle(session, MFX_HANDLE_VA_DISPLAY, &got), MFX_ERR_NOT_FOUND);
  EXPECT_EQ(MFXVideoCORE_SetHandle(session, MFX_HANDLE_VA_DISPLAY, &device), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoCORE_GetHandle(session, MFX_HANDLE_VA_DISPLAY, &got), MFX_ERR_NONE);
  EXPECT_EQ(got, &device);
  // A handle type can be set once per session; a second call is refused even with the same value.
  EXPECT_EQ(MFXVideoCORE_SetHandle(session, MFX_HANDLE_VA_DISPLAY, &device), MFX_ERR_UNDEFINED_BEHAVIOR);

  // All its callbacks are null, so this checks only that the session accepts an allocator.
  mfxFrameAllocator allocator{};
  EXPECT_EQ(MFXVideoCORE_SetFrameAllocator(session, &allocator), MFX_ERR_NONE);
  EXPECT_EQ(MFXVideoCORE_SyncOperation(session, nullptr, 1000), MFX_ERR_NULL_PTR);

  // A decoder without a frame size refuses to start; nothing was started.
  mfxVideoParam params{};
  // Only the codec is set, so width and height are 0.
  params.mfx.CodecId = MFX_CODEC_AVC;
  EXPECT_EQ(MFXVideoDECODE_Init(session, &params), MFX_ERR_INVALID_VIDEO_PARAM);
  // Close would succeed if the failed Init had left a decoder behind.
  EXPECT_EQ(MFXVideoDECODE_Close(session), MFX_ERR_NOT_INITIALIZED);
  EXPECT_EQ(MFXVideoENCODE_Close(session), MFX_ERR_NOT_INITIALIZED);
  EXPECT_EQ(MFXClose(session), MFX_ERR_NONE);
}

TEST_F(Dispatcher, ScriptedStatusComesAtTheChosenCall) {
  mfxSession session = Open();
  ASSERT_NE(session, nullptr);
  // With an empty bitstream and no codec the runtime itself answers MFX_ERR_UNSUPPORTED, which
  // marks the calls that were not scripted.
  mfxBitstream bs{};
  mfxVideoParam params{};
  for (int status : {-5, -10, -12, -13, -14, -17}) {
    // The 2 counts from this line on, not from the start of the session: in the second round the
    // calls are the fourth to sixth overall, and the fifth gets the status.
    script_.At("MFXVideoDECODE_DecodeHeader", 2, status);
    EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session, &bs, &params), MFX_ERR_UNSUPPORTED) << "first call runs";
    EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session, &bs, &params), status) << "second call is scripted";
    EXPECT_EQ(MFXVideoDECODE_DecodeHeader(session, &bs, &params), MFX_ERR_UNSUPPORTED) << "used up";
  }
  // Six statuses with three calls each make 18, so scripted calls are counted too.
  EXPECT_EQ(script_.Calls("MFXVideoDECODE_DecodeHeader"), 18u);

  script_.Next("MFXInitEx", MFX_ERR_DEVICE_FAILED);
  mfxVersion version{{0, 1}};
  mfxSession failed = nullptr;
  // Only the failure is checked, not which status the dispatcher makes of it. The session opened
  // earlier must still close normally afterwards.
  EXPECT_NE(MFXInit(MFX_IMPL_HARDWARE, &version, &failed), MFX_ERR_NONE);
  EXPECT_EQ(MFXClose(session), MFX_ERR_NONE);
}

// ---- the library's boundary ----

std::set<std::string> ExportedNames(const char* file) {
  std::set<std::string> names;
  // Lists the dynamic symbols the library defines itself; names it merely imports are left out.
  const std::string command = std::string("nm -D --defined-only '") + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  // An empty set can't equal the expected names, so a failure to run nm fails the test instead of
  // passing unnoticed.
  if (!pipe) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    char address[64], type[8], name[512];
    // Each width is one less than its array, leaving room for the terminator. Lines without all
    // three fields are skipped.
    if (std::sscanf(line, "%63s %7s %511s", address, type, name) == 3) names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(TamrixLibrary, ExportsExactlyTheSeventeenFunctions) {
  // Callers look the functions up by these exact names, so the spelling must stay as it is.
  // Comparing whole sets catches an extra export as well as a missing one.
  const std::set<std::string> expected = {
      "XarnDECODE_Close",   "XarnDECODE_Init",     "XarnDECODE_Initiailize",   "XarnDECODE_Open",
      "XarnDECODE_Process", "XarnDECODE_Uninit",   "XarnDECODE_Uninitiailize", "XarnENCODE_Close",
      "XarnENCODE_Init",    "XarnENCODE_Initiailize", "XarnENCODE_Open",       "XarnENCODE_Process",
      "XarnENCODE_Uninit",  "XarnENCODE_Uninitiailize", "XarnVPP_Initiailize", "XarnVPP_Process",
      "XarnVPP_Uninitiailize"};
  EXPECT_EQ(ExportedNames(TAMRIX_LIBRARY_FILE), expected);
}

// A fresh process, as an outside component is: nothing has loaded the
// runtime before libTamrix.so is opened by its path.
DVR_TEST_CHILD(OpenDecoderThroughLibrary) {
  void* library = dlopen(TAMRIX_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
  // Each step has its own exit code, 10 to 14, so the parent's failure message tells which one
  // went wrong.
  if (!library) return 10;
  auto initialise = testing::Symbol<int (*)(void**, const XarnCodecParams*)>(library, "XarnDECODE_Initiailize");
  auto uninit = testing::Symbol<int (*)(void*)>(library, "XarnDECODE_Uninit");
  if (!initialise || !uninit) return 11;
  // If the runtime were already loaded, the call below could succeed without searching for it, and
  // the test would prove nothing.
  if (dlopen(MFXSW_RUNTIME_FILE, RTLD_NOW | RTLD_NOLOAD)) return 12;  // not loaded yet
  void* handle = nullptr;
  const XarnCodecParams params{0, MFX_IMPL_HARDWARE, 2};
  // These functions return 1 for success, unlike the Media SDK, where it is 0.
  if (initialise(&handle, &params) != 1 || !handle) return 13;
  return uninit(handle) == 1 ? 0 : 14;
}

TEST(TamrixLibrary, LoadedByPathItFindsTheRuntimeBesideItself) {
  const pid_t child = dvr::testing::SpawnChild("OpenDecoderThroughLibrary");
  // Without a valid process id there is no child to wait for.
  ASSERT_GT(child, 0);
  EXPECT_EQ(dvr::testing::WaitChild(child), 0);
}

}  // namespace
}  // namespace tamrix
