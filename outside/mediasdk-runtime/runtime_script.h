// Scripted statuses: the test hook of the software Media SDK runtime.
//
// The runtime (libmfx-gen.so.1.2) exports, besides the Media SDK entry
// points, three C functions that a test resolves with dlsym on its own
// dlopen handle of the runtime ("libmfx-gen.so.1.2", found the way the
// dispatcher finds it). Holding that handle also keeps the runtime, and so
// the script, loaded while the dispatcher opens and closes sessions.
//
//   mfxsw_script_status(entry, n, status)
//       The n-th call (1 = the next one) of the entry point named `entry`
//       (for example "MFXVideoDECODE_DecodeHeader"), counted from this
//       moment, returns `status` instead of running: it has no effect and
//       writes no output. Several scripts may wait on one entry point.
//   mfxsw_clear_script()
//       Drops every waiting script and sets every call count to 0.
//   mfxsw_call_count(entry)
//       How often `entry` was called since the runtime loaded or the last
//       clear, scripted calls included.
//
//   mfxsw_last_implementation()
//       The implementation value (MFX_IMPL_*) of the last session opened,
//       exactly as it reached the runtime; 0 before any.
//
// Thread-safe. The script is process-wide, shared by every session.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*mfxsw_script_status_fn)(const char* entry, unsigned nth_call, int status);
typedef void (*mfxsw_clear_script_fn)(void);
typedef unsigned (*mfxsw_call_count_fn)(const char* entry);
typedef int (*mfxsw_last_implementation_fn)(void);

#define MFXSW_RUNTIME_FILE "libmfx-gen.so.1.2"
#define MFXSW_SCRIPT_STATUS "mfxsw_script_status"
#define MFXSW_CLEAR_SCRIPT "mfxsw_clear_script"
#define MFXSW_CALL_COUNT "mfxsw_call_count"
#define MFXSW_LAST_IMPLEMENTATION "mfxsw_last_implementation"

#ifdef __cplusplus
}
#endif
