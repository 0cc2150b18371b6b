/*
 * Builds popup controls from skin data and wraps everyday control calls so that they accept a null
 * pointer or a control without a window. A typical maker fetches the picture and state rectangles
 * for its kind, creates the control, then sets images and font. A unique_ptr holds the control
 * meanwhile, so a failed creation frees it and returns null, while success passes ownership to the
 * caller. The wrappers let a popup address controls the skin left out without checking each one.
 */
#include "setup/controls/popup_toolkit.h"

#include <memory>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"

namespace corvane::controls {
namespace {

constexpr int kPushStates = 4;
constexpr int kCheckStates = 5;
constexpr int kDefaultHeadingSize = 30;
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;

template <class Control>
void ApplyFont(SkinSequence& skin, Control& control, UINT fontId, CWnd* parent) {
  skin.ApplyFont(control, fontId, parent);
}

}  // namespace

CSkinButton* MakePushButton(SkinSequence& skin, UINT id, const char* caption, const CRect& rect,
                            CWnd* parent, UINT fontId) {
  const RECT* states[kPushStates];
  // The state rectangles are read only once a picture has come back, so a kind without one ends
  // here before any window is made.
  HBITMAP picture = skin.KindImages(SkinKind::kPush, kPushStates, states);
  if (!picture) return nullptr;
  auto button = std::make_unique<CSkinButton>();
  if (!button->Create(caption, rect, parent, id)) return nullptr;
  button->SetBitmaps(picture, states[0], states[1], states[2], states[3], nullptr, nullptr, CSkinButton::kStretch);
  ApplyFont(skin, *button, fontId, parent);
  return button.release();
}

// The caller picks the kind, so one maker serves tick boxes of different looks; each needs five
// state images.
CSkinButton* MakeCheckBox(SkinSequence& skin, UINT id, SkinKind kind, const char* caption, const CRect& rect,
                          CWnd* parent, UINT fontId) {
  const RECT* states[kCheckStates];
  HBITMAP picture = skin.KindImages(kind, kCheckStates, states);
  if (!picture) return nullptr;
  auto check = std::make_unique<CSkinButton>();
  if (!check->CreateCheck(caption, rect, parent, id, 0)) return nullptr;
  check->SetCheckBitmaps(picture, states[0], states[1], states[2], states[3], states[4], CSkinButton::kImageLeft,
                         nullptr);
  ApplyFont(skin, *check, fontId, parent);
  return check.release();
}

// Built like a check box, but with the radio images and with the group handed to CreateRadio.
CSkinButton* MakeRadio(SkinSequence& skin, UINT id, const char* caption, const CRect& rect, CWnd* parent,
                       int group, UINT fontId) {
  const RECT* states[kCheckStates];
  HBITMAP picture = skin.KindImages(SkinKind::kRadio, kCheckStates, states);
  if (!picture) return nullptr;
  auto radio = std::make_unique<CSkinButton>();
  if (!radio->CreateRadio(caption, rect, parent, id, group)) return nullptr;
  radio->SetCheckBitmaps(picture, states[0], states[1], states[2], states[3], states[4], CSkinButton::kImageLeft,
                         nullptr);
  ApplyFont(skin, *radio, fontId, parent);
  return radio.release();
}

CSkinPanel* MakePanel(SkinSequence& skin, UINT id, const CRect& rect, CWnd* parent, SkinKind kind) {
  const RECT* piece[1];
  HBITMAP picture = skin.KindImages(kind, 1, piece);
  if (!picture) return nullptr;
  const DWORD style = PanelStyle(skin.Skin(), static_cast<int>(id));
  auto panel = std::make_unique<CSkinPanel>();
  if (!panel->Create(nullptr, "", style, rect, parent, id)) return nullptr;
  panel->SetBitmap(picture, piece[0]);
  return panel.release();
}

// The skin's single value for the id acts as a switch: any value but 0 adds WS_BORDER. With no
// value, or with several, the panel stays without a border.
DWORD PanelStyle(SkinSource& skin, int id) {
  COLORREF border = 0;
  return kPanelStyle | (SingleSkinValue(skin, id, &border) && border ? WS_BORDER : 0);
}

// The one id selects the definition, the rectangle and the font; only the caption has its own.
// Null means the skin does not define the radio.
CSkinButton* MakeSkinRadio(SkinSequence& skin, UINT id, UINT textId, CWnd* parent, int group) {
  if (!skin.Defines(id)) return nullptr;
  return MakeRadio(skin, id, skin.Text(textId), skin.Rect(id), parent, group, id);
}

CSkinButton* MakeSkinPushButton(SkinSequence& skin, UINT id, UINT textId, CWnd* parent) {
  return MakePushButton(skin, id, skin.Text(textId), skin.Rect(id), parent, id);
}

CSkinHScrollBar* MakeSkinScrollBar(SkinSequence& skin, UINT id, CWnd* parent) {
  if (!skin.Defines(id)) return nullptr;
  // Starts as nulls because the picture is not checked here: Create receives whatever KindImages
  // returned, and its result decides.
  const RECT* states[4] = {};
  HBITMAP picture = skin.KindImages(SkinKind::kSlider, 4, states);
  auto bar = std::make_unique<CSkinHScrollBar>();
  if (!bar->Create(WS_CHILD | WS_VISIBLE, skin.Rect(id), parent, id, picture, states[0], states[1], states[2],
                   states[3])) {
    return nullptr;
  }
  return bar.release();
}

// The factory fills the pointer, which starts as null in case it makes nothing. A combo without a
// window is returned as it is, only without the scroll bar style.
CSkinCombo* MakeScrollingCombo(CGdiHolder& factory, UINT id, CWnd* parent) {
  CSkinCombo* combo = nullptr;
  factory.CreateSkinCombo(combo, id, SkinKind::kCombo, parent);
  if (combo && combo->GetSafeHwnd()) combo->ModifyStyle(0, WS_VSCROLL);
  return combo;
}

CScheduleCtrl* MakeScheduleMatrix(SkinSequence& skin, UINT id, const CRect& rect, CWnd* parent,
                                  const MatrixCells& cells, const MatrixCaptions& captions) {
  int headingWidth = kDefaultHeadingSize;
  int headingHeight = kDefaultHeadingSize;
  const int skinId = static_cast<int>(id);
  // Only exactly two values count as width and height of the headings; with one or three, both
  // stay at 30.
  if (skin.Skin().ValueCount(skinId) == 2) {
    headingWidth = skin.Skin().Value(skinId, 0);
    headingHeight = skin.Skin().Value(skinId, 1);
  }
  const RECT* states[2] = {};
  HBITMAP picture = skin.KindImages(SkinKind::kMatrix, 2, states);
  auto matrix = std::make_unique<CScheduleCtrl>();
  // The picture is tested first, so Create is not called without one; either failure frees the
  // matrix and returns null.
  if (!picture || !matrix->Create(rect, parent, id, headingWidth, headingHeight, picture, states[0], states[1],
                                  cells.start, cells.rows, cells.columns)) {
    return nullptr;
  }
  matrix->SetCaptions(captions.columns, captions.rows);
  matrix->SetPaintColor(captions.paint);
  skin.ApplyFont(*matrix, id, parent);
  return matrix.release();
}

// Each control goes to the very bottom in turn, so the last one listed ends lowest: after {a, b},
// b lies beneath a. Position, size and activation stay as they are.
void PutBeneath(std::initializer_list<CWnd*> controls) {
  for (CWnd* control : controls) {
    if (control && control->GetSafeHwnd()) {
      control->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

// A missing control reads as not ticked, and so does the indeterminate state, since only
// BST_CHECKED counts.
BOOL IsTicked(const CWnd* button) {
  if (!button || !button->GetSafeHwnd()) return FALSE;
  return const_cast<CWnd*>(button)->SendMessage(BM_GETCHECK) == BST_CHECKED;
}

void SetTicked(CWnd* button, BOOL ticked) {
  if (button && button->GetSafeHwnd()) button->SendMessage(BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED);
}

void EnableControl(CWnd* control, BOOL enable) {
  if (control && control->GetSafeHwnd()) control->EnableWindow(enable);
}

void PaintBackground(CWnd* window, BOOL bHasColor, COLORREF color) {
  // Constructed before the early return because it validates the update region; without it Windows
  // would keep sending WM_PAINT to a window that has no colour.
  CPaintDC dc(window);
  if (!bHasColor) return;
  CRect client;
  window->GetClientRect(&client);
  dc.FillSolidRect(&client, color);
}

// On false the target is left untouched. BackgroundColour relies on this: it stores the fallback
// first and lets a single skin value replace it.
bool SingleSkinValue(SkinSource& skin, int id, COLORREF* value) {
  if (skin.ValueCount(id) != 1) return false;
  *value = static_cast<COLORREF>(skin.Value(id, 0));
  return true;
}

// A missing control gives an empty text, which the caller cannot tell from an empty field.
CString TextOf(CWnd* control) {
  CString text;
  if (control && control->GetSafeHwnd()) control->GetWindowText(text);
  return text;
}

void SetTextOf(CWnd* control, const char* text) {
  if (control && control->GetSafeHwnd()) control->SetWindowText(text);
}

// CB_ERR stands both for a missing combo and for one with nothing selected.
int SelectionOf(CComboBox* combo) { return combo && combo->GetSafeHwnd() ? combo->GetCurSel() : CB_ERR; }

void SetSelectionOf(CComboBox* combo, int index) {
  if (combo && combo->GetSafeHwnd()) combo->SetCurSel(index);
}

COLORREF BackgroundColour(SkinSource& skin, int id, COLORREF fallback) {
  COLORREF colour = fallback;
  SingleSkinValue(skin, id, &colour);
  return colour;
}

// Fills the caller's pointer by reference. A slot already filled is kept, so a repeated call makes
// no second edit, and an id the skin does not define leaves the slot as it was.
void CreatePopupEdit(SkinSource& skin, CSkinEdit*& slot, int id, DWORD style, CWnd* parent) {
  if (slot || !skin.Defines(id)) return;
  CRect rect;
  skin.GetRect(id, &rect);
  auto* edit = new CSkinEdit;
  edit->Create(ES_LEFT | style, rect, parent, id, 0);
  LOGFONT font{};
  // The font is set only if the skin has one for this id and can deliver it; otherwise the edit
  // keeps the font it was created with.
  if (skin.HasFont(id) && skin.GetFont(id, &font)) edit->SetFontIndirect(&font, FALSE);
  slot = edit;
}

}  // namespace corvane::controls
