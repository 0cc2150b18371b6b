// Test support for the POS popups: the shared helpers of the pages' tests
// (setup/core/windows/popup_test_support.h) under this folder's test
// namespace, the device folder, and the loaded skin's texts and combos.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/files/file_api.h"
#include "platform/mfc.h"
#include "setup/controls/skin_source.h"
#include "setup/core/windows/popup_test_support.h"

namespace corvane::pos::testing {

using namespace corvane::testing;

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

}  // namespace corvane::pos::testing
