// The client's callbacks: pictures and frames to the tiles, statistics,
// answers, sound, the setup login and the status and event records for
// the main window. Everything here runs on the client's threads and takes
// every value as outside input: sites, slots, cameras, sizes and lengths
// are checked before they index or copy anything.
#include <cstdio>
#include <cstring>

#include "platform/kernel/critical_section.h"
#include "viewer/live/frame_kinds.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/live/live_view_wnd.h"
#include "viewer/skin/skin_text.h"

namespace {

// Sites the client can have.
constexpr int kMaxSites = 60;
// BeginRecord's placeholder; Event and StatusRecord put the real code in before sending.
constexpr int kRecordNoCode = -1;
// Four digits of year and two for each of the five other parts.
constexpr unsigned long kFrameTimeTextLength = 14;

// Tells which callback a status came through; StatusRecord picks the wording by it.
enum RecordKind { kKindGeneral = 0, kKindTools = 1, kKindSound = 2 };

// Returns 0 for a code that is not to be recorded, which StatusRecord takes as its sign to stop.
UINT StatusText(int code, int kind) {
  switch (code) {
    case QST_CONNECTED: return kTextConnected;
    case QST_CLOSED: return kTextClosed;
    case QST_LOGIN_REFUSED: return kTextLoginRefused;
    case QST_NO_RIGHT: return kTextNoRight;
    case QST_LOGIN_ACCEPTED: return kTextServerNotice;
    case QST_CONNECT_FAILED: return kTextConnectFailed;
    case QST_REPORT_SENT: return kTextReportSent;
    case QST_REPORT_FAILED: return kTextReportFailed;
    case QST_ADDRESS_FOUND: return kTextAddressFound;
    case QST_ADDRESS_FAILED: return kTextAddressFailed;
    case QST_LIVE_TIMEOUT: return kind == kKindGeneral ? kTextLiveTimeOut : 0;
    default: return 0;
  }
}

// The cast is unchecked: the owner must be a CLiveViewWnd, and the callbacks test it for null
// before they use the result.
CLiveViewWnd* Self(CWnd* owner) { return static_cast<CLiveViewWnd*>(owner); }

// The decimal number of `width` digits at `at`, -1 when one is no digit.
int Digits(const BYTE* at, int width) {
  int value = 0;
  for (int i = 0; i < width; ++i) {
    if (at[i] < '0' || at[i] > '9') return -1;
    value = value * 10 + (at[i] - '0');
  }
  return value;
}

// The frame time: the client hands over the picture header's time text,
// "YYYYMMDDhhmmss" (14 characters, whole seconds). Without one, or with one
// that is no such time, the frame is taken as of now.
SYSTEMTIME FrameTime(const BYTE* at, unsigned long length) {
  SYSTEMTIME t{};
  if (at && length >= kFrameTimeTextLength) {
    // A part with a non-digit comes back as -1 and fails its range test below. "20240701093000"
    // gives 2024, 7, 1, 9, 30, 0.
    const int year = Digits(at, 4), month = Digits(at + 4, 2), day = Digits(at + 6, 2), hour = Digits(at + 8, 2),
              minute = Digits(at + 10, 2), second = Digits(at + 12, 2);
    // SYSTEMTIME starts at the year 1601. Hour, minute and second need their lower bound too,
    // since 0 is valid there and -1 is not.
    if (year >= 1601 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour >= 0 && hour <= 23 &&
        minute >= 0 && minute <= 59 && second >= 0 && second <= 59) {
      t.wYear = static_cast<WORD>(year);
      t.wMonth = static_cast<WORD>(month);
      t.wDay = static_cast<WORD>(day);
      t.wHour = static_cast<WORD>(hour);
      t.wMinute = static_cast<WORD>(minute);
      t.wSecond = static_cast<WORD>(second);
      return t;
    }
  }
  ::GetLocalTime(&t);
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------
// General callback

void CLiveViewWnd::OnGeneral(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                             unsigned char* data, unsigned long length, unsigned char* frameTime,
                             unsigned long frameTimeLength, void* textRecord, unsigned char* textData, unsigned char* frame,
                             unsigned long frameLength, int codecValue, int keyFrame) {
  if (!owner) return;
  Self(owner)->General(site, code, channel, camera, width, height, data, length, frameTime, frameTimeLength,
                       static_cast<const tagTEXT_HEADER*>(textRecord), textData, frame, frameLength, codecValue,
                       keyFrame);
}

// Several slots can belong to one site, so the loop runs through them all, taking the camera from
// each tile position before the slot goes inactive.
void CLiveViewWnd::SiteClosed(int site) {
  for (int i = 0; i < m_nChannelCount; ++i) {
    const LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(i)];
    if (c.siteIndex != site) continue;
    for (int k = 0; k < c.positionCount; ++k) NoCamera(c.positions[k]);
    SetActive(i, 0);
  }
  ResetStatistics();
}

void CLiveViewWnd::General(int site, int code, int channel, int camera, int width, int height, const BYTE* data,
                           unsigned long length, const BYTE* frameTime, unsigned long frameTimeLength,
                           const tagTEXT_HEADER* textRecord,
                           const BYTE* textData, const BYTE* frame, unsigned long frameLength, int codecValue,
                           int keyFrame) {
  if (site >= kMaxSites) return;
  // Connection states come first because they concern the site and may arrive without a valid
  // slot; the slot is checked further down, for the codes that need it.
  if (code >= QST_CONNECTED) {
    if (code == QST_CONNECTED) {
      // Every slot is made active, whichever site connected.
      for (int i = 0; i < m_nChannelCount; ++i) SetActive(i, 1);
    } else if (code == QST_CLOSED || (code == QST_CONNECT_FAILED && channel < 0)) {
      SiteClosed(site);
    }
    StatusRecord(site, code, kKindGeneral);
    return;
  }
  if (code == QST_LIVE_TIMEOUT) {
    StatusRecord(site, code, kKindGeneral);
    // The client's time-out tick runs on the window thread.
    SetTimer(kTimerReconnect, kReconnectMs, nullptr);
    m_bReconnectTimer = 1;
    StopSite(site);
    return;
  }
  if (code >= QST_REPORT_SENT && code <= QST_ADDRESS_FAILED) {
    StatusRecord(site, code, kKindGeneral);
    return;
  }
  // The range test must precede the lookup. An inactive slot drops what still arrives for it, such
  // as a late picture after its stream stopped.
  if (channel < 0 || channel >= m_nChannelCount || !m_bRunning || !IsActive(channel)) return;
  LIVE_CHANNEL& c = m_channels[static_cast<std::size_t>(channel)];
  if (code == QST_STREAM_STOPPED) {
    // Cameras of 33 or more have no character in the site's mask: such a
    // notice names no camera of ours.
    if (camera < 0 || camera >= kSiteMaskCameras) return;
    // From here on General ignores the slot until something makes it active again.
    SetActive(channel, 0);
    // The state array holds kSiteStateStride characters a site, one of them for each camera; '0'
    // goes to this camera's place.
    if (c.siteIndex < m_nSiteStateCount)
      m_pSiteState[static_cast<std::size_t>(c.siteIndex) * kSiteStateStride + camera] = '0';
    // Tiles of the slot that show another camera are left alone.
    for (int k = 0; k < c.positionCount; ++k)
      if (TileCamera(c.positions[k]) == camera) NoCamera(c.positions[k]);
    return;
  }
  // A picture as the decoder's planes is a picture like any other; only
  // the tiles take it in its own form.
  const QUORVEL_PLANES* planes = nullptr;
  if (code == QST_PICTURE_PLANES) {
    // Too short a block leaves planes null; the call then goes on as a picture without an image.
    // Clearing data below keeps the plane record from being taken for picture bytes.
    if (data && length >= sizeof(QUORVEL_PLANES)) planes = reinterpret_cast<const QUORVEL_PLANES*>(data);
    code = QST_PICTURE;
    data = nullptr;
    length = 0;
  }
  // Code 2 passes as well: it leaves the caption alone, is drawn through DrawFrame and is not
  // counted.
  if (code != QST_PICTURE && code != QST_CAMERA_NO_PICTURE && code != 2) return;
  // The field is a plain int32_t, so atomic_ref makes the store atomic. The flag falls again in
  // the loop once a picture or a code 2 reaches a matching tile.
  if (code == QST_CAMERA_NO_PICTURE) std::atomic_ref<int32_t>(c.noPicture).store(1);

  // Worked out once before the loop, so that all tiles of the slot get the same time even when it
  // comes from the clock.
  const SYSTEMTIME time = FrameTime(frameTime, frameTimeLength);
  const BOOL picture = (data && length > 0) || planes;
  const BOOL withText = m_pProfile && (m_pProfile->general.caption & kCaptionRecorderText);
  const int board = m_netSdk->GetBoardType(c.siteIndex);
  const int codecKind = CodecKindOf(codecValue);
  const int resolutionKind = ResolutionKindOf(width, height, codecKind, board);
  for (int k = 0; k < c.positionCount; ++k) {
    const int tile = c.positions[k];
    // One slot can feed several tiles, and each takes only the camera it shows at this moment.
    if (TileCamera(tile) != camera) continue;
    CVideoTileWnd& t = Tile(tile);
    // State 1 is a picture and 2 a camera without one. In state 2 no image goes along: data is
    // withheld, and planes can be set only when the code became QST_PICTURE.
    if (code != 2)
      t.UpdateCaption(code == QST_PICTURE ? 1 : 2, SiteName(c.siteIndex), &time, m_netSdk->GetCameraName(channel),
                      camera, code == QST_PICTURE && picture ? data : nullptr,
                      code == QST_PICTURE && picture ? length : 0, width, height, planes);
    if (code != QST_CAMERA_NO_PICTURE) {
      std::atomic_ref<int32_t>(c.noPicture).store(0);
      // A null frame goes with length 0, whatever length the client gave.
      t.DrawFrame(camera, &time, frame, resolutionKind, frame ? frameLength : 0, codecKind, keyFrame,
                  withText ? textRecord : nullptr, withText ? textData : nullptr, width, height);
    }
  }
  // Counted once a picture, however many tiles showed it, and by the recorded frame's length
  // rather than the picture's.
  if (code == QST_PICTURE) CountFrame(channel, frameLength);
}

void CLiveViewWnd::CountFrame(int channel, unsigned long length) {
  // A total of 0 marks a new measuring period: its first picture sets the start tick and clears
  // the frame counts of the slots.
  if (m_dwTotalFrames.load() == 0) {
    m_dwStartTick = ::GetTickCount();
    for (int i = 0; i < kLiveSlots; ++i) m_dwChannelFrames[static_cast<std::size_t>(i)] = 0;
  }
  if (!m_bClosing) {
    m_dwTotalFrames += 1;
    m_dwTotalBytes += static_cast<DWORD>(length);
    m_dwChannelFrames[static_cast<std::size_t>(channel)] += 1;
    m_dwChannelBytes[static_cast<std::size_t>(channel)] += static_cast<DWORD>(length);
  }
  // The exchange lets one caller through while a request is pending; the others see 1 and skip it.
  if (!m_bRequestPending.exchange(1)) FastCameraRequest();
  // OnAskTools raises this flag after a refusal, so the next counted picture triggers the retry.
  // Taking the flag and clearing it in one step posts one message for each refusal.
  if (m_bToolsAskPending.exchange(0)) ::PostMessage(GetSafeHwnd(), WM_LIVE_ASK_TOOLS, 0, 0);
}

// ---------------------------------------------------------------------------
// Tools, sound and setup callbacks

void CLiveViewWnd::OnTools(CWnd* owner, unsigned site, int code, int channel, int camera, unsigned char* data,
                           unsigned long length) {
  if (owner) Self(owner)->Tools(static_cast<int>(site), code, channel, camera, data, length);
}

void CLiveViewWnd::Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length) {
  if (site < 0 || site >= kMaxSites) return;
  // Read once, since the selection can change on the window thread while this runs; the checks and
  // the message then agree on one tile.
  const int selected = m_nSelTile;
  switch (code) {
    case QST_TOOLS_COLOUR:
      if (!IsActive(channel) || !data || length < sizeof(_tagCOLORHEADER) || !ValidTile(selected)) return;
      // A colour answer counts only while the selected tile still shows that slot and camera.
      // SendMessage waits for the parent, so the client's data is still valid when it is read.
      if (TileChannel(selected) == channel && TileCamera(selected) == camera && !IsSwitchingPosition(selected))
        ::SendMessage(m_hParent, WM_LIVE_COLOUR, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(data));
      return;
    case QST_TOOLS_RELAY:
      // The parent reads every relay's state: a short answer would have it
      // read past the data.
      if (!data || length < kRelayAnswerValues * sizeof(int) || !ValidTile(selected) || !m_pProfile) return;
      // Relays belong to a site, so the site is compared here and not the camera.
      if (m_pProfile->positions[selected].siteIndex == site && TileChannel(selected) >= 0)
        ::SendMessage(m_hParent, WM_LIVE_RELAY, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(data));
      return;
    // In this answer channel carries the result value, not a slot; AudioAnswer interprets it.
    case QST_TOOLS_SOUND_OUT:
      // Tools answers arrive on the client's thread, while the talk mode,
      // its tile and the wave device belong to the window thread.
      ::PostMessage(GetSafeHwnd(), WM_LIVE_AUDIO_ANSWER, static_cast<WPARAM>(channel), 0);
      return;
    default:
      break;
  }
  if (code == QST_CONNECTED) {
    // The questions go out from the window thread, where the client is
    // driven from.
    m_nToolsAskTries = kToolsAskTries;
    m_bToolsAskSettled = 0;
    ::PostMessage(GetSafeHwnd(), WM_LIVE_ASK_TOOLS, 0, 0);
  }
  if (code >= QST_CONNECTED) StatusRecord(site, code, kKindTools);
}

