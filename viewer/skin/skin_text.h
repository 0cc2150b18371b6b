// GetSkinText: every text the viewer shows, by number, from the skin's
// string table (skin set 1). Empty when the skin has no such text or no
// skin is loaded.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

inline constexpr int kViewerSkinSet = 1;

CString GetSkinText(UINT id);
