// Test support for the POS popups: the default skin (network popups'
// test base), combo choices and clicks by control id, and the dialog a
// popup opened on top of itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/files/file_api.h"
#include "platform/mfc.h"
#include "setup/controls/skin_source.h"
#include "setup/network/testing/popup_test_support.h"

namespace corvane::pos::testing {

using corvane::network::testing::Click;
using corvane::network::testing::PopupTest;
using corvane::network::testing::SetText;
using corvane::network::testing::Text;

// The folder "C:\pos" of the test's root made the current directory, as
// the program folder is where Pyrrin and Wendrel keep the device files.
inline void EnterDeviceFolder() {
  ASSERT_TRUE(CreateDirectory("C:\\pos", nullptr));
  ASSERT_TRUE(SetCurrentDirectory("C:\\pos"));
}

// A text of the loaded skin.
inline std::string SkinText(int id) { return corvane::controls::EngineSkin(0).Text(id); }

// Picks entry `index` of combo `id` as the operator would (the selection
// and its CBN_SELENDOK).
inline void Choose(CWnd& dialog, int id, int index) {
  auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id));
  ASSERT_NE(combo, nullptr);
  combo->SetCurSel(index);
  dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, CBN_SELENDOK), static_cast<LPARAM>(combo->GetSafeHwnd()));
}

inline int ComboCount(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCount(); }
inline int ComboChoice(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCurSel(); }
inline bool Enabled(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

// The active window when it is a `Popup` (the dialog opened on top).
template <class Popup>
Popup* Nested() {
  return dynamic_cast<Popup*>(CWnd::FromHandle(::GetActiveWindow()));
}

// A click in the middle of a control of another dialog.
inline void ClickOn(CWnd* control) {
  ASSERT_NE(control, nullptr);
  CRect r;
  control->GetWindowRect(&r);
  dvr::inject::Click(r.CenterPoint().x, r.CenterPoint().y);
}

}  // namespace corvane::pos::testing
