// Internal: the maps from window handles to CWnd objects and the record of
// the message each thread is handling.
#pragma once

#include "platform/mfc/wnd.h"

namespace dvr::mfc {

// Process-wide: HWND -> permanent CWnd. Add fails when the handle is bound.
bool AddPermanent(HWND hwnd, CWnd* wnd);
void RemovePermanent(HWND hwnd, CWnd* wnd);
CWnd* FindPermanent(HWND hwnd);

// The message the calling thread is handling (innermost), for Default()
// and ReflectLastMsg; all zero outside a window procedure.
struct CurrentMessage {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
const CurrentMessage& CurrentMsg();

// Makes `msg` the current message for the scope.
class CurrentMessageScope {
 public:
  explicit CurrentMessageScope(const CurrentMessage& msg);
  ~CurrentMessageScope();
  CurrentMessageScope(const CurrentMessageScope&) = delete;
  CurrentMessageScope& operator=(const CurrentMessageScope&) = delete;

 private:
  CurrentMessage saved_;
};

// Window handles carried in message parameters.
inline HWND HwndOf(UINT_PTR value) { return HWND(static_cast<std::uint32_t>(value)); }
inline HWND HwndOf(LONG_PTR value) { return HWND(static_cast<std::uint32_t>(value)); }
inline LPARAM ToParam(HWND hwnd) { return static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)); }

}  // namespace dvr::mfc
