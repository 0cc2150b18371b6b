// CLiveSession and its search and backup forms: sessions whose receiver is
// CLiveReceiver. The kind decides which callback the receiver reports to.
//
// Notices to the owner's window:
//   class            0x84C (connect)                  0x84D (close)
//   CLiveSession     wParam kind, lParam site|res<<16  wParam kind, lParam site
//   CSearchSession   as CLiveSession                   lParam site|0x10000
//   CBackupSession   as CLiveSession                   lParam site|0x10000
// A failed connect is a 0x84C with result 0; the owner reports it as 999.
// The live close notice first clears the request marks, so that after a
// reconnect every camera waits for a key picture again.
//
// Request forwarders run on the caller's thread; each returns 0 (nothing
// sent) until the first connection made the receiver.
#pragma once

#include <atomic>
#include <span>

#include "netclient/protocol/frame_layouts.h"
#include "netclient/session/live_receiver.h"
#include "netclient/session/receiver_session.h"

class CLiveSession : public CReceiverSession<CLiveReceiver, quorvel::SessionHost> {
 public:
  // `host` and `sink` must outlive the session; sink may be null (pictures
  // are then dropped). `extension`: the second-live extension flag.
  CLiveSession(HWND owner, quorvel::SessionHost* host, quorvel::FrameSink* sink, int kind, int site,
               bool extension = false);
  ~CLiveSession() override;

  // Clears the request marks first.
  void NotifyClose() override;

  CLiveReceiver* Receiver() const { return ReceiverIfMade(); }

  // Live forwarders.
  int SetSoundMode(int camera, int mode);
  int ClearRequestMarks();
  int RequestNextPicture();
  int RequestDvrInfo();
  int SetSlowLiveOption(int option);
  int RequestFastOnOff(const BYTE (&mask)[32]);
  // "IR": the first use on a connection takes a request id from the host.
  int RequestSecondLive(DWORD cameraMask, int value1, int value2);

  // Search forwarders.
  int RequestDateTable(int year, int month);
  int RequestTimeTable(int year, int month, int day);
  int RequestMinuteTable(int year, int month, int day, int hour, int value5);
  int RequestSecondTable(int year, int month, int day, int hour, int minute, int camera);
  int RequestMoveMinute(int year, int month, int day, int hour, int value5, int value6);
  int RequestMoveSecond(int year, int month, int day, int hour, int value5, int value6, int value7);
  int RequestMoveMilliSecond(int year, int month, int day, int hour, int value5, int value6, int value7, int value8);
  int RequestSearchImage(int mode, int direction);
  int RequestSearchMode(int mode);
  int RequestSearchText(const SYSTEMTIME& from, const SYSTEMTIME& to, int v1, int v2, int v3, const BYTE* text,
                        int length);
  int RequestMotionSearch(const SYSTEMTIME& from, const SYSTEMTIME& to, int v1, int v2, int v3,
                          std::span<const int> area);
  int RequestPosEventList();
  int RequestPosEventList2(int value);
  int RequestMovePos(const char* position, int camera, const char* text1, const char* text2);
  int RequestGetCurrentPosPointer(int* value, char* text, int size);

  // Backup forwarders.
  int RequestBackupTable(int value);
  int RequestBackupData(int value1, int value2, const BYTE* data, int length);

 protected:
  CLiveReceiver* NewReceiver() override;
  void OnNewConnection(CLiveReceiver& receiver) override;

 private:
  int Version() const;

  quorvel::FrameSink* m_sink;
  bool m_extension;
  // Second live request state, per connection.
  std::atomic<bool> m_irSent{false};
  std::atomic<DWORD> m_irId{0};
};

// The search session (kind 1) and the backup session (kind 7): their close
// notice carries 0x10000, which the owner turns into a callback.
class CSearchSession : public CLiveSession {
 public:
  CSearchSession(HWND owner, quorvel::SessionHost* host, quorvel::FrameSink* sink, int site)
      : CLiveSession(owner, host, sink, kSessionSearch, site) {}
  void NotifyClose() override;
};

class CBackupSession : public CLiveSession {
 public:
  CBackupSession(HWND owner, quorvel::SessionHost* host, int site)
      : CLiveSession(owner, host, nullptr, kSessionBackup, site) {}
  void NotifyClose() override;
};
