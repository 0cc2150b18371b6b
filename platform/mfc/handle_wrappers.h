// Wrapper objects for drawing and menu handles in handler arguments.
//
// Handlers such as OnEraseBkgnd(CDC*) or OnInitMenuPopup(CMenu*) get
// objects for the HDC / HMENU a message carries. The classes of those
// objects belong to the drawing and menu layers, which install their
// FromHandle functions here; until one is installed the handler gets NULL.
// Install before windows run; reading is thread-safe.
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
