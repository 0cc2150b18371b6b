// The controls a section page builds through the control factory
// (CGdiHolder) from its skin id alone, by kind, for pages that keep their
// controls in one table of CWnd pointers.
//
// Threads: the page's GUI thread.
#pragma once

#include "platform/mfc.h"

class CGdiHolder;

namespace corvane::system {

enum class HolderKind { kImageButton, kButton, kCheck, kCombo, kEdit, kPanel, kStatic };

// The new control, owned by the caller; null when the skin lacks `id`.
// `textId` is the caption of buttons, check boxes, panels and statics.
CWnd* MakeHolderControl(CGdiHolder& holder, HolderKind kind, UINT id, UINT textId, CWnd* parent);

}  // namespace corvane::system