// Settled means that no further ask is due: there is no slot to ask, the tries are used up, or the
// relay question went out.
LRESULT CLiveViewWnd::OnAskTools(WPARAM, LPARAM) {
  const int slot = TileChannel(m_nSelTile);
  if (slot < 0) {
    m_bToolsAskSettled = 1;
    return 0;
  }
  // Each refusal takes one try and leaves the retry to CountFrame. A starting count of n allows n
  // + 1 asks: with 2, the third refusal settles it.
  if (!m_netSdk->RequestRelayInfo(slot, -1, 0)) {
    // A refusal for a missing right stays one: a few tries only.
    if (m_nToolsAskTries > 0) {
      --m_nToolsAskTries;
      m_bToolsAskPending = 1;
    } else {
      m_bToolsAskSettled = 1;
    }
    return 0;
  }
  // Sent only after the relay question was accepted; its own result is not looked at.
  m_netSdk->RequestImageInfo(slot, nullptr);
  m_bToolsAskSettled = 1;
  return 0;
}

LRESULT CLiveViewWnd::OnAudioAnswer(WPARAM wParam, LPARAM) {
  AudioAnswer(static_cast<int>(wParam));
  return 0;
}

// Runs on the window thread through OnAudioAnswer. Value 1 leaves the talk running; others end it,
// closing the wave device before the parent is told which mode was refused.
void CLiveViewWnd::AudioAnswer(int value) {
  const int mode = m_nTalkMode;
  if (mode == kTalkOff || value == 1) return;
  m_nTalkTile = -1;
  m_audio.Close();
  ::SendMessage(m_hParent, WM_LIVE_AUDIO_REFUSED, static_cast<WPARAM>(mode), static_cast<LPARAM>(value));
  // The texts for 2 to 6 have consecutive ids: value 4 gives kTextAudioRefused2 + 2. Other values
  // show no text.
  if (value >= 2 && value <= 6) MessageText(kTextAudioRefused2 + static_cast<UINT>(value - 2));
}

