// Drag images: one image of an image list shown under the pointer while a
// person drags something, drawn over every window of the display.
//
// ImageList_BeginDrag copies the image (later changes of the list do not
// reach it) with its hot spot, the point of the image that follows the
// pointer. ImageList_DragEnter shows it at (x, y) relative to the upper
// left corner of the window `lock` (its window rectangle, frame included;
// NULL: the screen); ImageList_DragMove moves it in the same coordinates;
// ImageList_DragShowNolock hides or shows it again; ImageList_DragLeave
// hides it; ImageList_EndDrag ends the drag and frees the copy.
//
// The image is a top-level, topmost, never activated window shaped by the
// image's mask; it lets the pointer through (HTTRANSPARENT), so
// WindowFromPoint and drop targets see what lies beneath it. Its class is
// "DvrDragImage". One drag image at a time per process: BeginDrag during
// another fails (ERROR_BUSY); calls without a BeginDrag answer FALSE. The
// window belongs to the thread that called ImageList_DragEnter.
#pragma once

#include "platform/ui/imagelist/image_list_api.h"
#include "platform/ui/ui.h"

BOOL ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot);
BOOL ImageList_DragEnter(HWND hwndLock, int x, int y);
BOOL ImageList_DragMove(int x, int y);
BOOL ImageList_DragShowNolock(BOOL fShow);
BOOL ImageList_DragLeave(HWND hwndLock);
void ImageList_EndDrag();

namespace dvr {
// The window showing the drag image, NULL while none is shown (for tests).
HWND DragImageWindow();
}  // namespace dvr
