/*
 * Tests a message for null first, then for an Enter or Escape key-down.
 */
#include "setup/core/windows/dialog_keys.h"

BOOL IsDialogEndKey(const MSG* pMsg) {
  return pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE);
}
