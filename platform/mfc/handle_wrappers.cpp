#include "platform/mfc/handle_wrappers.h"

#include <atomic>

#include "platform/mfc/dc.h"
#include "platform/mfc/menu.h"

namespace dvr::mfc {
namespace {
// Both come wrapped from the start: the drawing and menu classes live in
// this library.
std::atomic<DcFromHandleFn> g_dc{&CDC::FromHandle};
std::atomic<MenuFromHandleFn> g_menu{&CMenu::FromHandle};
}  // namespace

void SetDcWrapper(DcFromHandleFn fn) { g_dc = fn; }
void SetMenuWrapper(MenuFromHandleFn fn) { g_menu = fn; }

CDC* DcFromHandle(HDC hdc) {
  DcFromHandleFn fn = g_dc;
  return fn && hdc ? fn(hdc) : nullptr;
}

CMenu* MenuFromHandle(HMENU menu) {
  MenuFromHandleFn fn = g_menu;
  return fn && menu ? fn(menu) : nullptr;
}

}  // namespace dvr::mfc
