// The exported functions over the real dispatcher and the software runtime,
// with statuses scripted into the runtime.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <mfxvideo.h>

#include "mediacodec/decode_reference.h"
#include "mediacodec/include/Tamrix.h"
#include "mediacodec/test_runtime.h"
#include "mediacodec/xarn_log_text.h"
#include "platform/files/host_path.h"
#include "platform/testing/child_process.h"

namespace tamrix {
namespace {

using testing::XarnLogText;

// Searches all the text logged so far, so a line from an earlier step of the same test also
// satisfies it.
bool LogHas(const std::string& text) { return XarnLogText().find(text) != std::string::npos; }

class Exports : public ::testing::Test {
 protected:
  // Every test here depends on scripted statuses and call counts, so a missing script stops the
  // test before its body runs.
  void SetUp() override { ASSERT_TRUE(script_.Loaded()); }
  testing::RuntimeScript script_;
};

TEST_F(Exports, EveryHandleFunctionRefusesANullHandle) {
  // The other arguments are valid on purpose, which leaves the null handle as the only reason for
  // a refusal.
  XarnCodecParams codec{0, MFX_IMPL_HARDWARE, 2};
  XarnEncodeParams encode{0, MFX_IMPL_HARDWARE, 2, 64, 48, 5, 1, 30, 30};
  XarnDecodeFrame decodeFrame{};
  XarnEncodeFrame encodeFrame{};
  EXPECT_EQ(XarnDECODE_Open(nullptr, &codec), 0);
  EXPECT_EQ(XarnDECODE_Process(nullptr, &decodeFrame), 0);
  EXPECT_EQ(XarnDECODE_Close(nullptr), 0);
  EXPECT_EQ(XarnDECODE_Uninit(nullptr), 0);
  EXPECT_EQ(XarnDECODE_Uninitiailize(nullptr), 0);
  EXPECT_EQ(XarnENCODE_Open(nullptr, &encode), 0);
  EXPECT_EQ(XarnENCODE_Process(nullptr, &encodeFrame), 0);
  EXPECT_EQ(XarnENCODE_Close(nullptr), 0);
  EXPECT_EQ(XarnENCODE_Uninit(nullptr), 0);
  EXPECT_EQ(XarnENCODE_Uninitiailize(nullptr), 0);
  EXPECT_EQ(XarnVPP_Process(nullptr), 0);
  EXPECT_EQ(XarnVPP_Uninitiailize(nullptr), 0);

  // The creating functions refuse a null place for the handle, and the VPP
  // one a null mode, instead of writing or reading through it.
  const int mode = 1;
  // A marker that is compared but never dereferenced. Starting from null could not show whether a
  // function had left the handle alone or cleared it.
  void* handle = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(XarnDECODE_Init(nullptr), 0);
  EXPECT_EQ(XarnDECODE_Initiailize(nullptr, &codec), 0);
  EXPECT_EQ(XarnENCODE_Init(nullptr), 0);
  EXPECT_EQ(XarnENCODE_Initiailize(nullptr, &encode), 0);
  EXPECT_EQ(XarnVPP_Initiailize(nullptr, &mode), 0);
  EXPECT_EQ(XarnVPP_Initiailize(&handle, nullptr), 0);
  // Confirms that the VPP function leaves the handle untouched when it refuses, while the decode
  // and encode ones set it to null.
  EXPECT_EQ(handle, reinterpret_cast<void*>(0x1));
}

TEST_F(Exports, DecodeInitiailizeRefusesAnUnknownCodecWithANullHandle) {
  // The values just outside the accepted range 0 to 2, one on each side.
  for (int codec : {3, -1}) {
    void* handle = reinterpret_cast<void*>(0x1);
    XarnCodecParams params{codec, MFX_IMPL_HARDWARE, 2};
    EXPECT_EQ(XarnDECODE_Initiailize(&handle, &params), 0);
    // The marker has to be gone: a caller that ignores the 0 and goes on to release the handle
    // then passes null, which is refused.
    EXPECT_EQ(handle, nullptr);
  }
  void* handle = reinterpret_cast<void*>(0x1);
  EXPECT_EQ(XarnDECODE_Initiailize(&handle, nullptr), 0);
  EXPECT_EQ(handle, nullptr);

  // The codec is valid this time, so the settings are built and the failure comes from inside
  // Init. That takes the path which closes and deletes a pipeline already made.
  script_.Next("MFXInitEx", MFX_ERR_DEVICE_FAILED);
  XarnCodecParams params{0, MFX_IMPL_HARDWARE, 2};
  EXPECT_EQ(XarnDECODE_Initiailize(&handle, &params), 0) << "no session";
  EXPECT_EQ(handle, nullptr);
}

TEST_F(Exports, EncodeRefusalsWriteTheirLogLines) {
  void* handle = reinterpret_cast<void*>(0x1);
  // Codec 2 is accepted for decoding but not for encoding, so the same number that opens a decoder
  // is refused here.
  XarnEncodeParams vc1{2, MFX_IMPL_HARDWARE, 2, 64, 48, 5, 1, 30, 30};
  EXPECT_EQ(XarnENCODE_Initiailize(&handle, &vc1), 0);
  EXPECT_EQ(handle, nullptr);
  XarnEncodeParams noWidth{0, MFX_IMPL_HARDWARE, 2, 0, 48, 5, 1, 30, 30};
  EXPECT_EQ(XarnENCODE_Initiailize(&handle, &noWidth), 0);
  std::string text = XarnLogText();
  size_t first = text.find("XarnENCODE_Initiailize Fail 1");
  ASSERT_NE(first, std::string::npos);
  // Searching from first + 1 keeps the first match from being found again, so this passes only if
  // the second refusal wrote a line of its own.
  EXPECT_NE(text.find("XarnENCODE_Initiailize Fail 1", first + 1), std::string::npos) << "one line per refusal";

  // Parameters accepted, but the encoder cannot start.
  script_.Next("MFXVideoENCODE_Init", MFX_ERR_UNSUPPORTED);
  XarnEncodeParams avc{0, MFX_IMPL_HARDWARE, 2, 64, 48, 5, 1, 30, 30};
  EXPECT_EQ(XarnENCODE_Initiailize(&handle, &avc), 0);
  EXPECT_EQ(handle, nullptr);
  EXPECT_TRUE(LogHas("XarnENCODE_Initiailize Fail 2"));

  // XarnENCODE_Init makes a pipeline without opening it. The refused Open must leave that handle
  // usable, which the successful Uninit shows.
  ASSERT_EQ(XarnENCODE_Init(&handle), 1);
  EXPECT_EQ(XarnENCODE_Open(handle, &vc1), 0);
  EXPECT_EQ(XarnENCODE_Uninit(handle), 1);
}

// A decoder whose header read the script answers.
class DecodeStatus : public Exports {
 protected:
  void SetUp() override {
    Exports::SetUp();
    XarnCodecParams params{0, MFX_IMPL_HARDWARE, 2};
    ASSERT_EQ(XarnDECODE_Initiailize(&handle_, &params), 1);
    frame_.data = chunk_;
    // chunk_ is an array member, so sizeof gives its 8 bytes; with a pointer it would give the
    // pointer's size.
    frame_.length = sizeof chunk_;
    frame_.width = 64;
    frame_.height = 48;
    frame_.output = picture_.data();
  }
  // Expects 1, so a test using this fixture may close the handle but must not release it.
  void TearDown() override { EXPECT_EQ(XarnDECODE_Uninitiailize(handle_), 1); }

