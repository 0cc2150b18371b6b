// CLiveViewWnd: the live view, the child window of the main window that
// fills its video area. It owns the one network client, the 36 video
// tiles, the table of live channels built from the site profile and the
// split-screen layout: it connects every site of the profile, starts and
// stops channels, hands the client's pictures and frames to the tiles that
// show them, keeps frame statistics, switches cameras, and reports
// connection states, answers and events to its parent with the messages of
// live_view_ids.h. Everything the main window does to sites and cameras
// goes through it; a tile argument of -1 means the selected tile.
//
// Threads: created and used on the window thread. The client's callbacks
// run on the client's threads: they read the channel table (built before
// any channel starts, emptied only after the client is uninitialised),
// change the channels' flags, hand pictures to the tiles and reach the
// parent with SendMessage (the setup answer with PostMessage), so the
// parent's thread must keep handling sent messages; the client's shutdown
// does, so DisconnectAll may run while callbacks wait for the window
// thread. m_critSect guards starting, stopping and laying out channels.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/mfc.h"
#include "viewer/links/wave_player.h"
#include "viewer/live/live_view_client.h"
#include "viewer/live/tile_host.h"
#include "viewer/live/video_tile_wnd.h"
#include "viewer/profile/profile_records.h"
#include "viewer/records/site_log_record.h"

// The client's channel slots: the channel table holds no more records.
inline constexpr int kLiveSlots = 1024;
// Characters of a site's camera mask (cameras 0 to 32) and its stride.
inline constexpr int kSiteMaskCameras = 33;
inline constexpr int kSiteStateStride = 40;

class CLiveViewWnd : public CWnd, public ITileHost {
 public:
  // A null client: the Quorvel library's ZOziROR.
  explicit CLiveViewWnd(std::unique_ptr<CLiveViewClient> client = nullptr);
  ~CLiveViewWnd() override;

  // Creates the window (id 50, empty, shown) in `parent` with the 36 tiles
  // and starts camera switching. `profile` must outlive the window; the
  // live view changes its positions' current cameras and switch flags.
  BOOL Create(CWnd* parent, PROFILE_INFO* profile);

  void ConnectAll();
  void DisconnectAll();
  // Every active channel started (stop 0) or stopped.
  void StartView(int stop);
  // Only channels shown on the page or recording; a nonzero flag stops
  // nothing.
  void StartVisible(int stop);
  void StopView(int stopChannels, int keepFlags);
  void RunView(int run);
  void StopSite(int site);
  void SetLayout(int split, int page);

  int SelectTile(int tile) override;
  int SendPtz(int tile, int command, int value1, int value2) override;
  // Four values of 0 or more set the colours (right 6 needed); any
  // negative value asks for the current ones.
  int SetColour(int tile, int value0, int value1, int value2, int value3);
  int SetRelay(int tile, int relay, int value);
  int SetTalkMode(int tile, int mode);
  void SetOverlayFlags(WORD flags);
  void SetSwitchInterval(int ms);
  void SetMultiCodec(int value);
  // `buffer` holds at least 128 bytes. 0 for a bad site.
  int GetSiteAddress(int site, char* buffer);
  int GetNetworkVersion(int slot) override;
  int GetBoardType(int site);
  int CheckBoard(int site);
  BOOL HitTest(POINT screenPoint);
  int HasImageRight(int tile);
  void ToggleZoom(int tile) override;
  void BeginDrag(int tile) override;
  void DropDrag(int tile) override;
  void SwapTiles(int tileA, int tileB);
  void SetSwitching(int tile, int on) override;
  // The tile's position cycles through two cameras or more.
  BOOL IsSwitchingPosition(int tile) const;
  void SetPtzPacing(int speed, int step);
  int GetPtServerInfo(int tile, char* address, char* user, char* password, int* port) override;
  int GetAviPath(char* buffer, int size) override;
  int MayRecordTile(int tile) override;

  DWORD GetFrameRate() const;
  DWORD GetChannelFrameRate(int slot) const;
  int GetSelectedTile() const { return m_nSelTile; }
  DWORD GetFrameCount() const { return m_dwTotalFrames.load(); }
  DWORD GetByteCount() const { return m_dwTotalBytes.load(); }
  short GetTalkTile() const { return static_cast<short>(m_nTalkTile); }
  int GetTalkMode() const { return m_nTalkMode; }
  int GetSplit() const { return m_nSplit; }
  int GetPage() const { return m_nPage; }
  int GetPageFirst() const { return m_nPageFirst; }
  int IsTileOnPage(int tile) const;
  void NextPage();
  void ShowTilePage(int tile);
  void StepSingleMode(BOOL up);
  void SetAllRecording(BOOL on);
  BOOL IsAnyRecording();
  void SetAllLogos(const char* path);
  void SetAllPtzMouse(BOOL on);
  // The state of the main window's record-all button, which every layout
  // change hands to the tiles.
  void SetRecordAllState(BOOL on) { m_bRecordAll = on; }

  CVideoTileWnd& Tile(int tile) { return m_tiles[static_cast<std::size_t>(tile)]; }
  const RECT& TileRect(int index) const { return m_rcTiles[static_cast<std::size_t>(index)]; }
  int TileAt(int position) const { return m_nTilePos[static_cast<std::size_t>(position)]; }
  int GetChannelCount() const { return m_nChannelCount; }
  // Whether the questions the tools session's last connection sets off
  // (relays, then the selected tile's colours) went out or were given up:
  // no answer to one of them is still to be asked for.
  BOOL ToolsQuestionsSettled() const { return m_bToolsAskSettled.load(); }
  const LIVE_CHANNEL& Channel(int slot) const { return m_channels[static_cast<std::size_t>(slot)]; }
  // Whether camera `camera` of `site` is still offered (not refused).
  BOOL IsCameraUsable(int site, int camera) const;

