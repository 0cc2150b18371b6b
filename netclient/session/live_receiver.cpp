/*
 * Turns the recorder's replies into host callbacks and sink frames, and sends the requests that
 * keep the exchange going. OnMessage routes a split message by its reply index. On a live session
 * the replies form a chain: a login that is not refused asks for the status, the status asks for
 * the titles, and titles or a camera notice ask for the next picture. The request marks and the
 * camera turn are used under the recursive frame lock, while the state word and version are
 * atomics that other threads read without it.
 */
#include "netclient/session/live_receiver.h"

#include <cstring>
#include <string>

#include "netclient/include/quorvel_callbacks.h"
#include "netclient/protocol/fields.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/login.h"
#include "netclient/protocol/status_reply.h"
#include "netclient/session/net_session.h"

using quorvel::CallbackArgs;
using quorvel::SplitMessage;

CLiveReceiver::CLiveReceiver(quorvel::SessionHost* host, quorvel::FrameSink* sink, CNetSession* session, int site,
                             int kind, bool extension)
    : CStreamReceiver(session), m_host(host), m_sink(sink), m_session(session), m_site(site), m_kind(kind),
      m_extension(extension) {
  SetSessionKind(kind);
}

// The state word goes back to 0 so that its bits describe this connection alone. kLoginSent is
// added only when EncodeLogin reports success; the method returns 1 either way, so a failed send
// shows only as the missing bit.
int CLiveReceiver::OnFirstPass() {
  CStreamReceiver::OnFirstPass();
  ClearRequestMarks();
  m_state.store(0);
  if (m_kind == kSessionLive2) return 1;
  std::string user, password;
  m_host->GetLogin(m_site, &user, &password);
  if (quorvel::EncodeLogin(m_session, user, password, m_host->Security())) m_state.fetch_or(kLoginSent);
  return 1;
}

void CLiveReceiver::ClearRequestMarks() {
  // A picture callback runs under the frame lock and may be sending to the
  // window thread that is stopping this session, so that thread must not
  // wait for the lock, nor handle messages here (a handler could stop or
  // delete this very session). It leaves the clear as a request instead:
  // whoever holds the lock next takes it before touching a mark, so every
  // request after this call still starts with a key picture.
  m_clearPending.store(true, std::memory_order_release);
  // The flag is already set when the lock is tried, so a failed attempt loses nothing. The mutex
  // is recursive: a thread already inside the frame lock succeeds here and clears at once.
  std::unique_lock lock(m_frameLock, std::try_to_lock);
  if (lock.owns_lock()) TakePendingClear();
}

// The exchange reads and resets the flag in one step, so a clear asked for during the fill sets it
// again and is served by the next call. Several requests before one call merge into a single fill.
void CLiveReceiver::TakePendingClear() {
  if (m_clearPending.exchange(false, std::memory_order_acq_rel)) m_requestMarks.fill(0);
}

// Either output may be null and is then left out. strncpy adds no terminator when the text fills
// its count, hence the explicit zero: size 8 gives at most 7 characters and the terminator.
void CLiveReceiver::GetPosPointer(int* position, char* text, int size) {
  std::lock_guard lock(m_frameLock);
  if (position) *position = m_posValue;
  if (text && size > 0) {
    std::strncpy(text, m_posText, static_cast<std::size_t>(size) - 1);
    text[size - 1] = 0;
  }
}

void CLiveReceiver::General(const CallbackArgs& args) { m_host->General(m_site, args); }
void CLiveReceiver::SearchCallback(const CallbackArgs& args) { m_host->Search(m_site, args); }

// Only the search form repeats the camera as the channel. The backup and setup callbacks take no
// camera number, so it is dropped for them.
void CLiveReceiver::Report(int code, int camera, const BYTE* data, unsigned long length) {
  CallbackArgs a;
  a.code = code;
  a.camera = camera;
  a.data = data;
  a.length = length;
  switch (m_kind) {
    case kSessionLive: General(a); break;
    case kSessionSearch: a.channel = camera; SearchCallback(a); break;
    case kSessionBackup: m_host->Backup(m_site, code, data, length); break;
    default: m_host->Setup(m_site, code, data, length); break;
  }
}

