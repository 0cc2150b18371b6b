// Test support for dialogs: a modal dialog that runs a list of
// steps once it is up, each step after everything the previous one caused
// (injected input included) has been handled.
#pragma once

#include <functional>
#include <vector>

#include "platform/mfc.h"

namespace dvr::testing {

inline constexpr UINT kNextStep = WM_APP + 0x3F0;
// DoModal's answer when the steps ran out with the dialog still open.
inline constexpr int kStayedOpen = 99;

template <class Dialog>
class Scripted : public Dialog {
 public:
  using Dialog::Dialog;
  std::vector<std::function<void(Scripted&)>> steps;

  // Called by a step: the same step runs again in a short while (a step
  // that waits for its window to finish what a nested loop is doing). A
  // timer brings it back, so the queue runs empty meanwhile and the
  // nested loop's own wait gets its turn.
  void RunAgainLater() {
    if (next_ > 0) --next_;
    again_ = true;
  }

  // Screen point of a client point.
  CPoint Screen(int x, int y) {
    CPoint p(x, y);
    this->ClientToScreen(&p);
    return p;
  }

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = Dialog::OnInitDialog();
    this->ShowWindow(SW_SHOW);
    this->UpdateWindow();
    ::SetForegroundWindow(this->m_hWnd);
    this->PostMessage(kNextStep);
    return result;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TIMER && wParam == kStepTimer) {
      this->KillTimer(kStepTimer);
      this->PostMessage(kNextStep);
      return 0;
    }
    if (message != kNextStep) return Dialog::WindowProc(message, wParam, lParam);
    if (next_ < steps.size()) {
      steps[next_++](*this);
      if (!this->GetSafeHwnd()) return 0;
      if (again_) {
        again_ = false;
        this->SetTimer(kStepTimer, kAgainMs, nullptr);
      } else {
        this->PostMessage(kNextStep);
      }
    } else {
      this->EndDialog(kStayedOpen);
    }
    return 0;
  }

 private:
  static constexpr UINT_PTR kStepTimer = 0x3F0;
  static constexpr UINT kAgainMs = 20;
  std::size_t next_ = 0;
  bool again_ = false;
};

}  // namespace dvr::testing