  void* handle_ = nullptr;
  const uint8_t chunk_[8] = {0, 0, 0, 1, 0x67, 0x42, 0, 0x1e};
  // 64 * 48 * 3 = 9216 bytes.
  std::vector<uint8_t> picture_ = std::vector<uint8_t>(64 * 48 * 3);
  XarnDecodeFrame frame_{};
};

TEST_F(DecodeStatus, ResetsAfterIncompatibleParametersOrALostDeviceAndReturns0) {
  for (int status : {MFX_ERR_INCOMPATIBLE_VIDEO_PARAM, MFX_ERR_DEVICE_LOST, MFX_ERR_DEVICE_FAILED}) {
    script_.Next("MFXVideoDECODE_DecodeHeader", status);
    // The counter runs on across the loop, so each pass compares with its own starting value and
    // expects exactly one more close.
    const unsigned closes = script_.Calls("MFXVideoDECODE_Close");
    // The same handle serves all three rounds, which also shows that a decoder can still be called
    // after a reset.
    EXPECT_EQ(XarnDECODE_Process(handle_, &frame_), 0) << status;
    EXPECT_EQ(script_.Calls("MFXVideoDECODE_Close"), closes + 1) << "the decoder was reset after " << status;
  }
}

TEST_F(DecodeStatus, EveryOtherStatusReturns1AndIsLogged) {
  // Three errors that are neither incompatible parameters nor a device failure, so
  // XarnDECODE_Process must log them and carry on.
  for (int status : {MFX_ERR_NOT_ENOUGH_BUFFER, MFX_ERR_ABORTED, MFX_ERR_UNKNOWN}) {
    script_.Next("MFXVideoDECODE_DecodeHeader", status);
    EXPECT_EQ(XarnDECODE_Process(handle_, &frame_), 1) << status;
    EXPECT_TRUE(LogHas("XarnDECODE_Process Error :" + std::to_string(status))) << XarnLogText();
  }
  // Nothing is scripted for this call, so the runtime judges the eight bytes itself. It asks for
  // more data, which is -10 and not a reason to reset.
  EXPECT_EQ(XarnDECODE_Process(handle_, &frame_), 1) << "a header cut short: -10";
  // Counts from the start of the test, so it covers every call above and the setup as well.
  EXPECT_EQ(script_.Calls("MFXVideoDECODE_Close"), 0u) << "no reset";

  frame_.length = 0;
  EXPECT_EQ(XarnDECODE_Process(handle_, &frame_), 1) << "more data";
  EXPECT_TRUE(LogHas("XarnDECODE_Process Error :-10"));
  // The handle is good here, so the null frame alone causes the 0.
  EXPECT_EQ(XarnDECODE_Process(handle_, nullptr), 0);
}

TEST_F(DecodeStatus, CloseIsIdempotentAndTheHandleOpensAgain) {
  EXPECT_EQ(XarnDECODE_Close(handle_), 1);
  EXPECT_EQ(XarnDECODE_Close(handle_), 1);
  // A closed pipeline answers with an error that isn't one of the reset statuses, so the caller
  // still sees 1 and only the log tells.
  EXPECT_EQ(XarnDECODE_Process(handle_, &frame_), 1) << "closed: refused, logged";
  // Reopens with a different codec, implementation and colour type from those of the setup, so
  // nothing of the first opening may stick.
  XarnCodecParams params{1, MFX_IMPL_SOFTWARE, 3};
  EXPECT_EQ(XarnDECODE_Open(handle_, &params), 1);
  // Codec 7 is refused while the settings are built, before the reopened pipeline is touched.
  XarnCodecParams bad{7, MFX_IMPL_SOFTWARE, 3};
  EXPECT_EQ(XarnDECODE_Open(handle_, &bad), 0);
}

// A recorder's AVC stream, one picture a call.
class DecodeStream : public Exports {
 protected:
  void SetUp() override {
    Exports::SetUp();
    XarnCodecParams params{0, MFX_IMPL_HARDWARE, 3};  // NV12
    ASSERT_EQ(XarnDECODE_Initiailize(&handle_, &params), 1);
  }
  void TearDown() override { EXPECT_EQ(XarnDECODE_Uninit(handle_), 1); }
  int Process(const testing::Bytes& chunk, uint32_t width, uint32_t height) {
    // Clears the output fields too, so the sizes, colour type and frame rate a test reads were
    // written by this call and not left from the one before.
    frame_ = {};
    frame_.data = chunk.data();
    frame_.length = static_cast<uint32_t>(chunk.size());
    frame_.width = width;
    frame_.height = height;
    // Every call writes into the same buffer, so a test must compare a picture before it asks for
    // the next.
    frame_.output = picture_.data();
    return XarnDECODE_Process(handle_, &frame_);
  }
  // NV12 takes one and a half bytes a pixel: 96 x 64 gives 9216 bytes, 160 x 112 gives 26880. The
  // rest of the buffer is left out of the comparison.
  testing::Bytes Picture(int width, int height) const {
    return testing::Bytes(picture_.begin(), picture_.begin() + width * height * 3 / 2);
  }

