// The state of one edit control and the geometry its painting and its
// mouse handling share. Internal to the controls.
#pragma once

#include <string>

#include "platform/ui/controls/control_support.h"
#include "platform/ui/controls/edit_text.h"
#include "platform/ui/controls/edit_undo.h"

namespace dvr::ctl {

struct EditState : ControlState {
  EditText model;
  EditUndo undo;
  int xOffset = 0;    // pixels scrolled to the left
  int firstLine = 0;  // top visible line (multi-line)
  int leftMargin = 2;
  int rightMargin = 2;
  char passwordChar = '*';
  bool modified = false;
  bool focused = false;
  bool selecting = false;  // mouse drag in progress
  HWND combo;              // the combo box this edit is the field of
};

// The system clipboard's text (CF_TEXT), for cut, copy and paste.
void WriteClipboardText(HWND owner, const std::string& text);
std::string ReadClipboardText(HWND owner);

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry (client coordinates) of the edit as it is now.
struct EditLayout {
  RECT format;  // where text goes: the client area less the margins
  int lineHeight;
  int visibleLines;
};
EditLayout LayoutOf(const EditState& s);
// What is shown of text[begin, end): the text, or password characters.
std::string Shown(const EditState& s, std::size_t begin, std::size_t end);
POINT PosFromChar(const EditState& s, std::size_t pos);
std::size_t CharFromPos(const EditState& s, POINT point);
// Scrolls so that the caret is visible; true when the view moved.
bool ScrollToCaret(EditState& s);
void PlaceCaret(const EditState& s);
void PaintEdit(EditState& s, WPARAM wParam);

}  // namespace dvr::ctl
