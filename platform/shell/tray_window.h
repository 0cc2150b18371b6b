// Internal: the tray icons on the SDL display. There is no notification
// area on a Linux desktop to put them in, so with the SDL display each
// icon is also a small borderless top-level window at the bottom right of
// the screen, showing the icon's tip; a double click and a right-button
// release on it post the icon's callback message, as the tray does (see
// ClickTrayIcon). With the headless display nothing is shown and these
// calls do nothing. The window belongs to the thread that added the icon.
#pragma once

#include <string>

#include "platform/ui/ui.h"

namespace dvr::shell {

// Shows the icon's window, or updates its text when it is shown already.
void ShowTrayWindow(HWND owner, UINT id, const std::string& tip);
// Removes the icon's window (nothing when none is shown).
void HideTrayWindow(HWND owner, UINT id);
// The icon's window, or null (tests).
HWND TrayWindowOf(HWND owner, UINT id);

}  // namespace dvr::shell
