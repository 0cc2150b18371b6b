// SkinSequence: the order in which one skinned control is built from its
// skin id. The control factory (CGdiHolder) runs it for each kind of
// control; a page that builds a control by hand takes the same steps:
//
//   1. a filled slot builds nothing (FillSkinSlot answers whether the skin
//      still has the id);
//   2. Defines: an id the skin lacks builds nothing and leaves the slot null;
//   3. the control object is made; 4. Rect: where it stands;
//   5. KindPicture: the kind's picture; none: the object goes into the slot
//      without a window;
//   6. StateRects: the kind's state rectangles, states 1 upward;
//   7. the window, with its caption (Text); 8. the images, copied at once;
//   9. ApplyFont: the skin's font for the id, else the parent's font;
//  10. the control goes into the slot.
//
// A page that builds by hand asks PagePicture once before its first
// control. Ids are masked to their low 16 bits before the skin sees them,
// and the control's window id is the masked id.
#pragma once

#include <memory>

#include "platform/mfc.h"
#include "setup/controls/skin_kind.h"
#include "setup/controls/skin_source.h"

namespace corvane::controls {

class SkinSequence {
 public:
  explicit SkinSequence(SkinSource& skin) : m_Skin(skin) {}

  static UINT SkinId(UINT id) { return id & 0xFFFF; }

  BOOL Defines(UINT id) { return m_Skin.Defines(static_cast<int>(SkinId(id))) != 0; }
  CRect Rect(UINT id);
  HBITMAP KindPicture(int kind) { return m_Skin.KindPicture(kind); }
  // States 1..count of `kind` into states[0..count-1] (null: none).
  void StateRects(int kind, int count, const RECT* states[]);
  // Steps 5 and 6 together: the kind's picture and, when it has one, its
  // states 1..count. Null: no picture, and no state was asked.
  HBITMAP KindImages(int kind, int count, const RECT* states[]);
  HBITMAP KindImages(SkinKind kind, int count, const RECT* states[]) {
    return KindImages(KindNumber(kind), count, states);
  }
  HBITMAP PagePicture() { return m_Skin.PagePicture(); }
  const char* Text(UINT textId);

  // TRUE with `font` filled when the skin gives the id a font of its own.
  BOOL SkinFont(UINT id, LOGFONT* font);
  // The font the parent window uses (WM_GETFONT); null when it has none.
  static CFont* ParentFont(CWnd* parent);

  // Step 9 for controls with SetFontIndirect and SetFont.
  template <class Control>
  void ApplyFont(Control& control, UINT id, CWnd* parent) {
    LOGFONT font{};
    if (SkinFont(id, &font)) {
      control.SetFontIndirect(&font, TRUE);
    } else {
      control.SetFont(ParentFont(parent), TRUE);
    }
  }

  SkinSource& Skin() { return m_Skin; }

 private:
  SkinSource& m_Skin;
};

// Steps 1 to 3 and 10 around `build` (steps 4 to 9, given the new object).
// A filled slot: whether the skin still has the id, nothing built. An id
// the skin lacks: 1, the slot left null. Otherwise the built object goes
// into the slot and the answer is 1.
template <class Control, class Build>
int FillSkinSlot(SkinSequence& sequence, Control*& slot, UINT id, Build build) {
  if (slot) return sequence.Defines(id) ? 1 : 0;
  if (!sequence.Defines(id)) return 1;
  auto control = std::make_unique<Control>();
  build(*control);
  slot = control.release();
  return 1;
}

}  // namespace corvane::controls
