// CLiveReceiver: the receiver of the live, search, backup and setup-login
// check sessions. It logs in at the start of every connection, asks for the
// status and the camera titles, requests pictures camera by camera, and
// turns the recorder's replies into callbacks (through the session host)
// and coded pictures (through the frame sink).
//
// Threads: messages arrive on the session's worker thread. The request
// forwarders of the session run on the caller's thread; the state they
// share with the worker (request marks, next camera, search state, network
// version) is guarded by the receiver's frame lock.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <vector>

#include "netclient/protocol/text_picture_header.h"
#include "netclient/session/frame_sink.h"
#include "netclient/session/request_encoders.h"
#include "netclient/session/session_host.h"
#include "netclient/session/stream_receiver.h"

class CNetSession;

// Session kinds.
enum SessionKind : int {
  kSessionLive = 0, kSessionSearch = 1, kSessionTools = 2, kSessionSound = 3, kSessionSetup = 4,
  kSessionSetupLogin = 5, kSessionLive2 = 6, kSessionBackup = 7,
};

class CLiveReceiver : public CStreamReceiver {
 public:
  static constexpr int kCameras = 32;
  static constexpr int kLargestMessage = 1'216'512;
  // State word bits.
  static constexpr int kLoginSent = 1, kLoginAnswered = 2, kStatusReceived = 4;

  CLiveReceiver(quorvel::SessionHost* host, quorvel::FrameSink* sink, CNetSession* session, int site, int kind,
                bool extension);

  // Every connection starts with the login (not for the second live kind)
  // and with every camera waiting for a key picture.
  int OnFirstPass() override;
  void OnMessage(const quorvel::SplitMessage& message) override;

  // Request forwarders' side (any thread).
  int RequestNextPicture();
  // Never waits: if the frame lock is busy the clear is left for its
  // holder's next use of the marks (see the .cpp).
  void ClearRequestMarks();
  int NetworkVersion() const { return m_version.load(); }
  int StateWord() const { return m_state.load(); }
  std::recursive_mutex& FrameLock() { return m_frameLock; }
  quorvel::SearchState& Search() { return m_search; }  // under FrameLock
  // The text-search position last reported ("ET").
  void GetPosPointer(int* position, char* text, int size);

 private:
  void OnLogin(const quorvel::SplitMessage& m);
  void OnStatus(const quorvel::SplitMessage& m);
  void OnTitles(const quorvel::SplitMessage& m);
  void OnCameraNotice(const quorvel::SplitMessage& m);
  void OnLivePicture(const quorvel::SplitMessage& m);
  void OnPlaybackPicture(const quorvel::SplitMessage& m);
  void OnSearchAnswer(const quorvel::SplitMessage& m);
  void OnTextResult(const quorvel::SplitMessage& m);
  void OnHourTable(const quorvel::SplitMessage& m);
  void OnAssemblyFrame(const quorvel::SplitMessage& m);

  // The callback of this session's kind for login and status codes.
  void Report(int code, int camera = -1, const BYTE* data = nullptr, unsigned long length = 0);
  void General(const quorvel::CallbackArgs& args);
  void SearchCallback(const quorvel::CallbackArgs& args);
  bool GrowFrameBuffers(std::uint64_t bytes);
  void TakePendingClear();  // under FrameLock
  int DecodeSound(int codec_kind, const BYTE* data, int length);

  quorvel::SessionHost* m_host;
  quorvel::FrameSink* m_sink;
  CNetSession* m_session;
  int m_site;
  int m_kind;
  bool m_extension;
  std::atomic<int> m_state{0};
  std::atomic<int> m_version{0};
  DWORD m_available = 0;  // worker thread only

  std::recursive_mutex m_frameLock;
  std::array<int, kCameras> m_requestMarks = {};
  std::atomic<bool> m_clearPending{false};
  std::array<bool, kCameras> m_noticeMarks = {};
  int m_nextCamera = kCameras - 1;  // the first request asks for camera 0
  quorvel::SearchState m_search;
  int m_posValue = 0;
  char m_posText[64] = {};
  std::vector<BYTE> m_picture;  // decoded pictures
  std::vector<BYTE> m_work;     // decoded sound
};
