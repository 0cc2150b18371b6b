// Debugger output. Text goes to standard error when DVR_DEBUG is set and
// nowhere otherwise, the way a Windows program's output is lost without a
// debugger attached.
#pragma once

#include "platform/base/wintypes.h"

void OutputDebugString(LPCSTR text);
#define OutputDebugStringA OutputDebugString
