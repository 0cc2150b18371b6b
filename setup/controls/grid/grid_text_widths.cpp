/*
 * Looks a width up by the raw bytes of the LOGFONT followed by the text, and measures on the DC
 * only when the entry is missing.
 */
#include "setup/controls/grid/grid_text_widths.h"

#include <cstring>

int GridTextWidths::Width(CDC* pDC, const LOGFONT& lf, LPCSTR text) {
  std::string key(reinterpret_cast<const char*>(&lf), sizeof(LOGFONT));
  key.append(text);
  if (auto it = m_widths.find(key); it != m_widths.end()) return it->second;
  if (m_widths.size() >= kLimit) m_widths.clear();
  const int width = static_cast<int>(pDC->GetTextExtent(text, static_cast<int>(std::strlen(text))).cx);
  m_widths.emplace(std::move(key), width);
  return width;
}
