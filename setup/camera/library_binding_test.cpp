// The three binders against the stand-in libraries beside the test: the
// records that cross them, the board fake's pictures, a real MJPEG stream
// through the IP camera library, and ONVIF profiles from a device
// responder. (No camera, board or ONVIF device exists here: the responder
// and the HTTP stream server below stand in for the devices.)
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "setup/camera/jpeg_test_support.h"
#include "platform/kernel/module.h"
#include "platform/testing/eventually.h"
#include "setup/camera/corribex_dll.h"
#include "setup/camera/loopback_server.h"
#include "setup/camera/onvif_device_responder.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/sirrahn_dll.h"
#include "tools/recorder-sim/media_encode.h"

namespace corvane::camera::testing {
namespace {

using corvane::camera::testing::LoopbackServer;
using corvane::camera::testing::OnvifDevice;
using corvane::testing::Fixture;
using dvr::testing::Eventually;


// Checks the byte offsets a library reads, so a field that moves in the record class fails here
// even if its getter and setter still agree with each other.
TEST(CrossingRecords, BoardChannelRecordDefaultsAndSetters) {
  CorribexChannelInfo info;
  const std::pair<size_t, int> bytes[] = {{0, 0}, {1, 128}, {4, 128}, {5, 0}, {6, 8}, {7, 128}, {8, 5}, {9, 0},
                                          {10, 30}, {13, 30}, {36, 10}, {856, 0}, {888, 1}, {920, 2}, {952, 3},
                                          {996, 0}, {997, 128}};
  for (auto [offset, value] : bytes) EXPECT_EQ(info.GetByte(offset), value) << offset;
  EXPECT_EQ(info.GetU32(20), 2u);
  EXPECT_EQ(info.GetU32(40), 1u);
  EXPECT_EQ(info.GetU32(984), 0u);
  info.SetUse(1);
  info.SetSecond(0);
  // The three setters together must fill bytes 984 to 997 exactly: 1 and 0 as four-byte
  // little-endian numbers, then 1 as another, then the single bytes 7 and 128.
  info.SetThird(1, 7, 128);
  EXPECT_EQ(std::vector<BYTE>(info.Bytes() + 984, info.Bytes() + 998),
            (std::vector<BYTE>{1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7, 128}));

  // Bytes 0, 4 and 8 start the channel 3, the width 0x2C0 = 704 and the height 0x1E0 = 480. Bytes
  // 16 to 19 hold 0x000F7800 = 1013760, which is 704 x 480 x 3. The 9s and 5s are filler that
  // would show up in a field read from the wrong offset.
  BYTE picture[24] = {3, 0, 0, 0, 0xC0, 2, 0, 0, 0xE0, 1, 0, 0, 9, 9, 9, 9, 0, 0x78, 0xF, 0, 5, 5, 1, 0};
  CorribexPictureInfo p;
  ASSERT_TRUE(CorribexPictureInfo::Read(picture, &p));
  EXPECT_EQ(p.channel, 3);
  EXPECT_EQ(p.width, 704);
  EXPECT_EQ(p.height, 480);
  EXPECT_EQ(p.size, 704u * 480 * 3);
  EXPECT_EQ(p.motion, 1);
  EXPECT_FALSE(CorribexPictureInfo::Read(nullptr, &p));
  // 32 is the first channel past the accepted range 0 to 31, so Read must refuse a record that is
  // otherwise unchanged.
  picture[0] = 32;
  EXPECT_FALSE(CorribexPictureInfo::Read(picture, &p));
}

TEST(CrossingRecords, IpChannelAndDisplayRecords) {
  IpChannelRecord r;
  r.SetType(50);
  r.SetCamera(3);
  r.SetResolution(2);
  r.SetAddress(std::string(400, 'a').c_str());  // longer than the field
  r.SetUser("admin");
  r.SetPassword("pw");
  // The keys follow the address field directly: byte 283 is the address's terminator and byte 284
  // already holds 80, so an address copied one byte too far would run into them.
  r.SetKeys(80, 1, 2);
  EXPECT_EQ(r.Bytes()[0], 50);
  EXPECT_EQ(r.Bytes()[2], 3);
  EXPECT_EQ(r.Bytes()[4], 2);
  EXPECT_EQ(r.Bytes()[283], 0);  // cut, terminated within its field
  EXPECT_EQ(r.Bytes()[282], 'a');
  EXPECT_EQ(r.Bytes()[284], 80);
  EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 304), "admin");
  EXPECT_STREQ(reinterpret_cast<const char*>(r.Bytes() + 354), "pw");

