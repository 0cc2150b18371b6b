// Records that cross the Quorvel interface besides the callback types.
#pragma once

#include "platform/base/wintypes.h"

// A camera's four colour values, in the order the caller keeps them
// (RequestImageInfo).
struct _tagCOLORHEADER {
  BYTE value[4];
};
static_assert(sizeof(_tagCOLORHEADER) == 4);
