// The dialog templates of Corvane's pages, popups and login window. The
// skin sizes and places everything, so the templates are nearly empty.
// Each dialog registers them as it is made (registering again is harmless).
#pragma once

inline constexpr int kPageTemplate = 129;   // borderless, empty: section pages
inline constexpr int kPopupTemplate = 132;  // empty: popups and the notice window
inline constexpr int kLoginTemplate = 147;  // borderless, the ID and password edits

inline constexpr int kLoginIdEdit = 1010;
inline constexpr int kLoginPasswordEdit = 1011;

void RegisterCorvaneDialogs();