  BYTE display[IpDisplayInfo::kSize] = {};
  display[24] = 5;
  display[28] = 64;
  display[32] = 48;
  display[40] = 1;
  display[48] = 2;
  IpDisplayInfo d;
  ASSERT_TRUE(IpDisplayInfo::Read(display, &d));
  EXPECT_EQ(d.channel, 5);
  EXPECT_EQ(d.width, 64);
  EXPECT_EQ(d.format, 1);
  EXPECT_EQ(d.status, 2);
  // Only the channel changes here, to one past the last accepted 31, so the refusal can come from
  // nothing else in the record.
  display[24] = 32;
  EXPECT_FALSE(IpDisplayInfo::Read(display, &d));
  display[24] = 0xFF;
  display[27] = 0xFF;  // -1
  EXPECT_FALSE(IpDisplayInfo::Read(display, &d));
  EXPECT_FALSE(IpDisplayInfo::Read(nullptr, &d));

  OnvifProfileRecord profile;
  profile.Clear();
  EXPECT_TRUE(profile.IsEmpty());
  // The address field runs from byte 72 to 1095, 1024 bytes, and is filled to its end. The copy
  // has to stop at the field's size: 15 characters and a terminator in the small buffer, all 1024
  // in the large one.
  std::memset(profile.bytes + 72, 'u', 1096 - 72);  // no terminator in the field
  char small[16];
  profile.GetStreamAddress(small, sizeof small);
  EXPECT_EQ(std::string(small), std::string(15, 'u'));
  char whole[2048];
  profile.GetStreamAddress(whole, sizeof whole);
  EXPECT_EQ(std::strlen(whole), 1096u - 72);
}

// The board fake through the binder.
class Board : public ::testing::Test {
 protected:
  // Binds the library and fetches the fake's own control functions from the same module, since the
  // binder does not forward them. The reset comes last because it needs those pointers, and it
  // gives each test a fake without the settings or log of the one before.
  void SetUp() override {
    ASSERT_EQ(dll_.Bind(nullptr), 1);
    reset_ = reinterpret_cast<void (*)()>(GetProcAddress(dll_.GetModule(), "CorribexFake_Reset"));
    configure_ = reinterpret_cast<void (*)(int, int)>(GetProcAddress(dll_.GetModule(), "CorribexFake_Configure"));
    readLog_ = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(dll_.GetModule(), "CorribexFake_ReadLog"));
    ASSERT_TRUE(reset_ && configure_ && readLog_);
    reset_();
  }
  // Capture has to end here, before the fixture is destroyed: the callback writes to the mutex and
  // vectors, which are declared after dll_ and so are destroyed before it.
  void TearDown() override {
    dll_.StopCapture();
    dll_.CloseDevice();
    reset_();
  }
  // The first call, with no buffer, gives the length of the log. The string is made one byte
  // longer for the terminator the second call writes, and pop_back drops that byte again.
  std::string Log() {
    std::string log(static_cast<size_t>(readLog_(nullptr, 0)) + 1, '\0');
    readLog_(log.data(), static_cast<int>(log.size()));
    log.pop_back();
    return log;
  }
  // Runs on the capture thread with the fixture as context, hence the lock. The pixels are copied
  // during the call, and only for the first picture, since one picture of 704 x 576 takes over a
  // megabyte.
  static int OnPicture(void* context, const BYTE* info, const BYTE* pixels) {
    auto* self = static_cast<Board*>(context);
    CorribexPictureInfo p;
    if (!CorribexPictureInfo::Read(info, &p) || !pixels) return 0;
    std::lock_guard lock(self->mutex_);
    self->pictures_.push_back(p);
    if (self->firstPixels_.empty()) self->firstPixels_.assign(pixels, pixels + p.size);
    return 1;
  }
  size_t Pictures() {
    std::lock_guard lock(mutex_);
    return pictures_.size();
  }
  // The pictures come to OnPicture with this fixture.
  void Listen() {
    dll_.SetupParentWnd(this);
    dll_.SetupSecondaryStreamCallBack(&Board::OnPicture);
  }
  // Captures under the motion test `motion` until `count` pictures came
  // (false when they did not), then stops: the capture thread is done.
  bool CaptureUntil(BYTE* motion, size_t count) {
    // The motion record is handed over before capture starts, so that the first picture is already
    // tested against it. Tests pass a local array, which outlives the capture because this method
    // stops it before returning.
    dll_.SetupMotionInfo(motion);
    dll_.StartCapture();
    // Pictures() takes and releases the lock at each poll, which lets OnPicture in between. No
    // lock is held during StopCapture either; holding it while the capture thread is joined could
    // leave OnPicture waiting for ever.
    const bool came = Eventually([&] { return Pictures() >= count; });
    dll_.StopCapture();
    return came;
  }

  CCorribexDll dll_;
  void (*reset_)() = nullptr;
  void (*configure_)(int, int) = nullptr;
  int (*readLog_)(char*, int) = nullptr;
  std::mutex mutex_;
  std::vector<CorribexPictureInfo> pictures_;
  std::vector<BYTE> firstPixels_;
};