// Steps to the next camera that is bound to a started channel (33 tries) and
// asks for its picture; a camera that never had one asks with "SS".
int CLiveReceiver::RequestNextPicture() {
  std::lock_guard lock(m_frameLock);
  TakePendingClear();
  for (int tries = 0; tries < 33; ++tries) {
    // Steps before testing, so the initial 31 wraps to 0. From 5 the tries run 6 to 31, 0 to 5,
    // then 6 again; a camera that is the only one started is thus found again on try 32.
    m_nextCamera = (m_nextCamera < 0 || m_nextCamera >= kCameras - 1) ? 0 : m_nextCamera + 1;
    if (!m_host->IsCameraStarted(m_site, m_nextCamera)) continue;
    int& mark = m_requestMarks[static_cast<std::size_t>(m_nextCamera)];
    char stream[3] = "11";
    // A zero mark asks with "SS" and sets bit 0, so later turns of this camera use the digit form
    // until its mark is zero again.
    if (mark == 0) {
      std::memcpy(stream, "SS", 2);
      mark |= 1;
    } else {
      int option = m_host->StreamOption(m_site);
      // Options 2, 3 and 4 become "22", "33" and "44"; other values keep "11".
      if (option >= 2 && option <= 4) stream[0] = stream[1] = static_cast<char>('0' + option);
    }
    return quorvel::EncodeNextPicture(m_session, m_version.load(), m_nextCamera, stream);
  }
  return 0;
}

void CLiveReceiver::OnMessage(const SplitMessage& m) {
  // The handlers rely on this check for a body length from 0 to kLargestMessage. A message dropped
  // here is not noted with the host either.
  if (m_host->IsClosing() || m.index >= 45 || m.header_length > kLargestMessage || m.body_length < 0 ||
      m.body_length > kLargestMessage)
    return;
  if (m_kind == kSessionLive) m_host->NoteMessage(m_site);
  using namespace quorvel;
  switch (m.index) {
    case kReplyDA: case kReplyDZ: OnStatus(m); break;
    case kReplyFA: case kReplyFZ: OnLogin(m); break;
    case kReplyDB: case kReplyDG: OnLivePicture(m); break;
    case kReplyED: case kReplyEG: case kReplyEH: OnPlaybackPicture(m); break;
    case kReplyIR: case kReplySR: case kReplyMD: case kReplyDR: OnAssemblyFrame(m); break;
    case kReplyXX: OnCameraNotice(m); break;
    case kReplyDE: OnTitles(m); break;
    case kReplyEA: case kReplyEZ: OnHourTable(m); break;
    case kReplyET: OnTextResult(m); break;
    // Any other index below 45 lands here, so a new reply type needs its own case above.
    default: OnSearchAnswer(m); break;
  }
}

// An ignored answer changes nothing. A refused one is still recorded and still sets
// kLoginAnswered, so that bit alone does not mean the login was accepted.
void CLiveReceiver::OnLogin(const SplitMessage& m) {
  quorvel::LoginAnswer answer = quorvel::ReadLoginAnswer(m.header);
  if (answer.verdict == quorvel::LoginVerdict::kIgnored) return;
  m_state.fetch_or(kLoginAnswered);
  m_host->RecordLogin(m_site, answer);
  if (answer.verdict == quorvel::LoginVerdict::kRefused) {
    Report(QST_LOGIN_REFUSED);
    return;
  }
  if (m.index == quorvel::kReplyFZ && m_kind == kSessionSetupLogin) m_host->Setup(m_site, QST_SETUP_LOGIN_OK, nullptr, 0);
  quorvel::EncodeStatusRequest(m_session);
}

