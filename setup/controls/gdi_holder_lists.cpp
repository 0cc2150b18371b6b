// The factory's combo box, list and edit: the controls whose font reaches
// them as a window message rather than through a font of their own.
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_sequence.h"

using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;

namespace {

constexpr int kComboStates = 3;
constexpr DWORD kComboStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL;
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS;
// Full-row select, header drag and drop, grid lines.
constexpr LPARAM kListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES;

// WM_SETFONT passes the handle but not its ownership, so the font must outlive the control; TRUE
// asks for a redraw at once.
void SendFont(CWnd& control, HFONT font) {
  control.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

int CGdiHolder::CreateSkinCombo(CSkinCombo*& pSlot, UINT nId, int nKind, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinCombo& combo) {
    const CRect rect = sequence.Rect(id);
    const RECT* states[kComboStates];
    HBITMAP picture = sequence.KindImages(nKind, kComboStates, states);
    if (!picture) return;
    if (!combo.Create(kComboStyle, rect, pParent, id)) return;
    combo.SetBitmaps(picture, states[0], states[1], states[2]);
    LOGFONT font{};
    // There is no fallback to the parent's font here, unlike the list and the edit: without a skin
    // font the combo is left as it was created.
    if (sequence.SkinFont(id, &font)) combo.SetFontIndirect(&font, TRUE);
  });
}

int CGdiHolder::CreateSkinList(CSkinList*& pSlot, UINT nId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinList& list) {
    const CRect rect = sequence.Rect(id);
    const RECT* states[CSkinList::kImageCount];
    HBITMAP picture = sequence.KindImages(corvane::controls::SkinKind::kList, CSkinList::kImageCount, states);
    if (!picture) return;
    if (!list.Create(kListStyle, rect, pParent, id, picture, states)) return;
    list.SendMessage(WM_SETREDRAW, TRUE);
    // A mask of 0 applies the whole style value, so the list ends with exactly these three bits:
    // 0x20 + 0x10 + 0x01 = 0x31.
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, kListExtendedStyle);
    LOGFONT font{};
    if (sequence.SkinFont(id, &font)) {
      // Created for the first list with a skin font and then kept, so a later list gets the same
      // handle whatever its own skin font says. Recreating it would free a font that the earlier
      // list still draws with.
      if (!m_Font.GetSafeHandle()) m_Font.CreateFontIndirect(&font);
      SendFont(list, static_cast<HFONT>(m_Font.GetSafeHandle()));
    } else if (CFont* parentFont = SkinSequence::ParentFont(pParent)) {
      // The parent's font is borrowed, not stored in m_Font, so GetFontHandle stays null when no
      // list had a skin font.
      SendFont(list, static_cast<HFONT>(parentFont->GetSafeHandle()));
    }
  });
}

int CGdiHolder::CreateSkinEdit(CSkinEdit*& pSlot, UINT nId, CWnd* pParent) {
  SkinSequence sequence(Skin());
  const UINT id = SkinSequence::SkinId(nId);
  return FillSkinSlot(sequence, pSlot, id, [&](CSkinEdit& edit) {
    const CRect rect = sequence.Rect(id);
    // An edit asks for no picture, so once the skin has the id, a failing Create is what leaves
    // the object without a window.
    if (!edit.Create(ES_AUTOHSCROLL, rect, pParent, id, 0)) return;
    LOGFONT font{};
    if (sequence.SkinFont(id, &font)) {
      edit.SetFontIndirect(&font, TRUE);
    } else if (CFont* parentFont = SkinSequence::ParentFont(pParent)) {
      edit.SetFont(parentFont, TRUE);
    }
  });
}
