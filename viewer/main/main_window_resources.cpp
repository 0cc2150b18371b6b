#include "viewer/main/main_window_resources.h"

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/skin/dialog_items.h"

namespace {

// Borderless: the skin sizes the window and places every button.
dvr::DialogTemplate MainWindow() {
  dvr::DialogTemplate main = lyskor::Window(WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX, 600, 450, "Lyskor");
  for (int i = 0; i < kButtonCount; ++i)
    main.items.push_back(lyskor::Item("BUTTON", kFirstButton + i, "", BS_PUSHBUTTON, static_cast<short>(i % 10 * 20),
                                      static_cast<short>(i / 10 * 10), 18, 8));
  return main;
}

dvr::DialogTemplate WaitWindow() {
  dvr::DialogTemplate wait = lyskor::Window(WS_POPUP | WS_BORDER, 120, 30);
  wait.items.push_back(lyskor::Item("STATIC", IDC_WAIT_TEXT, "Wait...", SS_CENTER, 5, 10, 110, 10));
  return wait;
}

dvr::MenuTemplate TrayMenu() {
  dvr::MenuItem popup;
  popup.flags = MF_POPUP;
  popup.text = "Tray";
  dvr::MenuItem exit;
  exit.flags = MF_STRING;
  exit.id = kCmdTrayExit;
  exit.text = "Exit";
  popup.items.push_back(exit);
  dvr::MenuTemplate menu;
  menu.items.push_back(popup);
  return menu;
}

}  // namespace

void RegisterMainWindowResources() {
  // Once: registering again would free a template that a window being
  // created (the main window, while it creates its status window) still
  // reads.
  static bool registered = false;
  if (registered) return;
  registered = true;
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kMainTemplate, MainWindow());
  table.dialogs.emplace_back(kWaitTemplate, WaitWindow());
  table.menus.emplace_back(kTrayMenu, TrayMenu());
  dvr::RegisterResources(table);
}
