// Frees every temporary wrapper of the calling thread: windows (CWnd), DCs
// (CDC), drawing objects (CGdiObject) and image lists (CImageList). The
// thread's message loop calls it when it goes idle and when it ends.
#pragma once

#include <cstddef>

void AfxDeleteTempMaps();

namespace dvr::mfc {
// How many temporary DC, drawing object and image list wrappers the
// calling thread holds (what the next idle time frees).
size_t TemporaryDrawingWrappers();
}  // namespace dvr::mfc
