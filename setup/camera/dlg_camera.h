// CDlgCamera: the camera section page. It shows one camera at a time,
// chosen with up to 32 camera buttons, in one of three views (general
// settings, schedules, picture and motion), with a live preview window in
// which the motion and mask areas are drawn. The settings are the records
// of the page's own settings holder, edited in place.
//
// Built here: the frame, the control table (data the page kit builds), camera selection, the view
// change, the take-back of the preview's areas, the enabling by camera
// type and program mode, and the change log. The value handlers, copy to
// all, Apply and OK, and the preview back ends (capture board, IP camera,
// network channel) are operations of their own that this frame calls at
// the places they belong; until they are filled they do nothing.
//
// Threads: the GUI thread; the preview callbacks change nothing of the
// selection and take the page's lock around the current camera.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mfc.h"
#include "setup/camera/page_thread.h"
#include "setup/camera/preview_decoder.h"
#include "setup/camera/sirrahn_dll.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/core/windows/dlg_page.h"

class CCorribexDll;
class CDlgCameraListPanel;
class CMotionDetector;
class CPloverinDll;
class ZOziROR;
class CPreviewWnd;
class CSkinButton;

class CDlgCamera : public CDlgPage {
 public:
  CDlgCamera();
  ~CDlgCamera() override;

  void CreateControls() override;
  void DestroyControls() override;

  // Shows camera `index` (0 .. count - 1); `initial` is 1 after a view
  // change, 0 for a camera button.
  void SelectCamera(int index, int initial);
  void OnCameraButton(int index);
  void OnViewButton(int view);
  void RefreshView(int view, int index);
  void EnableByCameraType();
  // The preview's motion areas and masks into the shown camera's record.
  void TakeBackAreas();
  // Hands the shown camera's motion areas (in MD_Base's picture) to the
  // preview, scaled to its window, and notes what the preview then holds.
  void GiveMotionAreas(BOOL whole);
  // The preview's motion areas in the shown camera's MD_Base picture: the
  // stored ones while the preview holds what it was given, else the
  // preview's scaled back. -1 when the preview has none to read.
  int MotionAreasInBase(RECTAREA* out, int max);
  void WriteChangeLog();
  // Fills the controls of a view from the shown camera's record.
  void FillView(int view);
  // Copies the shown view's settings to every camera (after a Yes).
  void CopyToAll();
  // Saves every camera; FALSE (with a message) when the settings model
  // refused one: then nothing counts as applied.
  void Apply();
  // The IP camera library the preview bound (owned; null: none).
  void AttachIpCameraLibrary(CPloverinDll* library);
  CPloverinDll* GetIpCameraLibrary() const { return m_pIpLibrary; }
  BOOL IsCopiedToAll() const { return m_bCopiedToAll; }
  BOOL IsApplied() const { return m_bApplied; }
  // The item of a save-frame list that shows a stored value (-1: none).
  static int SaveFrameItem(int value);

  // Program mode 3: the shown camera's four colours to the starter's
  // window (WM_COPYDATA kind 2); FALSE when that window is not known.
  BOOL SendImageSettingsToCaller();
  // The motion test record to the board (or the starter's window in mode
  // 3); 0 without a preview window.
  int SendBoardMotionTest(int camera, int width, int height);
  int SetBoardMotionInfo(BYTE* info);
  int OnMotionTest();
  BOOL IsMotionTestOn() const { return m_bMotionTest; }
  // A copy: the network client's tools answers write them on its thread.
  std::array<BYTE, 4> GetColourBytes() {
    std::lock_guard lock(m_Lock);
    return {m_abColour[0], m_abColour[1], m_abColour[2], m_abColour[3]};
  }

