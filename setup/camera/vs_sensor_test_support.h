// Test support for the VS sensor page: the page opened as the IP camera
// page opens it for its camera (on the heap, camera index set, modal,
// deleted), for four cameras and the administrator.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/testing/dialog_test_support.h"
#include "setup/camera/camera_test_support.h"
#include "setup/camera/dlg_vs_sensor.h"
#include "setup/core/app/corvane_app.h"

namespace corvane::camera::testing {

using VsSensorPopup = dvr::testing::Scripted<CDlgVsSensor>;
using VsSensorSteps = std::vector<std::function<void(VsSensorPopup&)>>;

class VsSensorPage : public CameraPopupTest {
 protected:
  void SetUp() override {
    CameraPopupTest::SetUp();
    theApp.m_nChannelCount = 4;
    theApp.m_strUserId = "admin";
  }
  void TearDown() override {
    theApp.m_nChannelCount = 0;
    CameraPopupTest::TearDown();
  }
  // The page for camera `camera`, as the IP camera page runs it.
  static int Run(int camera, VsSensorSteps steps) {
    auto* popup = new VsSensorPopup;
    popup->SetCameraIndex(camera);
    popup->steps = std::move(steps);
    const int result = static_cast<int>(popup->DoModal());
    delete popup;
    return result;
  }
};

}  // namespace corvane::camera::testing
