// The dialog templates of Corvane's pages, popups and login window, and
// the program's own strings. The
// skin sizes and places everything, so the templates are nearly empty.
// Each dialog registers them as it is made (registering again is harmless).
#pragma once

inline constexpr int kPageTemplate = 129;   // borderless, empty: section pages
inline constexpr int kPopupTemplate = 132;  // empty: popups and the notice window
inline constexpr int kLoginTemplate = 147;  // borderless, the ID and password edits
inline constexpr int kSetupMainTemplate = 136;  // borderless, empty: the main setup frame
inline constexpr int kLauncherTemplate = 102;   // borderless, empty: the launcher
// Template 129 as a child window: a page hosted inside the main setup
// frame. Template 129 itself is a popup, which is what a page run on its
// own (modally, from the launcher or alone) needs.
inline constexpr int kHostedPageTemplate = 0x129;

inline constexpr int kLoginIdEdit = 1010;
inline constexpr int kLoginPasswordEdit = 1011;

void RegisterCorvaneDialogs();
