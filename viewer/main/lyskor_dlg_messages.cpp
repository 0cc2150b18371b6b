// The main window's side of the live view's messages: the selected tile,
// the layout, relay and colour answers, status and event records, and the
// refused audio.
#include <cstring>

#include "platform/base/time_class.h"
#include "viewer/live/live_view_ids.h"
#include "viewer/main/lyskor_dlg.h"
#include "viewer/main/main_window_ids.h"
#include "viewer/records/site_record_text.h"

namespace {

// Handlers for what the live view reports to the main window. Selecting a tile makes calls back
// into the live view for its relays and colours, and the answer handlers show values only while
// that tile is still selected. A site record passes through the log, the event display and the
// status list in turn.
constexpr int kRelayCount = kRelayAnswerValues;
constexpr std::size_t kStatusListLimit = 1000;  // the oldest lines go first

// The buttons' ids run in two blocks of eight: relay 7 is the last low one, relay 9 gives
// kRelayButtonsHigh + 1.
int RelayButton(int relay) { return relay < 8 ? kRelayButtonsLow + relay : kRelayButtonsHigh + relay - 8; }

}  // namespace

LRESULT CLyskorDlg::OnTileSelected(WPARAM wParam, LPARAM lParam) {
  const int tile = static_cast<int>(wParam);
  m_live.SetRelay(tile, -1, 0);
  m_displays[kDisplayTile].SetNumber(tile + 1);
  // Needs both the image right flag and a zero low word; otherwise the panels are told the tile is
  // not adjustable and no colour call goes out.
  const BOOL adjustable = (lParam & kSelectedImageRight) && LOWORD(lParam) == 0;
  PanelsTileSelected(tile, adjustable);
  if (adjustable) m_live.SetColour(tile, -1, -1, -1, -1);
  return 0;
}

LRESULT CLyskorDlg::OnLayoutChanged(WPARAM wParam, LPARAM) {
  if (m_bLayoutBusy) {
    if (m_pSplitButton) m_pSplitButton->SetCheck(0);
  } else {
    ShowSplitButton(static_cast<int>(wParam));
  }
  for (int tile = 0; tile < kProfilePositions; ++tile)
    if (m_live.IsTileOnPage(tile) && m_live.Tile(tile).GetSafeHwnd()) m_live.Tile(tile).Invalidate(FALSE);
  return 0;
}

LRESULT CLyskorDlg::OnRelayAnswer(WPARAM wParam, LPARAM lParam) {
  // An answer can arrive after the selection has moved on; its states would then show on the wrong
  // tile's buttons.
  if (static_cast<int>(wParam) != m_live.GetSelectedTile() || !lParam) return 0;
  const int* values = reinterpret_cast<const int*>(lParam);
  for (int relay = 0; relay < kRelayCount; ++relay) Button(RelayButton(relay)).SetCheck(values[relay] ? 1 : 0);
  return 0;
}

LRESULT CLyskorDlg::OnColourAnswer(WPARAM wParam, LPARAM lParam) {
  const int tile = static_cast<int>(wParam);
  if (tile != m_live.GetSelectedTile() || !lParam) return 0;
  PanelsColourAnswer(tile, m_live.HasImageRight(tile), reinterpret_cast<const BYTE*>(lParam));
  return 0;
}

LRESULT CLyskorDlg::OnSiteRecord(WPARAM, LPARAM lParam) {
  if (!m_profile.user[0] || !lParam) return 0;
  // A copy: the camera's mask is normalised for the log.
  SITE_LOG_RECORD record;
  std::memcpy(&record, reinterpret_cast<const void*>(lParam), sizeof record);
  // Both texts are read as C strings later, so a full field must still end.
  record.siteName[sizeof record.siteName - 1] = '\0';
  record.text[sizeof record.text - 1] = '\0';
  const int camera = TakeRecordCamera(record);
  // One failed write clears the flag, and later records skip the log.
  if (m_bLogOpen && m_siteLog.Write(record) != 1) m_bLogOpen = 0;

  const CString when = CTime(record.time).Format("%x %X");
  CString shortText, longText;
  // A record without texts is already logged, but it neither shows the window nor adds a beep.
  if (!FormatRecordTexts(record, camera, when, &shortText, &longText)) return 0;
  if (record.code != kRecordStatus && !m_bQuiet) ShowMain(1);
  m_displays[kDisplayEvent].SetText(shortText);
  // Dropping the first line before adding keeps the list at 1000 lines.
  if (m_statusList.size() >= kStatusListLimit) m_statusList.erase(m_statusList.begin());
  m_statusList.emplace_back(longText.GetString());
  if (m_nBeepCount < kMaxBeeps) ++m_nBeepCount;
  return 0;
}

LRESULT CLyskorDlg::OnAudioRefused(WPARAM, LPARAM) {
  // Held until return, so buttons, talk mode and talk state change under one lock.
  CSingleLock hold(&m_critSect, TRUE);
  for (int id = kButtonSpeak; id < kButtonSpeak + 3; ++id) Button(id).SetCheck(0);
  m_live.SetTalkMode(-1, kTalkOffQuiet);
  m_nTalkState = 0;
  return 0;
}
