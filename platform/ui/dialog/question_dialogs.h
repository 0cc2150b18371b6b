// Internal: the small dialogs of our own that ask the operator on screen.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window/window.h"

namespace dvr::ui {

// A modal box with `text` and the buttons (ids, labels) in order; the
// answer is the id pressed (Escape gives `cancelId` when nonzero). -1 when
// the box could not be made.
int AskButtons(HWND owner, const std::string& title, const std::string& text,
               const std::vector<std::pair<int, std::string>>& buttons, int defaultId, int cancelId);
// A modal box with a prompt and one line of text to edit, OK and Cancel;
// true with the edited text on OK.
bool AskText(HWND owner, const std::string& title, const std::string& prompt, std::string* text);

}  // namespace dvr::ui
