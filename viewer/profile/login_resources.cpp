/*
 * Builds the four login dialog templates in memory and hands them over as one resource table. Each
 * builder takes a window or popup shell, appends its controls and returns the finished template by
 * value; RegisterLoginResources pairs each template with its id. The builders share no state, and
 * no dialog is opened here.
 */
#include "viewer/profile/login_resources.h"

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/profile/login_ids.h"
#include "viewer/skin/dialog_items.h"

namespace {

using lyskor::Button;
using lyskor::Edit;
using lyskor::Item;
using lyskor::Label;
using lyskor::Popup;

// Borderless: the skin sizes the window and draws its face and buttons.
dvr::DialogTemplate LoginWindow() {
  dvr::DialogTemplate login = lyskor::Window(WS_POPUP | DS_MODALFRAME, 200, 120, "Lyskor");
  login.items.push_back(Button(IDC_LOGIN_LIST_BUTTON, "", 150, 10));
  // ES_AUTOHSCROLL lets a password run on past the right edge; without it the edit control takes
  // no more characters once its width is full.
  login.items.push_back(Item("EDIT", IDC_LOGIN_PASSWORD, "", ES_PASSWORD | ES_AUTOHSCROLL | WS_TABSTOP, 10, 30, 120, 12));
  login.items.push_back(Button(IDC_LOGIN_LOGIN, "", 10, 60, BS_DEFPUSHBUTTON));
  login.items.push_back(Button(IDC_LOGIN_EXIT, "", 70, 60));
  login.items.push_back(Button(IDC_LOGIN_NEW, "", 10, 80));
  login.items.push_back(Button(IDC_LOGIN_EDIT, "", 70, 80));
  login.items.push_back(Button(IDC_LOGIN_HIDE, "", 130, 80));
  return login;
}

dvr::DialogTemplate NewProfile() {
  dvr::DialogTemplate dialog = Popup("New profile", 200, 80);
  const int labels[] = {IDC_NEW_USER_LABEL, IDC_NEW_PASSWORD_LABEL, IDC_NEW_CONFIRM_LABEL};  // rows in order
  const int edits[] = {IDC_NEW_USER, IDC_NEW_PASSWORD, IDC_NEW_CONFIRM};
  // The rows lie 16 units apart, at y = 9, 25 and 41, with each label 2 units lower to line up
  // with its edit's text. Row 0 is the user name and stays readable; rows 1 and 2 get ES_PASSWORD.
  for (int row = 0; row < 3; ++row) {
    const auto y = static_cast<short>(9 + row * 16);
    dialog.items.push_back(Label(labels[row], 7, static_cast<short>(y + 2), 60));
    dialog.items.push_back(Edit(edits[row], 70, y, 123, row ? ES_PASSWORD : 0));
  }
  dialog.items.push_back(Button(IDOK, "", 89, 59, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 143, 59));
  return dialog;
}

dvr::DialogTemplate SiteChoice() {
  dvr::DialogTemplate dialog = Popup("", 160, 150);
  // LBS_NOTIFY makes the list report selections and double-clicks to its dialog.
  dialog.items.push_back(Item("LISTBOX", IDC_CHOICE_LIST, "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 7, 7,
                              146, 112));
  dialog.items.push_back(Button(IDOK, "", 49, 129, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 103, 129));
  return dialog;
}

// Hidden until the login shows it; MoveTo sizes the list to the window.
dvr::DialogTemplate ListPopup() {
  dvr::DialogTemplate popup = lyskor::Window(WS_POPUP | WS_BORDER, 100, 60);
  popup.items.push_back(Item("LISTBOX", IDC_POPUP_LIST, "", LBS_NOTIFY | WS_VSCROLL, 0, 0, 100, 60));
  return popup;
}

}  // namespace

void RegisterLoginResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kLoginTemplate, LoginWindow());
  table.dialogs.emplace_back(kNewProfileTemplate, NewProfile());
  table.dialogs.emplace_back(kSiteChoiceTemplate, SiteChoice());
  table.dialogs.emplace_back(kListPopupTemplate, ListPopup());
  dvr::RegisterResources(table);
}
