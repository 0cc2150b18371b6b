// Test support: a page's popups opened one over the other and confirmed
// from the top down, as the operator does to save through them, for the
// pages' scripted tests (dialog_test_support.h's Scripted).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/mfc.h"
#include "platform/testing/control_driver.h"

namespace corvane::testing {

// One popup of a chain: what the window below does to open it (the page,
// for the first), its OK, and for a popup whose OK stores without closing,
// the button that then closes it (0: none).
struct ChainedPopup {
  std::function<void(CWnd* below)> open;
  UINT ok;
  UINT close = 0;
};

// Adds to `page`'s steps the opening of `chain`, each popup over the one
// before, and its confirmation from the top. Bounded: a popup that does not
// come up or does not close fails the case instead of holding the test.
// `chain` must live until the page's DoModal returns.
template <class Page>
void AddPopupChain(Page& page, const std::vector<ChainedPopup>& chain) {
  constexpr int kMaxTries = 250;  // of 20 ms each
  auto windows = std::make_shared<std::vector<HWND>>();
  auto tries = std::make_shared<int>(0);
  for (const ChainedPopup& level : chain) {
    page.steps.push_back([&level, windows](Page& p) {
      level.open(windows->empty() ? static_cast<CWnd*>(&p) : CWnd::FromHandle(windows->back()));
    });
    page.steps.push_back([&level, windows, tries](Page& p) {
      const HWND active = ::GetActiveWindow();
      CWnd* popup = CWnd::FromHandle(active);
      const HWND below = windows->empty() ? p.m_hWnd : windows->back();
      // A resource dialog shows itself once its loop first idles.
      if (active == below || !popup || !popup->GetDlgItem(static_cast<int>(level.ok)) || !popup->IsWindowVisible()) {
        if (++*tries < kMaxTries) return p.RunAgainLater();
        ADD_FAILURE() << "a popup or its OK did not come up";
        return;
      }
      *tries = 0;
      windows->push_back(active);
    });
  }
  for (size_t n = chain.size(); n-- > 0;) {
    const ChainedPopup& level = chain[n];
    page.steps.push_back([&level, n, windows](Page&) {
      if (windows->size() != n + 1) return;
      dvr::testing::ClickOn(CWnd::FromHandle(windows->back())->GetDlgItem(static_cast<int>(level.ok)));
    });
    if (level.close) {
      page.steps.push_back([&level, n, windows](Page&) {
        if (windows->size() != n + 1 || !::IsWindow(windows->back())) return;
        dvr::testing::ClickOn(CWnd::FromHandle(windows->back())->GetDlgItem(static_cast<int>(level.close)));
      });
    }
    page.steps.push_back([windows, tries](Page& p) {
      if (windows->empty()) return;
      if (::IsWindow(windows->back())) {
        if (++*tries < kMaxTries) return p.RunAgainLater();
        ADD_FAILURE() << "a popup stayed open after its OK";
        if (auto* popup = dynamic_cast<CDialog*>(CWnd::FromHandle(windows->back()))) popup->EndDialog(IDCANCEL);
      }
      *tries = 0;
      windows->pop_back();
    });
  }
}

}  // namespace corvane::testing
