#include "viewer/skin/skin_element.h"

#include "outside/vizedod/ordinals.h"
#include "viewer/skin/skin_text.h"

namespace lyskor {

CRect SkinRect(int skinId) {
  RECT r{};
  Vizedod_9(skinId, &r, kViewerSkinSet);
  return CRect(r);
}

CRect PlaceOnElement(CWnd& window, CWnd* parent, int skinId, CRect area, int keepPlace) {
  // The skin's rectangles are in the parent's client coordinates already,
  // which is what a child window is moved in.
  if (!keepPlace && parent)
    window.MoveWindow(&area, TRUE);
  else
    Vizedod_14(skinId, window.GetSafeHwnd(), kViewerSkinSet);
  area.OffsetRect(-area.left, -area.top);
  return area;
}

void AddSkinTool(CToolTipCtrl* tooltip, CWnd& window, int skinId, int tipTextId, const CRect& area) {
  if (!tooltip || !tooltip->GetSafeHwnd() || !tipTextId) return;
  tooltip->AddTool(&window, GetSkinText(static_cast<UINT>(tipTextId)), &area, static_cast<UINT_PTR>(skinId));
}

}  // namespace lyskor
