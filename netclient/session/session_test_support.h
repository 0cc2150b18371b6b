// Test doubles for the sessions: an owner window that records the notices,
// a host that records every callback and service call, and a frame sink.
// The host and sink stand in for the client object and the decoder bank,
// which are not part of this library yet; the sockets, threads and windows
// are the real ones.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "netclient/protocol/requests.h"
#include "netclient/session/frame_sink.h"
#include "netclient/session/session_host.h"
#include "platform/base/clock.h"
#include "platform/kernel/thread.h"
#include "platform/ui/ui.h"

namespace quorvel::testing {

struct Notice {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Waits until `done` holds, dispatching the test thread's messages, so
// that workers sending notices to a window of this thread go on.
bool WaitPumping(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));

// A plain window on the test thread that records 0x84C and 0x84D.
class TestOwner {
 public:
  TestOwner();
  ~TestOwner();
  HWND hwnd() const { return hwnd_; }
  std::vector<Notice> notices() const { return notices_; }  // test thread only
  int Count(UINT message, int result = -1) const;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  HWND hwnd_{};
  std::vector<Notice> notices_;
};

struct Call {
  std::string kind;  // "general", "search", "setup", "backup"
  int code;
  int camera;  // channel for search
  std::vector<BYTE> data, data2, data3;
  int width = 0, height = 0;
};

class RecordingHost : public SessionHost {
 public:
  RecordingHost();
  // Waits (dispatching the test thread's messages) until `done` holds.
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForCall(const std::string& kind, int code, int count = 1,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10));
  int CountCalls(const std::string& kind, int code) const;
  std::vector<Call> Calls() const;
  std::string Title(int camera) const;
  bool Available(int camera) const;
  LoginAnswer LastLogin() const;
  int Version() const;

  void StartCamera(int camera) { started_ |= 1u << camera; }
  std::string user = "admin", password = "admin";
  int stream_option = 0;

  bool IsClosing() const override { return false; }
  void GetLogin(int, std::string* u, std::string* p) const override;
  int Security() const override { return kDefaultSecurity; }
  bool IsCameraStarted(int, int camera) const override;
  bool IsStopping(int) const override { return false; }
  int StreamOption(int) const override { return stream_option; }
  int Bandwidth() const override { return 3; }
  int Capacity() const override { return 4; }
  int NetOption(int, int which) const override { return which + 7; }
  DWORD NextRequestId(int) override;
  void RecordLogin(int, const LoginAnswer& answer) override;
  void RecordStatus(int, const StatusHeader& status) override;
  void SetCameraAvailable(int, int camera, bool available) override;
  void SetCameraTitle(int, int camera, std::string_view title) override;
  void SetSoundCamera(int, int camera) override;
  void NoteMessage(int) override {}
  void CountPicture(int) override;
  void General(int, const CallbackArgs& args) override;
  void Search(int, const CallbackArgs& args) override;
  void Setup(int, int code, const BYTE* data, unsigned long length) override;
  void Backup(int, int code, const BYTE* data, unsigned long length) override;

  int pictures() const;

 private:
  void Add(Call call);
  DWORD test_thread_;
  std::atomic<DWORD> started_{0};
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
  std::string titles_[32];
  DWORD available_ = 0;
  LoginAnswer login_;
  int version_ = 0;
  int pictures_ = 0;
  DWORD next_id_ = 100;
};

// Decodes by filling the output with the body's first byte; records jobs.
class RecordingSink : public FrameSink {
 public:
  bool DecodePicture(const PictureJob& job, DecodedPicture* out) override;
  int DecodeSound(int site, int codec_kind, const BYTE* data, int length, BYTE* output, int capacity) override;
  void AssembleFrame(const AssemblyFrame& frame) override;
  struct Job {
    int channel, codec, width, height;
    bool key, playback;
    std::vector<BYTE> body;
  };
  std::vector<Job> Jobs() const;
  std::vector<AssemblyFrame> Frames() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Job> jobs_;
  std::vector<AssemblyFrame> frames_;
};

// Bytes sent, kept in memory: for golden-byte tests of the encoders.
class MemorySink : public ByteSink {
 public:
  bool IsValid() const override { return true; }
  int SendAll(const BYTE* data, int length) override {
    if (length < 1) return 0;
    bytes.insert(bytes.end(), data, data + length);
    return length;
  }
  std::vector<BYTE> bytes;
};

}  // namespace quorvel::testing
