// CTrayIcon: the main window's icon in the notification area. Every change
// is one Shell_NotifyIcon call carrying the stored window, id, callback
// message, icon and tip (NIF_MESSAGE | NIF_ICON | NIF_TIP); each operation
// answers that call's result. Used on the window's thread.
#pragma once

#include "platform/shell/notify_icon.h"

class CTrayIcon {
 public:
  CTrayIcon();

  // Stores all five (the tip cut to 63 characters) and adds the icon.
  BOOL Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const char* tip);
  // Deletes the icon and forgets the tip.
  BOOL Remove();
  // Stores the icon and updates the entry with the stored tip.
  BOOL SetIcon(HICON icon);
  // Stores the tip (cut to 63 characters) and updates the entry.
  BOOL SetTip(const char* tip);
  // Removes the icon and adds it again with its icon and tip, for a shell
  // that restarted ("TaskbarCreated").
  BOOL Restore();

 private:
  BOOL Notify(DWORD message);
  void StoreTip(const char* tip);

  HWND m_hWnd;
  UINT m_uID;
  UINT m_uCallbackMessage;
  HICON m_hIcon;
  char m_szTip[64];
};
