// Test support for the network popups: the shared helpers of the pages'
// tests (setup/core/windows/popup_test_support.h) under this folder's test
// namespace, and the system record the system page hands its popups.
#pragma once

#include <gtest/gtest.h>

#include "platform/mfc.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/windows/popup_test_support.h"

namespace corvane::network::testing {

using namespace corvane::testing;

// A popup over the system record of a settings model without a file (the
// defaults), as the system page hands it to its popups.
class SystemRecordTest : public PopupTest {
 protected:
  void LoadSystemRecord(int set) {
    LoadSkin(set);
    model_.Init("Tobrin.dat", FALSE);
    model_.LoadSystem();
    r_ = model_.GetSystemData();
    ASSERT_NE(r_, nullptr);
  }

  CConfigData model_;
  SYSTEMREC* r_ = nullptr;
};

}  // namespace corvane::network::testing
