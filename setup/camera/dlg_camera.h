// CDlgCamera: the camera section page. It shows one camera at a time,
// chosen with up to 32 camera buttons, in one of three views (general
// settings, schedules, picture and motion), with a live preview window in
// which the motion and mask areas are drawn. The settings are the records
// of the page's own settings holder, edited in place.
//
// The page is its frame: the control table (data the page kit builds),
// camera selection, the view change, and the routing of its messages to the
// helpers it owns (CameraPageState and the dlg_camera_* helpers: views,
// values, input source, motion areas, colours, popups, save). The preview's
// pictures come from the back ends of setup/camera/preview, which the page
// starts and stops by program mode and view.
//
// Threads: the GUI thread; the preview's back ends change nothing of the
// selection and read it under the selection's lock.
#pragma once

#include <array>
#include <mutex>
#include <vector>

#include "platform/mfc.h"
#include "setup/camera/dlg_camera_list_panel.h"
#include "setup/camera/dlg_camera_save.h"
#include "setup/camera/dlg_camera_state.h"
#include "setup/core/windows/dlg_page.h"

class CCorribexDll;
class CPloverinDll;
class CPreviewWnd;
class ZOziROR;

class CDlgCamera : public CDlgPage,
                   private corvane::camera::CameraListPanelHost,
                   private corvane::camera::CameraSaveHost {
 public:
  CDlgCamera();
  ~CDlgCamera() override;

  void CreateControls() override;
  void OnViewButton(int view);
  // The item of a save-frame list that shows a stored value (-1: none).
  static int SaveFrameItem(int value);

  CWnd* GetCameraButton(int index) const;
  CPreviewWnd* GetPreview() const { return m_State.Preview(); }
  CAMERAREC* GetCameras() const { return m_State.sel.cameras; }
  int GetCameraCount() const { return m_State.sel.count; }
  int GetCurrentCamera() const { return m_State.sel.current; }
  int GetView() const { return m_State.view; }
  BOOL IsVisited(int index) const { return index >= 0 && index < 32 && m_State.visited[index]; }
  BOOL IsCopiedToAll() const { return m_Save.IsCopiedToAll(); }
  int GetWebcamAllowCount() const { return m_State.webcamAllowCount; }
  CDlgCameraListPanel* GetListPanel() const { return m_State.listPanel.get(); }

  // The preview's back ends, as the page's callers reach them.
  CPloverinDll* GetIpCameraLibrary() const { return Sources().Ip().Library(); }
  BOOL IsDiscoveryLoaded() const { return Sources().Ip().IsDiscoveryLoaded(); }
  BOOL HasIpError(int camera) const { return Sources().Ip().HasError(camera); }
  int SetupIpCameraChannels(BOOL searchOnvif) { return Sources().Ip().SetupChannels(searchOnvif); }
  void OnIpImageData(int channel, const BYTE* pixels, int width, int height, int size, int format, int value,
                     int status) {
    Sources().Ip().OnImageData(channel, pixels, width, height, size, format, value, status);
  }
  void OnIpDisplayData(const BYTE* record, const BYTE* pixels, int value) {
    Sources().Ip().OnDisplayData(record, pixels, value);
  }
  CCorribexDll* GetBoard() const { return Sources().Board().Library(); }
  ZOziROR* GetNetClient() const { return Sources().Network().Client(); }
  void OnGeneralProcEx2(int code, int channel, int width, int height, const BYTE* data) {
    Sources().Network().OnGeneralProcEx2(code, channel, width, height, data);
  }
  void OnToolsProc(int code, int channel, const BYTE* data, unsigned long length) {
    Sources().Network().OnToolsProc(code, channel, data, length);
  }
  std::array<BYTE, 4> GetColourBytes() { return Sources().Network().Colours(); }
  BOOL SendStreamCommand(int camera, int command) {
    return Sources().SharedMemory().SendStreamCommand(camera, command);
  }
  BOOL IsSharedThreadRunning() const { return Sources().SharedMemory().IsReaderRunning(); }
  void DrawPreviewFrame(int camera, BOOL noPicture, int width, int height, const BYTE* data, DWORD size,
                        int extra) {
    Sources().Sink().Draw(camera, noPicture, width, height, data, size, extra);
  }
  BOOL IsNoVideo() const { return Sources().Sink().IsNoVideo(); }
  std::vector<RECT> GetLastChangedCells() { return Sources().Sink().LastChangedCells(); }
  void ArmNoPictureTimer(int camera) { Sources().Sink().ArmNoPictureTimer(camera); }
  BOOL IsMotionTestOn() const { return Sources().Sink().IsBoardMotionTest(); }

  // The shown camera's motion test and colours (view 3).
  int OnMotionTest();
  BOOL SendImageSettingsToCaller();
  // The camera records, as the popups and the input source change them.
  void ReloadCameraEx(int camera);
  void SetCameraType(int camera, int type) { m_State.SetCameraType(camera, type); }
  // Runs `change` under the selection's lock, which the preview's threads
  // hold while they read the selection and what a camera's kind depends on.
  template <class Change>
  void UnderSelectionLock(Change&& change) {
    std::lock_guard lock(m_State.sel.lock);
    change();
  }
  BOOL ShareFirstCamerasAddress(int camera, int type);
  void UpdateIpRecord(int camera);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnDestroy();
  // What a picture callback asks of the page's own thread.
  afx_msg LRESULT OnPreviewAction(WPARAM wParam, LPARAM lParam);
  // The setup frame and the launcher pass the remote-setup workers'
  // progress on (camera, value): the preview's mark, for the shown camera
  // in view 3 only.
  afx_msg LRESULT OnRemoteProgress(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Shows camera `index` (0 .. count - 1); `initial` is 1 after a view
  // change, 0 for a camera button.
  void SelectCamera(int index, int initial);
  void OnCameraButton(int index);
  void OnListPanelClosed() override;
  // What the save part reads of the page.
  corvane::camera::preview::CameraSelection& Selection() override { return m_State.sel; }
  PTZREC* PtzRecords() override { return m_State.ptz; }
  int ShownView() const override { return m_State.view; }
  void TakeBackAreas() override;
  CConfigData& Settings() override { return m_ConfigData; }
  BOOL WasVisited(int camera) const override { return IsVisited(camera); }
  corvane::camera::preview::PreviewSources& Sources() const { return m_State.preview; }

  // A row of the page's one table of commands: the controls first..last,
  // their notification code, whether the row waits for a shown camera and
  // for the page's fills to end, and the handler (FALSE: the page kit has
  // the command).
  struct Command {
    UINT first;
    UINT last;
    UINT code;
    bool needsCamera;
    BOOL (*handler)(CDlgCamera& page, corvane::camera::CameraPageState& s, UINT id);
  };
  static const Command kCommands[];

  mutable corvane::camera::CameraPageState m_State{*this};
  corvane::camera::CameraSave m_Save{*this};
};
