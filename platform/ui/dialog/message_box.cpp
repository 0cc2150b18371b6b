/*
 * Turns the type bits into an ordered list of buttons and returns the id of one of them, or the
 * script's own. With scripting on, Take supplies the answer and CloseAnswer stands in when it has
 * none. Otherwise AskButtons shows the same list on screen.
 */
#include "platform/ui/dialog/message_box.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog/answer_script.h"
#include "platform/ui/dialog/question_dialogs.h"

namespace {

using Buttons = std::vector<std::pair<int, std::string>>;

// The order counts twice: it is the order on screen and what the MB_DEFBUTTONn index counts
// through. An unlisted type gets a lone OK, so the list is never empty.
Buttons ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "Yes"}, {IDNO, "No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
  }
}

bool Has(const Buttons& buttons, int id) {
  for (const auto& b : buttons) {
    if (b.first == id) return true;
  }
  return false;
}

// What closing the box without choosing gives.
int CloseAnswer(const Buttons& buttons) {
  if (Has(buttons, IDCANCEL)) return IDCANCEL;
  if (Has(buttons, IDNO)) return IDNO;
  if (Has(buttons, IDABORT)) return IDABORT;
  return IDOK;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  const Buttons buttons = ButtonsOf(type);
  // Only a null caption becomes "Error"; an empty one stays empty.
  const std::string title = caption ? caption : "Error";
  const std::string body = text ? text : "";
  if (dvr::script::UseScript()) {
    dvr::script::Answer answer;
    const dvr::script::Question q{dvr::script::Kind::kMessageBox, title, body, type, false};
    return dvr::script::Take(q, &answer) ? answer.button : CloseAnswer(buttons);
  }
  // MB_DEFBUTTON2 is 0x100, which shifts down to index 1. MB_DEFBUTTON3 on a Yes/No box gives 2,
  // past the end, and falls back to the first button.
  const size_t defIndex = (type & MB_DEFMASK) >> 8;
  const int defId = buttons[defIndex < buttons.size() ? defIndex : 0].first;
  const int chosen = dvr::ui::AskButtons(owner, title, body, buttons, defId, CloseAnswer(buttons));
  return chosen < 0 ? 0 : chosen;
}