  void* handle_ = nullptr;
  // Sized for the larger stream, because one test receives 160 x 112 pictures while still
  // announcing 96 x 64.
  std::vector<uint8_t> picture_ = std::vector<uint8_t>(160 * 112 * 3);
  XarnDecodeFrame frame_{};
};

TEST_F(DecodeStream, AWholeAvcStreamDecodesPictureByPicture) {
  const testing::Bytes stream = testing::ReadFixture("avc_96x64.h264");
  const auto chunks = testing::SplitPictures(MFX_CODEC_AVC, stream);
  const auto reference = testing::ReferenceDecode(MFX_CODEC_AVC, stream);
  // Fixes the number of pictures, so a splitter that returned nothing could not make the loop pass
  // without a check.
  ASSERT_EQ(chunks.size(), 8u);
  for (size_t i = 0; i < chunks.size(); ++i) {
    ASSERT_EQ(Process(chunks[i], 96, 64), 1) << i;
    EXPECT_EQ(frame_.outWidth, 96u);
    EXPECT_EQ(frame_.outHeight, 64u);
    EXPECT_EQ(frame_.outColourType, 3u);
    EXPECT_EQ(frame_.outFrameRate, 25u);
    // Compares inside EXPECT_TRUE so that a mismatch prints the picture's index instead of
    // thousands of bytes.
    EXPECT_TRUE(Picture(96, 64) == testing::Expected(reference[i], MFX_FOURCC_NV12)) << i;
  }
  // A decoding error still returns 1, so the checks on the return value cannot see it; the log
  // can.
  EXPECT_FALSE(LogHas("XarnDECODE_Process Error")) << XarnLogText();
}

// The caller did not announce the larger stream: the decoder meets it,
// the call returns 0 after a reset, and the next call reads the new header
// from the data held back, instead of failing the same way on every chunk.
TEST_F(DecodeStream, AnUnannouncedLargerStreamResetsOnceThenDecodes) {
  const auto small = testing::SplitPictures(MFX_CODEC_AVC, testing::ReadFixture("avc_96x64.h264"));
  const testing::Bytes larger = testing::ReadFixture("avc_160x112.h264");
  const auto chunks = testing::SplitPictures(MFX_CODEC_AVC, larger);
  // Two small pictures first, so the decoder is already running at 96 x 64 when the larger stream
  // arrives.
  ASSERT_EQ(Process(small[0], 96, 64), 1);
  ASSERT_EQ(Process(small[1], 96, 64), 1);
  EXPECT_EQ(Process(chunks[0], 96, 64), 0) << "incompatible: reset";
  // The chunk given is the second, but the picture that comes out is the stream's first, as the
  // comparison with reference 0 shows: the data of the call that returned 0 was not lost.
  ASSERT_EQ(Process(chunks[1], 96, 64), 1);
  EXPECT_EQ(frame_.outWidth, 160u);
  EXPECT_EQ(frame_.outHeight, 112u);
  EXPECT_TRUE(Picture(160, 112) == testing::Expected(testing::ReferenceDecode(MFX_CODEC_AVC, larger)[0],
                                                     MFX_FOURCC_NV12));
  // Later chunks still announce 96 x 64, and that must not cause another reset.
  EXPECT_EQ(Process(chunks[2], 96, 64), 1);
  EXPECT_EQ(Process(chunks[3], 96, 64), 1);
}

// The outside component was written for Windows and opens its sessions
// through Direct3D 9 or 11: the runtime receives the value as given and
// decodes and encodes on its software path.
TEST_F(Exports, SessionsOpenedWithTheWindowsDeviceInterfacesWork) {
  const testing::Bytes stream = testing::ReadFixture("avc_96x64.h264");
  const auto chunks = testing::SplitPictures(MFX_CODEC_AVC, stream);
  for (int via : {MFX_IMPL_VIA_D3D9, MFX_IMPL_VIA_D3D11}) {
    SCOPED_TRACE(via);
    // The interface is a flag added to the base implementation, so both travel in one value.
    const int implementation = MFX_IMPL_HARDWARE | via;
    void* decoder = nullptr;
    const XarnCodecParams codec{0, implementation, 3};
    ASSERT_EQ(XarnDECODE_Initiailize(&decoder, &codec), 1);
    // Equality with the whole value shows that the flag was neither dropped nor replaced on its
    // way to the runtime.
    EXPECT_EQ(script_.LastImplementation(), implementation);
    // Exactly one NV12 picture, 9216 bytes, so the whole vector can be compared.
    std::vector<uint8_t> picture(96 * 64 * 3 / 2);
    XarnDecodeFrame frame{};
    frame.data = chunks[0].data();
    frame.length = static_cast<uint32_t>(chunks[0].size());
    frame.width = 96, frame.height = 64;
    frame.output = picture.data();
    EXPECT_EQ(XarnDECODE_Process(decoder, &frame), 1);
    EXPECT_EQ(frame.outWidth, 96u);
    EXPECT_TRUE(picture == testing::Expected(testing::ReferenceDecode(MFX_CODEC_AVC, stream)[0], MFX_FOURCC_NV12));
    EXPECT_EQ(XarnDECODE_Uninit(decoder), 1);

    void* encoder = nullptr;
    const XarnEncodeParams encode{0, implementation, 3, 64, 48, 5, 1, 30, 30};
    ASSERT_EQ(XarnENCODE_Initiailize(&encoder, &encode), 1);
    EXPECT_EQ(script_.LastImplementation(), implementation);
    EXPECT_EQ(XarnENCODE_Uninit(encoder), 1);
  }
}

// An encoder the script lets start.
class EncodeStatus : public Exports {
 protected:
  void SetUp() override {
    Exports::SetUp();
    // Both answers are queued before the encoder is created, since creating it is what makes these
    // calls.
    script_.Next("MFXVideoENCODE_QueryIOSurf", MFX_ERR_NONE);
    script_.Next("MFXVideoENCODE_Init", MFX_ERR_NONE);
    XarnEncodeParams params{0, MFX_IMPL_HARDWARE, 2, 64, 48, 5, 1, 30, 30};
    ASSERT_EQ(XarnENCODE_Initiailize(&handle_, &params), 1);
    // The exports write a bare "\n", but the log holds "\r\n", so any expectation that includes a
    // line end has to use both characters.
    ASSERT_TRUE(LogHas("CPipeline_Encode::ResetMFXComponents\r\n"));
    ASSERT_TRUE(LogHas("CPipeline_Encode::Init\r\n"));
    frame_.picture = picture_.data();
    frame_.output = output_.data();
  }
  void TearDown() override { EXPECT_EQ(XarnENCODE_Uninitiailize(handle_), 1); }

