// What the tests of the edit-family controls share: a top-level parent
// window that hears the controls' -552 notifications, input as a person
// gives it, and pixels of what a window shows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/input_injection.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"

namespace corvane::edits_testing {

// A visible top-level window that records the -552 notifications it gets
// (the window each came from).
class CNotifyParent : public CWnd {
 public:
  CNotifyParent();
  ~CNotifyParent() override;
  std::vector<HWND> heard;
  int HeardFrom(const CWnd* from) const;

  // WM_HSCROLL / WM_VSCROLL that reached this window.
  struct Scroll {
    UINT message;
    int code;
    int pos;
    HWND from;
  };
  std::vector<Scroll> scrolls;
  int ScrollCount(int code) const;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class EditsTest : public ::testing::Test {
 protected:
  void TearDown() override;
  CNotifyParent parent;
};

// Handles the thread's waiting messages as the program's loop does: keys
// become characters, and the windows' PreTranslateMessage see them first.
void Pump();
void Click(CWnd& wnd, int x, int y);
void Press(BYTE vk);
void Type(const std::string& text);
// Gives the keyboard focus to the window, as a click in it would.
void Focus(CWnd& wnd);
// A pixel of what the window shows now (client coordinates), after its
// pending paints.
COLORREF PixelAt(CWnd& wnd, int x, int y);
using dvr::testing::TextOf;

// A picture whose pieces are solid colours, as a skin picture holds them.
class CTestPicture {
 public:
  CTestPicture(int width, int height);
  ~CTestPicture();
  void Fill(const RECT& piece, COLORREF color);
  HBITMAP Handle() const { return m_hBitmap; }

 private:
  HBITMAP m_hBitmap;
};

}  // namespace corvane::edits_testing
