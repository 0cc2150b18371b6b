/*
 * Picks the CGdiHolder create call for a control kind and returns the result as a plain CWnd
 * pointer. Each case hands Built a lambda, and the lambda has the factory fill a typed pointer by
 * reference.
 */
#include "setup/system/holder_controls.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_static.h"
#include "setup/controls/popup_toolkit.h"

using corvane::controls::SkinKind;

namespace corvane::system {
namespace {

// The control `make` builds into an empty slot of its own type.
template <class Control, class Make>
CWnd* Built(Make make) {
  // Starts null, so a create call that leaves the slot unset gives the caller null.
  Control* control = nullptr;
  make(control);
  return control;
}

}  // namespace

CWnd* MakeHolderControl(CGdiHolder& holder, HolderKind kind, UINT id, UINT textId, CWnd* parent) {
  switch (kind) {
    case HolderKind::kImageButton:
      // Image buttons, buttons and check boxes share CSkinButton, so a cast back from CWnd uses
      // that type for all three; textId is unused here.
      return Built<CSkinButton>([&](CSkinButton*& p) { holder.CreateSkinImageButton(p, id, parent); });
    case HolderKind::kButton:
      return Built<CSkinButton>([&](CSkinButton*& p) { holder.CreateSkinButton(p, id, textId, parent); });
    case HolderKind::kCheck:
      return Built<CSkinButton>([&](CSkinButton*& p) { holder.CreateSkinCheckBox(p, id, SkinKind::kCheck, textId, parent); });
    case HolderKind::kCombo:
      return Built<CSkinCombo>([&](CSkinCombo*& p) { holder.CreateSkinCombo(p, id, SkinKind::kCombo, parent); });
    case HolderKind::kEdit:
      return Built<CSkinEdit>([&](CSkinEdit*& p) { holder.CreateSkinEdit(p, id, parent); });
    case HolderKind::kPanel:
      return Built<CSkinPanel>([&](CSkinPanel*& p) { holder.CreateSkinPanel(p, id, textId, parent); });
    case HolderKind::kStatic:
      return Built<CSkinStatic>([&](CSkinStatic*& p) { holder.CreateSkinStatic(p, id, textId, parent); });
  }
  // Reached only by a value outside the enumerators, since every kind returns above.
  return nullptr;
}

}  // namespace corvane::system
