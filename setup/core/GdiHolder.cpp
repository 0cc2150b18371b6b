/*
 * Deletes the held GDI object on replacement or destruction.
 */
#include "setup/core/GdiHolder.h"

CGdiHolder::~CGdiHolder() {
  if (m_hObject) DeleteObject(m_hObject);
}

void CGdiHolder::Attach(HGDIOBJ object) {
  // Attaching the same handle again must not delete it.
  if (m_hObject && m_hObject != object) DeleteObject(m_hObject);
  m_hObject = object;
}
