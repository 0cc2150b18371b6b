// What the grid's tests share: a host window that records the grid's
// notifications and answers its display requests, a grid attached to a
// custom control of that host as a dialog attaches it, and a fixed font.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/ui/ui_test_support.h"
#include "setup/controls/grid/grid_ctrl.h"

namespace grid_testing {

struct HeardNotify {
  HWND from;
  UINT_PTR id;
  int code;
  int row;
  int col;
  CString text;      // LVN_GETDISPINFO / end-of-edit records
  UINT state = 0;    // LVN_GETDISPINFO: the state the grid asked with
  LPARAM lParam = 0;
  GridCellRange range;  // LVN_ODCACHEHINT
};

// A top-level window that records every WM_NOTIFY it receives and
// answers LVN_GETDISPINFO with the text "r<row>c<col>".
class Host {
 public:
  explicit Host(int width = 320, int height = 200);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  HWND hwnd() const { return hwnd_; }
  // A custom control of class "MFCGridCtrl" at the given place.
  HWND AddGridWindow(int x, int y, int w, int h, int id = 1011);
  std::vector<int> Codes() const;
  int Count(int code) const;

  std::vector<HeardNotify> heard;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_;
};

// A 16 x 16 image of one colour added to a list the caller keeps.
void AddImage(CImageList& list, COLORREF colour);
// Runs a whole print job on a PDF printer DC writing <DVR_ROOT>/<file>, as
// the print loop of a view does (at most 19 pages); answers the texts of
// each page and sets *pMaxPage to the page count the grid gave.
std::vector<std::vector<std::string>> PrintJob(CGridCtrl& grid, const std::string& file, UINT* pMaxPage);
// A fixed font for measurements and pictures.
LOGFONT TestFont(int height = -12, int escapement = 0);
// Attaches the grid to a custom control of the host at (10, 10) with the
// given size, gives it the 11-pixel test font (kept in `font`), column 0
// 40 pixels wide and the others 80, rows 22 high, "alpha" in cell (1, 1)
// as the focus cell, no modified marks, and forgets what the host heard.
void AttachForInput(CGridCtrl& grid, Host& host, CFont& font, int width, int height);
// Handles every waiting message, painting included.
void Pump();
// Keys and text as a person types them, then the messages they caused.
inline void Press(BYTE vk) {
  dvr::inject::PressKey(vk);
  Pump();
}
inline void Type(const std::string& text) {
  dvr::inject::TypeText(text);
  Pump();
}

}  // namespace grid_testing