  // Set by the main window while it asks whether to exit: frames are not
  // counted then.
  std::atomic<int> m_bClosing{0};

 protected:
  void OnPaint();
  void OnTimer(UINT_PTR nIDEvent);
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  LRESULT OnAskTools(WPARAM wParam, LPARAM lParam);
  LRESULT OnAudioAnswer(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Callbacks of the client; `owner` is this window.
  static void OnGeneral(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                        unsigned char* data, unsigned long length, unsigned char* frameTime,
                        unsigned long frameTimeLength,
                        void* textRecord, unsigned char* textData, unsigned char* frame, unsigned long frameLength,
                        int codecValue, int keyFrame);
  static void OnTools(CWnd* owner, unsigned site, int code, int channel, int camera, unsigned char* data,
                      unsigned long length);
  static void OnSound(CWnd* owner, unsigned site, int code, int value, unsigned char* data, unsigned long length);
  static void OnSetup(CWnd* owner, unsigned site, int code, unsigned char* data, unsigned long length);
  static void OnEvent2(CWnd* owner, unsigned site, int code, int camera, int year, int month, int day, int hour,
                       int minute, int second);
  static void OnEvent3(CWnd* owner, unsigned site, int code, int cameraValue, int year, int month, int day,
                       int hour, int minute, int second, unsigned mask, int last);

  void General(int site, int code, int channel, int camera, int width, int height, const BYTE* data,
               unsigned long length, const BYTE* frameTime, unsigned long frameTimeLength,
               const tagTEXT_HEADER* textRecord, const BYTE* textData, const BYTE* frame, unsigned long frameLength, int codecValue, int keyFrame);
  void SiteClosed(int site);
  void CountFrame(int channel, unsigned long length);
  void Tools(int site, int code, int channel, int camera, const BYTE* data, unsigned long length);
  void AudioAnswer(int value);
  void Event(int site, int code, int cameraValue, const SYSTEMTIME& time, DWORD mask, int last);

  // Status records: kind 0 general, 1 tools, 2 sound.
  void StatusRecord(int site, int code, int kind);
  // Fills the common part of a record; FALSE for a site the profile lacks
  // (site -1 gives a record without site).
  BOOL BeginRecord(int site, SITE_LOG_RECORD& record, const SYSTEMTIME* time);
  void SendRecord(int site, SITE_LOG_RECORD& record);

  void FastCameraRequest();
  void LayOutPage();
  void ChangeSelection(int tile);
  void ResetStatistics();
  void NoCamera(int tile);
  void SwitchCameras();
  // The camera slot (0 to 31) the tile's position shows now, or -1.
  int TileSlot(int tile) const;
  // The channel the tile's position shows now, or -1.
  int TileChannel(int tile) const;
  // The camera the tile's position shows now, or -1.
  int TileCamera(int tile) const;
  BOOL ValidTile(int tile) const { return tile >= 0 && tile < kProfilePositions; }
  int ResolveTile(int tile) const { return tile == -1 ? m_nSelTile : tile; }
  const char* SiteName(int site) const;
  BOOL IsActive(int slot) const;
  void SetActive(int slot, int on);
  void MessageText(UINT id);

  std::unique_ptr<CLiveViewClient> m_netSdk;
  HWND m_hParent = nullptr;
  std::atomic<DWORD> m_dwTotalBytes{0}, m_dwTotalFrames{0}, m_dwStartTick{0};
  int m_nTalkTile = -1;
  CWaveOutLock m_audio;
  std::unique_ptr<char[]> m_pSiteState;  // built once per connect, never while sessions run
  int m_nSiteStateCount = -1;
  int m_nPage = 0;
  int m_nPageFirst = 0;
  int m_bReconnectTimer = 0;
  CCriticalSection m_critSect;
  std::atomic<int> m_bRunning{0};
  int m_nSingleMode = 2;
  std::array<RECT, kProfilePositions> m_rcTiles{};
  std::array<short, kProfilePositions> m_nTilePos{};
  int m_nSelTile = -1;
  int m_nDragTile = -1;
  int m_nSavedSplit = 0, m_nSavedPage = -1;
  int m_nPtzSpeed = 0, m_nPtzStep = 0;
  DWORD m_dwLayoutTick = 0;
  std::unique_ptr<LIVE_CHANNEL[]> m_channels;
  int m_nChannelCount = 0;
  std::array<CVideoTileWnd, kProfilePositions> m_tiles;
  CTilePaintRounds m_paintRounds;  // after the tiles: it goes first
  int m_nSplit = 4;
  int m_nTalkMode = 0;
  std::atomic<int> m_bRequestPending{0};
  // The client may still refuse the selected tile's questions when the
  // tools session says it is connected (both sessions must be up); they are
  // asked again with the next picture.
  std::atomic<int> m_bToolsAskPending{0};
  static constexpr int kToolsAskTries = 5;
  std::atomic<int> m_nToolsAskTries{0};
  std::atomic<int> m_bToolsAskSettled{0};
  PROFILE_INFO* m_pProfile = nullptr;
  std::unique_ptr<std::atomic<DWORD>[]> m_dwChannelFrames, m_dwChannelBytes;
  BOOL m_bRecordAll = FALSE;
  // The last code-106 record sent: callbacks on three threads compare and
  // store it.
  std::mutex m_lastLock;
  std::string m_lastSite, m_lastText;
};