TEST_F(Board, NoCamerasStillStartsCaptureAndDeliversNothing) {
  // One board without cameras, set before OpenDevice so that the counts read after it show this
  // setting.
  configure_(1, 0);
  Listen();
  dll_.SetupSecondaryDataOutputFormat(0);
  dll_.OpenDevice();
  EXPECT_EQ(dll_.GetTotalBoard(), 1);
  EXPECT_EQ(dll_.GetTotalCamera(), 0);
  EXPECT_EQ(dll_.StartCapture(), 1);
  EXPECT_NE(Log().find("Tezzo_StartCapture\n"), std::string::npos);
  dll_.StopCapture();  // joins the capture thread: whatever it did is done
  EXPECT_EQ(Pictures(), 0u);
}

TEST_F(Board, DescribedChannelsGetMovingPicturesWithTheMotionByte) {
  Listen();
  dll_.OpenDevice();
  ASSERT_EQ(dll_.GetTotalCamera(), 16);
  CorribexChannelInfo info;
  info.SetChannel(2);
  info.SetAdjustment(110, 111, 112, 113);
  dll_.SetupChannelInfo(&info);
  dll_.SetupVideoStandard(1);
  dll_.SetupFrameRate(2, 60);
  // The four adjustment bytes start at offset 1 of the channel record, so the pointer passes 110,
  // 111, 112 and 113, which the log shows in hex as 6e6f7071.
  dll_.SetVideoAdjustment(2, info.Bytes() + 1);
  // Motion test over the whole picture.
  BYTE motion[828] = {};
  motion[4] = 1;
  motion[12] = 1;
  ASSERT_TRUE(CaptureUntil(motion, 2));
  std::lock_guard lock(mutex_);
  EXPECT_EQ(pictures_[0].channel, 2);
  EXPECT_EQ(pictures_[0].width, 704);
  EXPECT_EQ(pictures_[0].height, 576);
  EXPECT_EQ(pictures_[0].motion, 1);
  ASSERT_EQ(firstPixels_.size(), 704u * 576 * 3);
  // The square starts at the top left; rows are bottom-up, so it is at the
  // end of the buffer.
  EXPECT_EQ(firstPixels_[(575u * 704) * 3], 255);
  EXPECT_EQ(firstPixels_[0], 96);

  const std::string log = Log();
  std::string hex;
  char h[3];
  // The log holds the whole record as two hex digits per byte, so this comparison covers every
  // byte that crossed, not just the fields set above. The buffer h has room for two digits and the
  // terminator.
  for (size_t i = 0; i < CorribexChannelInfo::kSize; ++i) {
    std::snprintf(h, sizeof h, "%02x", info.Bytes()[i]);
    hex += h;
  }
  EXPECT_NE(log.find("Tezzo_SetupChannelInfo 2 #" + hex + "\n"), std::string::npos);
  EXPECT_NE(log.find("Tezzo_SetVideoAdjustment 2 #6e6f7071\n"), std::string::npos);
}

