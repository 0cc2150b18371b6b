// Test support: a section page as the operator reaches it, from the
// launcher's section button and from the setup frame, for the pages' tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/control_driver.h"
#include "platform/testing/dialog_test_support.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/dlg_launcher.h"
#include "setup/core/windows/dlg_setup_main.h"

namespace corvane::testing {

// The text a skinned label draws (its window text may say otherwise).
inline std::string DrawnText(CWnd* w) {
  auto* label = dynamic_cast<CSkinStatic*>(w);
  if (!label) return "<not a label>";
  CString text;
  label->GetText(text);
  return text.GetString();
}

// The launcher's `sectionButton` opens a page of type `Page`, which `check`
// looks at once it is up; the command `close` ends it, and the launcher
// shows no page any more.
template <class Page>
void ExpectLauncherOpens(UINT sectionButton, std::function<void(Page&)> check, UINT close = kPageCloseButtonId) {
  dvr::testing::Scripted<CDlgLauncher> launcher;
  bool opened = false;
  launcher.steps = {
      [sectionButton](auto& l) { dvr::testing::ClickOn(l.GetButton(sectionButton)); },
      [&](auto& l) {
        // Runs inside the page's modal loop.
        auto* page = dynamic_cast<Page*>(l.GetPage());
        if (!page || !page->GetSafeHwnd()) return l.RunAgainLater();
        opened = true;
        check(*page);
        page->SendMessage(WM_COMMAND, close);
      },
      [](auto& l) { EXPECT_EQ(l.GetPage(), nullptr); },
  };
  EXPECT_EQ(launcher.DoModal(), dvr::testing::kStayedOpen);
  EXPECT_TRUE(opened);
}

// The launcher opens the page as ExpectLauncherOpens tells; the frame
// opened on `section` shows such a page as its child, its status line
// saying `title`.
template <class Page>
void ExpectLauncherAndFrameOpen(UINT sectionButton, int section, const std::string& title,
                                std::function<void(Page&)> check) {
  ExpectLauncherOpens<Page>(sectionButton, check);
  theApp.m_nStartSection = section;
  dvr::testing::Scripted<CDlgSetupMain> frame;
  frame.steps = {
      [section](auto& f) { f.OpenSection(section); },
      [&title](auto& f) {
        auto* page = dynamic_cast<Page*>(f.GetPage());
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->GetStyle() & WS_CHILD);
        EXPECT_EQ(DrawnText(f.GetDlgItem(kFrameStatusTextId)), title);
      },
  };
  EXPECT_EQ(frame.DoModal(), dvr::testing::kStayedOpen);
}

}  // namespace corvane::testing
