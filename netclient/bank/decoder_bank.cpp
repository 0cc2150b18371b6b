/*
 * Turns one compressed frame into a picture, using decoders that stay open between frames. Decode
 * looks up the channel of the frame's site, camera and stream under the table lock, then holds
 * that channel's own lock until the picture is done. The format code picks a slot, which is opened
 * or reopened if needed; the decoder then hands out planes or writes into the caller's buffer,
 * where the overlay is painted last.
 */
#include "netclient/bank/decoder_bank.h"

#include <cstring>

#include "netclient/bank/overlay_record.h"
#include "outside/glisket/glisket.h"

namespace quorvel {

namespace {

// Format and size are those the decoder was opened with, not those of its last picture; Decode
// compares them with the next header to decide on reopening.
struct Slot {
  std::unique_ptr<VideoDecoder> decoder;
  bool open = false;
  int format = -1, width = 0, height = 0;
};

// Widening comes before the product, so large sides cannot overflow an int. Sides must be
// positive, as a negative one would become huge.
std::size_t BgrBytes(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
}

}  // namespace

struct CDecoderBank::Channel {
  std::mutex lock;
  Slot umbrek, quillet, kesselin, jpeg, velbin;
  Slot yarvik[3];
  std::unique_ptr<CTextOverlay> painter;
};

CDecoderBank::CDecoderBank(VideoDecoderFactory* factory) : m_factory(factory ? factory : &StandardDecoders()) {}
CDecoderBank::~CDecoderBank() = default;

int CDecoderBank::YarvikPool(int width, int height) {
  if (width < 704) return 0;
  return height >= 480 ? 2 : 1;
}

// The reference stays good after the table lock is dropped: each channel sits on the heap and its
// map entry is never erased, not even by ReleaseAll.
CDecoderBank::Channel& CDecoderBank::ChannelFor(int site, int channel, bool playback) {
  std::lock_guard lock(m_tableLock);
  auto& c = m_channels[{site, channel, playback}];
  if (!c) c = std::make_unique<Channel>();
  return *c;
}

// Waits for a decode in progress on each channel. Holding both locks here cannot deadlock with
// Decode, which has let go of the table lock before it locks a channel. Painters are kept.
void CDecoderBank::ReleaseAll() {
  std::lock_guard lock(m_tableLock);
  for (auto& [key, c] : m_channels) {
    std::lock_guard channel_lock(c->lock);
    for (Slot* s : {&c->umbrek, &c->quillet, &c->kesselin, &c->jpeg, &c->velbin}) *s = Slot{};
    for (Slot& s : c->yarvik) s = Slot{};
  }
}

namespace {

struct Choice {
  Slot* slot = nullptr;
  DecoderKind kind = DecoderKind::kJpeg;
  int pool = -1;
  bool needs_key = true;
  bool reopen_on_size = true;
};

// A picture that needs more room than `out` has: grow the buffer when it
// may grow, within the size limit.
bool MakeRoom(const BankFrame& f, DecodeOutput* out, int largest) {
  if (!f.growable || out->width <= 0 || out->height <= 0 || out->width > largest || out->height > largest)
    return false;
  f.growable->resize(BgrBytes(out->width, out->height));
  out->data = f.growable->data();
  out->capacity = f.growable->size();
  return true;
}

// Decode asks this as well, since a picture to be painted needs the 24-bit form and cannot go out
// as planes.
bool PaintsOverlay(const BankFrame& f) {
  if (!f.overlay || !f.overlay_record || !f.overlay_text) return false;
  OverlayRecord r = ReadOverlayRecord(f.overlay_record);
  return r.on && r.style < kOverlayPaintLimit;
}

void PaintOverlay(std::unique_ptr<CTextOverlay>& painter, const BankFrame& f, BYTE* picture, int width, int height) {
  if (!PaintsOverlay(f)) return;
  OverlayRecord r = ReadOverlayRecord(f.overlay_record);
  if (!painter) painter = std::make_unique<CTextOverlay>();
  painter->SetFont(r.face.c_str(), r.font_height);
  painter->SetColor(r.colour);
  painter->SetPosition(r.x, r.y);
  painter->InsertText(f.window, picture, width, height, f.overlay_text);
}

}  // namespace

bool CDecoderBank::Decode(const BankFrame& f, BankPicture* picture) {
  if (f.codec < 0 || f.channel < 0 || f.channel >= kBankChannels || !f.data || f.length <= 0) return false;
  if (f.width == 0 && f.height == 0 && f.codec != 11) return false;
  Channel& c = ChannelFor(f.site, f.channel, f.playback);
  std::lock_guard lock(c.lock);

  Choice ch;
  switch (f.codec) {
    case 3: ch = {&c.umbrek, DecoderKind::kUmbrek, -1, false, true}; break;
    case 5: case 6: ch = {&c.quillet, DecoderKind::kQuillet, -1, true, true}; break;
    case 8: ch = {&c.kesselin, DecoderKind::kKesselin, -1, true, true}; break;
    case 9: ch = {&c.jpeg, DecoderKind::kJpeg, -1, false, false}; break;
    // A new size may pick another pool's slot but does not reopen this one, so going from 352 x
    // 240 to 704 x 480 and back finds the first decoder still open. Formats 10 and 13 share the
    // slots, and a switch between them within a pool reopens.
    case 10: case 13: {
      int pool = YarvikPool(f.width, f.height);
      ch = {&c.yarvik[pool], DecoderKind::kYarvik, pool, true, false};
      break;
    }
    case 11: case 14: ch = {&c.velbin, DecoderKind::kVelbin, -1, false, false}; break;
    default: return false;
  }
  Slot& s = *ch.slot;
  bool changed = s.open && (s.format != f.codec || (ch.reopen_on_size && (s.width != f.width || s.height != f.height)));
  if (!s.open || changed) {
    // Refused before the slot is touched: after a change the old decoder stays, and frames of the
    // new format or size fail until a key frame comes.
    if (ch.needs_key && !f.key) return false;
    s.decoder = m_factory->Make(ch.kind, ch.pool);
    if (!s.decoder) return false;
    bool ok = s.decoder->Open({f.channel, f.codec, f.width, f.height});
    // CVelbin counts as open even when it could not open: it tries again itself.
    s.open = ok || ch.kind == DecoderKind::kVelbin;
    s.format = f.codec;
    s.width = f.width;
    s.height = f.height;
    if (!s.open) {
      s.decoder.reset();
      return false;
    }
  }

  DecodeOutput out;
  out.data = f.growable ? f.growable->data() : f.output;
  out.capacity = f.growable ? f.growable->size() : f.capacity;
  DecodeResult r;
  if (f.planes && s.decoder->GivesPlanes() && !PaintsOverlay(f)) {
    avvideo::Planes planes;
    r = s.decoder->DecodePlanes(f.data, f.length, f.key, &planes, &out);
    if (r == DecodeResult::kDone) {
      if (planes.picture.width <= 0 || planes.picture.height <= 0) return false;
      *picture = BankPicture{};
      picture->width = planes.picture.width;
      picture->height = planes.picture.height;
      picture->planes = planes;
      return true;
    }
    // Not planes after all: written below, into the output when it is large enough.
    if (r == DecodeResult::kNeedSpace && out.width > 0 && out.height > 0 &&
        BgrBytes(out.width, out.height) <= out.capacity)
      r = s.decoder->WritePending(out.data, out.capacity) ? DecodeResult::kDone : DecodeResult::kFailed;
  } else {
    r = s.decoder->Decode(f.data, f.length, f.key, &out);
    // kTooSmall is answered by decoding the same data again into the larger buffer, while
    // kNeedSpace below means a picture is waiting in the decoder and only has to be written.
    if (r == DecodeResult::kTooSmall && MakeRoom(f, &out, kLargestSide))
      r = s.decoder->Decode(f.data, f.length, f.key, &out);
  }
  if (r == DecodeResult::kNeedSpace)
    r = MakeRoom(f, &out, kLargestSide) && s.decoder->WritePending(out.data, out.capacity) ? DecodeResult::kDone
                                                                                          : DecodeResult::kFailed;
  // The last check before the overlay is painted into the buffer and the caller is given a length:
  // a picture that does not fit the capacity ends here.
  if (r != DecodeResult::kDone || out.width <= 0 || out.height <= 0 || BgrBytes(out.width, out.height) > out.capacity)
    return false;

  if (f.overlay && f.overlay_record && f.overlay_text)
    PaintOverlay(c.painter, f, out.data, out.width, out.height);
  *picture = BankPicture{};
  picture->data = out.data;
  picture->width = out.width;
  picture->height = out.height;
  picture->length = static_cast<unsigned long>(BgrBytes(out.width, out.height));
  return true;
}

}  // namespace quorvel
