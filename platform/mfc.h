// The MFC-style classes over the Windows API in one include.
#pragma once

#include "platform/win32.h"
#include "platform/mfc/mfc.h"
