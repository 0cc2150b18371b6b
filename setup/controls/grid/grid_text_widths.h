// GridTextWidths: widths of cell texts already measured, by font and text.
//
// Drawing a cell whose text might not fit asks the drawing layer to cut it
// with an ellipsis, which measures the text once more on every paint. A
// text known to fit is drawn without that request (the picture is the
// same), so a repaint of cells already seen measures nothing twice. The
// store is bounded: it starts afresh when it grows past its limit.
// GUI thread only.
#pragma once

#include <string>
#include <unordered_map>

#include "platform/mfc/mfc.h"

class GridTextWidths {
 public:
  // The width of text in lf, measured on pDC (which has that font
  // selected) when not known yet.
  int Width(CDC* pDC, const LOGFONT& lf, LPCSTR text);
  void Clear() { m_widths.clear(); }

 private:
  static constexpr size_t kLimit = 16384;
  std::unordered_map<std::string, int> m_widths;
};
