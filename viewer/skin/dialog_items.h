// Building the viewer's dialog templates: one control of a template.
#pragma once

#include "platform/mfc.h"
#include "platform/ui/dialog/resources.h"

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

// A one-line static text, 8 dialog units high; the skin gives most their text.
inline dvr::DialogItem Label(int id, short x, short y, short cx, const char* text = "") {
  return Item("STATIC", id, text, SS_LEFT, x, y, cx, 8);
}

// A bordered one-line edit, 12 dialog units high.
inline dvr::DialogItem Edit(int id, short x, short y, short cx, DWORD extra = 0) {
  return Item("EDIT", id, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | extra, x, y, cx, 12);
}

// An empty template of that style and size, cx by cy dialog units.
inline dvr::DialogTemplate Window(DWORD style, short cx, short cy, const char* title = "") {
  dvr::DialogTemplate window;
  window.style = style;
  window.cx = cx;
  window.cy = cy;
  window.title = title;
  return window;
}

// A modal popup with a caption and a close box.
inline dvr::DialogTemplate Popup(const char* title, short cx, short cy) {
  return Window(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, cx, cy, title);
}

}  // namespace lyskor