  // IP cameras: one channel of the IP camera library per camera that is
  // not on the capture board; with `searchOnvif` type-50 cameras first ask
  // the discovery library for their stream options. 0 without records or
  // without the library.
  int SetupIpCameraChannels(BOOL searchOnvif);
  // A changed TYPE: a connection record for an IP camera, none for a board
  // camera.
  void UpdateIpRecord(int camera);
  // A camera's TYPE, written under the page's lock (the preview's
  // callbacks read it).
  void SetCameraType(int camera, int type);
  // The camera's connection record read again from Tobrin.dat (the audio
  // method, type and index kept); unsaved edits are dropped.
  void ReloadCameraEx(int camera);
  BOOL IsDiscoveryLoaded() const { return m_bDiscoveryLoaded; }
  BOOL HasIpError(int camera) const { return camera >= 0 && camera < 33 && m_abIpError[camera] != 0; }

  // The input source list (combo 5133): "Board" and the IP camera kinds.
  int FillInputSourceList();
  BOOL SyncInputSource(BOOL* isIpCamera);
  void SetWebcamSubtype(int value);
  void OnInputSourceChange();
  void ApplyFourChannelType(int camera, int value, int oldType);
  int SelectTypeItem(int camera, int type);
  void RefreshResolutionList(BOOL refill);
  // The camera's stored resolution selected in the list (none when no
  // item has its value).
  void SelectResolution(int camera);
  void SetQualitySlider(int camera, BOOL useDefault);
  void ShowStoreOptions(BOOL show, BOOL enableQuality);
  // Combo 5133 disabled for a board camera once WEBCAMERA_ALLOW_COUNT
  // cameras are IP cameras; an IP camera can always change its source.
  void UpdateInputSourceEnable();
  int GetWebcamAllowCount() const { return m_nWebcamAllowCount; }
  // The IVA check box 5176 and its actions button 5178 from the shown
  // camera's IVA_LIVE; at most one camera holds IVA_LIVE.
  void UpdateIvaControls();
  void SetIvaLive(int camera, int value);
  // Cameras 0 to 3 of type 22 are one device: the address (KEY1) and
  // connect mode of `camera` as stored go to the other three, in the file
  // and in memory. FALSE when the file refused it (the records have it
  // all the same, for the page's next save).
  BOOL ShareFirstCamerasAddress(int camera, int type);

  // The preview: every source's pictures end in DrawPreviewFrame (any
  // thread; the page's lock).
  void DrawPreviewFrame(int camera, BOOL noPicture, int width, int height, const BYTE* data, DWORD size, int extra);
  void ShowConnectStatus(int camera, int status);  // 1 connecting, 2 connected, 3 disconnected
  void ArmNoPictureTimer(int camera);
  // The remote-setup workers' progress as the preview's mark (the page's
  // thread; the selected camera in view 3 only).
  void ShowRemoteProgress(int camera, int value);
  void OnIpImageData(int channel, const BYTE* pixels, int width, int height, int size, int format, int value,
                     int status);
  void OnIpDisplayData(const BYTE* record, const BYTE* pixels, int value);
  int OnBoardPicture(const BYTE* info, const BYTE* pixels);
  int OpenBoardPreview();
  int StartBoardPreview();
  void StopBoardPreview();
  void CloseBoardPreview();
  CCorribexDll* GetBoard() const { return m_pBoard; }
  // The network preview (modes 0 and 1: type-14 cameras; mode 2: the
  // remote recorder). Members on the page's thread; the callbacks anywhere.
  void CreateLocalClient();
  void CreateRemoteClient();
  void DestroyLocalClient();
  void StartNetworkChannels();
  void StopNetworkChannels();
  void OnGeneralProcEx2(int code, int channel, int width, int height, const BYTE* data);
  void OnToolsProc(int code, int channel, const BYTE* data, unsigned long length);
  ZOziROR* GetNetClient() const { return m_pNetClient; }
  // Program mode 3: message 0xFC9 to the starter's window for cameras 0 to
  // 31 and commands 0 (stop), 1 (small stream), 2 (full stream); FALSE
  // (nothing sent) otherwise or without that window.
  BOOL SendStreamCommand(int camera, int command);
  void StartStreamKeepAlive();
  void StopStreamKeepAlive();
  void SetStreamCamera(int camera);
  BOOL IsSharedThreadRunning() const { return m_SharedThread.IsRunning(); }
  static constexpr UINT_PTR kKeepAliveTimer = 11;
  static constexpr int kSharedFrameSize = 1244260;
  // The remote client's start, 100 ms after the page (the window layer
  // takes no timer id 0).
  static constexpr UINT_PTR kRemoteClientTimer = 10;
  static constexpr UINT_PTR kColourRetryTimer = 12;
  static constexpr UINT kColourRetryMs = 200;
  static constexpr int kMaxColourRetries = 25;
  BOOL IsNoVideo() const { return m_bNoVideo; }
  // The cells the last analysed IP picture changed, in the preview's
  // coordinates (a copy).
  std::vector<RECT> GetLastChangedCells() {
    std::lock_guard lock(m_Lock);
    return m_LastChangedCells;
  }
  BOOL IsWorkerRunning() const { return m_Worker.IsRunning(); }
  static constexpr UINT_PTR kNoPictureTimer = 1;
  static constexpr UINT kNoPictureMs = 3000;

