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

}  // namespace lyskor
