// Building the viewer's dialog templates: one control of a template.
#pragma once

#include "platform/mfc.h"
#include "platform/ui/resources.h"

namespace lyskor {

// A visible child control at (x, y), cx by cy dialog units.
inline dvr::DialogItem Item(const char* className, int id, const char* text, DWORD style, short x, short y, short cx,
                            short cy) {
  dvr::DialogItem item;
  item.className = className;
  item.id = id;
  item.text = text;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

// A push button, 50 by 14 dialog units.
inline dvr::DialogItem Button(int id, const char* text, short x, short y, DWORD extra = 0) {
  return Item("BUTTON", id, text, BS_PUSHBUTTON | WS_TABSTOP | extra, x, y, 50, 14);
}

// A modal popup with a caption and a close box.
inline dvr::DialogTemplate Popup(const char* title, short cx, short cy) {
  dvr::DialogTemplate popup;
  popup.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  popup.cx = cx;
  popup.cy = cy;
  popup.title = title;
  return popup;
}

}  // namespace lyskor
