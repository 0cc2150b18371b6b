// One source of the camera page's preview pictures: the capture board, the
// IP camera library, the network client or the recorder's shared memory.
//
// Each back end owns its library handle or client, its thread, lock and
// callback trampolines, and delivers what it receives to one sink, the
// preview (PreviewSink). The page chooses which back ends run by program
// mode and view, and which one a camera's settings go to by camera type.
//
// Threads: every member is called on the page's thread; pictures arrive on
// the back end's own threads and go straight to the sink.
#pragma once

#include "platform/base/wintypes.h"

namespace corvane::camera::preview {

class PreviewBackend {
 public:
  virtual ~PreviewBackend() = default;

  // Binds the library or makes the client; FALSE when this source is not
  // there (its other members then do nothing).
  virtual BOOL Open() = 0;
  // The camera the page now shows.
  virtual void SelectCamera(int camera) = 0;
  // Pictures begin to arrive; FALSE when the source refused to start.
  virtual BOOL Start() = 0;
  // No picture arrives after it returns; Start may follow again.
  virtual void Stop() = 0;
  // Stops and releases the library or client; harmless when not open.
  virtual void Close() = 0;
};

}  // namespace corvane::camera::preview
