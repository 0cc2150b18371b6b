// The IP device map and the lookup of its devices in the type list.
#include "setup/camera/ip_device_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_api.h"
#include "setup/core/settings/test_file.h"

namespace corvane::camera::testing {
namespace {

using corvane::testing::PutFile;

using TextTypeList = std::vector<std::pair<std::string, int>>;

// The sources as (text, type) pairs, so a whole list compares at once.
TextTypeList TextsAndTypes(const std::vector<InputSource>& sources) {
  TextTypeList pairs;
  for (const InputSource& s : sources) pairs.emplace_back(s.text, s.type);
  return pairs;
}

// The type list as the lookup reads it: Skin\WebcamString.ini of the
// current directory (the page makes the program folder current).
class DeviceMap : public ::testing::Test {
 protected:
  void SetUp() override {
    PutFile(
        "[WEBCAMERA_STRING]\nLen=6\nDATA1=AXCam Basic\nDATA2=AXCam Mega\nDATA3=Remote DVR\n"
        "DATA4=Pano 360\nDATA5=\nDATA6=Zeta\n"
        "[WEBCAMERA_TYPE]\nTYPE1=0\nTYPE2=1\nTYPE3=2\nTYPE4=3\nTYPE6=1\n",
        "Skin\\WebcamString.ini");
    ASSERT_TRUE(SetCurrentDirectory("C:\\Windows"));
    types_ = CWebcamStringFile::InCurrentDirectory();
  }
  CWebcamStringFile types_{""};
};

TEST_F(DeviceMap, FindWebcamEntry) {
  struct Case {
    const char* device;
    const char* kind;
    int entry;
  };
  const Case cases[] = {
      {"AXCam Basic", "bullet", 1},
      {"axcam basic", "", 1},           // case ignored
      {"AXCam", "dome", 1},             // the device a prefix of the entry
      {"AXCam Basic v2.1", "x", 1},     // the entry a prefix of the device
      {"AXCam", "megapixel", 2},        // a mega word needs class 1
      {"AXCam Mega", "bullet", -1},     // an ordinary word never fits class 1
      {"AXCam Mega", "MEGA", 2},
      {"Remote DVR", "remote", 3},
      {"Remote DVR", "bullet", -1},
      {"Remote", "remote", 3},
      {"AXCam Basic", "remote", 1},     // any word but mega fits class 0
      {"Pano", "panorama", 4},
      {"Zeta", "mega", 6},              // the last entry of the list
      {"Zeta", "bullet", -1},
      {"", "bullet", -1},
      {nullptr, "bullet", -1},
      {"Nothing", "bullet", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device ? c.device : "(null)") + " / " + c.kind);
    EXPECT_EQ(FindWebcamEntry(types_, c.device, c.kind), c.entry);
  }
}

TEST_F(DeviceMap, InputSourcesFromTheMap) {
  PutFile(
      "[WEB_DEV_SYS]\ncount=5\n"
      "[WEB_DEV_0]\nNAME=Lobby\nDEVICE=axcam\nTYPE=bullet\n"
      "[WEB_DEV_1]\nNAME=\nDEVICE=axcam\nTYPE=bullet\n"
      "[WEB_DEV_2]\nNAME=Gate\nDEVICE=Unknown\nTYPE=bullet\n"
      "[WEB_DEV_3]\nNAME=Yard\nDEVICE=Zeta\nTYPE=megapixel\n"
      "[WEB_DEV_4]\nNAME=Branch\nDEVICE=Remote DVR\nTYPE=remote\n",
      "IpDevMap.ini");
  EXPECT_EQ(IpDeviceMapPath(), "C:\\Windows\\IpDevMap.ini");
  const auto devices = ReadIpDeviceMap(IpDeviceMapPath());
  ASSERT_EQ(devices.size(), 5u);
  EXPECT_EQ(devices[3].name, "Yard");
  EXPECT_EQ(devices[3].device, "Zeta");
  EXPECT_EQ(devices[3].kind, "megapixel");
  int count = 0;
  const auto sources = ReadInputSources(devices, types_, &count);
  EXPECT_EQ(count, 5);
  EXPECT_EQ(TextsAndTypes(sources), (TextTypeList{{"Board", 0}, {"Lobby", 1}, {"Yard", 6}, {"Branch", 3}}));
}

TEST_F(DeviceMap, WithoutAMapEveryNamedTypeIsOffered) {
  EXPECT_TRUE(ReadIpDeviceMap(IpDeviceMapPath()).empty());
  int count = 0;
  const auto sources = ReadInputSources({}, types_, &count);
  EXPECT_EQ(count, 6);
  ASSERT_EQ(sources.size(), 6u);  // Board and the five named types
  EXPECT_EQ(sources[4].text, "Pano 360");
  EXPECT_EQ(sources[4].type, 4);
  EXPECT_EQ(sources[5].type, 6);
}

TEST_F(DeviceMap, ADamagedCountStaysBounded) {
  PutFile("[WEB_DEV_SYS]\ncount=-3\n", "IpDevMap.ini");
  EXPECT_TRUE(ReadIpDeviceMap(IpDeviceMapPath()).empty());
  PutFile("[WEB_DEV_SYS]\ncount=99999999\n", "IpDevMap.ini");
  EXPECT_EQ(ReadIpDeviceMap(IpDeviceMapPath()).size(), static_cast<size_t>(kMaxIpDevices));
}

}  // namespace
}  // namespace corvane::camera::testing
