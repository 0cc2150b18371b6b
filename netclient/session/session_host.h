// What the sessions need from the client object that owns them: the site's
// login and channel bindings, a place to record what the recorder reports,
// and the callback dispatch. The client object implements it; tests plug in
// a recording host.
//
// Threads: every member is called on a session's worker thread (several
// sessions at once); the implementation keeps its reads and writes safe.
#pragma once

#include <string>
#include <string_view>

#include "netclient/protocol/login.h"
#include "netclient/protocol/status_reply.h"
#include "platform/base/wintypes.h"

namespace quorvel {

// The arguments of one callback call. Pointers are valid during the call only.
struct CallbackArgs {
  int code = 0;
  int channel = -1;
  int camera = -1;
  int width = 0, height = 0;
  const BYTE* data = nullptr;
  unsigned long length = 0;
  const BYTE* data2 = nullptr;
  unsigned long length2 = 0;
  const void* overlay = nullptr;
  const BYTE* text = nullptr;
  const BYTE* data3 = nullptr;
  unsigned long length3 = 0;
  int value1 = 0, value2 = 0;
};

class SessionHost {
 public:
  virtual ~SessionHost() = default;

  // Shutdown has begun: receivers drop everything.
  virtual bool IsClosing() const = 0;

  virtual void GetLogin(int site, std::string* user, std::string* password) const = 0;
  virtual int Security() const = 0;
  // The camera is bound to a channel of the site that is started.
  virtual bool IsCameraStarted(int site, int camera) const = 0;
  // The site's live session is stopping (its live state is 8).
  virtual bool IsStopping(int site) const = 0;
  virtual int StreamOption(int site) const = 0;
  virtual int Bandwidth() const = 0;
  virtual int Capacity() const = 0;
  virtual int NetOption(int site, int which) const = 0;  // which 0 or 1
  // A fresh id for the second live session's request; 0 for none.
  virtual DWORD NextRequestId(int site) = 0;

  virtual void RecordLogin(int site, const LoginAnswer& answer) = 0;
  virtual void RecordStatus(int site, const StatusHeader& status) = 0;
  virtual void SetCameraAvailable(int site, int camera, bool available) = 0;
  virtual void SetCameraTitle(int site, int camera, std::string_view title) = 0;
  virtual void SetSoundCamera(int site, int camera) = 0;  // -1 clears it
  // Every message of a live receiver: the live time-out starts again.
  virtual void NoteMessage(int site) = 0;
  virtual void CountPicture(int site) = 0;

  virtual void General(int site, const CallbackArgs& args) = 0;
  virtual void Search(int site, const CallbackArgs& args) = 0;
  virtual void Setup(int site, int code, const BYTE* data, unsigned long length) = 0;
  virtual void Backup(int site, int code, const BYTE* data, unsigned long length) = 0;
};

}  // namespace quorvel
