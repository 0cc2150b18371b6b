// The capture board's preview (modes 0 and 1): the board library bound,
// every channel described from the camera records, its secondary stream's
// pictures drawn through the sink; the colours and the motion test record
// of a board camera go to the board.
//
// Threads: members on the page's thread; pictures on the library's thread.
#pragma once

#include <memory>

#include "setup/camera/preview/preview_backend.h"

class CCorribexDll;

namespace corvane::camera::preview {

struct CameraSelection;
class PreviewSink;

class BoardPreview : public PreviewBackend {
 public:
  BoardPreview(CameraSelection& selection, PreviewSink& sink);
  ~BoardPreview() override;

  BOOL Open() override;
  void SelectCamera(int /*camera*/) override {}
  BOOL Start() override;
  void Stop() override;
  void Close() override;

  // The board library while it is open (null otherwise).
  CCorribexDll* Library() const { return board_.get(); }
  // The four colours (bright, contrast, saturation, hue) of `camera`, or
  // one of them by its index; nothing without the board.
  void SetColours(int camera, BYTE* adjustment);
  void SetColour(int camera, int index, int value);
  // The 828-byte motion information record; 0 without the board.
  int SetMotionInfo(BYTE* info);
  // A picture of the board (the library's thread); 1 when taken.
  int OnPicture(const BYTE* info, const BYTE* pixels);

 private:
  static int PictureProc(void* context, const BYTE* info, const BYTE* pixels);

  CameraSelection& selection_;
  PreviewSink& sink_;
  std::unique_ptr<CCorribexDll> board_;
};

}  // namespace corvane::camera::preview
