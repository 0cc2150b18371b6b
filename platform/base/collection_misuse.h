// The one place the MFC-style collections report a misused index or
// POSITION: a line on standard error when DVR_DEBUG is set, nothing
// otherwise. The collection itself then goes on with its defined answer.
#pragma once

#include "platform/base/wintypes.h"

namespace dvr {

void ReportCollectionMisuse(const char* what, INT_PTR index, INT_PTR size);

}  // namespace dvr
