#include "setup/core/windows/popup_registry.h"

#include <map>

namespace {

// Built on first use, so registrations from other files' static
// initialisers find it whatever the order.
std::map<PopupName, PopupOpener>& Openers() {
  static std::map<PopupName, PopupOpener> openers;
  return openers;
}

}  // namespace

PopupOpener RegisterPopup(PopupName name, PopupOpener opener) {
  auto& openers = Openers();
  auto it = openers.find(name);
  PopupOpener previous = it == openers.end() ? nullptr : it->second;
  if (opener) {
    openers[name] = opener;
  } else if (it != openers.end()) {
    openers.erase(it);
  }
  return previous;
}

INT_PTR OpenPopup(PopupName name, PopupRecords& records) {
  auto& openers = Openers();
  auto it = openers.find(name);
  return it == openers.end() ? -1 : it->second(records);
}
