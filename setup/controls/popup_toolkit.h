// The popups' toolkit beside the control factory (CGdiHolder): controls
// placed by the popup's own layout rather than at the skin's rectangle,
// radio buttons, the edits whose styles the factory does not make, and the
// plain background a popup paints. Each follows
// the creation sequence (SkinSequence): the kind's picture and state
// images, the caption, the skin font of `fontId`, else the parent's font.
//
// Each returns the new control, owned by the caller, or null when the
// skin has no picture for the control's kind (nothing is built then).
//
// The small state helpers skip a control that is null or has no window,
// as the popups' operations skip controls that were not created.
//
// Threads: the popup's GUI thread.
#pragma once

#include <initializer_list>

#include "platform/mfc.h"
#include "setup/controls/delete_control.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/controls/skin_kind.h"
#include "setup/controls/skin_sequence.h"

class CGdiHolder;

namespace corvane::controls {

// A push button with `caption`, stretched images of kind 0.
CSkinButton* MakePushButton(SkinSequence& skin, UINT id, const char* caption, const CRect& rect,
                            CWnd* parent, UINT fontId);
// An automatic check box (group value 0) with the five images of `kind`.
CSkinButton* MakeCheckBox(SkinSequence& skin, UINT id, SkinKind kind, const char* caption, const CRect& rect,
                          CWnd* parent, UINT fontId);
// An automatic radio button of `group` with the five images of kind 2.
CSkinButton* MakeRadio(SkinSequence& skin, UINT id, const char* caption, const CRect& rect, CWnd* parent,
                       int group, UINT fontId);
// A panel without caption with the pattern of `kind`, framed when the
// skin gives `id` exactly one value and it is not 0.
CSkinPanel* MakePanel(SkinSequence& skin, UINT id, const CRect& rect, CWnd* parent,
                      SkinKind kind = SkinKind::kPanel);
// The window style of a skin's panel `id`: framed when the skin gives `id`
// exactly one value and it is not 0.
DWORD PanelStyle(SkinSource& skin, int id);

// A radio button at the skin's rectangle of `id` with the text of
// `textId`, only when the skin defines `id` (null otherwise).
CSkinButton* MakeSkinRadio(SkinSequence& skin, UINT id, UINT textId, CWnd* parent, int group);
// A push button at the skin's rectangle of `id` with the text of
// `textId` and the font of `id`, made even when the skin lacks `id` (then
// at an empty rectangle, still there for the keys that press it).
CSkinButton* MakeSkinPushButton(SkinSequence& skin, UINT id, UINT textId, CWnd* parent);
// The skin's horizontal scroll bar (the slider kind's four images) at the
// skin's rectangle of `id`, only when the skin defines `id`.
CSkinHScrollBar* MakeSkinScrollBar(SkinSequence& skin, UINT id, CWnd* parent);

// The factory's combo of `id` (kind kCombo) whose list scrolls, for lists
// longer than the drop-down shows.
CSkinCombo* MakeScrollingCombo(CGdiHolder& factory, UINT id, CWnd* parent);

// A schedule matrix's cells: the colour they start with and how many.
struct MatrixCells {
  COLORREF start;
  int rows;
  int columns;
};
// Its captions ('|'-separated) and the colour a drag paints.
struct MatrixCaptions {
  const char* columns;
  const char* rows;
  COLORREF paint;
};
// A schedule matrix at `rect` with the matrix kind's two images; the
// skin's two values for `id` are its headings' width and height (else 30
// each). Null when the skin has no matrix picture.
CScheduleCtrl* MakeScheduleMatrix(SkinSequence& skin, UINT id, const CRect& rect, CWnd* parent,
                                  const MatrixCells& cells, const MatrixCaptions& captions);

// Sends each control that has a window beneath its siblings, in order: a
// panel that frames controls made after it would otherwise cover them.
void PutBeneath(std::initializer_list<CWnd*> controls);

BOOL IsTicked(const CWnd* button);
void SetTicked(CWnd* button, BOOL ticked);
void EnableControl(CWnd* control, BOOL enable);
// A control's window text ("" without a window), and setting it.
CString TextOf(CWnd* control);
void SetTextOf(CWnd* control, const char* text);
// A combo's selection (CB_ERR without a window), and selecting an item.
int SelectionOf(CComboBox* combo);
void SetSelectionOf(CComboBox* combo, int index);

// A popup's WM_PAINT: the client area filled with the background colour,
// or left as it is when the skin gave none.
void PaintBackground(CWnd* window, BOOL bHasColor, COLORREF color);

// The single value the skin gives `id` (a background colour), when it
// gives exactly one.
bool SingleSkinValue(SkinSource& skin, int id, COLORREF* value);

// The colour the skin gives `id` as its one value, else `fallback`.
COLORREF BackgroundColour(SkinSource& skin, int id, COLORREF fallback);

// An edit at the skin's rectangle for `id` with `style` (ES_AUTOHSCROLL,
// ES_NUMBER, ES_PASSWORD as the popup wants) and the skin's font of the id;
// nothing when the slot is filled or the skin lacks the id.
void CreatePopupEdit(SkinSource& skin, CSkinEdit*& slot, int id, DWORD style, CWnd* parent);

}  // namespace corvane::controls
