// The window an AfxMessageBox belongs to: it is disabled while the box
// runs, and the box opens centred on it.
//
// The active window, else this thread's foreground window, else this
// thread's topmost visible enabled top-level window, else the main window.
// A program that runs its pages modally without a main window (Corvane's
// launcher), or a display that leaves the thread with no active window,
// would otherwise get a box centred on the whole screen, far from the page
// that asks; the page a modal loop runs is the thread's topmost enabled
// window, since its owners are disabled.
#pragma once

#include "platform/ui/window/window.h"

HWND AfxMessageBoxOwner();
