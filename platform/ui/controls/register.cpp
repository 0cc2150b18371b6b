// Registration of the standard control classes.
#include <mutex>

#include "platform/ui/controls/control_classes.h"
#include "platform/ui/listview/listview.h"
#include "platform/ui/treeview/treeview.h"

namespace dvr {

// Registers the window classes of the standard controls, once per process however often it is
// called. Callers on other threads wait in call_once until the first has finished, so the
// registration has been carried out when the function returns. InitCommonControls and
// InitCommonControlsEx both lead here.
void RegisterStandardControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace dvr::ctl;
    RegisterControlClass(WC_BUTTON, ButtonProc);
    RegisterControlClass(WC_STATIC, StaticProc);
    RegisterControlClass(WC_EDIT, EditProc);
    RegisterControlClass(WC_LISTBOX, ListBoxProc);
    RegisterControlClass(kComboListClass, ListBoxProc, CS_DBLCLKS | CS_SAVEBITS);
    RegisterControlClass(WC_COMBOBOX, ComboBoxProc);
    RegisterControlClass(UPDOWN_CLASS, UpDownProc);
    RegisterControlClass(PROGRESS_CLASS, ProgressProc, 0);
    RegisterControlClass(TOOLTIPS_CLASS, ToolTipProc, CS_SAVEBITS);
    RegisterHeaderClass();
    RegisterListViewClass();
    RegisterTreeViewClass();
  });
}

}  // namespace dvr

void InitCommonControls() { dvr::RegisterStandardControls(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Beyond its size the structure is not looked at: the same full set is registered whatever
  // classes it names.
  dvr::RegisterStandardControls();
  return TRUE;
}
