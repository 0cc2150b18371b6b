/*
 * Builds skinned panels, push buttons, labels and check boxes from a skin id. Each operation wraps
 * the holder's skin in a SkinSequence, masks the id and reads the rectangle and any pictures
 * before it creates the window; pictures, colours and font go onto the window afterwards. All but
 * the check box hand these steps to FillSkinSlot as a lambda that finishes a new control. The
 * check box goes through them itself and answers 0, not 1, for an id the skin lacks.
 */
#include "setup/controls/gdi_holder.h"

#include <memory>

#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"

using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;

namespace {

constexpr int kButtonStates = 4;
constexpr int kCheckStates = 5;
constexpr int kPanelTextX = 10;
constexpr int kPanelTextY = 10;

}  // namespace

CGdiHolder::CGdiHolder(corvane::controls::SkinSource* pSkin) : m_pSkin(pSkin) {}

CGdiHolder::~CGdiHolder() = default;  // m_Font deletes the list font

// A null pointer is resolved at each call rather than in the constructor, so set 0 is asked for
// when a control is built.
corvane::controls::SkinSource& CGdiHolder::Skin() const {
  return m_pSkin ? *m_pSkin : corvane::controls::EngineSkin(0);
}

int CGdiHolder::CreateSkinPanel(CSkinPanel*& pSlot, UINT nId, UINT nTextId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinPanel& panel) {
    const CRect rect = sequence.Rect(id);
    const RECT* piece[1];
    HBITMAP picture = sequence.KindImages(corvane::controls::SkinKind::kPanel, 1, piece);
    // Leaving here still fills the slot: the caller gets the answer 1 and a panel object without a
    // window.
    if (!picture) return;
    const DWORD style = corvane::controls::PanelStyle(sequence.Skin(), static_cast<int>(id));
    if (!panel.Create(nullptr, "", style, rect, pParent, id)) return;
    panel.SetBitmap(picture, piece[0]);
    panel.SetTextPos(kPanelTextX, kPanelTextY, sequence.Text(nTextId));
    sequence.ApplyFont(panel, id, pParent);
  });
}

int CGdiHolder::CreateSkinImageButton(CSkinButton*& pSlot, UINT nId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinButton& button) {
    const CRect rect = sequence.Rect(id);
    HBITMAP picture = sequence.PagePicture();
    // Index 1 is the normal image and 0 the pressed one; the tests check the order of these two
    // questions.
    const RECT* normal = sequence.Skin().ImageRect(static_cast<int>(id), 1);
    const RECT* pressed = sequence.Skin().ImageRect(static_cast<int>(id), 0);
    if (!button.Create("", rect, pParent, id)) return;
    button.SetBitmaps(picture, normal, pressed, nullptr, nullptr, nullptr, nullptr, CSkinButton::kNatural);
  });
}

int CGdiHolder::CreateSkinButton(CSkinButton*& pSlot, UINT nId, UINT nTextId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinButton& button) {
    const CRect rect = sequence.Rect(id);
    const RECT* states[kButtonStates];
    HBITMAP picture = sequence.KindImages(corvane::controls::SkinKind::kPush, kButtonStates, states);
    if (!picture) return;
    if (!button.Create(sequence.Text(nTextId), rect, pParent, id)) return;
    button.SetBitmaps(picture, states[0], states[1], states[2], states[3], nullptr, nullptr, CSkinButton::kStretch);
    sequence.ApplyFont(button, id, pParent);
  });
}

int CGdiHolder::CreateSkinStatic(CSkinStatic*& pSlot, UINT nId, UINT nTextId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinStatic& label) {
    const CRect rect = sequence.Rect(id);
    COLORREF text = 0;
    COLORREF back = 0;  // the skin's second colour is not used by labels
    sequence.Skin().GetColors(static_cast<int>(id), &text, &back);
    if (!label.Create(sequence.Text(nTextId), rect, pParent, id, FALSE, CSkinStatic::kTransparent,
                      CSkinStatic::kLeft)) {
      return;
    }
    label.SetTextColor(text, TRUE);
    sequence.ApplyFont(label, id, pParent);
  });
}

int CGdiHolder::CreateSkinCheckBox(CSkinButton*& pSlot, UINT nId, int nKind, UINT nTextId, CWnd* pParent) {
  // A filled slot answers 0 before the skin is asked anything, whereas the FillSkinSlot operations
  // still ask whether the id exists and answer 1 when it does.
  if (pSlot) return 0;
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  if (!sequence.Defines(id)) return 0;
  auto check = std::make_unique<CSkinButton>();
  const CRect rect = sequence.Rect(id);
  const RECT* states[kCheckStates];
  // Nested tests instead of early returns: when the picture or the window fails, the code still
  // reaches the release below, so the slot gets an object without a window and the answer is 1.
  if (HBITMAP picture = sequence.KindImages(nKind, kCheckStates, states)) {
    if (check->CreateCheck(sequence.Text(nTextId), rect, pParent, id, 0)) {
      check->SetCheckBitmaps(picture, states[0], states[1], states[2], states[3], states[4], CSkinButton::kImageLeft,
                             nullptr);
      sequence.ApplyFont(*check, id, pParent);
    }
  }
  pSlot = check.release();
  return 1;
}
