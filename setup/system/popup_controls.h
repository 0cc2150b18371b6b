// Building the skinned controls of subsystem 6's popups where the control
// factory (CGdiHolder) has no operation: controls placed by the popup's own
// layout rather than at the skin's rectangle, radio buttons, and the two
// buttons a popup makes whether or not the skin defines them. Each follows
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

#include "platform/mfc.h"
#include "setup/controls/skin_sequence.h"

class CSkinButton;
class CSkinPanel;

namespace corvane::system {

inline constexpr int kPushKind = 0;
inline constexpr int kCheckKind = 1;
inline constexpr int kRadioKind = 2;
inline constexpr int kPanelKind = 11;
inline constexpr int kComboKind = 6;

// A push button with `caption`, stretched images of kind 0.
CSkinButton* MakePushButton(controls::SkinSequence& skin, UINT id, const char* caption, const CRect& rect,
                            CWnd* parent, UINT fontId);
// An automatic check box (group value 0) with the five images of `kind`.
CSkinButton* MakeCheckBox(controls::SkinSequence& skin, UINT id, int kind, const char* caption, const CRect& rect,
                          CWnd* parent, UINT fontId);
// An automatic radio button of `group` with the five images of kind 2.
CSkinButton* MakeRadio(controls::SkinSequence& skin, UINT id, const char* caption, const CRect& rect, CWnd* parent,
                       int group, UINT fontId);
// A panel without caption with the pattern of `kind`, framed when the
// skin gives `id` exactly one value and it is not 0.
CSkinPanel* MakePanel(controls::SkinSequence& skin, UINT id, const CRect& rect, CWnd* parent,
                      int kind = kPanelKind);

// The same three at the skin's rectangle of `id`, only when the skin
// defines `id` (null otherwise).
CSkinButton* MakeSkinRadio(controls::SkinSequence& skin, UINT id, UINT textId, CWnd* parent, int group);

BOOL IsTicked(const CWnd* button);
void SetTicked(CWnd* button, BOOL ticked);
void EnableControl(CWnd* control, BOOL enable);
// A control's window text ("" without a window), and setting it.
CString TextOf(CWnd* control);
void SetTextOf(CWnd* control, const char* text);

// A popup's WM_PAINT: the client area filled with the background colour,
// or left as it is when the skin gave none.
void PaintBackground(CWnd* window, BOOL bHasColor, COLORREF color);

// The single value the skin gives `id` (a background colour), when it
// gives exactly one.
bool SingleSkinValue(controls::SkinSource& skin, int id, COLORREF* value);

}  // namespace corvane::system
