// Dunmorel, the display library: draws the camera preview's picture into
// the part of a window that holds a colour key, as an overlay would.
//
// Quadrin_Open takes a record of sixteen 32-bit words: word 2 the window,
// word 5 the colour key (COLORREF), words 6 and 7 the largest picture;
// the others are kept and not used here. Quadrin_Render (channel, width,
// height, pixels) keeps the picture of channel 0; pictures are packed
// 4:2:2, two bytes a pixel in U Y V Y order (the brightness in the second
// byte of each pair), which is how the recorder's image formats 1 and 2
// both hand them over. Quadrin_Update (client rectangle in screen
// coordinates) schedules the drawing on the window's own thread: once that
// thread has handled what it is doing (the window's own paint, which puts
// the key colour on its pixels), the kept picture is scaled over the
// window's client area and shown on every pixel that holds the key. The
// other entry points answer 0.
//
// Threads: Render may come from any thread; Update from the window's.
#pragma once

#include <cstdint>

extern "C" {
// For tests: the last open record (16 words) into `words`; 1 when the
// library was opened, else 0.
int DunmorelFake_OpenRecord(std::uint32_t* words);
// Pictures drawn onto the window since the library was opened.
int DunmorelFake_DrawCount();
}
