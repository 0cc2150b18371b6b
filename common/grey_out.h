// Greys a drawn area, for skinned buttons shown disabled.
#pragma once

#include "platform/win32.h"

namespace dvr {

// Greys what `dc` holds in `area`: each pixel's brightness, halfway to the
// button face colour. A skin's button images carry their captions and most
// skins give no disabled image: drawn as they are, a disabled button would
// look as pressable as an enabled one.
void GreyOut(HDC dc, const RECT& area);

}  // namespace dvr
