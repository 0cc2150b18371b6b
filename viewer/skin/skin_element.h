// What the viewer's skinned controls share: taking a skin element's
// rectangle and placing a window over it or letting the skin shape it.
#pragma once

#include "platform/mfc.h"

namespace lyskor {

// The element's rectangle (skin set 1); empty when the skin lacks the id.
CRect SkinRect(int skinId);
// Places `window` on the element: moved over `area` (in the parent's client
// coordinates) unless keepPlace is set or there is no parent, else shaped
// by the skin. Answers `area` moved to the window's own origin.
CRect PlaceOnElement(CWnd& window, CWnd* parent, int skinId, CRect area, int keepPlace);
// Adds the tool of a skinned control: the skin text tipTextId over `area`.
void AddSkinTool(CToolTipCtrl* tooltip, CWnd& window, int skinId, int tipTextId, const CRect& area);

}  // namespace lyskor
