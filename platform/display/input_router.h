// Internal: the one door input comes in by, from the SDL display or from
// injection. Each call routes one event as input.h describes; calls may
// come from any thread (the display thread, a test) and are serialised.
// Coordinates are screen coordinates.
#pragma once

#include <string>

#include "platform/display/input.h"

namespace dvr::display {

enum class Button { kLeft, kRight, kMiddle };

void MouseMove(int x, int y);
void MouseButton(Button button, bool down, int x, int y);
void MouseWheel(int delta, int x, int y);
// The pointer left every window (it went off the display's windows).
void MouseLeftDisplay();
// `extended`: the key message carries the extended-key bit, as the right
// Ctrl and Alt keys' always do.
void Key(BYTE vk, bool down, bool extended = false);
// Characters no key produces (UTF-8): posted as WM_CHAR, one per byte, to
// the keyboard's window (chosen as a key's is, when it is taken).
void Text(const std::string& utf8);
// Characters an input method delivered (UTF-8) to the keyboard's window:
// ASCII as WM_CHAR, every other character as one WM_IME_CHAR whose wParam
// holds its bytes, first byte lowest.
void ImeText(const std::string& utf8);
// The virtual key that types `c` on a US keyboard, and whether Shift is
// needed; 0 when no key does.
BYTE KeyForChar(char c, bool* shift);

}  // namespace dvr::display
