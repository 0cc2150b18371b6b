// The owner-draw messages a control's parent reflects back to it
// (WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM, WM_DELETEITEM), turned into
// calls of the control's own virtual members. Each control class names the
// messages it answers; the others go on to CWnd's reflection. Internal to
// the class library.
#pragma once

#include "platform/base/base.h"
#include "platform/ui/controls/controls.h"

namespace dvr::mfc {

enum OwnerDrawMessages : unsigned {
  kReflectDraw = 1,
  kReflectMeasure = 2,
  kReflectCompare = 4,
  kReflectDelete = 8,
  kReflectAll = kReflectDraw | kReflectMeasure | kReflectCompare | kReflectDelete,
};

// True when `message` is one of `Messages` and was handed to the control's
// member; *pResult (when given) is then the member's answer, TRUE for the
// members that answer nothing.
template <unsigned Messages, class Control>
BOOL ReflectOwnerDraw(Control& control, UINT message, LPARAM lParam, LRESULT* pResult) {
  const unsigned asked = message == WM_DRAWITEM      ? kReflectDraw
                         : message == WM_MEASUREITEM ? kReflectMeasure
                         : message == WM_COMPAREITEM ? kReflectCompare
                         : message == WM_DELETEITEM  ? kReflectDelete
                                                     : 0u;
  if ((Messages & asked) == 0) return FALSE;
  LRESULT result = TRUE;
  if constexpr ((Messages & kReflectDraw) != 0)
    if (asked == kReflectDraw) control.DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  if constexpr ((Messages & kReflectMeasure) != 0)
    if (asked == kReflectMeasure) control.MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
  if constexpr ((Messages & kReflectCompare) != 0)
    if (asked == kReflectCompare) result = control.CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
  if constexpr ((Messages & kReflectDelete) != 0)
    if (asked == kReflectDelete) control.DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
  if (pResult) *pResult = result;
  return TRUE;
}

}  // namespace dvr::mfc