void CLiveViewWnd::OnSound(CWnd* owner, unsigned site, int code, int, unsigned char* data, unsigned long length) {
  // As site is unsigned, a negative number from the client turns into a huge one and fails this
  // test too.
  if (!owner || site >= static_cast<unsigned>(kMaxSites)) return;
  CLiveViewWnd* self = Self(owner);
  if (code == QST_AUDIO) {
    // The block names the samples; it is the client's and valid during
    // the call only.
    if (!data || length < sizeof(SOUND_BLOCK)) return;
    // Copying the header avoids relying on the alignment of data. The samples it points to are not
    // copied, so Write must be called before this callback returns.
    SOUND_BLOCK block;
    std::memcpy(&block, data, sizeof block);
    if (block.data && block.length) self->m_audio.Write(&block);
    return;
  }
  if (code >= QST_CONNECTED) self->StatusRecord(static_cast<int>(site), code, kKindSound);
}

void CLiveViewWnd::OnSetup(CWnd* owner, unsigned site, int code, unsigned char*, unsigned long) {
  if (!owner || site >= static_cast<unsigned>(kMaxSites)) return;
  CLiveViewWnd* self = Self(owner);
  if (code == QST_SETUP_LOGIN_OK) {
    // A login without a known board is reported as a failure. Otherwise the second parameter packs
    // the site above bit 16 and the board below: site 3, board 5 gives 0x00030005. Only numbers
    // travel, so posting is enough.
    const int board = self->m_netSdk->GetBoardType(site);
    if (board < 0)
      ::PostMessage(self->m_hParent, WM_LIVE_SETUP_LOGIN, 0, 0);
    else
      ::PostMessage(self->m_hParent, WM_LIVE_SETUP_LOGIN, 1, static_cast<LPARAM>((site << 16) | static_cast<unsigned>(board)));
    return;
  }
  // Codes from QST_CLOSED up that are not the login itself end the attempt; lower ones are
  // ignored.
  if (code >= QST_CLOSED) ::PostMessage(self->m_hParent, WM_LIVE_SETUP_LOGIN, 0, 0);
}

