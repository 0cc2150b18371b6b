// Drawing an image of an image list inside a control (list view rows,
// header titles, tree items). Internal to the view controls.
//
// Image lists live in the class library above this layer; a control only
// holds the list's handle. The two calls below reach the image list
// functions when the program links them (it must, to have made a list);
// without them, or with a bad handle or index, nothing is drawn and the
// size is 0 x 0.
#pragma once

#include "platform/gdi/gdi.h"

namespace dvr::views {

// The list's image size; false (and 0 x 0) when there is no usable list.
bool ImageSize(HANDLE list, int* cx, int* cy);
// Draws image `index` with its transparent pixels left alone; false when
// nothing was drawn.
bool DrawImage(HANDLE list, int index, HDC dc, int x, int y);

}  // namespace dvr::views
