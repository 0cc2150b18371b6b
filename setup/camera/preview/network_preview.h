// The network client's preview: in program modes 0 and 1 one site per
// camera that is a channel of another recorder (type 14), in program mode 2
// the remote recorder as the only site of all 32 channels. Pictures come
// through the client's general callback; colour answers and the tools
// session's connection through its tools callback. A colour query the
// client refuses before the live session has logged in is asked again a
// few times.
//
// Threads: members on the page's thread (the one that initialised the
// client); the callbacks on the client's threads, which post what they
// need of a window or of the client to the page.
#pragma once

#include <array>
#include <memory>

#include "platform/base/wintypes.h"
#include "setup/camera/preview/preview_backend.h"

class CConfigData;
class CWnd;
class ZOziROR;

namespace corvane::camera::preview {

struct CameraSelection;
class PreviewSink;

inline constexpr UINT_PTR kRemoteClientTimer = 10;  // the remote client's start, 100 ms after the page
inline constexpr UINT_PTR kColourRetryTimer = 12;

class NetworkPreview : public PreviewBackend {
 public:
  // `owner` (the page) is the client's owner window, whose timers start
  // the remote client and repeat a refused colour query.
  NetworkPreview(CWnd* owner, CameraSelection& selection, PreviewSink& sink, const CConfigData& settings);
  ~NetworkPreview() override;

  // Mode 2: the remote recorder's client a moment later (the page's
  // timer); other modes: the client of the type-14 cameras now.
  BOOL Open() override;
  void SelectCamera(int /*camera*/) override {}
  BOOL Start() override;
  void Stop() override;
  void Close() override;

  // The client of the type-14 cameras, read from the settings file.
  void CreateLocalClient();
  // The remote recorder's client; a message when the site is refused.
  void CreateRemoteClient();
  // TRUE when `timer` was one of this back end's.
  BOOL OnTimer(UINT_PTR timer);
  ZOziROR* Client() const { return client_.get(); }

  // Colours of the shown camera, as last sent or answered.
  std::array<BYTE, 4> Colours();
  // One colour changed on the page (its index: bright, contrast,
  // saturation, hue); with `send` it goes to a remote channel's camera.
  void SendColour(int index, int value, BOOL send);
  void SetAllColours(BYTE value);
  // Asks for the shown camera's colours unless they are known.
  void RequestColours();
  // The tools session connected (posted): the colours or, in mode 2, the
  // camera's picture and relay information are asked for.
  void OnSiteConnected();

  // The client's callbacks (its threads).
  void OnGeneralProcEx2(int code, int channel, int width, int height, const BYTE* data);
  void OnToolsProc(int code, int channel, const BYTE* data, unsigned long length);

 private:
  struct Channel {
    char address[256] = {};
    char user[256] = {};
    char password[256] = {};
    int site = -1;
    int camera = -1;
    bool bound = false;
  };
  void RegisterCallbacks();

  CWnd* owner_;
  CameraSelection& selection_;
  PreviewSink& sink_;
  const CConfigData& settings_;
  std::unique_ptr<ZOziROR> client_;
  std::array<Channel, 32> channels_{};
  int remoteSite_ = -1;
  BYTE colour_[4] = {};      // bright, contrast, saturation, hue (the selection's lock)
  BOOL colourKnown_ = FALSE;  // the selection's lock
  int colourRetries_ = 0;
};

}  // namespace corvane::camera::preview
