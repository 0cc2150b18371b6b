// The setup session (kind 4): moves the recorder's settings file and users
// file between the recorder and files on the caller's disk. It sends no
// login: it is opened after a setup-login check was answered.
//
// RequestSetupData kinds:
//   0 "CC": the recorder answers "AA" + 10-digit length + settings file;
//           written to the path, then setup code 40 with the path
//   1 "DD": answered "DD" (16-channel recorder, code 41) or "EE"
//           (32-channel recorder, code 42) + length + users file
//   2 "AA", 3 "EE": the file at the path is sent: its size as a 4-byte
//           little-endian number, then its bytes
//
// Received files: at most kLargestFile bytes (a longer announcement gives
// 98 and ends the connection: the stream cannot be followed past it); the
// body is streamed into a temporary file beside the path, which replaces
// the path only once it was written whole. A file that cannot be created
// or written gives 98 and leaves the path as it was. Messages may arrive
// split at any byte.
//
// Sent files are read whole before anything is sent: a missing, unreadable
// or too large file sends nothing and returns 0.
//
// Notices: 0x84C wParam 4, lParam site | result << 16; 0x84D wParam 4,
// lParam site. Threads: answers on the worker thread; RequestSetupData on
// the caller's thread.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "netclient/session/receiver_session.h"
#include "netclient/session/session_host.h"
#include "netclient/session/stream_receiver.h"

class CSetupReceiver : public CStreamReceiver {
 public:
  static constexpr std::int64_t kLargestFile = 64ll << 20;
  static constexpr int kWorkArea = 4096;
  static constexpr std::size_t kPathSize = 260;

  CSetupReceiver(quorvel::SessionHost* host, CNetSocket* socket, int site);
  ~CSetupReceiver() override;

  // false (and nothing kept) for a path that does not fit 260 bytes.
  bool SetPath(const char* path);
  int OnFirstPass() override;
  int ReceivePass() override;
  // Splits `length` more bytes; 0 when the connection must end.
  int Consume(const BYTE* data, int length);

 private:
  enum class Stage { kHead, kBody };
  bool BeginBody();
  void WriteBody(const BYTE* data, std::size_t length);
  void FinishBody();
  void AbandonBody();

  quorvel::SessionHost* m_host;
  int m_site;
  std::mutex m_pathLock;
  std::string m_path;  // the answer's target, set by the caller's thread
  std::vector<BYTE> m_work;
  Stage m_stage = Stage::kHead;
  BYTE m_head[12] = {};
  int m_headCount = 0;
  int m_row = -1;
  std::int64_t m_remaining = 0;
  std::string m_target, m_temporary;  // the body's file and where it is written first
  HANDLE m_file = nullptr;
  bool m_failed = false;
};

class CSetupSession : public CReceiverSession<CSetupReceiver, quorvel::SessionHost> {
 public:
  static constexpr int kKind = 4;
  // Largest file sent back to the recorder.
  static constexpr std::int64_t kLargestFile = CSetupReceiver::kLargestFile;

  // `host` must outlive the session.
  CSetupSession(HWND owner, quorvel::SessionHost* host, int site);
  ~CSetupSession() override;

  // Kinds 0 to 3 (see above); 1 when the request went out, 0 otherwise.
  int RequestSetupData(int kind, const char* path);

 protected:
  CSetupReceiver* NewReceiver() override;

 private:
  int SendFile(const char* code, const char* path);
};
