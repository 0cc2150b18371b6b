// Test support for the POS popups: the default skin (network popups'
// test base), the control driver's hands on them, and the dialog a popup
// opened on top of itself.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/files/file_api.h"
#include "platform/mfc.h"
#include "platform/testing/control_driver.h"
#include "setup/controls/skin_source.h"
#include "setup/network/testing/popup_test_support.h"

namespace corvane::pos::testing {

using corvane::network::testing::PopupTest;
using corvane::network::testing::SetText;
using dvr::testing::Choose;
using dvr::testing::ClickOn;
using dvr::testing::Enabled;
using dvr::testing::TextOf;

// The folder "C:\pos" of the test's root made the current directory, as
// the program folder is where Pyrrin and Wendrel keep the device files.
inline void EnterDeviceFolder() {
  ASSERT_TRUE(CreateDirectory("C:\\pos", nullptr));
  ASSERT_TRUE(SetCurrentDirectory("C:\\pos"));
}

// A text of the loaded skin.
inline std::string SkinText(int id) { return corvane::controls::EngineSkin(0).Text(id); }

inline int ComboCount(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCount(); }
inline int ComboChoice(CWnd& dialog, int id) { return static_cast<CComboBox*>(dialog.GetDlgItem(id))->GetCurSel(); }

// The active window when it is a `Popup` (the dialog opened on top).
template <class Popup>
Popup* Nested() {
  return dynamic_cast<Popup*>(CWnd::FromHandle(::GetActiveWindow()));
}

}  // namespace corvane::pos::testing
