// ControlSet: the controls of one page or popup, owned in one place.
//
// A window names each control once, by its skin id and the member that
// holds it (Own, usually in the constructor), or lets the set keep a control
// that has no member (Keep, or Build from a table). From then on the set
// answers lookup by id (Get) and the small state operations the pages share,
// and DestroyAll deletes every control and clears its member; no window
// writes its own GetControl or DestroyControls.
//
// Build makes a page's skinned controls from a table of ControlSpec rows
// through the control factory (CGdiHolder): one description of a control
// (id, type, text id, skin kind, group), one interpreter for it.
//
// Ownership: a member handed to Own must live as long as the set is used;
// the window destroys its controls (DestroyAll) before its members go. A
// slot left null (the skin lacks the id) is skipped everywhere.
//
// Threads: the window's GUI thread.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/mfc.h"
#include "setup/controls/skin_kind.h"

class CGdiHolder;

namespace corvane::controls {

// What Build makes of a row.
// kEdit is the factory's edit (scrolls sideways, no filter); kStyledEdit an
// edit with the row's own style (CreatePopupEdit). kSlider the skin's
// slider (CreateSkinSlider). kHook a control of the window's own making:
// the hook handed to Build makes it (the row's `own` says which).
// kPushButton a push button of stretched kind-0 images, made even where
// the skin lacks the id (a popup's OK and Close must exist to leave it);
// kRadio an automatic radio button of the row's `group` (radios of one
// group exclude each other), only where the skin has the id; kScrollBar
// the skin's horizontal scroll bar (CSkinHScrollBar), only where the skin
// has the id.
enum class ControlType {
  kImageButton, kButton, kCheck, kCombo, kList, kEdit, kStyledEdit, kPanel, kStatic, kSlider, kHook,
  kPushButton, kRadio, kScrollBar,
};

// The window's member that holds a control, whatever the control's class.
class ControlSlot {
 public:
  ControlSlot() = default;
  template <class Control>
  ControlSlot(Control*& slot)  // NOLINT(google-explicit-constructor): a table row names its member
      : slot_(&slot), get_(&GetAs<Control>), set_(&SetAs<Control>), clear_(&ClearAs<Control>) {}

  bool Empty() const { return slot_ == nullptr; }
  bool Same(const ControlSlot& other) const { return slot_ == other.slot_; }
  CWnd* Get() const { return slot_ ? get_(slot_) : nullptr; }
  // Stores `control` when it is of the member's class; else deletes it.
  void Set(CWnd* control) const { set_(slot_, control); }
  // Deletes the control and clears the member.
  void Clear() const {
    if (slot_) clear_(slot_);
  }

 private:
  template <class Control>
  static CWnd* GetAs(void* slot) {
    return *static_cast<Control**>(slot);
  }
  template <class Control>
  static void SetAs(void* slot, CWnd* control) {
    auto* typed = dynamic_cast<Control*>(control);
    if (!typed) delete control;
    *static_cast<Control**>(slot) = typed;
  }
  template <class Control>
  static void ClearAs(void* slot) {
    auto& control = *static_cast<Control**>(slot);
    delete control;
    control = nullptr;
  }

  void* slot_ = nullptr;
  CWnd* (*get_)(void*) = nullptr;
  void (*set_)(void*, CWnd*) = nullptr;
  void (*clear_)(void*) = nullptr;
};

// One control of a page's table. `textId` is the caption of buttons, check
// boxes, panels and statics; `kind` the images of check boxes and combos
// (left at kPush, the row takes kCheck or kCombo); `slot` the member that
// holds it (none: the set keeps the control itself); `style` the edit
// styles of a kStyledEdit (or of the window's own edit); `own` which of the
// window's own kinds a kHook row is. `group` and `views` are the window's
// to read: the group of controls shown together (a tab; 0: always) and,
// within it, the views that show the control (bit v for view v); the set
// reads `group` only for a kRadio row, as its radio group.
struct ControlSpec {
  UINT id = 0;
  ControlType type = ControlType::kStatic;
  UINT textId = 0;
  SkinKind kind = SkinKind::kPush;
  ControlSlot slot = {};
  DWORD style = 0;
  int own = 0;
  int group = 0;
  int views = 0;
};

// Makes a kHook row's control (null: none); the set owns what it answers.
using ControlHook = std::function<CWnd*(const ControlSpec&)>;

class ControlSet {
 public:
  ControlSet() = default;
  ~ControlSet();
  ControlSet(const ControlSet&) = delete;
  ControlSet& operator=(const ControlSet&) = delete;

