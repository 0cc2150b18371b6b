// The popups one subsystem opens from another's folder, by name.
//
// The setup subsystems stand side by side: the system page opens the
// network folder's FTP, mail and remote notification popups and the POS
// folder's database connection, the camera page and the POS section entry
// open the system folder's event action and holiday popups. None of them
// includes the other's header; each folder registers an opener for its
// popups (a static registration in the popup's own file, as pages do with
// the page factory) and the caller opens it through OpenPopup with the
// records it edits.
//
// An opener runs the popup modally on the records and answers DoModal's
// result; the popup edits its copy and writes the records on OK, as when
// it was created directly.
//
// Threads: registration before main or on the GUI thread; OpenPopup on the
// GUI thread.
#pragma once

#include "platform/mfc.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/settings/event_action.h"
#include "setup/core/settings/system_record.h"

enum class PopupName { kFtp, kMail, kRemoteNotify, kDbConnect, kEventAction, kHoliday };

// What the opener hands the popup; each popup reads its own fields.
struct PopupRecords {
  SYSTEMREC* pSystem = nullptr;    // FTP, mail, remote notification, database connection
  NETTABLE* pNetTable = nullptr;   // remote notification
  CAMERAREC* pCamera = nullptr;    // holiday
  int nSensorCount = 0;            // holiday
  EVENTACTION* pAction = nullptr;  // event action, and its settings:
  int nEventKind = 0;
  int nRelayCount = 0;
  int nExtraCount = 0;
  int nUseEmail = 0;
  int nUseFtp = -1;        // -1: not handed
  int nRelayOption = -1;   // -1: not handed
  int nSubKind = -1;       // -1: not handed
};

using PopupOpener = INT_PTR (*)(PopupRecords& records);

// Registers `opener` for `name` (null removes it) and answers the one
// registered before, so that a test can put it back.
PopupOpener RegisterPopup(PopupName name, PopupOpener opener);

// Runs the popup registered under `name` on `records`: DoModal's result,
// or -1 when no folder registered it.
INT_PTR OpenPopup(PopupName name, PopupRecords& records);

// For a popup's static registration: `setup` (a lambda without captures)
// hands the records to a new popup, which then runs modally and is deleted.
//   const bool registered = RegisterPopupOpener<CDlgFtp>(PopupName::kFtp,
//       [](CDlgFtp& popup, PopupRecords& records) { popup.SetDataPtr(records.pSystem); });
template <class Popup, class Setup>
bool RegisterPopupOpener(PopupName name, Setup /*setup*/) {
  RegisterPopup(name, [](PopupRecords& records) -> INT_PTR {
    auto* popup = new Popup;
    Setup{}(*popup, records);
    const INT_PTR result = popup->DoModal();
    delete popup;
    return result;
  });
  return true;
}