// ---------------------------------------------------------------------------
// Event callbacks

void CLiveViewWnd::OnEvent2(CWnd* owner, unsigned site, int code, int camera, int year, int month, int day, int hour,
                            int minute, int second) {
  // The older form has a single camera argument, which travels as the mask; kCameraInMask stands
  // in both for the camera value and for last.
  OnEvent3(owner, site, code, kCameraInMask, year, month, day, hour, minute, second, static_cast<unsigned>(camera),
           kCameraInMask);
}

void CLiveViewWnd::OnEvent3(CWnd* owner, unsigned site, int code, int cameraValue, int year, int month, int day,
                            int hour, int minute, int second, unsigned mask, int last) {
  if (!owner || site >= static_cast<unsigned>(kMaxSites)) return;
  SYSTEMTIME time{};
  time.wYear = static_cast<WORD>(year);
  time.wMonth = static_cast<WORD>(month);
  time.wDay = static_cast<WORD>(day);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  time.wSecond = static_cast<WORD>(second);
  Self(owner)->Event(static_cast<int>(site), code, cameraValue, time, mask, last);
}

// Codes other than 50 to 52 are dropped before a record is begun. Unlike states, events skip the
// repeat check, so two equal ones in a row are both sent.
void CLiveViewWnd::Event(int site, int code, int cameraValue, const SYSTEMTIME& time, DWORD mask, int last) {
  int recordCode;
  switch (code) {
    case 50: recordCode = kRecordEventAlarm; break;
    case 51: recordCode = kRecordEventState; break;
    case 52: recordCode = kRecordEventOther; break;
    default: return;
  }
  SITE_LOG_RECORD record;
  // Must come before the fields are set, because BeginRecord clears the whole record.
  if (!BeginRecord(site, record, &time)) return;
  record.cameraMask = mask;
  record.cameraValue = cameraValue;
  record.code = recordCode;
  // Any nonzero last selects the "on" text.
  SetRecordField(record.text, GetSkinText(last ? kTextEventOn : kTextEventOff));
  SendRecord(site, record);
}

