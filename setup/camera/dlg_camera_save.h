// The camera page's save part: copy to all cameras, the save of every
// camera (Apply and OK), and the change log written when the page closes.
// It keeps what only it decides (whether the page copied to all, whether an
// Apply saved) and reaches the page only through CameraSaveHost.
//
// Threads: the page's thread.
#pragma once

#include "platform/base/wintypes.h"
#include "setup/camera/preview/camera_selection.h"
#include "setup/core/settings/camera_record.h"

class CConfigData;

namespace corvane::camera {

// What the save part needs of the page.
class CameraSaveHost {
 public:
  // The records the page edits and the camera it shows.
  virtual preview::CameraSelection& Selection() = 0;
  // The PTZ records beside them (null while not loaded).
  virtual PTZREC* PtzRecords() = 0;
  virtual int ShownView() const = 0;
  // The motion areas edited in the preview go into the shown camera's
  // record (view 3), before anything copies or saves it.
  virtual void TakeBackAreas() = 0;
  virtual CConfigData& Settings() = 0;
  virtual BOOL WasVisited(int camera) const = 0;

 protected:
  ~CameraSaveHost() = default;
};

class CameraSave {
 public:
  explicit CameraSave(CameraSaveHost& host) : host_(host) {}

  // Copies the shown view's settings to every camera (after a Yes).
  void CopyToAll();
  // Saves every camera; FALSE (with a message) when the settings model
  // refused one: then nothing counts as applied.
  BOOL SaveAll();
  void Apply();
  // One record per visited camera (and one for a copy to all).
  void WriteChangeLog();

  BOOL IsCopiedToAll() const { return copiedToAll_; }
  BOOL IsApplied() const { return applied_; }

 private:
  CameraSaveHost& host_;
  BOOL copiedToAll_ = FALSE;
  BOOL applied_ = FALSE;
};

}  // namespace corvane::camera
