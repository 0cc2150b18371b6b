// Pieces of a skin picture copied into bitmaps a control owns, and drawn
// back stretched over a rectangle.
//
// The skin keeps its pictures; a control must not hold on to them, so it
// copies the pixels it needs at once (one window-compatible bitmap per
// piece) and deletes its copies with itself. Use on the control's thread.
#pragma once

#include "platform/mfc.h"

// Copies `piece` (a rectangle of `source`) into `target`, replacing what
// target held. FALSE, with target left empty, when source or piece is
// missing or the piece is empty.
BOOL CopySkinPiece(CWnd* pWnd, HBITMAP source, const RECT* piece, CBitmap& target);

// The width and height of a bitmap (0, 0 for an empty one).
CSize SkinPieceSize(const CBitmap& bitmap);

// Stretches `image` from its full size over `to`. With a mask (black where
// the image shows, white where the background stays) the image is laid
// over what `dc` already holds: image SRCINVERT, mask SRCAND, image
// SRCINVERT; without one it is copied.
void DrawSkinPiece(CDC& dc, const RECT& to, CBitmap& image, CBitmap* mask);
