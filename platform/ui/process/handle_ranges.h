// Internal: window handles unique within the system root.
//
// Processes reserve blocks of handles from a counter in <root>/run/ui,
// taken under a lock, and record which instance owns each block, so any
// handle leads to the process that made it. The counter only grows, so a
// handle is never given twice while the root lives.
#pragma once

#include <optional>
#include <string>

#include "platform/base/wintypes.h"

namespace dvr::ui {

inline constexpr std::uint32_t kHandleBlock = 256;
inline constexpr std::uint32_t kFirstHandle = 0x00020000u;

// A fresh handle for a window of this process; NULL when none can be had
// (the run folder cannot be written).
HWND AllocateHandle();
// The live instance that owns the block of `hwnd`, if any.
std::optional<std::string> OwnerOfHandle(HWND hwnd);
// Forgets the blocks of a dead instance.
void RemoveRangesOf(const std::string& instance);

}  // namespace dvr::ui
