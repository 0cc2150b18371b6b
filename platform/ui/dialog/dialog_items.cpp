// Reaching a dialog's controls by id.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/ui/dialog/dialog.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/window/window_state.h"
#include "platform/ui/window/window_tree.h"

namespace {

// Tests the dialog first so that a bad dialog and an unknown id leave different errors; both give
// a null handle.
HWND Item(HWND dialog, int id) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  return GetDlgItem(dialog, id);  // sets ERROR_CONTROL_ID_NOT_FOUND
}

// Accepts one decimal number with blanks around it: " 42 " gives 42, "12a" and an empty text fail.
// On failure *value is left untouched. A signed -1 is returned as the UINT with the same bits.
bool ParseInt(const std::string& text, bool isSigned, UINT* value) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (!*p || (!isSigned && *p == '-')) return false;
  char* end = nullptr;
  // strtoll sets errno only on failure, so an old ERANGE would otherwise reject a good number.
  errno = 0;
  const long long n = std::strtoll(p, &end, 10);
  if (end == p || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  if (*end) return false;
  // Parsing in 64 bits lets the range be tested before narrowing: 4294967295 passes as unsigned
  // and fails as signed.
  if (isSigned ? (n < INT_MIN || n > INT_MAX) : (n < 0 || n > static_cast<long long>(UINT_MAX))) return false;
  *value = static_cast<UINT>(n);
  return true;
}

}  // namespace

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND c = Item(dialog, id);
  return c ? SendMessage(c, message, wParam, lParam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  HWND c = Item(dialog, id);
  return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
  HWND c = Item(dialog, id);
  if (!c) {
    // Leaves the caller an empty string instead of stale bytes when the control is missing.
    if (buffer && maxCount > 0) buffer[0] = '\0';
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, buffer, maxCount));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The longest text, "-2147483648", takes 12 bytes with its terminator.
  char text[16];
  if (isSigned) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  } else {
    std::snprintf(text, sizeof text, "%u", value);
  }
  return SetDlgItemText(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first so that each early return reports failure; a 0 result alone cannot be told from
  // a control that reads "0".
  if (translated) *translated = FALSE;
  HWND c = Item(dialog, id);
  if (!c) return 0;
  // The extra byte is room for the terminator, and the resize below then cuts the string to the
  // characters copied.
  std::string text(static_cast<size_t>(GetWindowTextLength(c)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(c, text.data(), static_cast<int>(text.size()))));
  UINT value = 0;
  if (!ParseInt(text, isSigned != FALSE, &value)) return 0;
  if (translated) *translated = TRUE;
  return value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND c = Item(dialog, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND c = Item(dialog, id);
  // A missing control gives 0, the same answer as an unchecked button.
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0u;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  for (int id = first; id <= last; ++id) {
    // Gaps in the id range are skipped. With first 10, last 12 and check 11, 10 and 12 are
    // cleared; a check outside the range clears them all.
    if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
