// What the class library's tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/mfc.h"

namespace dvr::mfc::testing {

// Leaves the thread's queue empty and its temporary objects freed, so that
// one test's leftovers never reach the next test on the same thread.
class MfcTest : public ::testing::Test {
 protected:
  void TearDown() override {
    MSG msg;
    while (::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    }
    CWnd::DeleteTempMap();
  }
};

// A plain top-level window of a class of this library, not bound to any
// object.
inline HWND MakePlainWindow(HWND parent = HWND(), int id = 0, DWORD style = 0) {
  return ::CreateWindowEx(0, AfxRegisterWndClass(0), "plain", style | (parent ? WS_CHILD : 0), 0, 0, 50, 20, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

inline LPARAM HwndParam(HWND hwnd) { return static_cast<LPARAM>(static_cast<std::uint32_t>(hwnd)); }

}  // namespace dvr::mfc::testing