  int GetCurrentCamera() const { return m_nCamera; }
  int GetView() const { return m_nView; }
  int GetCameraCount() const { return m_nCameraCount; }
  BOOL IsVisited(int index) const { return index >= 0 && index < 32 && m_bVisited[index]; }
  CWnd* GetCameraButton(int index) const;
  CPreviewWnd* GetPreview() const;
  CAMERAREC* GetCameras() const { return m_pCameras; }
  BOOL HasIpCameraLibrary() const { return m_bIpLibrary; }

  // The camera list panel (button 5137): opened once while it has no
  // window; the page's controls that save or leave it (views 2 and 3,
  // copy to all, OK, Apply, close) stay disabled until the panel closes.
  void ShowListPanel();
  void EnableListControls(BOOL enable);
  CDlgCameraListPanel* GetListPanel() const { return m_pListPanel.get(); }
  // Button 5111: the PTZ settings popup on the shown camera's PTZREC; the
  // page saves the record with the camera.
  void OnPtzSettings();
  // The event-action popups of the camera's loss (5058), motion (5095),
  // camera-move (5143) and IVA (5178) events, and its holiday list (5149):
  // each edits a copy of the in-memory record and commits it on OK; the
  // page saves it on Apply or OK.
  void OnLossActions();
  void OnMotionActions();
  void OnCameraMoveActions();
  void OnIvaActions();
  void OnHolidays();
  // Button 5132: the settings popup of the chosen input type (the file
  // source's popup for type 4, the IP camera page otherwise). A popup
  // that did not end with OK and left no address puts the camera back on
  // the board.
  void OnInputTypeSettings();

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  afx_msg void OnCameraButtonRange(UINT nID);
  afx_msg void OnViewButtonRange(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  // The controls of the page's own kinds (a kHook row of its table).
  CWnd* BuildOwnControl(const corvane::controls::ControlSpec& row);
  // The preview's start and stop around the page's life and its views.
  void PreviewInit();
  void PreviewClose();
  void StartView3Sources();
  void StartView3Rest();
  void StopView3Sources();
  void PreviewSelectCamera(int index);
  static unsigned SharedMemoryThreadProc(void* page);
  void SharedMemoryPreviewThread();
  void StartSharedThread();
  void StopSharedThread();
  void PreviewUpdateState() {}
  void PreviewShowCamera(int index);
  void PreviewSetQualitySlider(int index) { SetQualitySlider(index, FALSE); }
  BOOL IsLocalMode() const;
  BOOL IsSelectedIpCamera();
  BOOL IsNetworkChannel(int camera);
  void SharePreview(CPreviewWnd* preview);

  // What a picture callback asks of the page's own thread.
  enum class PreviewAction : WPARAM {
    kKillNoPictureTimer, kBackground, kNoVideo, kStatus, kMotion, kWorkerState, kColours, kSiteConnected,
  };
  static constexpr UINT kPreviewActionMessage = WM_APP + 0x120;
  void PostPreviewAction(PreviewAction action, LPARAM value = 0);
  afx_msg LRESULT OnPreviewAction(WPARAM wParam, LPARAM lParam);
  // The setup frame and the launcher pass the remote-setup workers'
  // progress on (camera, value).
  afx_msg LRESULT OnRemoteProgress(WPARAM wParam, LPARAM lParam);
  void AnalyseMotionFrame(int camera, int width, int height, const BYTE* data, DWORD size);
  void ApplyWorkerState(BOOL noVideo);
  static unsigned PreviewWorkerProc(void* page);
  void PreviewWorker();
  void StartWorker();
  static int BoardPictureProc(void* context, const BYTE* info, const BYTE* pixels);

  // The IP camera library (and with it the discovery library) bound when
  // the page starts, released when it ends.
  void BindIpLibraries();
  void ReleaseIpLibraries();
  void InitIpCameraLibrary();
  void LookupOnvifStreams(const CAMERAEXREC& ex, char* first, char* second);
  // The IP camera library's picture callbacks (its threads).
  static void IpImageDataProc(void* context, int channel, const BYTE* pixels, int width, int height, int size,
                              int format, int value, int status);
  static void IpDisplayDataProc(void* context, const BYTE* record, const BYTE* pixels, int value);

  // The stops of OK and Cancel by program mode (the worker first).
  void StopPreviewForClose();
  void StopWorker();
  void RequestColourInfo();
  void OnSiteConnected();
  void ShowAnsweredColours();
  void RegisterNetCallbacks();
  static void GeneralProcEx2(CWnd* owner, int site, int code, int channel, int camera, int width, int height,
                             unsigned char* data, unsigned long length, unsigned char* data2, unsigned long length2,
                             void* overlay, unsigned char* text, unsigned char* data3, unsigned long length3, int value1,
                             int value2);
  static void ToolsProc(CWnd* owner, unsigned site, int code, int channel, int camera, unsigned char* data,
                        unsigned long length);

  // Colours on their way to the camera, and the motion test.
  BOOL IsRemoteChannel() const;
  void PushColoursToCamera();
  void SendColour(UINT slider, int value, BOOL endOfScroll);
  void ShowColours(int bright, int contrast, int saturation, int hue);
  void OnDefaultColours();
  void UpdateMotionControls();
  void ConfigureDetectorForPicture();
  void OnShowMasks();
  void OnMaskEditing();

  // The fixed items of the page's lists (save frames, pre- and post-save,
  // sound channels, camera-move levels), once per list.
  void FillLists();
  void SetSliderRanges();
  void ApplyProgramMode();
  BOOL SaveAll();
  // The small option handlers; TRUE when `id` was one of them.
  BOOL OnOptionCommand(UINT id, UINT code);
  void FillResolutionList(CComboBox* combo, const CAMERAREC& cam);
  // The setup frame's section and program buttons, when the page is
  // hosted by the frame.
  void EnableFrameButtons(BOOL enable);
  void EnableViewRadios(BOOL enable);
  void FillPtz();
  int GetIpPtzType();
  void SetCompareMode(int mode);
  void OnNameChange();
  void OnCompressRateChange();
  void OnResolution(int value);
  BOOL IsIpCamera() const;
  CAMERAREC* Current() const;
  void SetCheck(UINT id, BOOL on);
  BOOL IsChecked(UINT id) const;
  void SelectItem(UINT id, int item);
  void SetSlider(UINT id, int pos);
  void EnableControl(UINT id, BOOL enable);
  void SetTitleText();
  // The view's and the shown camera's image radios checked, the others not.
  void CheckImageRadios();
  int TypeClass(int type) const;

  CWebcamStringFile m_WebcamFile;
  CAMERAREC* m_pCameras = nullptr;
  PTZREC* m_pPtz = nullptr;
  BOOL m_bIpLibrary = FALSE;
  CPloverinDll* m_pIpLibrary = nullptr;
  BOOL m_bFilling = FALSE;  // the fills set controls; their handlers wait
  BOOL m_bHybridUse = FALSE;
  int m_nWebcamAllowCount = 16;
  CSkinButton* m_CameraButtons[32] = {};
  CMotionDetector* m_pDetector = nullptr;
  CSirrahnDll m_Discovery{};
  BOOL m_bDiscoveryLoaded = FALSE;
  int m_abIpError[33] = {};  // 1: the camera was left without a channel
  int m_nDeviceMapCount = 0;  // devices of IpDevMap.ini; 0 without a map
  CCorribexDll* m_pBoard = nullptr;  // the capture board's preview, while it runs
  ZOziROR* m_pNetClient = nullptr;   // the network preview's client, while it runs
  BYTE m_abColour[4] = {};           // bright, contrast, saturation, hue as last sent or answered (m_Lock)
  std::atomic<BOOL> m_bMotionTest{FALSE};  // a board motion test is drawn
  int m_nLastWidth = 0;              // the last picture drawn
  int m_nLastHeight = 0;
  // The preview's state, under m_Lock where the callbacks share it.
  static constexpr int kMaxCameraRecords = 32;
  std::atomic<BOOL> m_bNoVideo{FALSE};
  CPreviewWnd* m_pSharedPreview = nullptr;  // the preview as the callbacks see it (under m_Lock)
  std::atomic<bool> m_bNoPictureArmed{false};
  std::atomic<bool> m_bAnalyseMotion{false};  // an IP camera's motion test runs
  CRect m_PreviewClient;
  std::vector<BYTE> m_Upright;
  std::vector<RECT> m_ChangedCells;      // for the page's thread to draw
  std::vector<RECT> m_LastChangedCells;  // kept
  std::atomic<int> m_nWorkerSeenNoVideo{-1};  // -1: unknown, the worker applies its enabling
  CPageThread m_Worker;
  // The network preview's channels, one slot per camera.
  struct NetChannel {
    char address[256] = {};
    char user[256] = {};
    char password[256] = {};
    int site = -1;
    int camera = -1;
    bool bound = false;
  };
  std::array<NetChannel, 32> m_NetChannels{};
  int m_nRemoteSite = -1;
  BOOL m_bColourKnown = FALSE;  // m_Lock
  int m_nColourRetries = 0;
  // Program mode 3.
  int m_nStreamCamera = 0;
  std::atomic<bool> m_bReread{false};
  CPageThread m_SharedThread;
  CPreviewDecoder m_Decoder;  // the preview thread's only
  int m_nCameraCount = 0;
  int m_nCamera = 0;
  int m_nPrevCamera = 0;
  int m_nView = 1;
  int m_nPrevView = 0;
  // What the preview held right after GiveMotionAreas, for which camera.
  std::vector<RECT> m_GivenMotionRects;
  int m_nGivenMotionCamera = -1;
  BOOL m_bVisited[32] = {};
  BOOL m_bCopiedToAll = FALSE;
  BOOL m_bApplied = FALSE;
  BOOL m_bCameraChanged = TRUE;
  BOOL m_bSoundUse = TRUE;
  int m_nImageFormat = 0;
  std::mutex m_Lock;  // the current camera, against the preview callbacks
  // Program mode 3: the recorder's encoded frames, read from its shared
  // memory by the preview thread.
  std::vector<BYTE> m_FrameBuffers[2];
  struct ListPanelDeleter {
    void operator()(CDlgCameraListPanel* panel) const;
  };
  std::unique_ptr<CDlgCameraListPanel, ListPanelDeleter> m_pListPanel;
};
