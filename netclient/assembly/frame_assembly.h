// CFrameAssembly: what happens to one complete frame of a live or search
// session. It is the session's frame sink (frame_sink.h): the receiver hands
// it coded pictures and sound to decode, and the frames with a binary
// picture header ("IR", "DR" live; "SR", "MD" playback) to assemble whole.
//
// Live frames: dropped while the client closes, for cameras not started or
// a stopping site, and (per camera) until a key frame completes the
// camera's stream mark. Each decoded picture reaches the general callback
// as code 0 (channel -1, the camera; the dispatch fans it out to slots),
// every failure as code 98.
//
// Playback frames: audio (kind 1) and raw data (kind 0) go to the search
// callbacks as code 30; pictures as code 0. "SR" frames are paced by the
// playback mode of the last RequestSearch: mode 1 times them after their
// stamps, mode 2 stores them (code 33 with the count) and a decode thread
// replays the store once the requested count has arrived, ending with 33
// "000". "MD" frames are delivered at once.
//
// Overlay: the 80-byte record and its text after a frame's picture are
// copied (the text zero-terminated) and the bank paints the text once.
// Pictures are 24-bit BGR, rows bottom-up, whatever the codec; a live
// picture whose decoder keeps 4:2:0 planes goes as code 4 with their
// record instead when the client takes planes (and no overlay is painted).
//
// Threads: frames arrive on the session's worker thread under the
// receiver's frame lock; RequestSearch and StopPlayback run on the caller's
// thread; the stored frames are delivered on the decode thread. The
// playback state is guarded by the object's own lock.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "netclient/assembly/playback_pacer.h"
#include "netclient/bank/decoder_bank.h"
#include "netclient/bank/sound_decoders.h"
#include "netclient/protocol/requests.h"
#include "netclient/protocol/search_request.h"
#include "netclient/session/frame_sink.h"
#include "netclient/session/session_host.h"

namespace quorvel {

// The client object's overlay switches (its channel slots and sites).
class OverlaySwitches {
 public:
  virtual ~OverlaySwitches() = default;
  // The channel slot whose index is the camera number exists and has its
  // overlay on.
  virtual bool LiveOverlayOn(int site, int camera) const = 0;
  virtual bool SearchOverlayOn(int site) const = 0;
  // The window the painter may draw with (may be null).
  virtual HWND DrawingWindow() const { return nullptr; }
  // The client takes live pictures as planes when they can come so.
  virtual bool LivePlanes() const { return false; }
};

class CFrameAssembly : public FrameSink {
 public:
  static constexpr DWORD kStopWaitMs = 5000;
  // Bytes of the decode thread's work area.
  static constexpr std::size_t kWorkArea = 1'216'512;

  // `bank` and `host` (and `overlay` when given) must outlive the object.
  CFrameAssembly(CDecoderBank* bank, SessionHost* host, const OverlaySwitches* overlay = nullptr);
  ~CFrameAssembly() override;
  CFrameAssembly(const CFrameAssembly&) = delete;
  CFrameAssembly& operator=(const CFrameAssembly&) = delete;

  bool DecodePicture(const PictureJob& job, DecodedPicture* out) override;
  int DecodeSound(int site, int codec_kind, const BYTE* data, int length, BYTE* output, int capacity) override;
  void AssembleFrame(const AssemblyFrame& frame) override;

  // Sends "SR" to a recorder of network 1005 or above and takes the
  // request's playback mode, speed and count; 1 when it was sent. Speed 0
  // first ends any playback (store, decode thread, pacing reference).
  int RequestSearch(ByteSink* session, int version, const SearchRequest& request);
  // Ends stored playback: stops the decode thread (waiting while the calling
  // thread's messages are dispatched) and frees the store.
  void StopPlayback();

  // For tests: how pacing waits (default: a pumping wait).
  void SetPacingWait(PlaybackPacer::Wait wait);
  bool DecodeThreadRunning() const { return m_threadRunning.load(); }

 private:
  struct Stored;
  struct Output {  // the buffers one delivering thread writes
    std::vector<BYTE> picture;
    std::vector<BYTE> sound;
  };

  void LiveFrame(const AssemblyFrame& f);
  void PlaybackFrame(const AssemblyFrame& f);
  void StoreFrame(const AssemblyFrame& f);
  void DeliverPlayback(int site, const PictureHeader& h, const BYTE* body, int body_length, Output& out);
  void DeliverSound(int site, const PictureHeader& h, const BYTE* body, int body_length, Output& out);
  void StartDecodeThread();
  static DWORD DecodeThreadMain(LPVOID self);
  void RunDecodeThread();
  void EndStoredPlayback(bool report);

  CDecoderBank* m_bank;
  SessionHost* m_host;
  const OverlaySwitches* m_overlay;
  CSoundDecoders m_sound;       // session thread
  Output m_sessionOutput;       // session thread

  std::mutex m_lock;            // the playback state below
  int m_site = 0;
  DWORD m_mask1 = 0, m_mask2 = 0;
  int m_mode = 0, m_speed = 0, m_count = 0;
  int m_target = 0;
  std::vector<Stored> m_store;
  int m_storeIndex = 0;
  // Timed playback's pacer runs on the session thread; requests reach it
  // through the pending settings, taken before each frame.
  PlaybackPacer m_pacer;
  struct PacerSettings {
    bool configure = false, reset = false;
    int speed = 0, credit = 0, changed = 0;
  } m_pacerPending;
  PlaybackPacer::Wait m_testWait;

  // Starting (session thread) and stopping (caller's thread) the decode
  // thread take turns: a stop never misses a thread whose handle is still
  // being stored while it already delivers its first picture.
  std::mutex m_threadLock;
  HANDLE m_thread = nullptr;     // under m_threadLock
  HANDLE m_stopEvent = nullptr;  // set under m_threadLock; outlives the thread that waits on it
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_threadRunning{false};
};

// "YYYYMMDDhhmmss" of a binary picture header (14 characters, no terminator).
void FormatTimeText(const PictureHeader& h, BYTE (&text)[14]);

}  // namespace quorvel
