// The tools session (kind 2): colour settings, relays, PTZ, the recorder's
// clock, shutdown, main control and audio output. It sends no login: the
// client object opens it once a live login granted right 6. The recorder's
// answers go to the tools callback:
//
//   "CA" code 20: the camera and its four colour values (4 bytes)
//   "DD" code 21: 48 ints, relays 0-15 from the 16-bit mask
//   "DI" code 21: 48 ints, relays and alarms 0-31 from the 32-bit mask
//   "TI" code 22: year, month, day, hour, minute, second (6 ints)
//   "AS" code 23: 16 ints, 1 where the state byte is 1
//   "AD" code 25: the selected output (2 to 6, else 1) as the channel
// Other answers are read and dropped. Channel and camera are -1 unless a
// row says otherwise; the dispatch delivers a camera's answer to each slot
// that shows it.
//
// Notices to the owner's window: 0x84C wParam 2, lParam site | result << 16;
// 0x84D wParam 2, lParam site.
//
// Threads: answers arrive on the worker thread; requests are sent from the
// caller's thread (0 until the first connection made the receiver).
#pragma once

#include "netclient/session/receiver_session.h"
#include "netclient/session/stream_receiver.h"
#include "netclient/tools/tools_requests.h"

namespace quorvel {

// Where the tools answers go (the client object's tools dispatch).
class ToolsHost {
 public:
  virtual ~ToolsHost() = default;
  virtual bool IsClosing() const = 0;
  virtual void Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) = 0;
};

}  // namespace quorvel

class CToolsReceiver : public CStreamReceiver {
 public:
  CToolsReceiver(quorvel::ToolsHost* host, CNetSocket* socket, int site);
  void OnMessage(const quorvel::SplitMessage& m) override;

 private:
  quorvel::ToolsHost* m_host;
  int m_site;
};

class CToolsSession : public CReceiverSession<CToolsReceiver, quorvel::ToolsHost> {
 public:
  static constexpr int kKind = 2;
  // `host` must outlive the session.
  CToolsSession(HWND owner, quorvel::ToolsHost* host, int site);
  ~CToolsSession() override;

  // Request forwarders; `version` is the recorder's network version (from
  // the live session's status reply).
  int RequestImageInfo(int camera, const _tagCOLORHEADER* colour);
  int RequestRelayInfo(int relay, int value);
  int RequestPtzCommand(int camera, unsigned command, int value, int preset);
  int RequestShutdownCmd(int command);
  int RequestDVRTime();
  int RequestGeneralMainControlCmd(int command, int value);
  int RequestAudioOutInfo(int value1, int value2);
  int RequestChangeSoundOutput(int value1, int value2);
  int SetSoundMode(int version, int camera, int mode);

 protected:
  CToolsReceiver* NewReceiver() override;

 private:
  bool Ready() const { return ReceiverIfMade() != nullptr; }
};
