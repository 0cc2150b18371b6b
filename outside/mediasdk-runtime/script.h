// Inside view of the scripted statuses (see runtime_script.h).
#pragma once

#include <optional>

#include <mfxdefs.h>

namespace mfxsw {

// Counts one call of `entry` and gives the scripted status for it, if any.
// Every exported entry point calls this first and returns the status when
// there is one. `entry` must be a string literal.
std::optional<mfxStatus> TakeScripted(const char* entry);

}  // namespace mfxsw

#define MFXSW_SCRIPTED(entry)                                          \
  do {                                                                 \
    if (auto scripted = ::mfxsw::TakeScripted(entry)) return *scripted; \
  } while (0)