TEST_F(Board, MotionOnlyInsideTheAreas) {
  Listen();
  CorribexChannelInfo info;
  dll_.SetupChannelInfo(&info);
  dll_.SetupFrameRate(0, 60);
  BYTE motion[828] = {};
  motion[4] = 1;
  // The reference width is written low byte first: 0x60 + 1 x 256 = 352. Byte 12, which the
  // whole-picture test sets, stays 0 here so that only the one area from byte 28 counts.
  motion[16] = 0x60;  // reference 352 x 240
  motion[17] = 1;
  motion[20] = 240;
  motion[24] = 1;
  const int far[4] = {300, 200, 352, 240};  // bottom right: the square starts top left
  std::memcpy(motion + 28, far, sizeof far);
  ASSERT_TRUE(CaptureUntil(motion, 1));
  std::lock_guard lock(mutex_);
  // Only the first picture is judged, because the square moves and a later picture could bring it
  // into the area.
  EXPECT_EQ(pictures_[0].motion, 0);
}

// The IP camera library with a real stream.
struct Received {
  // Guards everything below it: the library's callbacks fill this record while the test polls it.
  // The -1 in format means that no picture has come, as 0 is a real format.
  std::mutex mutex;
  std::vector<int> statuses;
  int pictures = 0;
  int width = 0, height = 0, size = 0, format = -1;
  std::vector<BYTE> first;
  int displayPictures = 0;
  IpDisplayInfo display;
};

// One callback carries both news and pictures. A status other than 0 is only recorded, so its size
// and pixel arguments never reach the picture fields.
void OnImage(void* context, int, const BYTE* pixels, int width, int height, int size, int format, int, int status) {
  auto* r = static_cast<Received*>(context);
  std::lock_guard lock(r->mutex);
  if (status != 0) {
    r->statuses.push_back(status);
    return;
  }
  if (!pixels) return;
  if (r->pictures++ == 0) r->first.assign(pixels, pixels + size);
  r->width = width;
  r->height = height;
  r->size = size;
  r->format = format;
}

void OnDisplay(void* context, const BYTE* record, const BYTE* pixels, int) {
  auto* r = static_cast<Received*>(context);
  IpDisplayInfo info;
  // Read refuses a null record or a channel outside 0 to 31, so a bad call leaves the counter at 0
  // and shows up in the test as a missing picture.
  if (!context || !IpDisplayInfo::Read(record, &info) || !pixels) return;
  std::lock_guard lock(r->mutex);
  ++r->displayPictures;
  r->display = info;
}

class IpCamera : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(dll_.Bind(), 1); }
  // Shuts the library down while received_, the context of its callbacks, still exists; as the
  // later member it is destroyed before dll_.
  void TearDown() override { dll_.Uninitialize(); }
  // Sets up one camera without starting it. The context goes in first and both callbacks are in
  // place before a test calls StartCapture, so the first status is not missed. The output format
  // is the type's default until a test changes it.
  void Open(int camera, int type, const std::string& address) {
    dll_.Initialize(&received_);
    IpChannelRecord record;
    record.SetType(type);
    record.SetCamera(camera);
    record.SetAddress(address.c_str());
    dll_.InitializeChannel(&record);
    dll_.SetOutputFormat(camera, dll_.GetDefaultOutputFormat(type));
    dll_.SetImageDataProc(&OnImage);
    dll_.SetDisplayDataProc(&OnDisplay);
  }
  CPloverinDll dll_;
  Received received_;
};

TEST_F(IpCamera, BindingTwiceKeepsTheModuleAndTheTypeTableAnswers) {
  const HMODULE first = dll_.GetModule();
  EXPECT_EQ(dll_.Bind(), 1);
  EXPECT_EQ(dll_.GetModule(), first);
  EXPECT_EQ(dll_.GetDefaultOutputFormat(8), 9);
  EXPECT_EQ(dll_.GetDefaultCodec(4), 6);
  EXPECT_EQ(dll_.GetResolutionRangeByType(50, -1), 3);
  int w = 0, h = 0;
  EXPECT_GE(dll_.GetResolutionValueByType(50, -1, 1, &w, &h), 0);
  EXPECT_EQ(w, 1280);
  // The range above is 3, so indexes 0 to 2 have a resolution and 3 is the first one refused, with
  // a negative answer.
  EXPECT_LT(dll_.GetResolutionValueByType(50, -1, 3, &w, &h), 0);
  struct Case {
    int type, ptz, colour;
  };
  // Each round opens channel 1 again with another type, so the answers must follow the latest
  // record. Nothing is captured, which is why the address can be any text.
  for (const Case& c : {Case{4, -2, 0}, Case{1, -1, 1}, Case{8, 0, 1}, Case{22, 3, 1}}) {
    Open(1, c.type, "unused");
    EXPECT_EQ(dll_.GetPtzUseType(1), c.ptz) << c.type;
    EXPECT_EQ(dll_.IsEnableColorControl(1), c.colour) << c.type;
  }
  dll_.SetBright(1, 77);
  EXPECT_EQ(dll_.GetBright(1), 77);
  dll_.SetDefaultColorValue(1);
  // The hue starts at -1 so that the expected 0 proves it was written; the brightness must have
  // gone from 77 back to the default 128.
  int b = 0, c = 0, s = 0, hue = -1;
  dll_.GetDefaultColorValue(1, &b, &c, &s, &hue);
  EXPECT_EQ(dll_.GetBright(1), b);
  EXPECT_EQ(b, 128);
  EXPECT_EQ(hue, 0);
}

