// Cut-outs of skin pictures that controls keep for themselves.
//
// A control copies the pixels it shows out of the skin picture when it is
// given them, so the skin may be unloaded (or its picture replaced) while
// the control lives on. Every copy is a new bitmap that the caller owns.
// Use on the thread that draws the control.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/mfc.h"

namespace corvane::controls {

// A new bitmap compatible with `reference` (NULL: the screen) holding the
// `piece` rectangle of `source`, of the piece's size. Null when `source`
// is null or the piece is empty. Pixels outside the source come out black.
HBITMAP CopyPiece(HDC reference, HBITMAP source, const RECT& piece);

// A new region (the caller owns it) of every pixel of `mask` that is not
// white, in the mask's own coordinates; an empty region for an all-white
// mask, null without a mask.
HRGN RegionFromMask(HBITMAP mask);

// The bitmap's size; 0 x 0 for none.
SIZE PieceSize(HBITMAP bitmap);

// The same for controls that keep their pieces in CBitmap members:
// replaces what `target` held with a copy of `piece` of `source`,
// compatible with the window's screen. FALSE, target left empty, when the
// source or the piece is missing or the piece is empty.
BOOL CopySkinCutout(CWnd* pWnd, HBITMAP source, const RECT* piece, CBitmap& target);
CSize SkinCutoutSize(const CBitmap& bitmap);

// Stretches `image` from its full size over `to`. With a mask (black where
// the image shows, white where the background stays) the image is laid
// over what `dc` already holds: image SRCINVERT, mask SRCAND, image
// SRCINVERT; without one it is copied.
void DrawSkinCutout(CDC& dc, const RECT& to, CBitmap& image, CBitmap* mask);

}  // namespace corvane::controls
