/*
 * Keeps the openers in one KeyedRegistry keyed by popup name; a missing opener is answered without
 * touching the caller's records.
 */
#include "setup/core/windows/popup_registry.h"

#include "setup/core/windows/keyed_registry.h"

using PopupOpeners = KeyedRegistry<PopupName, PopupOpener>;

PopupOpener RegisterPopup(PopupName name, PopupOpener opener) { return PopupOpeners::Register(name, opener); }

INT_PTR OpenPopup(PopupName name, PopupRecords& records) {
  const PopupOpener opener = PopupOpeners::Find(name);
  return opener ? opener(records) : -1;
}
