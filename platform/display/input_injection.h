// Input for tests: pointer and keys entering where the display's real
// input enters (input.h), so hit testing, WM_NCHITTEST, WM_SETCURSOR,
// capture, activation, double clicks and the keyboard focus all apply.
//
// Coordinates are screen coordinates (ClientToScreen gives them for a
// point of a window). Each call routes its events at once: hit tests are
// sent (answered directly when the caller owns the window), the mouse and
// key messages are posted to the windows' threads. The caller then lets
// its message loop run (PeekMessage/DispatchMessage, dvr::PumpFor) for
// the windows to see them. Typed text goes key by key (WM_KEYDOWN, WM_KEYUP,
// WM_CHAR through TranslateMessage) for what a US keyboard types, and as
// WM_CHAR bytes for other characters.
#pragma once

#include <string>

#include "platform/display/input.h"

namespace dvr::inject {

enum class MouseButton { kLeft, kRight, kMiddle };

void MoveTo(int x, int y);
void ButtonDown(int x, int y, MouseButton button = MouseButton::kLeft);
void ButtonUp(int x, int y, MouseButton button = MouseButton::kLeft);
// Move, press, release.
void Click(int x, int y, MouseButton button = MouseButton::kLeft);
// Two clicks at once (well within the double-click time).
void DoubleClick(int x, int y, MouseButton button = MouseButton::kLeft);
// Press at `from`, `steps` moves on the straight line, release at `to`.
void Drag(POINT from, POINT to, int steps = 4, MouseButton button = MouseButton::kLeft);
// `delta` in WHEEL_DELTA units (120 a notch; positive away from the user).
void Wheel(int x, int y, int delta);
void KeyDown(BYTE vk);
void KeyUp(BYTE vk);
// Down and up.
void PressKey(BYTE vk);
void TypeText(const std::string& utf8);

}  // namespace dvr::inject
