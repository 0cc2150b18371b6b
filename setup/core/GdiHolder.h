// CGdiHolder: the control factory object a page embeds. Here it only owns
// one GDI object (a font in practice), deleted with the holder; the
// factory operations that fill it are added with the skinned controls.
#pragma once

#include "platform/gdi/gdi.h"

class CGdiHolder {
 public:
  CGdiHolder() = default;
  ~CGdiHolder();
  CGdiHolder(const CGdiHolder&) = delete;
  CGdiHolder& operator=(const CGdiHolder&) = delete;

  HGDIOBJ GetObjectHandle() const { return m_hObject; }
  // Takes ownership of `object`, deleting the one held before.
  void Attach(HGDIOBJ object);

 private:
  HGDIOBJ m_hObject = nullptr;
};
