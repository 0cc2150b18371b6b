// Internal: a look into the SDL back end for its smoke test. Both calls
// wait for the display thread; false when SDL is not the back end or the
// window is not shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/backend.h"

namespace dvr::display {

// What the SDL window of the top-level window shows (XRGB pixels).
bool SdlReadWindow(HWND top, std::vector<std::uint32_t>* pixels, SIZE* size);
// The title of the SDL window of the top-level window.
bool SdlWindowTitle(HWND top, std::string* title);
// Puts a left button event into SDL's own event queue, at a point of the
// SDL window, so it comes back through the real event path.
bool SdlPushMouseButton(HWND top, int x, int y, bool down);
// Whether the windows go to the screen through a graphics processor; false
// when OpenGL is missing or drawn by the CPU, and the window surface is
// shown as it is.
bool SdlPresentsThroughGpu();
// Whether an OpenGL renderer name (GL_RENDERER) is one drawn by the CPU.
bool IsSoftwareGlRenderer(const char* renderer);

}  // namespace dvr::display
