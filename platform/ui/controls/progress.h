// The progress bar (msctls_progress32): a position within a range, shown
// as a filled part of the bar (left to right, or bottom to top with
// PBS_VERTICAL); as separate blocks, or one smooth fill with PBS_SMOOTH.
//
// Positions are clamped to the range. The default range is 0..100, the
// default step 10. PBM_STEPIT wraps round to the start when it passes the
// end, as on Windows. Messages answer the previous position (PBM_SETPOS,
// PBM_DELTAPOS, PBM_STEPIT) or the previous range packed low/high words
// (PBM_SETRANGE, PBM_SETRANGE32). Bar and background colours:
// PBM_SETBARCOLOR / PBM_SETBKCOLOR (CLR_DEFAULT: the flat theme's).
#pragma once

#include "platform/ui/core/notify.h"
#include "platform/ui/window/window.h"

#define PROGRESS_CLASS "msctls_progress32"

#define PBS_SMOOTH 0x01L
#define PBS_VERTICAL 0x04L

#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001

#ifndef CLR_DEFAULT
#define CLR_DEFAULT 0xFF000000u
#endif

struct PBRANGE {
  int iLow;
  int iHigh;
};
using PPBRANGE = PBRANGE*;