void CLiveReceiver::OnStatus(const SplitMessage& m) {
  quorvel::StatusHeader status = quorvel::ReadStatusHeader(m.header);
  // Request encoding reads this version from other threads too. It is 0 until the first status,
  // and OnFirstPass leaves the old value in place on a reconnect.
  m_version.store(status.network_version);
  m_state.fetch_or(kStatusReceived);
  m_host->RecordStatus(m_site, status);
  // Updates m_available and yields a mask of cameras to report as stopped: 0x5 reports cameras 0
  // and 2. The host is told the availability of all 32 cameras, changed or not.
  DWORD lost = quorvel::ApplyCameraStates(m.body, m.body_length, &m_available);
  for (int c = 0; c < kCameras; ++c) {
    m_host->SetCameraAvailable(m_site, c, (m_available >> c) & 1);
    if (((lost >> c) & 1) && (m_kind == kSessionLive || m_kind == kSessionSearch)) Report(QST_STREAM_STOPPED, c);
  }
  switch (m_kind) {
    case kSessionLive:
      Report(QST_LOGIN_ACCEPTED);
      quorvel::EncodeTitlesRequest(m_session);
      break;
    case kSessionSearch: Report(QST_LOGIN_ACCEPTED); break;
    case kSessionSetupLogin: m_host->Setup(m_site, QST_SETUP_LOGIN_OK, nullptr, 0); break;
    case kSessionBackup: Report(QST_LOGIN_ACCEPTED); break;
    default: break;
  }
}

// "DE": header camera 99 carries a "|"-separated list of "NN" + title;
// any other camera number carries that camera's title from body byte 2.
void CLiveReceiver::OnTitles(const SplitMessage& m) {
  int camera = quorvel::ReadDecimalField(m.header, 0, 2);
  if (m.body_length > 0 && camera == 99) {
    std::vector<std::string> pieces;
    quorvel::SplitFields(m.body, m.body_length, '|', &pieces);
    // A list such as "03Door|04Hall" names cameras 3 and 4. A piece of just two digits sets an
    // empty title; a shorter piece or a camera outside 0 to 31 is skipped.
    for (const std::string& p : pieces) {
      if (p.size() < 2) continue;
      int c = quorvel::ReadDecimalField(reinterpret_cast<const BYTE*>(p.data()), 0, 2);
      if (c >= 0 && c < kCameras) m_host->SetCameraTitle(m_site, c, std::string_view(p).substr(2));
    }
  } else if (m.body_length >= 2 && camera >= 0 && camera < kCameras) {
    m_host->SetCameraTitle(m_site, camera,
                           std::string_view(reinterpret_cast<const char*>(m.body) + 2,
                                            static_cast<std::size_t>(m.body_length - 2)));
  }
  // Sent even when no title was usable, so an empty title reply does not keep a live session from
  // asking for pictures.
  if (m_kind == kSessionLive) RequestNextPicture();
}

void CLiveReceiver::OnCameraNotice(const SplitMessage& m) {
  int camera = quorvel::ReadDecimalField(m.header, 0, 2);
  if (camera < 0 || camera >= kCameras) return;
  int state = quorvel::ReadDecimalField(m.header, 2, 2);
  // State 11 clears the camera's bit, 0x8 for camera 3; the range check above keeps the shift
  // below 32. States 22 and 33 go straight to General, whatever the session kind.
  if (state == 11) {
    m_available &= ~(1u << camera);
    m_host->SetCameraAvailable(m_site, camera, false);
    if (m_kind == kSessionLive || m_kind == kSessionSearch) Report(QST_STREAM_STOPPED, camera);
  } else if (state == 22 || state == 33) {
    CallbackArgs a;
    a.code = state == 22 ? QST_CAMERA_NO_PICTURE : QST_DECODE_FAILED;
    a.camera = camera;
    General(a);
  }
  {
    std::lock_guard lock(m_frameLock);
    m_noticeMarks[static_cast<std::size_t>(camera)] = true;
  }
  if (m_kind == kSessionLive) RequestNextPicture();
}

void CLiveReceiver::OnAssemblyFrame(const SplitMessage& m) {
  if (!m_sink || m.header_length < quorvel::kPictureHeaderShort) return;
  quorvel::AssemblyFrame f;
  f.site = m_site;
  f.session_kind = m_kind;
  f.reply_index = m.index;
  f.header = quorvel::ReadPictureHeader(m.header);
  if (f.header.camera >= kCameras) return;
  f.body = m.body;
  f.body_length = m.body_length;
  std::lock_guard lock(m_frameLock);
  // The sink gets a pointer to the marks themselves, not a copy, so a pending clear must be taken
  // first and the lock held until AssembleFrame returns.
  TakePendingClear();
  f.request_marks = m_requestMarks.data();
  m_sink->AssembleFrame(f);
}
