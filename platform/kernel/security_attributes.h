// SECURITY_ATTRIBUTES lives with the other Win32 records.
#pragma once

#include "platform/base/wintypes.h"
