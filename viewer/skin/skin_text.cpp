#include "viewer/skin/skin_text.h"

#include "outside/vizedod/ordinals.h"

CString GetSkinText(UINT id) {
  char text[vizedod::kTextBufferSize] = {};
  if (Vizedod_33(static_cast<int>(id), text, kViewerSkinSet) <= 0) return CString();
  return CString(text);
}
