/*
 * Builds the dialog templates of the site setup in code and registers them, with the tree bitmap,
 * under the numbers the dialog classes use. A function for each dialog fills a template item by
 * item through small helpers, and the order of the items is also the tab order. Positions and
 * sizes are in dialog units. Items with an empty text show nothing until code sets it.
 * RegisterSiteSetupResources has to run before a dialog is created from one of these numbers.
 */
#include "viewer/site_setup/site_setup_resources.h"

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/site_setup/site_setup_ids.h"
#include "viewer/skin/dialog_items.h"

namespace {

// Several items may share this number, since no lookup by id is meant to reach them.
constexpr int kNoId = -1;  // statics nobody addresses

using lyskor::Button;
using lyskor::Edit;
using lyskor::Item;
using lyskor::Label;
using lyskor::Popup;

// Pages are children of the site setup dialog's page area.
dvr::DialogTemplate Page() { return lyskor::Window(WS_CHILD | DS_CONTROL, 300, 230); }

// The pages put their Save button at the same place, 243, 209, so it does not jump when the user
// changes pages.
dvr::DialogTemplate ConnectionPage() {
  dvr::DialogTemplate page = Page();
  // WS_GROUP starts a group here and again at the combo box, so the two radio buttons between
  // switch each other off. Only the first is a tab stop; the arrow keys move within the group.
  page.items.push_back(Item("BUTTON", IDC_CONN_SINGLE, "", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 7, 7, 110, 10));
  page.items.push_back(Item("BUTTON", IDC_CONN_MULTI, "", BS_AUTORADIOBUTTON, 7, 20, 110, 10));
  // The height of 100 includes the dropped-down list, not just the closed box.
  page.items.push_back(
      Item("COMBOBOX", IDC_CONN_SITE_COMBO, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 125, 5, 168, 100));
  // This window class is not one of the system's, so it must be registered before the page is
  // created.
  page.items.push_back(Item("MFCGridCtrl", IDC_CONN_GRID, "", WS_BORDER | WS_TABSTOP, 7, 34, 286, 160));
  page.items.push_back(Item("BUTTON", IDC_CONN_AUTOLOGIN, "Auto login", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 200, 150, 10));
  page.items.push_back(
      Item("BUTTON", IDC_CONN_CONNECTTYPE, "Connect type", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 213, 150, 10));
  page.items.push_back(Button(IDC_CONN_SAVE, "", 243, 209));
  return page;
}

dvr::DialogTemplate SiteListPage() {
  dvr::DialogTemplate page = Page();
  // A report list has no columns until the page's code adds them. Only one line can be selected,
  // and the selection stays visible when a click on a button takes the focus away.
  page.items.push_back(Item("SysListView32", IDC_SITES_LIST, "",
                            LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 270, 190));
  // Style 0 means vertical arrows and no buddy window: a press changes no other control, and
  // moving a line is left to the page. Without WS_TABSTOP the Tab key skips it.
  page.items.push_back(Item("msctls_updown32", IDC_SITES_SPIN, "", 0, 281, 90, 12, 24));
  page.items.push_back(Button(IDC_SITES_NEW, "", 7, 209));
  page.items.push_back(Button(IDC_SITES_EDIT, "Edit", 61, 209));
  page.items.push_back(Button(IDC_SITES_DELETE, "", 115, 209));
  page.items.push_back(Button(IDC_SITES_SAVE, "", 243, 209));
  return page;
}

// Each label is pushed just before the control it names, so a mnemonic in the label's text would
// lead to that control.
dvr::DialogTemplate SiteProperty() {
  dvr::DialogTemplate dialog = Popup("Site", 220, 150);
  dialog.items.push_back(Label(IDC_PROP_KEY_LABEL, 7, 9, 60));
  dialog.items.push_back(Edit(IDC_PROP_KEY, 75, 7, 138));
  dialog.items.push_back(Label(IDC_PROP_ADDRESS_LABEL, 7, 25, 60));
  dialog.items.push_back(Edit(IDC_PROP_ADDRESS, 75, 23, 138));
  dialog.items.push_back(Label(IDC_PROP_METHOD_LABEL, 7, 41, 60));
  dialog.items.push_back(
      Item("COMBOBOX", IDC_PROP_METHOD, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 75, 39, 80, 60));
  dialog.items.push_back(Button(IDC_PROP_DIALUP, "", 163, 39));
  dialog.items.push_back(Label(IDC_PROP_LOGIN_LABEL, 7, 60, 60));
  dialog.items.push_back(Label(IDC_PROP_USER_LABEL, 15, 75, 52));
  dialog.items.push_back(Edit(IDC_PROP_USER, 75, 73, 138));
  dialog.items.push_back(Label(IDC_PROP_PASSWORD_LABEL, 15, 91, 52));
  // ES_PASSWORD only masks what is shown; reading the control's text still gives the typed
  // characters.
  dialog.items.push_back(Edit(IDC_PROP_PASSWORD, 75, 89, 138, ES_PASSWORD));
  dialog.items.push_back(Button(IDC_PROP_PORTS, "", 7, 129));
  // The default button, so Enter pressed in one of the edits works as OK.
  dialog.items.push_back(Button(IDOK, "", 107, 129, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 163, 129));
  return dialog;
}

dvr::DialogTemplate SitePorts() {
  dvr::DialogTemplate dialog = Popup("Ports", 160, 125);
  // Row order from top to bottom, with port 4 above port 3; the port texts are numbered in the
  // same order.
  const int edits[] = {IDC_PORTS_PORT1, IDC_PORTS_PORT2, IDC_PORTS_PORT4, IDC_PORTS_PORT3, IDC_PORTS_PORT7};
  short y = 7;
  for (int edit : edits) {
    // A label's number is one below its edit's: 1045 for port 1's edit, 1046. A new edit needs the
    // number before it free in this dialog.
    dialog.items.push_back(Label(edit - 1, 7, static_cast<short>(y + 2), 70));
    dialog.items.push_back(Edit(edit, 85, y, 68));
    // The edits stand at y 7, 23, 39, 55 and 71. The last pass leaves y at 87, just above the note
    // at 88, so a sixth row would cover the note and reach the buttons.
    y = static_cast<short>(y + 16);
  }
  dialog.items.push_back(Label(kNoId, 7, 88, 140, "* (1024  ~  65535)"));
  dialog.items.push_back(Button(IDOK, "", 47, 104, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 103, 104));
  return dialog;
}

dvr::DialogTemplate DialUp() {
  dvr::DialogTemplate dialog = Popup("Dial-up", 160, 62);
  dialog.items.push_back(Label(IDC_DIALUP_USER_LABEL, 7, 9, 60));
  dialog.items.push_back(Edit(IDC_DIALUP_USER, 75, 7, 78));
  dialog.items.push_back(Label(IDC_DIALUP_PASSWORD_LABEL, 7, 25, 60));
  dialog.items.push_back(Edit(IDC_DIALUP_PASSWORD, 75, 23, 78, ES_PASSWORD));
  dialog.items.push_back(Button(IDOK, "", 47, 41, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 103, 41));
  return dialog;
}

dvr::DialogTemplate PasswordPage() {
  dvr::DialogTemplate page = Page();
  // Read in step with the array below: entry i of both makes one row, so a new row needs an entry
  // in each and a higher loop limit.
  const int labels[] = {IDC_PW_OLD_LABEL, IDC_PW_NEW_LABEL, IDC_PW_CONFIRM_LABEL};
  const int edits[] = {IDC_PW_OLD, IDC_PW_NEW, IDC_PW_CONFIRM};
  for (int i = 0; i < 3; ++i) {
    // The labels stand at y 11, 29 and 47, each two units below the top of its edit, which brings
    // the text level with the text inside the border.
    page.items.push_back(Label(labels[i], 7, static_cast<short>(11 + 18 * i), 90));
    page.items.push_back(Edit(edits[i], 100, static_cast<short>(9 + 18 * i), 120, ES_PASSWORD));
  }
  page.items.push_back(Button(IDC_PAGE_SAVE, "", 243, 209));
  return page;
}

dvr::DialogTemplate FoldersPage() {
  dvr::DialogTemplate page = Page();
  page.items.push_back(Label(IDC_FOLDERS_AVI_LABEL, 7, 9, 200));
  page.items.push_back(Edit(IDC_FOLDERS_AVI, 7, 20, 230));
  page.items.push_back(Button(IDC_FOLDERS_AVI_BROWSE, "", 243, 19));
  page.items.push_back(Label(IDC_FOLDERS_LOG_LABEL, 7, 41, 200));
  page.items.push_back(Edit(IDC_FOLDERS_LOG, 7, 52, 230));
  page.items.push_back(Button(IDC_FOLDERS_LOG_BROWSE, "", 243, 51));
  page.items.push_back(Label(IDC_FOLDERS_SIZE_LABEL, 7, 75, 60));
  // The unit is a label of its own to the right, so this edit holds only the number.
  page.items.push_back(Edit(IDC_FOLDERS_SIZE, 70, 73, 30));
  page.items.push_back(Label(IDC_FOLDERS_SIZE_UNIT, 105, 75, 30));
  page.items.push_back(
      Item("BUTTON", IDC_FOLDERS_AUTOHIDE, "Hide the task bar", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 95, 200, 10));
  page.items.push_back(Button(IDC_PAGE_SAVE, "", 243, 209));
  return page;
}

dvr::DialogTemplate IPServerPage() {
  dvr::DialogTemplate page = Page();
  page.items.push_back(Item("BUTTON", IDC_IPS_USE, "", BS_AUTOCHECKBOX | WS_TABSTOP, 7, 7, 200, 10));
  page.items.push_back(Label(IDC_IPS_ADDRESS_LABEL, 7, 27, 80));
  page.items.push_back(Edit(IDC_IPS_ADDRESS, 90, 25, 150));
  page.items.push_back(Label(IDC_IPS_CODE_LABEL, 7, 45, 80));
  page.items.push_back(Edit(IDC_IPS_CODE, 90, 43, 150));
  page.items.push_back(Label(IDC_IPS_INTERVAL_LABEL, 7, 63, 80));
  // As with the other combo boxes, the height of 90 makes room for the open list.
  page.items.push_back(
      Item("COMBOBOX", IDC_IPS_INTERVAL, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 90, 61, 80, 90));
  page.items.push_back(Button(IDC_PAGE_SAVE, "", 243, 209));
  return page;
}

// The tree of pages on the left, the caption and the page area on the right.
dvr::DialogTemplate SiteSetup() {
  // Wide enough for the tree and a page side by side: the right column starts at 113, is 300 wide
  // and leaves a margin of 7.
  dvr::DialogTemplate dialog = Popup("", 420, 285);
  dialog.items.push_back(Item("SysTreeView32", IDC_SETUP_TREE, "",
                              TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 7, 100, 246));
  dialog.items.push_back(Item("STATIC", IDC_SETUP_CAPTION, "", SS_LEFT, 113, 7, 300, 14));
  // Marks the place of the pages and has the size Page() gives them, 300 by 230; change both
  // together. Its lower edge, 23 + 230, meets the tree's, 7 + 246, at 253.
  dialog.items.push_back(Item("STATIC", IDC_SETUP_PAGE_AREA, "", SS_LEFT, 113, 23, 300, 230));
  dialog.items.push_back(Button(IDC_SETUP_DELETE, "", 7, 262));
  dialog.items.push_back(Button(IDC_SETUP_BACKUP, "Backup", 113, 262));
  dialog.items.push_back(Button(IDC_SETUP_RESTORE, "Restore", 167, 262));
  // The default button, though its id is not IDOK: code that waits for IDOK from this button does
  // not see its click.
  dialog.items.push_back(Button(IDC_SETUP_OK, "", 307, 262, BS_DEFPUSHBUTTON));
  dialog.items.push_back(Button(IDCANCEL, "", 363, 262));
  return dialog;
}

dvr::DialogTemplate BackupFile() {
  dvr::DialogTemplate dialog = Popup("Configuration Backup", 260, 90);
  dialog.items.push_back(Label(IDC_BACKUP_FOLDER_LABEL, 7, 9, 60, "Set Directory : "));
  dialog.items.push_back(Edit(IDC_BACKUP_FOLDER, 70, 7, 160));
  dialog.items.push_back(Item("BUTTON", IDC_BACKUP_BROWSE, "...", BS_PUSHBUTTON | WS_TABSTOP, 234, 7, 19, 12));
  dialog.items.push_back(Label(IDC_BACKUP_FILE_LABEL, 7, 27, 60, "File Name : "));
  dialog.items.push_back(Edit(IDC_BACKUP_FILE, 70, 25, 183));
  dialog.items.push_back(Item("BUTTON", IDC_BACKUP_START, "Make Configuration Backup File",
                              BS_PUSHBUTTON | WS_TABSTOP, 7, 47, 246, 14));
  // Exit is the default button, not the one that makes the file, so Enter in an edit does not
  // start a backup.
  dialog.items.push_back(Item("BUTTON", IDOK, "Exit", BS_DEFPUSHBUTTON | WS_TABSTOP, 147, 69, 50, 14));
  dialog.items.push_back(Item("BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 203, 69, 50, 14));
  return dialog;
}

dvr::DialogTemplate RestoreFile() {
  dvr::DialogTemplate dialog = Popup("Configuration Restore", 260, 72);
  dialog.items.push_back(Label(IDC_RESTORE_FILE_LABEL, 7, 9, 60, "File Name :"));
  dialog.items.push_back(Edit(IDC_RESTORE_FILE, 70, 7, 160));
  dialog.items.push_back(Item("BUTTON", IDC_RESTORE_CHOOSE, "...", BS_PUSHBUTTON | WS_TABSTOP, 234, 7, 19, 12));
  // Not the default button either, so a restore needs a press on this button itself.
  dialog.items.push_back(Item("BUTTON", IDC_RESTORE_START, "Restore Configuration Backup File",
                              BS_PUSHBUTTON | WS_TABSTOP, 7, 29, 246, 14));
  dialog.items.push_back(Item("BUTTON", IDOK, "Exit", BS_DEFPUSHBUTTON | WS_TABSTOP, 147, 51, 50, 14));
  dialog.items.push_back(Item("BUTTON", IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP, 203, 51, 50, 14));
  return dialog;
}

}  // namespace

// CSetupPage::Create calls this for each page, so the whole table is built and handed over again
// every time. A new template needs a line here as well as its number.
void RegisterSiteSetupResources() {
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kConnectionPageTemplate, ConnectionPage());
  table.dialogs.emplace_back(kSiteListPageTemplate, SiteListPage());
  table.dialogs.emplace_back(kSitePropertyTemplate, SiteProperty());
  table.dialogs.emplace_back(kSitePortsTemplate, SitePorts());
  table.dialogs.emplace_back(kDialUpTemplate, DialUp());
  table.dialogs.emplace_back(kPasswordPageTemplate, PasswordPage());
  table.dialogs.emplace_back(kFoldersPageTemplate, FoldersPage());
  table.dialogs.emplace_back(kIPServerPageTemplate, IPServerPage());
  table.dialogs.emplace_back(kSiteSetupTemplate, SiteSetup());
  table.dialogs.emplace_back(kBackupFileTemplate, BackupFile());
  table.dialogs.emplace_back(kRestoreFileTemplate, RestoreFile());
  // A list apart from the dialogs, which is why number 131 can stand in both.
  table.bitmaps.emplace_back(kSiteSetupTreeBitmap, "site_setup_tree.bmp");
  dvr::RegisterResources(table);
}
