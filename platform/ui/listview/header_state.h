// The header control's state, shared by its files. Internal.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/controls/control_support.h"
#include "platform/ui/listview/held_state.h"
#include "platform/ui/listview/header.h"

namespace dvr::hdr {

struct Item {
  int width = 0;
  std::string text;
  int fmt = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  HBITMAP bitmap = nullptr;
  int image = 0;
};

enum class Mode { kIdle, kPress, kTrack, kDrag };

struct State : views::HeldState {
  std::vector<Item> items;
  std::vector<int> order;  // display position -> item index
  Mode mode = Mode::kIdle;
  int hot = -1;            // the item pressed, tracked or dragged
  POINT pressAt{};
  int trackStartWidth = 0;
  HANDLE images = nullptr;  // an image list (HDM_SETIMAGELIST), not owned
};

State* Of(HWND hwnd);
// The item's rectangle in client coordinates (display order applies).
RECT ItemRect(const State& s, int index);
// HHT_ flags and the item under the point (-1 for none).
int HitTest(const State& s, POINT pt, UINT* flags);
// Sends an NMHEADER; the parent's answer.
LRESULT SendHeaderNotify(State& s, UINT code, int item, int button, HDITEM* proposed);
void Paint(State& s, WPARAM wParam);
LRESULT OnMouse(State& s, UINT message, WPARAM wParam, LPARAM lParam);

inline constexpr int kDividerSlop = 4;  // pixels either side of a divider that grab it

}  // namespace dvr::hdr
