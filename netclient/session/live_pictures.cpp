// Live ("DB", "DG") and playback ("ED", "EG", "EH") pictures of CLiveReceiver.
#include <algorithm>
#include <cstring>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/include/quorvel_types.h"
#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/text_picture_header.h"
#include "netclient/session/live_receiver.h"
#include "netclient/session/resolution.h"

using quorvel::CallbackArgs;
using quorvel::SplitMessage;

namespace {
// Smallest sound output buffer, 16,384 bytes; DecodeSound goes above it for long blocks.
constexpr int kSoundOutput = 4096 * 4;
constexpr int kLargestPlaybackBody = 1'216'512;
}  // namespace

// Buffers follow the largest picture seen and never shrink.
bool CLiveReceiver::GrowFrameBuffers(std::uint64_t bytes) {
  // Zero is how FrameBufferBytes refuses a size, so the caller must not decode. Growing can move
  // the buffer, so take its address only after this call.
  if (bytes == 0) return false;
  if (m_picture.size() < bytes) m_picture.resize(static_cast<std::size_t>(bytes));
  return true;
}

// Takes one live picture from header to callback. Pictures for a camera out of range, not started
// or on a stopping site are dropped before they are counted or answered with a new request.
void CLiveReceiver::OnLivePicture(const SplitMessage& m) {
  quorvel::TextPictureHeader h = quorvel::ReadTextPictureHeader(m.header);
  int camera = h.camera;
  if (camera < 0 || camera >= kCameras) return;
  if (!m_host->IsCameraStarted(m_site, camera) || m_host->IsStopping(m_site)) return;
  m_host->CountPicture(m_site);
  // The next picture is asked for before this one is decoded, so a picture dropped or failing
  // further down does not stall the stream. Sessions at version 1005 or later with the extension
  // do not ask.
  if (m_kind == kSessionLive && !(m_version.load() >= 1005 && m_extension)) RequestNextPicture();

  // Pictures of codecs J and M count as key pictures whatever their frame kind says.
  bool key = h.codec == 'J' || h.codec == 'M' || h.frame_kind == 'I';
  // Held through decoding and the callback, because the marks and the picture buffer are shared
  // and the callback gets a pointer into that buffer.
  std::lock_guard lock(m_frameLock);
  TakePendingClear();
  int& mark = m_requestMarks[static_cast<std::size_t>(camera)];
  // Both low bits must be set to let a non-key picture through; the |= below leaves the other bits
  // as they are.
  if ((mark & 3) != 3) {
    if (!key) return;  // after a (re)connect each camera starts with a key picture
    mark |= 3;
  }
  quorvel::PictureSize size = quorvel::AdjustForCodec(quorvel::LiveResolution(h.resolution), h.codec);
  int codec = quorvel::CodecFromByte(h.codec);
  CallbackArgs a;
  a.camera = camera;
  if (codec < 0) {
    a.code = QST_DECODE_FAILED;
    General(a);
    return;
  }
  if (!GrowFrameBuffers(quorvel::FrameBufferBytes(size.width, size.height)) || !m_sink) return;
  quorvel::PictureJob job{m_site, camera, codec, size.width, size.height, key, false, m.body, m.body_length,
                          m_picture.data(), m_picture.size()};
  quorvel::DecodedPicture out;
  if (!m_sink->DecodePicture(job, &out)) {
    a.code = QST_DECODE_FAILED;
    General(a);
    return;
  }
  a.code = QST_PICTURE;
  a.width = out.width;
  a.height = out.height;
  a.data = m_picture.data();
  a.length = out.length;
  QUORVEL_PLANES planes{};
  // The sink delivered planes instead of writing to the output, so data now points at a local
  // struct that ends with this call. The client must use it within the callback.
  if (out.frame) {
    const picture::Yuv420& y = out.planes;
    planes = {y.y, y.u, y.v, static_cast<int>(y.yStride), static_cast<int>(y.uStride), static_cast<int>(y.vStride),
              y.width, y.height, out.frame};
    a.code = QST_PICTURE_PLANES;
    a.data = reinterpret_cast<const BYTE*>(&planes);
    a.length = sizeof planes;
  }
  a.data2 = m.header;  // the time text: the header's first 14 characters
  a.length2 = quorvel::kTimeTextLength;
  a.data3 = m.body;
  a.length3 = static_cast<unsigned long>(m.body_length);
  a.value1 = h.codec;
  a.value2 = key ? 1 : 0;
  General(a);
}

