/*
 * Keeps a list of names, each an id with the address of a control pointer, and reads through that
 * address on every lookup, so a control made or deleted after naming is seen at once. Build finds
 * the row's slot, makes a control by type if the slot is null, and stores it there or passes it to
 * Keep. The state calls go through Window, which filters out controls without a window. Destroying
 * empties slots but leaves the names, so a later Build fills the same slots.
 */
#include "setup/controls/control_set.h"

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_slider.h"
#include "setup/controls/skin_static.h"

namespace corvane::controls {
namespace {

// The control `make` builds into an empty slot of its own type.
template <class Control, class Make>
CWnd* Built(Make make) {
  // Starts null, so a `make` that stores nothing answers null.
  Control* control = nullptr;
  make(control);
  return control;
}

// kPush is ControlSpec's default and so means "not given" here; a check box or combo row cannot
// ask for kPush itself.
SkinKind KindOr(SkinKind given, SkinKind fallback) { return given == SkinKind::kPush ? fallback : given; }

}  // namespace

// Deletes only what kept_ still holds. Window members are not touched, since they may be gone by
// now; their controls need DestroyAll first.
ControlSet::~ControlSet() {
  for (CWnd*& control : kept_) {
    delete control;
    control = nullptr;
  }
}

CWnd* ControlSet::Keep(CWnd* control, UINT id) {
  // The push comes first because Own records the address of the deque's element, not the control.
  // Later pushes at the end of a deque leave that address valid; a vector could move its elements.
  kept_.push_back(control);
  Own(kept_.back(), id);
  return control;
}

ControlSet& ControlSet::Own(ControlSlot slot, UINT id) {
  for (const Entry& entry : entries_) {
    // Compares the member's address, not the id, so the first id stays: a member named under 10
    // and then 99 is found only under 10.
    if (entry.slot.Same(slot)) return *this;
  }
  entries_.push_back({id, slot});
  return *this;
}

CWnd* ControlSet::Build(const ControlSpec& row, CGdiHolder& factory, CWnd* parent, const ControlHook& hook) {
  // A row without a member looks for a slot its id already has, which is how a second Build finds
  // a kept control. Id 0 finds none, so such a row is made and kept anew each time.
  const ControlSlot slot = row.slot.Empty() ? SlotOf(row.id) : row.slot;
  if (!slot.Empty()) {
    // Named before anything is made, so a member that stays null now and is filled later by the
    // window is still found and deleted.
    Own(slot, row.id);
    if (CWnd* built = slot.Get()) return built;
  }
  const UINT id = row.id;
  const UINT text = row.textId;
  CWnd* control = nullptr;
  switch (row.type) {
    case ControlType::kImageButton:
      control = Built<CSkinButton>([&](CSkinButton*& p) { factory.CreateSkinImageButton(p, id, parent); });
      break;
    case ControlType::kButton:
      control = Built<CSkinButton>([&](CSkinButton*& p) { factory.CreateSkinButton(p, id, text, parent); });
      break;
    case ControlType::kCheck:
      control = Built<CSkinButton>([&](CSkinButton*& p) {
        factory.CreateSkinCheckBox(p, id, KindNumber(KindOr(row.kind, SkinKind::kCheck)), text, parent);
      });
      break;
    case ControlType::kCombo:
      control = Built<CSkinCombo>([&](CSkinCombo*& p) {
        factory.CreateSkinCombo(p, id, KindNumber(KindOr(row.kind, SkinKind::kCombo)), parent);
      });
      break;
    case ControlType::kList:
      control = Built<CSkinList>([&](CSkinList*& p) { factory.CreateSkinList(p, id, parent); });
      break;
    case ControlType::kEdit:
      control = Built<CSkinEdit>([&](CSkinEdit*& p) { factory.CreateSkinEdit(p, id, parent); });
      break;
    case ControlType::kStyledEdit:
      control = Built<CSkinEdit>([&](CSkinEdit*& p) {
        CreatePopupEdit(factory.Skin(), p, static_cast<int>(id), row.style, parent);
      });
      break;
    case ControlType::kPanel:
      control = Built<CSkinPanel>([&](CSkinPanel*& p) { factory.CreateSkinPanel(p, id, text, parent); });
      break;
    case ControlType::kStatic:
      control = Built<CSkinStatic>([&](CSkinStatic*& p) { factory.CreateSkinStatic(p, id, text, parent); });
      break;
    case ControlType::kSlider:
      control = Built<CSkinSlider>([&](CSkinSlider*& p) {
        SkinSequence sequence(factory.Skin());
        CreateSkinSlider(sequence, p, id, parent);
      });
      break;
    case ControlType::kHook:
      // Calling an empty std::function would throw; without a hook the row's control stays null.
      if (hook) control = hook(row);
      break;
    case ControlType::kPushButton: {
      SkinSequence sequence(factory.Skin());
      control = MakeSkinPushButton(sequence, id, text, parent);
      break;
    }
    case ControlType::kRadio: {
      SkinSequence sequence(factory.Skin());
      control = MakeSkinRadio(sequence, id, text, parent, row.group);
      break;
    }
    case ControlType::kScrollBar: {
      SkinSequence sequence(factory.Skin());
      control = MakeSkinScrollBar(sequence, id, parent);
      break;
    }
  }
  // A null result is kept too: its named, empty slot is what the next Build of this id fills.
  if (slot.Empty()) return Keep(control, id);
  slot.Set(control);
  // Read back from the slot because Set deletes a control of the wrong class, which would leave
  // `control` dangling.
  return slot.Get();
}

std::vector<CWnd*> ControlSet::Build(std::initializer_list<ControlSpec> table, CGdiHolder& factory, CWnd* parent,
                                     const ControlHook& hook) {
  std::vector<CWnd*> built;
  built.reserve(table.size());
  // A row that makes nothing still adds its null, so built[i] belongs to row i.
  for (const ControlSpec& row : table) built.push_back(Build(row, factory, parent, hook));
  return built;
}

ControlSlot ControlSet::SlotOf(UINT id) const {
  if (id == 0) return {};
  for (const Entry& entry : entries_) {
    if (entry.id == id) return entry.slot;
  }
  return {};
}

void ControlSet::Destroy(UINT id) {
  // All owned-only controls share id 0, so it must not select them for deletion.
  if (id == 0) return;
  for (const Entry& entry : entries_) {
    if (entry.id == id) entry.slot.Clear();
  }
}

CWnd* ControlSet::Get(UINT id) const {
  if (id == 0) return nullptr;  // owned only
  for (const Entry& entry : entries_) {
    if (entry.id != id) continue;
    // An empty slot does not end the search: a later name with the same id may hold a control.
    // SlotOf, by contrast, stops at the first name.
    if (CWnd* control = entry.slot.Get()) return control;
  }
  return nullptr;
}

void ControlSet::DestroyAll() {
  for (const Entry& entry : entries_) entry.slot.Clear();
}

CWnd* ControlSet::Window(UINT id) const {
  CWnd* control = Get(id);
  return control && control->GetSafeHwnd() ? control : nullptr;
}

BOOL ControlSet::IsChecked(UINT id) const {
  CWnd* control = Window(id);
  return control && control->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void ControlSet::SetChecked(UINT id, BOOL checked) {
  if (CWnd* control = Window(id)) control->SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED);
}

void ControlSet::Enable(UINT id, BOOL enable) {
  if (CWnd* control = Window(id)) control->EnableWindow(enable);
}

void ControlSet::Show(UINT id, BOOL show) {
  if (CWnd* control = Window(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CString ControlSet::Text(UINT id) const {
  CString text;
  if (CWnd* control = Window(id)) control->GetWindowText(text);
  return text;
}

void ControlSet::SetText(UINT id, const char* text) {
  if (CWnd* control = Window(id)) control->SetWindowText(text);
}

}  // namespace corvane::controls
