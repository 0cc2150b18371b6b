/*
 * Passes the caller's requests to the protocol encoders and supplies the CLiveReceiver that
 * handles the replies. A forwarder fetches the receiver, returns 0 if there is none yet, and gives
 * the encoder this session to send on. The search forwarders hold the receiver's frame lock while
 * encoding, because the worker shares the search state. Each new connection drops the second-live
 * request id and starts the receiver's first pass; the close notices tell the owner's window that
 * a connection ended.
 */
#include "netclient/session/live_session.h"

#include "netclient/include/quorvel_callbacks.h"

CLiveSession::CLiveSession(HWND owner, quorvel::SessionHost* host, quorvel::FrameSink* sink, int kind, int site,
                           bool extension)
    : CReceiverSession(owner, host, kind, site), m_sink(sink), m_extension(extension) {}

// Stop waits for the worker to end. After this body virtual calls no longer reach CLiveSession's
// overrides, so leaving the wait to a base destructor would be too late.
CLiveSession::~CLiveSession() { Stop(); }  // while the worker may still call NewReceiver

CLiveReceiver* CLiveSession::NewReceiver() {
  return new CLiveReceiver(m_host, m_sink, this, m_site, Kind(), m_extension);
}

void CLiveSession::OnNewConnection(CLiveReceiver& receiver) {
  // Makes the next RequestSecondLive take a fresh id from the host, since an id belongs to one
  // connection.
  m_irSent.store(false);
  receiver.OnFirstPass();
}

void CLiveSession::NotifyClose() {
  ClearRequestMarks();
  CReceiverSession::NotifyClose();
}

// Replaces the live form, so the marks are not cleared here; the next connection's OnFirstPass
// does that. Site 2 is sent as 0x10002, which tells this notice apart from the live one.
void CSearchSession::NotifyClose() { SendNotice(WM_NET_CLOSE, static_cast<WPARAM>(Kind()), Site() | 0x10000); }

void CBackupSession::NotifyClose() { SendNotice(WM_NET_CLOSE, static_cast<WPARAM>(Kind()), Site() | 0x10000); }

// Needs a receiver: callers test ReceiverIfMade first, as there is no null check here.
int CLiveSession::Version() const { return ReceiverIfMade()->NetworkVersion(); }

// A result of 1 means the clear was requested. If the frame lock was busy, the marks are reset
// only when they are next used.
int CLiveSession::ClearRequestMarks() {
  CLiveReceiver* r = ReceiverIfMade();
  if (!r) return 0;
  r->ClearRequestMarks();
  return 1;
}

int CLiveSession::SetSoundMode(int camera, int mode) {
  if (!ReceiverIfMade() || mode < 0 || mode > 3) return 0;
  // Modes 1 and 3 record the camera with the host, modes 0 and 2 record -1. The request itself
  // still carries the camera as given.
  m_host->SetSoundCamera(m_site, mode == 1 || mode == 3 ? camera : -1);
  return quorvel::EncodeSoundMode(this, Version(), camera, mode);
}

int CLiveSession::RequestNextPicture() {
  CLiveReceiver* r = ReceiverIfMade();
  return r ? r->RequestNextPicture() : 0;
}

int CLiveSession::RequestDvrInfo() { return ReceiverIfMade() ? quorvel::EncodeDvrInfo(this) : 0; }

int CLiveSession::SetSlowLiveOption(int option) {
  return ReceiverIfMade() ? quorvel::EncodeSlowLiveOption(this, option) : 0;
}

int CLiveSession::RequestFastOnOff(const BYTE (&mask)[32]) {
  return ReceiverIfMade() ? quorvel::EncodeFastOnOff(this, mask) : 0;
}

// Later calls on the same connection reuse the stored id, so only the mask and the option values
// change. An id of 0 from the host sends nothing and leaves m_irSent false, so the next call asks
// again.
int CLiveSession::RequestSecondLive(DWORD cameraMask, int value1, int value2) {
  if (!ReceiverIfMade()) return 0;
  if (!m_irSent.load()) {
    DWORD id = m_host->NextRequestId(m_site);
    if (id == 0) return 0;
    // The id is stored before the flag, so a thread that sees the flag set also finds the id in
    // place.
    m_irId.store(id);
    m_irSent.store(true);
  }
  quorvel::IrRequest r;
  r.request_id = m_irId.load();
  r.camera_mask = cameraMask;
  r.value1 = static_cast<BYTE>(value1);
  r.value2 = static_cast<BYTE>(value2);
  r.bandwidth = static_cast<BYTE>(m_host->Bandwidth());
  r.capacity = static_cast<BYTE>(m_host->Capacity());
  r.net_option1 = static_cast<BYTE>(m_host->NetOption(m_site, 0));
  r.net_option2 = static_cast<BYTE>(m_host->NetOption(m_site, 1));
  return quorvel::EncodeSecondLiveRequest(this, r);
}

