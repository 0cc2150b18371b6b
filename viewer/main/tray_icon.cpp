/*
 * Keeps the last values given and sends the whole set through Notify, so changing one leaves the
 * others as stored. Add comes first, as it sets the window and id that name the entry in later
 * calls.
 */
#include "viewer/main/tray_icon.h"

#include <cstring>

CTrayIcon::CTrayIcon() : m_hWnd(nullptr), m_uID(0), m_uCallbackMessage(0), m_hIcon(nullptr), m_szTip() {}

void CTrayIcon::StoreTip(const char* tip) {
  // The length stops at 63, so the terminator fits at index 63 at the latest; a null tip becomes
  // empty text.
  const std::size_t length = tip ? strnlen(tip, sizeof m_szTip - 1) : 0;
  if (length) std::memcpy(m_szTip, tip, length);
  m_szTip[length] = '\0';
}

BOOL CTrayIcon::Notify(DWORD message) {
  NOTIFYICONDATA data{};
  data.cbSize = sizeof data;
  data.hWnd = m_hWnd;
  data.uID = m_uID;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = m_uCallbackMessage;
  data.hIcon = m_hIcon;
  std::memcpy(data.szTip, m_szTip, sizeof m_szTip);
  return Shell_NotifyIcon(message, &data);
}

BOOL CTrayIcon::Add(HWND window, UINT id, UINT callbackMessage, HICON icon, const char* tip) {
  m_hWnd = window;
  m_uID = id;
  m_uCallbackMessage = callbackMessage;
  m_hIcon = icon;
  StoreTip(tip);
  return Notify(NIM_ADD);
}

BOOL CTrayIcon::Remove() {
  const BOOL result = Notify(NIM_DELETE);
  m_szTip[0] = '\0';
  return result;
}

BOOL CTrayIcon::SetIcon(HICON icon) {
  m_hIcon = icon;
  return Notify(NIM_MODIFY);
}

BOOL CTrayIcon::SetTip(const char* tip) {
  StoreTip(tip);
  return Notify(NIM_MODIFY);
}

BOOL CTrayIcon::Restore() {
  // Remove empties m_szTip, so the tip waits in a local copy.
  char tip[sizeof m_szTip];
  std::memcpy(tip, m_szTip, sizeof tip);
  Remove();
  std::memcpy(m_szTip, tip, sizeof tip);
  return Notify(NIM_ADD);
}
