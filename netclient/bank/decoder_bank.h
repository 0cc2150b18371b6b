// CDecoderBank: the decoders of one client object, shared by all its sites.
//
// A frame is decoded by the decoder of its format code, kept per site,
// camera and stream (live or playback), so the same camera number of two
// recorders, or a camera's live and playback streams, never share decoder
// state. Format codes: 3 Umbrek, 5 and 6 Quillet (MPEG-4), 8 Kesselin,
// 9 JPEG, 10 and 13 Yarvik (H.264, three size pools), 11 and 14 CVelbin
// (H.264); any other code fails.
//
// Open rules: a decoder opens on the first key frame it sees (CVelbin, JPEG
// and Umbrek need none) and opens again when the format code or the size
// it was opened with changes (CVelbin: only the format code; Yarvik: each
// pool is opened once per channel, the first time it is chosen: width below
// 704 pool A, 704 or more with height 480 or more pool C, else pool B).
//
// Output: 24-bit BGR, rows bottom-up, width x height x 3 bytes of the
// picture as decoded (never the header's size). The output's capacity is
// always respected: a larger picture grows a growable buffer (up to
// kLargestSide per side) or fails.
//
// Planes: a caller that converts pictures itself may ask for them as the
// decoder's 4:2:0 planes, readable until the channel's next frame (no BGR
// is written then). Only decoders that keep such planes give them, and
// never for a picture the overlay is painted into; any other picture is
// written as above.
//
// Overlay: when asked, the bank paints the overlay text into the decoded
// picture once, with a painter kept per channel. Callers further on must
// not paint it again.
//
// Threads: any thread. A lock per channel serialises that channel's
// decoders; different channels decode at once.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

#include "netclient/bank/video_decoders.h"
#include "platform/base/wintypes.h"

namespace quorvel {

struct BankFrame {
  int site = 0;
  int channel = 0;  // the camera number, below kBankChannels
  bool playback = false;
  int codec = -1;   // format code
  int width = 0, height = 0;  // the header's size (0 x 0 only for format 11)
  bool key = false;
  const BYTE* data = nullptr;
  int length = 0;
  // Where the picture goes: a buffer that may grow, or a fixed one.
  std::vector<BYTE>* growable = nullptr;
  BYTE* output = nullptr;
  std::size_t capacity = 0;
  // Overlay: the 80-byte record and a zero-terminated text (both or none).
  bool overlay = false;
  HWND window = nullptr;
  const BYTE* overlay_record = nullptr;
  const char* overlay_text = nullptr;
  // The caller takes the picture as planes when it can come so.
  bool planes = false;
};

struct BankPicture {
  const BYTE* data = nullptr;  // null when the picture came as planes
  int width = 0, height = 0;
  unsigned long length = 0;
  avvideo::Planes planes;  // frame set: the picture as planes
};

class CDecoderBank {
 public:
  static constexpr int kBankChannels = 128;
  static constexpr int kLargestSide = 5000;

  // `factory` (default: the outside decoders) must outlive the bank.
  explicit CDecoderBank(VideoDecoderFactory* factory = nullptr);
  ~CDecoderBank();
  CDecoderBank(const CDecoderBank&) = delete;
  CDecoderBank& operator=(const CDecoderBank&) = delete;

  // true when a picture came out (and `picture` describes it).
  bool Decode(const BankFrame& frame, BankPicture* picture);
  // Closes every decoder (shutdown); later frames open them again.
  void ReleaseAll();

  // Yarvik pool of a picture size: 0 A, 1 B, 2 C.
  static int YarvikPool(int width, int height);

 private:
  struct Channel;
  Channel& ChannelFor(int site, int channel, bool playback);

  VideoDecoderFactory* m_factory;
  std::mutex m_tableLock;
  std::map<std::tuple<int, int, bool>, std::unique_ptr<Channel>> m_channels;
};

}  // namespace quorvel