// The search forwarders take the receiver's lock around the search state.
#define WITH_SEARCH(call)                              \
  CLiveReceiver* r = ReceiverIfMade();                \
  if (!r) return 0;                                    \
  std::lock_guard lock(r->FrameLock());                \
  quorvel::SearchState* state = &r->Search();          \
  (void)state;                                         \
  return call

// WITH_SEARCH forms the whole body. Its argument is evaluated only after the null test and under
// the lock, which is why calls to Version() may stand inside it; the lock is released once the
// encoder has returned.
int CLiveSession::RequestDateTable(int year, int month) { WITH_SEARCH(quorvel::EncodeDateTable(this, year, month)); }

int CLiveSession::RequestTimeTable(int year, int month, int day) {
  WITH_SEARCH(quorvel::EncodeTimeTable(this, year, month, day));
}

int CLiveSession::RequestMinuteTable(int year, int month, int day, int hour, int value5) {
  WITH_SEARCH(quorvel::EncodeMinuteTable(this, year, month, day, hour, value5));
}

int CLiveSession::RequestSecondTable(int year, int month, int day, int hour, int minute, int camera) {
  WITH_SEARCH(quorvel::EncodeSecondTable(this, state, year, month, day, hour, minute, camera));
}

int CLiveSession::RequestMoveMinute(int year, int month, int day, int hour, int value5, int value6) {
  WITH_SEARCH(quorvel::EncodeMoveMinute(this, Version(), state, year, month, day, hour, value5, value6));
}

int CLiveSession::RequestMoveSecond(int year, int month, int day, int hour, int value5, int value6, int value7) {
  WITH_SEARCH(quorvel::EncodeMoveSecond(this, Version(), state, year, month, day, hour, value5, value6, value7));
}

int CLiveSession::RequestMoveMilliSecond(int year, int month, int day, int hour, int value5, int value6, int value7,
                                         int value8) {
  WITH_SEARCH(quorvel::EncodeMoveMilliSecond(this, Version(), state, year, month, day, hour, value5, value6, value7,
                                             value8));
}

// Written out instead of using WITH_SEARCH because a refusal must reach the host after the lock is
// released. A callback run under the frame lock would hold up the worker for as long as it lasts.
int CLiveSession::RequestSearchImage(int mode, int direction) {
  CLiveReceiver* r = ReceiverIfMade();
  if (!r) return 0;
  bool refused = false;
  int sent;
  {
    std::lock_guard lock(r->FrameLock());
    sent = quorvel::EncodeSearchImage(this, Version(), &r->Search(), mode, direction, &refused);
  }
  if (refused) {
    quorvel::CallbackArgs a;
    a.code = QST_PLAYBACK_STATE_0;
    a.channel = 0;
    m_host->Search(m_site, a);
  }
  return sent;
}

int CLiveSession::RequestSearchMode(int mode) {
  // Sends nothing: it stores the low byte of mode in the search state and returns 1. The extra
  // parentheses keep the comma expression a single macro argument.
  WITH_SEARCH((state->search_option = static_cast<BYTE>(mode), 1));
}

int CLiveSession::RequestSearchText(const SYSTEMTIME& from, const SYSTEMTIME& to, int v1, int v2, int v3,
                                    const BYTE* text, int length) {
  WITH_SEARCH(quorvel::EncodeSearchText(this, from, to, v1, v2, v3, text, length));
}

int CLiveSession::RequestMotionSearch(const SYSTEMTIME& from, const SYSTEMTIME& to, int v1, int v2, int v3,
                                      std::span<const int> area) {
  WITH_SEARCH(quorvel::EncodeMotionSearch(this, Version(), from, to, v1, v2, v3, area));
}

int CLiveSession::RequestPosEventList() { WITH_SEARCH(quorvel::EncodePosEventList(this)); }

int CLiveSession::RequestPosEventList2(int value) { WITH_SEARCH(quorvel::EncodePosEventList2(this, value)); }

int CLiveSession::RequestMovePos(const char* position, int camera, const char* text1, const char* text2) {
  WITH_SEARCH(quorvel::EncodeMovePos(this, Version(), position, camera, text1, text2));
}

// GetPosPointer takes the frame lock itself. The result is 1 as soon as a receiver exists, even
// before any position has arrived; the outputs are then 0 and an empty text.
int CLiveSession::RequestGetCurrentPosPointer(int* value, char* text, int size) {
  CLiveReceiver* r = ReceiverIfMade();
  if (!r) return 0;
  r->GetPosPointer(value, text, size);
  return 1;
}

int CLiveSession::RequestBackupTable(int value) { WITH_SEARCH(quorvel::EncodeBackupTable(this, value)); }

int CLiveSession::RequestBackupData(int value1, int value2, const BYTE* data, int length) {
  // No lock: the pieces go out with pauses, and nothing of the state is used.
  return ReceiverIfMade() ? quorvel::EncodeBackupData(this, value1, value2, data, length) : 0;
}
