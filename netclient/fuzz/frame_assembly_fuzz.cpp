// Feeds arbitrary frames to frame assembly as a live or search receiver
// hands them over: a 48-byte picture header read by the receiver's own
// reader, then a body whose length the input chooses (the header's own
// length fields say anything), in a copy of exactly its size. Pictures,
// overlays and sound are decoded by the real bank and delivered to a host
// that copies every callback's data, so a length that overstates its
// buffer is read and caught.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "netclient/assembly/frame_assembly.h"
#include "netclient/bank/overlay_record.h"
#include "netclient/fuzz/fuzz_seeds.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/session/live_receiver.h"
#include "netclient/testing/recording_host.h"
#include "tools/recorder-sim/media_encode.h"

namespace {

constexpr int kReplies[] = {quorvel::kReplyIR, quorvel::kReplyDR, quorvel::kReplySR, quorvel::kReplyMD};

}  // namespace

// fontconfig keeps its configuration for the life of the process (as the
// platform tells the leak checker). pango and cairo load a font for every
// face name they are asked for, and every overlay record here names a face
// of its own: their font caches then lose fonts (faces and scaled fonts
// allocated while a layout is measured or shown). What the suite itself
// allocates through cairo, surfaces and contexts, is still traced. The
// suppressions name functions inside the libraries, so leaks are traced
// with the slow unwinder, which follows the stack through them.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:pango_layout_get_pixel_size\nleak:pango_cairo_show_layout\n";
}
extern "C" __attribute__((used)) const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace {

// One frame as the input spells it.
void AddFrame(std::vector<std::uint8_t>* input, std::uint8_t choice, BYTE codec, BYTE kind, int width, int height,
              const std::vector<BYTE>& picture, const std::vector<BYTE>& trailer = {}) {
  std::vector<BYTE> body = picture;
  body.insert(body.end(), trailer.begin(), trailer.end());
  quorvel::PictureHeader h;
  h.year = 2024;
  h.month = 5;
  h.day = 17;
  h.codec = codec;
  h.frame_kind = kind;
  h.picture_flag = 1;
  h.width = static_cast<std::uint16_t>(width);
  h.height = static_cast<std::uint16_t>(height);
  h.image_length = static_cast<std::uint32_t>(picture.size());
  h.body_length = static_cast<std::uint32_t>(body.size());
  BYTE header[quorvel::kPictureHeaderLong];
  quorvel::WritePictureHeader(h, header, quorvel::kPictureHeaderLong);
  input->push_back(choice);
  input->push_back(static_cast<std::uint8_t>(body.size() & 0xFF));
  input->push_back(static_cast<std::uint8_t>(body.size() >> 8));
  input->insert(input->end(), header, header + quorvel::kPictureHeaderLong);
  input->insert(input->end(), body.begin(), body.end());
}

}  // namespace

// Seeds: live H.264 frames, a JPEG frame with an overlay record and its
// text, and the same as playback.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!quorvel::fuzz::WantSeeds()) return 0;
  const auto h264 = recorder_sim::EncodeH264(34, 18, 2);
  const auto jpeg = recorder_sim::EncodeJpeg(35, 17, 0);
  quorvel::OverlayRecord r;
  r.on = 1;
  r.colour = 0x00FF00;
  r.font_height = 10;
  r.text_length = 5;
  std::vector<BYTE> overlay(quorvel::kOverlayRecordLength);
  quorvel::WriteOverlayRecord(r, overlay.data());
  for (char c : std::string("CAM 1")) overlay.push_back(static_cast<BYTE>(c));
  for (std::uint8_t playback : {0, 2}) {
    std::vector<std::uint8_t> input{0x80};
    for (std::size_t i = 0; i < h264.size(); ++i) AddFrame(&input, playback, 10, i ? 'P' : 'I', 34, 18, h264[i]);
    AddFrame(&input, playback + 1, 9, 'I', 35, 17, jpeg, overlay);
    quorvel::fuzz::WriteSeed(playback ? "playback" : "live", input);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  quorvel::testing::RecordingHost host;
  host.overlay_on = (data[0] & 0x80) != 0;
  quorvel::CDecoderBank bank;
  int marks[CLiveReceiver::kCameras] = {};
  {
    quorvel::CFrameAssembly assembly(&bank, &host, &host);
    // Frames: 1 byte reply and session kind, 2 bytes body length, the
    // header, the body; at most 16 a run.
    std::size_t at = 1;
    for (int n = 0; n < 16 && at + 3 + quorvel::kPictureHeaderLong <= size; ++n) {
      const std::uint8_t choice = data[at];
      std::size_t body = data[at + 1] | data[at + 2] << 8;
      at += 3;
      std::vector<std::uint8_t> header(data + at, data + at + quorvel::kPictureHeaderLong);
      at += quorvel::kPictureHeaderLong;
      if (body > size - at) body = size - at;
      std::vector<std::uint8_t> copy(data + at, data + at + body);
      at += body;
      quorvel::AssemblyFrame f;
      f.site = 0;
      f.session_kind = choice & 4 ? kSessionSearch : kSessionLive;
      f.reply_index = kReplies[choice & 3];
      f.header = quorvel::ReadPictureHeader(header.data());
      if (f.header.camera >= CLiveReceiver::kCameras) continue;  // the receiver drops these
      f.body = copy.empty() ? nullptr : copy.data();
      f.body_length = static_cast<int>(copy.size());
      f.request_marks = marks;
      assembly.AssembleFrame(f);
    }
  }
  return 0;
}
