// Corribex, the capture-board library, as a FAKE: no capture board can
// exist on this machine, so this library stands in for one. It exports the
// 45 Tezzo_ entry points the camera page binds, reports a configurable
// number of boards and cameras (one board of 16 by default), and while
// capture runs delivers a moving test pattern per described channel to the
// registered picture callback, on its own thread, at the channel's frame
// rate (30 by default): 24-bit BGR, rows bottom-up, 704 x 480 (video
// standard 0) or 704 x 576 (standard 1). The pattern is a white square
// moving across a grey picture; the picture record's motion byte is set
// while the motion test handed over by Tezzo_SetupMotionInfo is on and the
// square lies inside its areas (or the test covers the whole picture).
//
// For tests it records every call with its arguments and the bytes of the
// records it was handed, readable through CorribexFake_ReadLog.
//
// Picture information record given to the callback (24 bytes): channel,
// width, height (i32 at 0, 4, 8), 0 (u32 at 12), size (u32 at 16), two
// bytes 0, the motion byte at 22, a spare byte.
#pragma once

#include <cstdint>

extern "C" {
// The fake's own controls (not part of the board library).
void CorribexFake_Configure(int boards, int cameras);
// Every call since the last reset, one line each: the name, the decimal
// arguments, and for a record "#" and its bytes in hexadecimal. Returns
// the length of the whole log; copies what fits (terminated).
int CorribexFake_ReadLog(char* buffer, int size);
// Forgets the log and the configuration; stops capture.
void CorribexFake_Reset();
// Pictures delivered since the last reset.
int CorribexFake_PictureCount();
}
