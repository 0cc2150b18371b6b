// The recorder's own preview (program mode 3): the program that started the
// setup (its /H window) is asked for a preview stream of the shown camera,
// again every 10 s, and while view 3 shows, a thread reads the recorder's
// current encoded frame from its shared memory, decodes it and draws it
// through the sink.
//
// Threads: members on the page's thread; the reader on its own thread,
// which reads the shown camera under the selection's lock.
#pragma once

#include <atomic>
#include <vector>

#include "platform/base/wintypes.h"
#include "setup/camera/page_thread.h"
#include "setup/camera/preview/preview_backend.h"
#include "setup/camera/preview_decoder.h"

class CWnd;

namespace corvane::camera::preview {

struct CameraSelection;
class PreviewSink;

inline constexpr UINT_PTR kKeepAliveTimer = 11;
inline constexpr int kSharedFrameSize = 1244260;

class SharedMemoryPreview : public PreviewBackend {
 public:
  // `owner` (the page) sends the stream commands and keeps the keep-alive
  // timer.
  SharedMemoryPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink);
  ~SharedMemoryPreview() override;

  // The frame buffers (with the decoder's padding), then the small stream
  // and its keep-alive.
  BOOL Open() override;
  // The reader shows a newly chosen camera's current frame at once.
  void SelectCamera(int camera) override;
  // The reader thread (view 3); nothing without frame buffers.
  BOOL Start() override;
  // Joined, so that nothing it uses is freed under it.
  void Stop() override;
  // The stream stopped and its keep-alive ended, the reader stopped.
  void Close() override;
  // The frame buffers released.
  void FreeBuffers();

  // Message 0xFC9 to the starter's window for cameras 0 to 31 and commands
  // 0 (stop), 1 (small stream), 2 (full stream); FALSE (nothing sent)
  // otherwise or without that window.
  BOOL SendStreamCommand(int camera, int command);
  // TRUE when `timer` was the keep-alive.
  BOOL OnTimer(UINT_PTR timer);
  BOOL IsReaderRunning() const { return reader_.IsRunning(); }

 private:
  void AllocateBuffers();
  static unsigned ReaderProc(void* backend);
  void Reader();

  CWnd* owner_;
  CameraSelection& selection_;
  PreviewSink& sink_;
  int streamCamera_ = 0;
  std::atomic<bool> reread_{false};
  CPageThread reader_;
  CPreviewDecoder decoder_;  // the reader's only
  std::vector<BYTE> frameBuffers_[2];
};

}  // namespace corvane::camera::preview
