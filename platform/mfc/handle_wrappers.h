// Wrapper objects for drawing and menu handles in handler arguments.
//
// Handlers such as OnEraseBkgnd(CDC*) or OnInitMenuPopup(CMenu*) get
// objects for the HDC / HMENU a message carries: CDC::FromHandle (a
// temporary CDC, or the CDC the DC is attached to) and CMenu::FromHandle
// from the start. Another wrapper may be installed before windows run;
// reading is thread-safe.
#pragma once

#include "platform/mfc/afx_types.h"

namespace dvr::mfc {

using DcFromHandleFn = CDC* (*)(HDC);
using MenuFromHandleFn = CMenu* (*)(HMENU);

void SetDcWrapper(DcFromHandleFn fn);
void SetMenuWrapper(MenuFromHandleFn fn);
CDC* DcFromHandle(HDC hdc);
CMenu* MenuFromHandle(HMENU menu);

}  // namespace dvr::mfc