  void* handle_ = nullptr;
  // 64 * 48 * 3 / 2 = 4608 bytes, all of one value; these tests look at statuses and log lines,
  // not at the encoded picture.
  std::vector<uint8_t> picture_ = std::vector<uint8_t>(64 * 48 * 3 / 2, 0x80);
  std::vector<uint8_t> output_ = std::vector<uint8_t>(64 * 48 * 4);
  XarnEncodeFrame frame_{};
};

TEST_F(EncodeStatus, ALostDeviceIsLoggedAndResetsTheEncoder) {
  for (int status : {MFX_ERR_DEVICE_LOST, MFX_ERR_DEVICE_FAILED}) {
    // Each pass queues one failure for the encode call and then a success for each call the reset
    // makes, so the next pass starts with a working encoder.
    script_.Next("MFXVideoENCODE_EncodeFrameAsync", status);
    script_.Next("MFXVideoENCODE_QueryIOSurf", MFX_ERR_NONE);  // the reset succeeds
    script_.Next("MFXVideoENCODE_Init", MFX_ERR_NONE);
    const unsigned inits = script_.Calls("MFXVideoENCODE_Init");
    // Returns 0 although the reset succeeded: the picture of this call was not encoded.
    EXPECT_EQ(XarnENCODE_Process(handle_, &frame_), 0);
    EXPECT_TRUE(LogHas("Reset Encoder by Device Lost!!! :" + std::to_string(status) + " \r\n")) << XarnLogText();
    EXPECT_EQ(script_.Calls("MFXVideoENCODE_Init"), inits + 1) << "components reset";
  }
}

TEST_F(EncodeStatus, MoreDataLogsTheInternalErrorsAndCopiesNothing) {
  script_.Next("MFXVideoENCODE_EncodeFrameAsync", MFX_ERR_MORE_DATA);
  // Set just before the call, so the check below shows that no length was reported.
  frame_.outLength = 0;
  // The encoder wanting more input counts as success for the caller, who has to look at outLength
  // to learn that there is no output.
  EXPECT_EQ(XarnENCODE_Process(handle_, &frame_), 1);
  EXPECT_EQ(frame_.outLength, 0u);
  EXPECT_TRUE(LogHas("Internal Error2!!"));
  EXPECT_TRUE(LogHas("Internal Error3!!"));
  EXPECT_FALSE(LogHas("Reset Encoder"));

  script_.Next("MFXVideoENCODE_EncodeFrameAsync", MFX_ERR_UNKNOWN);
  EXPECT_EQ(XarnENCODE_Process(handle_, &frame_), 0) << "any other error fails the call";
}

TEST_F(EncodeStatus, HandlesOfTheOtherFamilyAreRefusedButShareClose) {
  XarnDecodeFrame decodeFrame{};
  XarnCodecParams codec{0, MFX_IMPL_HARDWARE, 2};
  // The frame isn't null, so the refusal comes from the family check and not from the argument
  // check.
  EXPECT_EQ(XarnDECODE_Process(handle_, &decodeFrame), 0);
  EXPECT_EQ(XarnDECODE_Open(handle_, &codec), 0);
  EXPECT_EQ(XarnVPP_Process(handle_), 0);
  EXPECT_EQ(XarnDECODE_Close(handle_), 1) << "the shared Close works on an encoder";
  EXPECT_TRUE(LogHas("CPipeline_Encode::Close\r\n"));
  // The handle itself is still valid, and the fixture releases it afterwards, so a closed encoder
  // must also survive the closes made on release.
  EXPECT_EQ(XarnENCODE_Process(handle_, &frame_), 0) << "closed";
}

// The VPP pipeline's reports go to the debugger output, which a child
// process turns on and sends to a file before anything is reported.
DVR_TEST_CHILD(VppReports) {
  setenv("DVR_DEBUG", "1", 1);
  // Each step has its own exit code, 10 to 13, so the parent's failure message names the step that
  // went wrong.
  if (!std::freopen(args.at(0).c_str(), "w", stderr)) return 10;
  void* handle = nullptr;
  // A value that is easy to recognise in the report, where it must appear as nMode:7.
  const int mode = 7;
  if (XarnVPP_Initiailize(&handle, &mode) != 1 || !handle) return 11;
  if (XarnVPP_Process(handle) != 1) return 12;
  if (XarnVPP_Uninitiailize(handle) != 1) return 13;
  return 0;
}

TEST(VppExports, OnlyReportTheirCalls) {
  // Needs DVR_ROOT in the environment; the report file goes below that directory.
  const std::filesystem::path out = std::filesystem::path(std::getenv("DVR_ROOT")) / "vpp.txt";
  const pid_t child = dvr::testing::SpawnChild("VppReports", {out.string()});
  ASSERT_GT(child, 0);
  // Waiting for the child to end comes before reading, so the file is complete. Anything but 0 is
  // the child's exit code for the failed step.
  ASSERT_EQ(dvr::testing::WaitChild(child), 0);
  std::ifstream in(out);
  std::ostringstream text;
  text << in.rdbuf();
  // Compares the whole text, so an extra, missing or reordered line fails too. The zeros are the
  // arguments XarnVPP_Process supplies itself.
  EXPECT_EQ(text.str(),
            "CPipeline_VPP::CPipeline_VPP()\n"
            "CPipeline_VPP::Init(nMode:7)\n"
            "CPipeline_VPP::Process(pSrcFrame:0, nSrcFormat:0, nSrcWidth:0, nSrcHeight:0, pDstFrame:0, "
            "nDstFormat:0, nDstWidth:0, nDstHeight:0 )\n"
            "CPipeline_VPP::Close()\n"
            "CPipeline_VPP::~CPipeline_VPP()\n");
}

}  // namespace
}  // namespace tamrix
