// The window procedures of the standard control classes and the pieces
// they share across files. Internal to the controls.
#pragma once

#include <vector>

#include "platform/ui/controls/control_support.h"

namespace dvr::ctl {

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UpDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ToolTipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The windows whose dispatched mouse messages `tip` watches (its
// TTF_SUBCLASS tools); an empty list stops the watching.
void WatchToolWindows(HWND tip, const std::vector<HWND>& windows);

// The class name of the combo box's list.
inline constexpr const char* kComboListClass = "ComboLBox";

struct ButtonPaintState {
  int check;
  bool pushed;
  bool focused;
  HBITMAP image;
};
// Draws a button (not an owner-drawn one: that asks the parent) into `dc`.
void PaintButton(HWND hwnd, HDC dc, const ButtonPaintState& state);

// The flat theme's shades.
inline constexpr COLORREF kFrameColor = 0x00808080;    // frames of fields and buttons
inline constexpr COLORREF kPressedColor = 0x00C8C8C8;  // a pushed button's face

// Draws a bitmap at (x, y) in its own size.
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y);
SIZE BitmapSize(HBITMAP bitmap);

}  // namespace dvr::ctl