TEST_F(IpCamera, AnMjpegStreamArrivesAsBottomUpBgrAndItsEndIsTold) {
  const std::vector<BYTE> jpeg = recorder_sim::EncodeJpeg(64, 48, 5);
  LoopbackServer server(LoopbackServer::Mjpeg(jpeg));
  Open(0, 1, "http://127.0.0.1:" + std::to_string(server.Port()) + "/video.mjpg");
  dll_.StartCapture(0);
  // Waiting for the second picture shows that the stream goes on after the first, and by then the
  // statuses 1 and 2 must have been reported.
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(received_.mutex);
    return received_.pictures >= 2;
  }));
  {
    std::lock_guard lock(received_.mutex);
    ASSERT_GE(received_.statuses.size(), 2u);
    EXPECT_EQ(received_.statuses[0], 1);
    EXPECT_EQ(received_.statuses[1], 2);
    EXPECT_EQ(received_.width, 64);
    EXPECT_EQ(received_.height, 48);
    EXPECT_EQ(received_.size, 64 * 48 * 3);
    EXPECT_EQ(received_.format, 0);
  }
  // The same JPEG read bottom-up by the JPEG library: the pictures agree
  // (up to the two decoders' rounding), and not when one is flipped.
  const std::vector<BYTE> upward = corvane::camera::testing::JpegBottomUp(jpeg, 64, 48);
  ASSERT_EQ(upward.size(), 64u * 48 * 3);
  // Mean difference per byte between the received picture and the reference; a row is 64 x 3 = 192
  // bytes. The lock is not needed for received_.first, because only the first picture writes it
  // and that one has already come.
  auto difference = [&](bool flipped) {
    long total = 0;
    for (int row = 0; row < 48; ++row) {
      const int other = flipped ? 47 - row : row;
      for (int i = 0; i < 64 * 3; ++i) total += std::abs(received_.first[row * 192 + i] - upward[other * 192 + i]);
    }
    return static_cast<double>(total) / upward.size();
  };
  EXPECT_LT(difference(false), 4.0);
  // Without this check the one above would prove little: a picture that looks alike both ways up
  // would pass it even if the rows arrived in the wrong order.
  EXPECT_GT(difference(true), 2 * difference(false) + 4.0);

  // Ending the server cuts the connection in the middle of the stream, and the library must report
  // that as status 3, after any pictures still on their way.
  server.Stop();
  EXPECT_TRUE(Eventually([&] {
    std::lock_guard lock(received_.mutex);
    return !received_.statuses.empty() && received_.statuses.back() == 3;
  }));
}

TEST_F(IpCamera, OutputFormatOneGoesToTheDisplayCallback) {
  LoopbackServer server(LoopbackServer::Mjpeg(recorder_sim::EncodeJpeg(64, 48, 1)));
  Open(4, 1, "http://127.0.0.1:" + std::to_string(server.Port()) + "/video.mjpg");
  // Replaces the default format that Open set. With format 1 the pictures must go to OnDisplay
  // alone, so received_.pictures stays 0.
  dll_.SetOutputFormat(4, 1);
  dll_.StartCapture(0);
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(received_.mutex);
    return received_.displayPictures >= 1;
  }));
  // Capture stops before the lock is taken: a callback waiting for the mutex could otherwise hold
  // up the stop.
  dll_.StopCapture();
  std::lock_guard lock(received_.mutex);
  EXPECT_EQ(received_.display.channel, 4);
  EXPECT_EQ(received_.display.width, 64);
  EXPECT_EQ(received_.display.height, 48);
  EXPECT_EQ(received_.display.format, 1);
  EXPECT_EQ(received_.pictures, 0);
}