  // The control `slot` holds now or later is the set's, under `id`.
  // Naming a member twice names it once.
  ControlSet& Own(ControlSlot slot, UINT id);
  template <class Control>
  ControlSet& Own(Control*& slot, UINT id) {
    return Own(ControlSlot(slot), id);
  }
  // A control the window never looks up by id (a panel, a label): owned only.
  template <class Control>
  ControlSet& Own(Control*& slot) {
    return Own(ControlSlot(slot), 0);
  }
  template <class Control, std::size_t N>
  ControlSet& Own(Control* (&slots)[N]) {
    for (auto*& slot : slots) Own(slot);
    return *this;
  }
  // An array of slots with their ids, or with consecutive ids from `firstId`.
  template <class Control, std::size_t N>
  ControlSet& Own(Control* (&slots)[N], const UINT (&ids)[N]) {
    for (std::size_t i = 0; i < N; ++i) Own(slots[i], ids[i]);
    return *this;
  }
  template <class Control, std::size_t N>
  ControlSet& Own(Control* (&slots)[N], UINT firstId) {
    for (std::size_t i = 0; i < N; ++i) Own(slots[i], firstId + static_cast<UINT>(i));
    return *this;
  }

  // Keeps `control` (may be null) under `id` without a member of the
  // window's; answers it.
  CWnd* Keep(CWnd* control, UINT id);

  // Builds every row through `factory` onto `parent` into its member (or
  // keeps it) and owns it; a row whose id the skin lacks, or whose member
  // holds a control already, builds nothing. Answers, per row, the control
  // or null.
  // A row without a member that the set holds a control for already
  // builds nothing either, so that a window can build its table again.
  std::vector<CWnd*> Build(std::initializer_list<ControlSpec> table, CGdiHolder& factory, CWnd* parent,
                           const ControlHook& hook = {});
  CWnd* Build(const ControlSpec& row, CGdiHolder& factory, CWnd* parent, const ControlHook& hook = {});

  // The control built under `id`, or null.
  CWnd* Get(UINT id) const;
  template <class Control>
  Control* Get(UINT id) const {
    return dynamic_cast<Control*>(Get(id));
  }

  // Deletes every control the set owns (in the order they were named) and
  // clears their slots; the names stay, so the window can build again.
  void DestroyAll();
  // Deletes the controls under `id` and clears their slots (a window
  // whose skin no longer has the id); the names stay.
  void Destroy(UINT id);

  // State by id; a control not built or without a window is skipped
  // (getters answer FALSE, -1 or "").
  BOOL IsChecked(UINT id) const;
  void SetChecked(UINT id, BOOL checked);
  void Enable(UINT id, BOOL enable);
  void Show(UINT id, BOOL show);
  CString Text(UINT id) const;
  void SetText(UINT id, const char* text);

 private:
  struct Entry {
    UINT id;
    ControlSlot slot;
  };

  CWnd* Window(UINT id) const;
  // The slot of the first name under `id` (none for 0 or an unknown id).
  ControlSlot SlotOf(UINT id) const;

  std::vector<Entry> entries_;
  std::deque<CWnd*> kept_;  // stable slots for the controls the set keeps itself
};

}  // namespace corvane::controls
