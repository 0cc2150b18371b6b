// What the viewer's layout tests share: the description of the viewer's
// own controls for the layout check, and the check of one window.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/layout_check.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_image_button.h"

namespace lyskor::testing {

// The findings accepted for now, each with its reason.
inline const std::vector<std::string> kAccepted = {
};

// The skin draws the image buttons, their captions included (the default
// skins' own test measures those); the button window itself has no text.
inline bool Describe(HWND hwnd, dvr::testing::LayoutControl* c) {
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (auto* button = dynamic_cast<CSkinImageButton*>(wnd)) {
    c->isButton = true;
    c->hasPicture = !SkinRect(button->SkinId()).IsRectEmpty();
    return true;
  }
  return false;
}

// Looks at the window once what the viewer still has to do is done.
inline void Expect(HWND window, const std::string& name) {
  dvr::testing::HandleWaitingMessages();
  const std::vector<std::string> findings = dvr::testing::CheckLayout(window, name, Describe);
  dvr::testing::SaveToGallery(window, "lyskor-" + name);
  for (const std::string& f : dvr::testing::WithoutAccepted(findings, kAccepted)) ADD_FAILURE() << f;
}

}  // namespace lyskor::testing
