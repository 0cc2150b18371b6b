#include "setup/core/windows/page_factory.h"

#include <map>

namespace {

// Built on first use, so registrations from other files' static
// initialisers find it whatever the order.
std::map<int, PageMaker>& Makers() {
  static std::map<int, PageMaker> makers;
  return makers;
}

}  // namespace

PageMaker RegisterPageType(int type, PageMaker maker) {
  auto& makers = Makers();
  auto it = makers.find(type);
  PageMaker previous = it == makers.end() ? nullptr : it->second;
  if (maker) {
    makers[type] = maker;
  } else if (it != makers.end()) {
    makers.erase(it);
  }
  return previous;
}

CDlgPage* CreatePage(int type) {
  auto& makers = Makers();
  auto it = makers.find(type);
  return it == makers.end() ? nullptr : it->second();
}
