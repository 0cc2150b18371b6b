// CGdiHolder: the control factory a page or popup embeds. Each operation
// builds one skinned control from its skin id in the order SkinSequence
// describes and stores it in the page's slot; the page owns what the slot
// points to and deletes it when it destroys its controls.
//
// Results: 1, except 0 when the slot was already filled and the skin no
// longer has the id. CreateSkinCheckBox answers 1 only when it built a
// control. An id the skin lacks leaves the slot null; a kind the skin has
// no picture for gives an object without a window.
//
// The holder owns one font: the skin font of the list it builds, which
// lives as long as the holder (the page). A second list of the same page
// shares that font rather than freeing it under the first.
//
// Threads: the page's thread.
#pragma once

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/controls/skin_kind.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"

class CGdiHolder {
 public:
  // The skin asked: null for the loaded skin's page ids (set 0).
  explicit CGdiHolder(corvane::controls::SkinSource* pSkin = nullptr);
  ~CGdiHolder();
  CGdiHolder(const CGdiHolder&) = delete;
  CGdiHolder& operator=(const CGdiHolder&) = delete;

  // Panel with the kind-11 pattern, caption at (10, 10) and a border when
  // the skin gives the id exactly one value and it is nonzero.
  int CreateSkinPanel(CSkinPanel*& pSlot, UINT nId, UINT nTextId, CWnd* pParent);
  // Push button drawn only from the id's normal and pressed images in the
  // page picture; no caption, no font.
  int CreateSkinImageButton(CSkinButton*& pSlot, UINT nId, CWnd* pParent);
  // Push button with caption and the kind-0 images, stretched.
  int CreateSkinButton(CSkinButton*& pSlot, UINT nId, UINT nTextId, CWnd* pParent);
  // Combo box with the three images of `nKind`; only a skin font is applied.
  int CreateSkinCombo(CSkinCombo*& pSlot, UINT nId, int nKind, CWnd* pParent);
  int CreateSkinCombo(CSkinCombo*& pSlot, UINT nId, corvane::controls::SkinKind kind, CWnd* pParent) {
    return CreateSkinCombo(pSlot, nId, corvane::controls::KindNumber(kind), pParent);
  }
  // Report list with the kind-5 images, full-row select, header drag and
  // grid lines.
  int CreateSkinList(CSkinList*& pSlot, UINT nId, CWnd* pParent);
  // Transparent left-aligned label in the skin's text colour.
  int CreateSkinStatic(CSkinStatic*& pSlot, UINT nId, UINT nTextId, CWnd* pParent);
  // Edit box scrolling sideways, no character filter.
  int CreateSkinEdit(CSkinEdit*& pSlot, UINT nId, CWnd* pParent);
  // Auto check box with the five check images of `nKind`, image at the left.
  int CreateSkinCheckBox(CSkinButton*& pSlot, UINT nId, int nKind, UINT nTextId, CWnd* pParent);
  int CreateSkinCheckBox(CSkinButton*& pSlot, UINT nId, corvane::controls::SkinKind kind, UINT nTextId,
                         CWnd* pParent) {
    return CreateSkinCheckBox(pSlot, nId, corvane::controls::KindNumber(kind), nTextId, pParent);
  }

  // The skin the holder builds from.
  corvane::controls::SkinSource& Skin() const;

  // The list font built so far (null before any).
  HFONT GetFontHandle() const { return static_cast<HFONT>(m_Font.GetSafeHandle()); }

 private:
  corvane::controls::SkinSource* m_pSkin;
  CFont m_Font;
};

namespace corvane::controls {

// What a page or popup builds its controls with: the page picture of skin
// set `skinSet` is asked once before the first control (the rule of
// SkinSequence for a page that builds), and the factory builds from the
// same set.
struct SkinnedBuild {
  explicit SkinnedBuild(int skinSet) : skin(EngineSkin(skinSet)), holder(&EngineSkin(skinSet)) {
    skin.PagePicture();
  }
  SkinSequence skin;
  CGdiHolder holder;
};

}  // namespace corvane::controls