void CLiveReceiver::OnPlaybackPicture(const SplitMessage& m) {
  quorvel::TextPictureHeader h;
  BYTE time_text[quorvel::kTimeTextLength];
  int image_length = m.body_length;
  const BYTE* sound = nullptr;
  int sound_codec = 0, sound_length = 0;
  // EH has a binary header and can carry sound behind the picture; the other replies have a text
  // header and a body that is picture only.
  if (m.index == quorvel::kReplyEH) {
    if (m.body_length > kLargestPlaybackBody) return;
    quorvel::EhHeader e = quorvel::ReadEhHeader(m.header);
    // Checked before the lengths are used, since the sound pointer below is found by adding the
    // image length to the body.
    if (!quorvel::EhLengthsAgree(e) || static_cast<int>(e.body_length) != m.body_length) return;
    // The values follow the field order of TextPictureHeader, so show_mark lands in flag and is
    // tested below like the text form's flag.
    h = {e.year, e.month, e.day, e.hour, e.minute, e.second, e.camera, m.body_length,
         e.codec, e.frame_kind, e.resolution, e.show_mark};
    image_length = static_cast<int>(e.image_length);
    sound = m.body + image_length;
    sound_length = static_cast<int>(e.sound_length);
    sound_codec = e.sound_codec;
    // Writes the binary date back as text so that the callback gets the same 14 characters for
    // each form, such as 20240131120530.
    quorvel::TextPictureHeader t = h;
    BYTE text[quorvel::kTextPictureHeader];
    quorvel::WriteTextPictureHeader(t, text, sizeof text);
    std::memcpy(time_text, text, sizeof time_text);
  } else {
    h = quorvel::ReadTextPictureHeader(m.header);
    std::memcpy(time_text, m.header, sizeof time_text);
  }
  if (h.camera < 0 || h.camera >= kCameras) return;
  quorvel::PictureSize size = quorvel::PlaybackResolution(h.resolution);
  int codec = quorvel::CodecFromByte(h.codec);
  bool key = h.frame_kind == 'I' ? true : h.frame_kind == 'P' ? false : h.frame_kind != 0;
  CallbackArgs a;
  a.channel = h.camera;
  std::lock_guard lock(m_frameLock);
  if (codec < 0) {
    a.code = QST_DECODE_FAILED;
    SearchCallback(a);
    return;
  }
  // A resolution code unknown to playback gives 0x0, which yields zero bytes and ends here without
  // a callback.
  if (!GrowFrameBuffers(quorvel::FrameBufferBytes(size.width, size.height)) || !m_sink) return;
  quorvel::PictureJob job{m_site, h.camera, codec, size.width, size.height, key, true, m.body, image_length,
                          m_picture.data(), m_picture.size()};
  quorvel::DecodedPicture out;
  if (!m_sink->DecodePicture(job, &out)) {
    a.code = QST_DECODE_FAILED;
    SearchCallback(a);
    return;
  }
  // Must stay after the decode call, as later pictures can depend on this one. Its sound is not
  // decoded either.
  if (h.flag == '1') return;  // decoded to keep the decoder's state, not shown
  // Sound that yields nothing leaves data3 unset, and the picture is still delivered.
  int sound_bytes = sound_length > 0 ? DecodeSound(sound_codec, sound, sound_length) : 0;
  a.code = QST_PICTURE;
  // Unlike the live callback, the time text goes in data and the picture in data2. The text is a
  // local array, readable only during the callback.
  a.data = time_text;
  a.length = quorvel::kTimeTextLength;
  a.width = out.width;
  a.height = out.height;
  a.data2 = m_picture.data();
  a.length2 = static_cast<unsigned long>(m.body_length);
  if (sound_bytes > 0) {
    a.data3 = m_work.data();
    a.length3 = static_cast<unsigned long>(sound_bytes);
  }
  a.value1 = h.codec;
  a.value2 = key ? 1 : 0;
  SearchCallback(a);
}

int CLiveReceiver::DecodeSound(int codec_kind, const BYTE* data, int length) {
  if (!m_sink) return 0;
  // No codec makes more than four bytes of one input byte (G.721), so a
  // block of any length the reply allows fits.
  std::size_t capacity = std::max<std::size_t>(kSoundOutput, 4 * static_cast<std::size_t>(length));
  // Reused for each block and only ever enlarged, so the next decode overwrites the sound handed
  // out before.
  if (m_work.size() < capacity) m_work.resize(capacity);
  return m_sink->DecodeSound(m_site, codec_kind, data, length, m_work.data(), static_cast<int>(m_work.size()));
}
