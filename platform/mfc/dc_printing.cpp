// CDC: the print job calls.
#include "platform/mfc/dc.h"

int CDC::StartDoc(LPDOCINFO lpDocInfo) { return ::StartDoc(m_hDC, lpDocInfo); }

int CDC::StartDoc(LPCSTR lpszDocName) {
  // The size comes first, as Win32 requires. The null after the name is the output file, so the
  // job goes where the DC already points.
  DOCINFO info{sizeof(DOCINFO), lpszDocName, nullptr, nullptr, 0};
  return ::StartDoc(m_hDC, &info);
}

int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }
