// MURRIK, the on-screen keyboard: a small window of keys that types into
// the window that was active when it was shown, by posting it message
// 0x720 (kMurrikKeyMessage) with a virtual-key code in wParam: '0'-'9',
// 'A'-'Z', 8 (backspace), 13 (enter) and 0 (clear the field).
//
// One keyboard per process, owned by the thread that first shows it; all
// calls come from that thread (the GUI thread).
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ui.h"

inline constexpr UINT kMurrikKeyMessage = 0x720;

class CMurrikModule {
 public:
  CMurrikModule() = default;
  // mode 1 closes the keyboard; any other mode shows it with its top-left
  // corner at the screen point (x, y), typing into the window active now
  // (or the foreground window when this thread has no active window).
  // Nonzero on success; 0 when there is no window to type into or the
  // keyboard window cannot be made.
  int RunOSK(int x, int y, int mode);
};

namespace murrik {

// The keyboard window, or null while it is closed.
HWND KeyboardWindow();
// The window the keys go to.
HWND KeyTarget();
// Layout in the keyboard's client coordinates: the key under a point
// (-1 for none) and a key's rectangle (FALSE for a code with no key).
int KeyAt(int x, int y);
BOOL KeyRect(int virtualKey, RECT* rect);
SIZE KeyboardSize();
// Paints the keys onto a DC (the window paints itself with it).
void DrawKeyboard(HDC dc);

}  // namespace murrik
