#include "setup/core/dlg_drag.h"

#include "setup/core/window_drag.h"

namespace corvane {
namespace {

// The screen point of the press that asked for the move; the request
// itself carries none.
thread_local POINT g_grab{};

}  // namespace

void RequestBodyDrag(CWnd& dialog, CPoint point) {
  POINT grab = point;
  ::ClientToScreen(dialog.GetSafeHwnd(), &grab);
  g_grab = grab;
  dialog.SendMessage(WM_SYSCOMMAND, kMoveByCaption, 0);
}

BOOL RunMoveRequest(CWnd& dialog, UINT message, WPARAM wParam) {
  if (message != WM_SYSCOMMAND || !IsMoveCommand(wParam)) return FALSE;
  DragWindowWithCursor(dialog.GetSafeHwnd(), g_grab);
  return TRUE;
}

}  // namespace corvane