// ---------------------------------------------------------------------------
// Records

BOOL CLiveViewWnd::BeginRecord(int site, SITE_LOG_RECORD& record, const SYSTEMTIME* time) {
  std::memset(&record, 0, sizeof record);
  if (!m_pProfile) return FALSE;
  // A negative site stands for none: name and address stay empty.
  if (site >= 0) {
    if (!m_pProfile->sites || site >= m_pProfile->siteCount) return FALSE;
    SetRecordField(record.siteName, m_pProfile->sites[site].key);
    SetRecordField(record.address, m_pProfile->sites[site].address);
  }
  record.cameraMask = 0;
  record.cameraValue = -1;
  record.code = kRecordNoCode;
  if (time)
    record.time = *time;
  else
    ::GetLocalTime(&record.time);
  char profileName[20];
  // A user name longer than 19 characters is cut to fit, terminator included.
  std::snprintf(profileName, sizeof profileName, "%s", m_pProfile->user);
  SetRecordField(record.profileName, profileName);
  return TRUE;
}

void CLiveViewWnd::StatusRecord(int site, int code, int kind) {
  CString text;
  const UINT id = StatusText(code, kind);
  if (!id) return;
  if (kind == kKindGeneral) {
    text = GetSkinText(id);
  } else {
    // Tools and sound report just these three failures, with a prefix naming the source; the
    // general callback reports every code that has a text.
    if (code != QST_LOGIN_REFUSED && code != QST_NO_RIGHT && code != QST_CONNECT_FAILED) return;
    text = GetSkinText(kind == kKindTools ? kTextToolsPrefix : kTextSoundPrefix);
    text += " ";
    text += GetSkinText(id);
  }
  if (text.IsEmpty()) return;
  SITE_LOG_RECORD record;
  if (!BeginRecord(site, record, nullptr)) return;
  record.code = kRecordStatus;
  SetRecordField(record.text, text);
  {
    // A state the site reported already is not reported again.
    std::lock_guard hold(m_lastLock);
    // Only the latest state is remembered: A, A gives one record, but A, B, A gives three. Test
    // and update share one lock, so two client threads cannot both pass with the same state.
    if (m_lastSite == record.siteName && m_lastText == record.text) return;
    m_lastSite = record.siteName;
    m_lastText = record.text;
  }
  // Sent after the lock is released: SendMessage blocks until the parent has handled the record,
  // and other client threads would wait on the lock meanwhile.
  SendRecord(site, record);
}

// The record lives on the caller's stack. SendMessage returns only when the parent is done with
// it, so the parent must copy whatever it keeps.
void CLiveViewWnd::SendRecord(int site, SITE_LOG_RECORD& record) {
  ::SendMessage(m_hParent, WM_LIVE_RECORD, static_cast<WPARAM>(site), reinterpret_cast<LPARAM>(&record));
}