TEST_F(IpCamera, AnAddressThatCannotBeOpenedGivesStatusThreeAndNoPicture) {
  // The connection itself succeeds, as the server is listening, but no answer follows. So status 1
  // still comes first and 3 last, with no picture between them.
  LoopbackServer refusing([](int, const std::atomic<bool>&) {});  // closes at once
  Open(0, 1, "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/none");
  dll_.StartCapture(0);
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(received_.mutex);
    return !received_.statuses.empty() && received_.statuses.back() == 3;
  }));
  dll_.StopCapture();
  std::lock_guard lock(received_.mutex);
  EXPECT_EQ(received_.pictures, 0);
  EXPECT_EQ(received_.statuses.front(), 1);
}

class Onvif : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_.Clear();
    ASSERT_EQ(dll_.Bind(nullptr), 1);
    // Empties the slots so that IsEmpty later tells a slot the library filled from one it left
    // alone.
    for (OnvifProfileRecord& r : records_) r.Clear();
  }
  void TearDown() override { dll_.Free(); }
  std::string Address(const LoopbackServer& s) {
    return "http://127.0.0.1:" + std::to_string(s.Port()) + "/onvif/device_service";
  }
  CSirrahnDll dll_;
  OnvifProfileRecord records_[4];
};

TEST_F(Onvif, ThreeProfilesFillThreeSlots) {
  // The device is declared before the server and so destroyed after it: the server's destructor
  // joins the thread that answers for the device.
  OnvifDevice device;
  LoopbackServer server(device.Serve());
  ASSERT_EQ(dll_.SetConnectionInfo(Address(server).c_str(), "admin", "secret"), 1);
  EXPECT_EQ(dll_.GetStreamURI(records_, 4), 3);
  struct Expected {
    int width, height, encoding;
    const char* address;
    const char* option;
  };
  const Expected expected[] = {{1920, 1080, 2, "rtsp://127.0.0.1:8554/stream/main", "profile=main"},
                               {640, 360, 0, "rtsp://127.0.0.1:8554/stream/snap", "profile=snap"},
                               {352, 240, 1, "rtsp://127.0.0.1:8554/stream/sub", "profile=sub"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_FALSE(records_[i].IsEmpty());
    EXPECT_EQ(records_[i].Width(), expected[i].width);
    EXPECT_EQ(records_[i].Height(), expected[i].height);
    EXPECT_EQ(records_[i].Encoding(), expected[i].encoding);
    EXPECT_EQ(records_[i].Port(), 8554);
    char text[300];
    records_[i].GetStreamAddress(text, sizeof text);
    EXPECT_STREQ(text, expected[i].address);
    records_[i].GetOptionText(text, sizeof text);
    EXPECT_STREQ(text, expected[i].option);
  }
  // Four slots are offered for three profiles, so the last must stay as Clear left it.
  EXPECT_TRUE(records_[3].IsEmpty());
  EXPECT_EQ(device.refused.load(), 0);
}

TEST_F(Onvif, RefusedOrBrokenAnswersFillNoSlot) {
  struct Case {
    const char* what;
    const char* password;
    std::string profiles;
    int count;
    int filled;
  };
  const Case cases[] = {
      {"a wrong password", "wrong", Fixture("onvif_get_profiles.xml"), 4, 0},
      {"a SOAP fault", "secret", Fixture("onvif_fault.xml"), 4, 0},
      {"malformed XML", "secret", "<s:Envelope><s:Body><trt:GetProfilesResponse>", 4, 0},
      {"more profiles than asked", "secret", Fixture("onvif_get_profiles.xml"), 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The records belong to the fixture and last through the loop, so each case empties them
    // before counting what was filled.
    for (OnvifProfileRecord& r : records_) r.Clear();
    OnvifDevice device;
    device.profilesAnswer = c.profiles;
    LoopbackServer server(device.Serve());
    // The result is not checked here, since the cases fail at different points; what counts is how
    // many slots GetStreamURI fills.
    dll_.SetConnectionInfo(Address(server).c_str(), "admin", c.password);
    EXPECT_EQ(dll_.GetStreamURI(records_, c.count), c.filled);
    // Looks at all four slots even when only two were offered, so a write past the given count is
    // caught as well.
    for (int i = c.filled; i < 4; ++i) EXPECT_TRUE(records_[i].IsEmpty()) << i;
  }
}

}  // namespace
}  // namespace corvane::camera::testing
