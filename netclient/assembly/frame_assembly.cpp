/*
 * Turns complete frames into callbacks. AssembleFrame routes by reply index: live frames are
 * checked, decoded by the bank and reported through the host's General, while playback frames
 * reach its Search at once, after a timed wait, or from a store that a second thread replays.
 * RequestSearch chooses between these ways, and its pacer settings stay pending until the session
 * thread takes them with its next paced frame. m_threadLock covers starting and stopping the
 * replay and is taken before m_lock, which guards the mode and the store and is released before
 * any callback.
 */
#include "netclient/assembly/frame_assembly.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

#include "netclient/bank/overlay_record.h"
#include "netclient/include/quorvel_callbacks.h"
#include "netclient/include/quorvel_types.h"
#include "netclient/protocol/frame_tables.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/event.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "platform/ui/queue/pump.h"

namespace quorvel {

// The remainders keep every field within its width, so exactly 14 digits are written whatever the
// header holds: 5 March 2021, 07:08:09 gives 20210305070809. The formatting goes through a larger
// buffer because snprintf adds a terminator that `text` has no room for.
void FormatTimeText(const PictureHeader& h, BYTE (&text)[14]) {
  char s[32];
  std::snprintf(s, sizeof s, "%04u%02u%02u%02u%02u%02u", h.year % 10000u, h.month % 100u, h.day % 100u,
                h.hour % 100u, h.minute % 100u, h.second % 100u);
  std::memcpy(text, s, sizeof text);
}

namespace {

constexpr std::size_t kUnsizedFrameBuffer = 16u << 20;

bool KeyOf(const PictureHeader& h) {
  if (h.frame_kind == 'I') return true;
  if (h.frame_kind == 'P') return false;
  return h.key_flag != 0;
}

// A header larger than any recorder's picture is refused: its buffers could
// not be allocated sensibly.
bool SizeAcceptable(const PictureHeader& h) {
  return h.width <= CDecoderBank::kLargestSide && h.height <= CDecoderBank::kLargestSide;
}

// Four bytes are reserved for each pixel, so 704 x 576 needs 1,622,016. A header with both sides
// zero gives no size to go by and gets the fixed 16 MiB. The buffer never shrinks, so later frames
// of the same size need no allocation.
void GrowFor(std::vector<BYTE>& buffer, const PictureHeader& h) {
  std::size_t need = h.width == 0 && h.height == 0 ? kUnsizedFrameBuffer
                                                   : static_cast<std::size_t>(h.width) * h.height * 4;
  if (buffer.size() < need) buffer.resize(need);
}

// The record and text after a frame's picture, copied so that the text is
// terminated whatever the frame carried.
struct OverlayCopy {
  bool present = false;
  BYTE record[kOverlayRecordLength] = {};
  std::string text;
};

// `body_length` must not be negative, since the cast would make it huge; both callers refuse such
// frames first. The sum is taken in 64 bits because an image length near the top of 32 bits would
// wrap to a small number and pass the check.
OverlayCopy CopyOverlay(const BYTE* body, int body_length, std::uint32_t image_length) {
  OverlayCopy c;
  std::uint64_t after = static_cast<std::uint64_t>(image_length) + kOverlayRecordLength;
  if (static_cast<std::uint64_t>(body_length) < after) return c;
  c.present = true;
  std::memcpy(c.record, body + image_length, kOverlayRecordLength);
  std::uint32_t text_length = ReadOverlayRecord(c.record).text_length;
  // The text counts only when it ends exactly where the body does: with a picture of 1000 bytes, a
  // record of 80 and a text of 12, the body must be 1092 long. Otherwise the record is still used,
  // with an empty text.
  if (text_length <= kOverlayTextLimit && after + text_length == static_cast<std::uint64_t>(body_length))
    c.text.assign(reinterpret_cast<const char*>(body + after), text_length);
  c.text.resize(std::strlen(c.text.c_str()));  // stop at an embedded zero
  return c;
}

// A picture frame as the bank decodes it, into `picture`, with the overlay
// the frame carried (which must outlive the result) drawn in `window`.
BankFrame FrameToDecode(int site, int channel, int codec, const PictureHeader& h, bool key, const BYTE* body,
                        std::vector<BYTE>* picture, const OverlayCopy& overlay, HWND window) {
  BankFrame b;
  b.site = site;
  b.channel = channel;
  b.codec = codec;
  b.width = h.width;
  b.height = h.height;
  b.key = key;
  b.data = body;
  // Fits an int, as the callers have checked that image_length does not exceed body_length.
  b.length = static_cast<int>(h.image_length);
  b.growable = picture;
  b.overlay = overlay.present;
  b.window = window;
  b.overlay_record = overlay.present ? overlay.record : nullptr;
  b.overlay_text = overlay.present ? overlay.text.c_str() : nullptr;
  return b;
}

// A search callback's start: the code, the picture's camera and its time
// text, which `text` holds through the call.
CallbackArgs SearchArgs(int code, const PictureHeader& h, BYTE (&text)[14]) {
  FormatTimeText(h, text);
  CallbackArgs a;
  a.code = code;
  a.channel = h.camera;
  a.data = text;
  a.length = sizeof text;
  return a;
}

}  // namespace

// One frame kept for replay. It owns a copy of the body, so the replay does not depend on the
// receiver's buffer.
struct CFrameAssembly::Stored {
  PictureHeader header;
  std::vector<BYTE> data;
};

CFrameAssembly::CFrameAssembly(CDecoderBank* bank, SessionHost* host, const OverlaySwitches* overlay)
    : m_bank(bank), m_host(host), m_overlay(overlay) {}

// The decode thread works on this object's members, so it has to end before they are destroyed.
CFrameAssembly::~CFrameAssembly() { StopPlayback(); }

void CFrameAssembly::SetPacingWait(PlaybackPacer::Wait wait) {
  std::lock_guard lock(m_lock);
  m_testWait = std::move(wait);
}

bool CFrameAssembly::DecodePicture(const PictureJob& job, DecodedPicture* out) {
  BankFrame f;
  f.site = job.site;
  f.channel = job.channel;
  f.playback = job.playback;
  f.codec = job.codec;
  f.width = job.width;
  f.height = job.height;
  f.key = job.key;
  f.data = job.data;
  f.length = job.length;
  f.output = job.output;
  f.capacity = job.output_capacity;
  // Planes are asked for only for live pictures; a playback job gets its picture in the caller's
  // output buffer.
  f.planes = !job.playback && m_overlay && m_overlay->LivePlanes();
  BankPicture p;
  if (!m_bank->Decode(f, &p)) return false;
  out->width = p.width;
  out->height = p.height;
  out->length = p.length;
  out->planes = p.planes.picture;
  out->frame = p.planes.frame;
  return true;
}

int CFrameAssembly::DecodeSound(int, int codec_kind, const BYTE* data, int length, BYTE* output, int capacity) {
  // Refused before the cast below, which would turn a negative capacity into a huge one.
  if (capacity <= 0) return 0;
  return m_sound.Decode(SoundFamilyOfKind(codec_kind), codec_kind, data, length, output,
                        static_cast<std::size_t>(capacity));
}

void CFrameAssembly::AssembleFrame(const AssemblyFrame& f) {
  if (m_host->IsClosing() || f.header.camera >= 32) return;
  if (f.reply_index == kReplyIR || f.reply_index == kReplyDR)
    LiveFrame(f);
  else if (f.reply_index == kReplySR || f.reply_index == kReplyMD)
    PlaybackFrame(f);
}

void CFrameAssembly::LiveFrame(const AssemblyFrame& f) {
  const PictureHeader& h = f.header;
  int camera = h.camera;
  // Counted before the checks, so pictures that are then dropped still count.
  m_host->CountPicture(f.site);
  if (!m_host->IsCameraStarted(f.site, camera) || m_host->IsStopping(f.site)) return;
  bool key = KeyOf(h);
  CallbackArgs failed;
  failed.code = QST_DECODE_FAILED;
  failed.camera = camera;
  bool show = h.picture_flag == 1;
  // A flag from 11 to 14 reports a failure without ending the work: flag 12 gives code 98, and the
  // frame is still decoded and called back, but with null data and length 0 because `show` is
  // false.
  if (h.picture_flag >= 11 && h.picture_flag <= 14) m_host->General(f.site, failed);
  if (f.request_marks) {
    int& mark = f.request_marks[camera];
    // Both low bits set mean that this camera has had its key frame. Until then other frames are
    // dropped without a failure report.
    if ((mark & 3) != 3) {
      if (!key) return;  // each camera starts with a key frame
      mark |= 3;
    }
  }
  int codec = CodecFromByte(h.codec);
  if (codec < 0) {
    m_host->General(f.site, failed);
    return;
  }
  if (!SizeAcceptable(h)) return;
  Output& out = m_sessionOutput;
  GrowFor(out.picture, h);
  if (f.body_length < 0 || static_cast<std::uint64_t>(f.body_length) < h.image_length) {
    m_host->General(f.site, failed);
    return;
  }
  OverlayCopy overlay;
  if (m_overlay && m_overlay->LiveOverlayOn(f.site, camera)) overlay = CopyOverlay(f.body, f.body_length, h.image_length);

  BankFrame b = FrameToDecode(f.site, camera, codec, h, key, f.body, &out.picture, overlay,
                              m_overlay ? m_overlay->DrawingWindow() : nullptr);
  b.planes = m_overlay && m_overlay->LivePlanes();
  BankPicture p;
  if (!m_bank->Decode(b, &p)) {
    m_host->General(f.site, failed);
    return;
  }
  BYTE time_text[14];
  FormatTimeText(h, time_text);
  CallbackArgs a;
  a.code = QST_PICTURE;
  a.camera = camera;
  a.width = p.width;
  a.height = p.height;
  a.data = show ? p.data : nullptr;
  a.length = show ? p.length : 0;
  QUORVEL_PLANES planes{};
  // `planes` and `time_text` are locals, so the pointers handed to the callback are good only
  // while it runs.
  if (p.planes.frame && show) {
    const picture::Yuv420& y = p.planes.picture;
    planes = {y.y, y.u, y.v, static_cast<int>(y.yStride), static_cast<int>(y.uStride), static_cast<int>(y.vStride),
              y.width, y.height, p.planes.frame};
    a.code = QST_PICTURE_PLANES;
    a.data = reinterpret_cast<const BYTE*>(&planes);
    a.length = sizeof planes;
  }
  a.data2 = time_text;
  a.length2 = sizeof time_text;
  a.overlay = overlay.present ? overlay.record : nullptr;
  a.text = overlay.present ? reinterpret_cast<const BYTE*>(overlay.text.c_str()) : nullptr;
  a.data3 = f.body;
  a.length3 = h.image_length;
  a.value1 = h.codec;
  a.value2 = key ? 1 : 0;
  m_host->General(f.site, a);
}

void CFrameAssembly::PlaybackFrame(const AssemblyFrame& f) {
  const PictureHeader& h = f.header;
  // Sound and raw data leave here before speed and mode are looked at, so they are delivered even
  // while pictures are stopped or being stored.
  if (h.frame_kind == 0 || h.frame_kind == 1) {
    DeliverSound(f.site, h, f.body, f.body_length, m_sessionOutput);
    return;
  }
  if (f.reply_index == kReplyMD) {  // the direct form: no pacing, no store
    DeliverPlayback(f.site, h, f.body, f.body_length, m_sessionOutput);
    return;
  }
  int mode, speed;
  {
    std::lock_guard lock(m_lock);
    m_site = f.site;
    mode = m_mode;
    speed = m_speed;
    // The reset comes before the new settings because a request with speed 0 leaves both pending.
    // Clearing the record afterwards applies each request once. Only the session thread touches
    // m_pacer, so the timed wait further down can run without m_lock and does not hold up
    // RequestSearch.
    if (m_pacerPending.reset) m_pacer.Reset();
    if (m_pacerPending.configure) m_pacer.Configure(m_pacerPending.speed, m_pacerPending.credit, m_pacerPending.changed);
    m_pacerPending = PacerSettings{};
    m_pacer.SetWait(m_testWait);
  }
  if (speed == 0) return;  // playback is stopped
  if (mode == kPlaybackStored) {
    StoreFrame(f);
    return;
  }
  if (mode == kPlaybackTimed) m_pacer.PaceTimed({h.camera, h.second, h.millisecond, h.frame_kind});
  DeliverPlayback(f.site, h, f.body, f.body_length, m_sessionOutput);
}

void CFrameAssembly::DeliverSound(int site, const PictureHeader& h, const BYTE* body, int body_length, Output& out) {
  // An image length of 0 means the whole body; otherwise the shorter of the two counts, so 160
  // with a body of 200 gives 160. A negative body length stays negative and ends as a decode
  // failure.
  int length = std::min<std::int64_t>(body_length, h.image_length ? h.image_length : body_length);
  CallbackArgs a;
  a.channel = h.camera;
  a.code = QST_DECODE_FAILED;
  if (length > 0 && h.frame_kind == 0) {
    a.code = QST_AUDIO;
    a.data = body;
    a.length = static_cast<unsigned long>(length);
  } else if (length > 0) {
    int n = m_sound.Decode(SoundFamilyOfCodecByte(h.codec), h.codec, body, length, &out.sound);
    if (n > 0) {
      a.code = QST_AUDIO;
      a.data = out.sound.data();
      a.length = static_cast<unsigned long>(n);
    }
  }
  m_host->Search(site, a);
}

// Runs on the session thread and on the decode thread. Each passes its own `out`, so neither
// overwrites a picture that the other is still delivering.
void CFrameAssembly::DeliverPlayback(int site, const PictureHeader& h, const BYTE* body, int body_length,
                                     Output& out) {
  if (h.camera > 64 || !SizeAcceptable(h)) return;
  GrowFor(out.picture, h);
  CallbackArgs failed;
  failed.code = QST_DECODE_FAILED;
  failed.channel = h.camera;
  int codec = CodecFromByte(h.codec);
  if (codec < 0 || body_length < 0 || static_cast<std::uint64_t>(body_length) < h.image_length) {
    m_host->Search(site, failed);
    return;
  }
  OverlayCopy overlay;
  if (m_overlay && m_overlay->SearchOverlayOn(site)) overlay = CopyOverlay(body, body_length, h.image_length);
  bool key = KeyOf(h);
  BankFrame b = FrameToDecode(site, h.camera, codec, h, key, body, &out.picture, overlay,
                              m_overlay ? m_overlay->DrawingWindow() : nullptr);
  b.playback = true;
  BankPicture p;
  if (!m_bank->Decode(b, &p)) {
    m_host->Search(site, failed);
    return;
  }
  BYTE time_text[14];
  CallbackArgs a = SearchArgs(QST_PICTURE, h, time_text);
  bool show = h.picture_flag != 0;
  a.width = p.width;
  a.height = p.height;
  // The picture goes into data2 here, since SearchArgs has already put the time text into data;
  // live callbacks have the two the other way round.
  a.data2 = show ? p.data : nullptr;
  a.length2 = show ? p.length : 0;
  a.overlay = overlay.present ? overlay.record : nullptr;
  a.text = overlay.present ? reinterpret_cast<const BYTE*>(overlay.text.c_str()) : nullptr;
  a.data3 = body;
  a.length3 = h.image_length;
  a.value1 = h.codec;
  a.value2 = key ? 1 : 0;
  m_host->Search(site, a);
}

void CFrameAssembly::StoreFrame(const AssemblyFrame& f) {
  const PictureHeader& h = f.header;
  int count;
  bool start;
  {
    std::lock_guard lock(m_lock);
    if (m_threadRunning.load()) return;  // the store is being replayed
    if (m_store.empty()) m_store.resize(kStoreLimit);
    Stored& slot = m_store[static_cast<std::size_t>(m_storeIndex % kStoreLimit)];
    slot.header = h;
    slot.data.assign(f.body, f.body + std::max(f.body_length, 0));
    count = std::min(++m_storeIndex, kStoreLimit);
    // A target of 0 never starts a replay. With a target of 50, frames 1 to 49 are each reported
    // with their count, and the 50th starts the thread instead of being reported.
    start = m_target > 0 && count >= m_target;
  }
  // Done after m_lock is released: StartDecodeThread takes m_threadLock, and StopPlayback takes
  // m_lock while holding that one, so nesting them the other way here could deadlock.
  if (start) {
    StartDecodeThread();
    return;
  }
  BYTE time_text[14];
  CallbackArgs a = SearchArgs(QST_STORED_FRAME, h, time_text);
  char digits[8];
  // Three digits with leading zeros, so 7 is sent as "007"; the length of 3 leaves out the
  // terminator.
  std::snprintf(digits, sizeof digits, "%03d", count % 1000);
  a.width = h.width;
  a.height = h.height;
  a.data2 = reinterpret_cast<const BYTE*>(digits);
  a.length2 = 3;
  m_host->Search(f.site, a);
}

void CFrameAssembly::StartDecodeThread() {
  std::lock_guard threadLock(m_threadLock);
  if (m_thread) {  // a replay that ended before: its thread has returned or is returning
    WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  // A manual-reset event stays signalled once set, so a stop also cuts short any wait that begins
  // after it.
  if (!m_stopEvent) m_stopEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(m_stopEvent);
  m_stop.store(false);
  // Raised before the thread exists: StoreFrame then refuses frames from the start, and a replay
  // that ends quickly cannot have its own final `false` overwritten.
  m_threadRunning.store(true);
  m_thread = CreateThread(nullptr, 0, &CFrameAssembly::DecodeThreadMain, this, 0, nullptr);
  // Without a thread the store is dropped and the closing "000" is still reported, so the client
  // sees the playback end.
  if (!m_thread) {
    m_threadRunning.store(false);
    EndStoredPlayback(true);
  }
}

DWORD CFrameAssembly::DecodeThreadMain(LPVOID self) {
  static_cast<CFrameAssembly*>(self)->RunDecodeThread();
  return 0;
}

void CFrameAssembly::RunDecodeThread() {
  Output out;
  out.picture.resize(kWorkArea);
  PlaybackPacer pacer;
  int count, site;
  {
    std::lock_guard lock(m_lock);
    count = std::min(m_storeIndex, kStoreLimit);
    site = m_site;
    if (m_testWait)
      pacer.SetWait(m_testWait);
    else  // a stop ends a wait at once
      pacer.SetWait([event = m_stopEvent](DWORD ms) { WaitForSingleObject(event, ms); });
  }
  // The store is not written while this thread runs (StoreFrame refuses),
  // so its slots are read without the lock.
  for (int i = 0; i < count && !m_stop.load(); ++i) {
    const Stored& s = m_store[static_cast<std::size_t>(i)];
    pacer.PaceStored({s.header.camera, s.header.second, s.header.millisecond, s.header.frame_kind});
    // The wait may have ended because of a stop, so the flag is checked again before a picture
    // goes out.
    if (m_stop.load()) break;
    if (s.header.frame_kind == 0 || s.header.frame_kind == 1) continue;
    DeliverPlayback(site, s.header, s.data.data(), static_cast<int>(s.data.size()), out);
  }
  // The store is emptied before the running flag falls; the other way round, a frame stored in
  // between would be thrown away with the old ones. The closing report is made after a stop as
  // well.
  EndStoredPlayback(true);
  m_threadRunning.store(false);
}

void CFrameAssembly::EndStoredPlayback(bool report) {
  int site;
  {
    std::lock_guard lock(m_lock);
    // The swap gives the memory back, which clear() would not do.
    std::vector<Stored>().swap(m_store);
    m_storeIndex = 0;
    m_mode = 0;
    m_count = 0;
    m_target = 0;
    m_pacerPending.reset = true;
    site = m_site;
  }
  if (!report) return;
  CallbackArgs a;
  a.code = QST_STORED_FRAME;
  a.channel = 0;
  a.data2 = reinterpret_cast<const BYTE*>("000");
  a.length2 = 3;
  m_host->Search(site, a);
}

void CFrameAssembly::StopPlayback() {
  std::lock_guard threadLock(m_threadLock);
  if (m_thread) {
    // The flag is set before the event, so a thread woken from its pacing wait already finds it.
    m_stop.store(true);
    SetEvent(m_stopEvent);
    // The thread ends at its next frame or wait; dispatching this thread's
    // messages meanwhile lets a callback that sends to our windows finish.
    if (dvr::PumpUntilSignalled(m_thread, kStopWaitMs) != dvr::PumpResult::kDone)
      WaitForSingleObject(m_thread, INFINITE);
    CloseHandle(m_thread);
    m_thread = nullptr;
  }
  // Closed only now that the thread has ended, because its pacing waits on this handle.
  if (m_stopEvent) {
    CloseHandle(m_stopEvent);
    m_stopEvent = nullptr;
  }
  std::lock_guard lock(m_lock);
  std::vector<Stored>().swap(m_store);
  m_storeIndex = 0;
}

int CFrameAssembly::RequestSearch(ByteSink* session, int version, const SearchRequest& r) {
  if (!session || version < 1005) return 0;
  if (r.speed == 0) {
    // StopPlayback takes both locks itself, so it has to run before m_lock is taken here.
    StopPlayback();
    std::lock_guard lock(m_lock);
    m_mode = 0;
    m_count = 0;
    m_target = 0;
    m_pacerPending.reset = true;
  }
  {
    std::lock_guard lock(m_lock);
    // Counts the cameras whose bit differs between the old and new masks: 0011 to 0110 differ in
    // 0101, which gives 2.
    int changed = std::popcount(m_mask1 ^ r.mask1);
    m_mask1 = r.mask1;
    m_mask2 = r.mask2;
    m_mode = r.mode;
    m_speed = r.speed;
    m_count = SentPlaybackCount(r.mode, r.count);
    // The target is set only while the store is empty, so a request that arrives partway through
    // collecting keeps the earlier target. It is capped at kStoreLimit because StoreFrame's count
    // never goes beyond that.
    if (r.mode == kPlaybackStored && m_storeIndex == 0) m_target = std::min(m_count, kStoreLimit);
    m_pacerPending.configure = true;
    m_pacerPending.speed = r.speed;
    m_pacerPending.credit = r.skip;
    m_pacerPending.changed = changed;
  }
  // Sent after the state is set, so the frames that answer the request already meet its mode and
  // speed.
  auto message = BuildSearchRequest(r);
  return SendRaw(session, message.data(), static_cast<int>(message.size())) > 0 ? 1 : 0;
}

}  // namespace quorvel
