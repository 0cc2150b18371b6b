// The system pages' event action and holiday popups that the camera page
// opens, confirmed with OK without an edit on the full sample settings
// file: the file must hold what it held, key for key, but for the rewrites
// the settings model makes of every file it saves.
#include <gtest/gtest.h>

#include <string>

#include "setup/camera/camera_ids.h"
#include "setup/camera/ok_without_edits_test_support.h"
#include "setup/system/system_ids.h"

namespace corvane::camera::testing {
namespace {
namespace camera_page_ok_without_edits_test_local {

using corvane::system::kActionOkId;
using corvane::system::kHolidayOkId;
// The system page's own cases in this binary are suite OkWithoutEdits too.
using CameraPageOkWithoutEdits = OkWithoutEdits;

TEST_F(CameraPageOkWithoutEdits, TheSystemPopupsItOpensWriteBackWhatTheFileHeld) {
  // The recorder set up for IP cameras, as in the camera page's own cases.
  const std::string sample = WithKey(FullSample(), "SYSTEM", "Hybrid_use", "1");
  // Cameras 1 (shown first) and 2 are board cameras whose stored quality
  // lies above the page's range of 1 to 10: a camera shown keeps it at the
  // top.
  const std::string quality = "camera1/compress_rate: 41 -> 10";
  const std::string quality2 = "camera2/compress_rate: 42 -> 10";
  const Case cases[] = {
      {"motion event popup", sample, 0, {Button(camera_ids::kMotionActions, kActionOkId)}, {quality}},
      {"loss event popup", sample, 1, {Button(5058, kActionOkId)}, {quality, quality2}},
      {"camera move event popup", sample, 1, {Button(5143, kActionOkId)}, {quality, quality2}},
      {"holiday popup", sample, 3, {Button(5149, kHolidayOkId)}, {quality}},
  };
  for (const Case& c : cases) Check(c);
}

}  // namespace camera_page_ok_without_edits_test_local
}  // namespace
}  // namespace corvane::camera::testing
