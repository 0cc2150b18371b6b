// The camera page and each popup it saves through, opened on the full
// sample settings file and confirmed with OK without an edit: the file
// must hold what it held, key for key, but for the rewrites the settings
// model makes of every file it saves (named in each case). The page's OK
// logs the cameras that were shown, as it always does; of the popups only
// the VS sensor page logs its save. The system pages' popups it opens are
// checked the same way in setup/crossing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/camera/ok_without_edits_test_support.h"

namespace corvane::camera::testing {
namespace {
namespace ok_without_edits_test_local {

TEST_F(OkWithoutEdits, TheCameraPageAndItsPopupsWriteBackWhatTheFileHeld) {
  // The recorder set up for IP cameras (the sample's IP cameras keep their
  // kind only then), with the IP camera library beside the program.
  const std::string sample = WithKey(FullSample(), "SYSTEM", "Hybrid_use", "1");
  // Cameras 1 (shown first) and 2 are board cameras whose stored quality
  // lies above the page's range of 1 to 10: a camera shown keeps it at the
  // top.
  const std::string quality = "camera1/compress_rate: 41 -> 10";
  const std::string quality2 = "camera2/compress_rate: 42 -> 10";
  // The PTZ name follows the protocol list's name of the stored protocol.
  const std::string ptzName = "camera1/pt_name: Dome 1 -> Orvik-D";
  // Camera 1's preset tour as the tour popup stores it.
  std::string tour = WithKey(sample, "Camera1", "PT_PROTOURCNT", " 3");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD1", " 12, 30");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD2", " 7, 5");
  tour = WithKey(tour, "Camera1", "PT_PROTOURCMD3", " 101, 9999");
  const Case cases[] = {
      {"camera page", sample, 0, {}, {quality}},
      {"camera page on an IP camera", sample, 3, {}, {quality}},
      {"PTZ popup", sample, 0, {Button(camera_ids::kPtzSettings, camera_popup_ids::kPtzOk)}, {quality, ptzName}},
      // Its Save stores the tour without closing; Close then ends it.
      {"preset tour popup", tour, 0,
       {Button(camera_ids::kPtzSettings, camera_popup_ids::kPtzOk),
        Button(camera_popup_ids::kPtzTourButton, camera_popup_ids::kTourSave, camera_popup_ids::kTourClose)},
       {quality, ptzName}},
      {"IP camera page", sample, 3, {kIpPage}, {quality}},
      {"file camera popup", WithKey(sample, "Camera8", "TYPE", "4"), 7,
       {Button(5132, camera_popup_ids::kFileOk)}, {quality}},
      // A remote camera's IP camera page opens its VS sensor page, which
      // saves its sensor (the sample has none: written with the defaults)
      // and logs it, as it does on every OK.
      {"VS sensor page", WithKey(sample, "Camera8", "TYPE", "14"), 7,
       {kIpPage, IpItem(kRemoteSensorsItem, camera_popup_ids::kVsOk)},
       {quality, "vs_sensor8/sensor_use: (none) -> 0"}, 1},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(OkWithoutEdits, WithoutTheIpSwitchTheCameraPageKeepsEveryCameraOnTheBoard) {
  // Not set up for IP cameras, the page counts every camera as a board
  // camera and saves it so.
  std::vector<std::string> rewrites = {"camera1/compress_rate: 41 -> 10"};
  for (int camera : {12, 16, 20, 24, 28, 32, 4, 8}) {
    rewrites.push_back("camera" + std::to_string(camera) + "/type: 1 -> 0");
  }
  Check({"camera page", FullSample(), 0, {}, rewrites});
}

}  // namespace ok_without_edits_test_local
}  // namespace
}  // namespace corvane::camera::testing
