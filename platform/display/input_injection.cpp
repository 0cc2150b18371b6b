/*
 * Turns test gestures into router calls and keeps no state of its own. Clicks, drags and key
 * presses are built from single moves, presses and releases, and the router gets them in the order
 * written here. Text is looked up key by key, with Shift pressed around a character that needs it.
 */
#include "platform/display/input_injection.h"

#include "platform/display/input_router.h"

namespace dvr::inject {
namespace {

display::Button ToButton(MouseButton b) {
  return b == MouseButton::kRight ? display::Button::kRight
         : b == MouseButton::kMiddle ? display::Button::kMiddle
                                     : display::Button::kLeft;
}

}  // namespace

void MoveTo(int x, int y) { display::MouseMove(x, y); }
void ButtonDown(int x, int y, MouseButton button) { display::MouseButton(ToButton(button), true, x, y); }
void ButtonUp(int x, int y, MouseButton button) { display::MouseButton(ToButton(button), false, x, y); }

void Click(int x, int y, MouseButton button) {
  MoveTo(x, y);
  ButtonDown(x, y, button);
  ButtonUp(x, y, button);
}

void DoubleClick(int x, int y, MouseButton button) {
  Click(x, y, button);
  ButtonDown(x, y, button);
  ButtonUp(x, y, button);
}

void Drag(POINT from, POINT to, int steps, MouseButton button) {
  MoveTo(from.x, from.y);
  ButtonDown(from.x, from.y, button);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // Multiplying before dividing lands the last step exactly on `to`: 0 to 10 in 4 steps gives 2,
    // 5, 7, 10.
    MoveTo(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
  }
  ButtonUp(to.x, to.y, button);
}

void Wheel(int x, int y, int delta) {
  MoveTo(x, y);
  display::MouseWheel(delta, x, y);
}

void KeyDown(BYTE vk) { display::Key(vk, true); }
void KeyUp(BYTE vk) { display::Key(vk, false); }

void PressKey(BYTE vk) {
  KeyDown(vk);
  KeyUp(vk);
}

void TypeText(const std::string& utf8) {
  std::string other;
  for (char c : utf8) {
    bool shift = false;
    const BYTE vk = (static_cast<unsigned char>(c) < 0x80) ? display::KeyForChar(c, &shift) : 0;
    if (!vk) {
      display::Text(std::string(1, c));
      continue;
    }
    // The router updates the key state within each call, so a Shift the caller already holds is
    // seen here and stays down afterwards.
    const bool held = GetAsyncKeyState(VK_SHIFT) < 0;
    if (shift && !held) KeyDown(VK_LSHIFT);
    PressKey(vk);
    if (shift && !held) KeyUp(VK_LSHIFT);
  }
}

}  // namespace dvr::inject
