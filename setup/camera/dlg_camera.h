// CDlgCamera: the camera section page. It shows one camera at a time,
// chosen with up to 32 camera buttons, in one of three views (general
// settings, schedules, picture and motion), with a live preview window in
// which the motion and mask areas are drawn. The settings are the records
// of the page's own settings holder, edited in place.
//
// The page is its frame: the control table (data the page kit builds),
// camera selection, the view change, and one table of commands that
// routes its messages to the parts it owns, each a class with its own
// state that reaches the page only through its host interface: views,
// values, colours, input source, options, motion areas, popups and save.
// The preview's pictures come from the back ends of setup/camera/preview,
// which the page starts and stops by program mode and view.
//
// Threads: the GUI thread; the preview's back ends change nothing of the
// selection and read it under the selection's lock.
#pragma once

#include <mutex>

#include "platform/mfc.h"
#include "setup/camera/camera_page_controls.h"
#include "setup/camera/dlg_camera_colours.h"
#include "setup/camera/dlg_camera_motion.h"
#include "setup/camera/dlg_camera_options.h"
#include "setup/camera/dlg_camera_popups.h"
#include "setup/camera/dlg_camera_save.h"
#include "setup/camera/dlg_camera_source.h"
#include "setup/camera/dlg_camera_values.h"
#include "setup/camera/dlg_camera_views.h"
#include "setup/camera/preview/preview_sources.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/dlg_page.h"

class CPreviewWnd;

class CDlgCamera : public CDlgPage,
                   private corvane::camera::CameraColoursHost,
                   private corvane::camera::CameraMotionHost,
                   private corvane::camera::CameraValuesHost,
                   private corvane::camera::CameraViewsHost,
                   private corvane::camera::CameraSourceHost,
                   private corvane::camera::CameraPopupsHost,
                   private corvane::camera::CameraSaveHost {
 public:
  CDlgCamera();
  ~CDlgCamera() override;

  void CreateControls() override;
  void OnViewButton(int view);

  CWnd* GetCameraButton(int index) const;
  CPreviewWnd* GetPreview() const { return m_Ui.Preview(); }
  CAMERAREC* GetCameras() const { return m_Selection.cameras; }
  int GetCameraCount() const { return m_Selection.count; }
  int GetCurrentCamera() const { return m_Selection.current; }
  int GetView() const { return m_Views.View(); }
  BOOL IsVisited(int index) const { return m_Views.IsVisited(index); }
  BOOL IsCopiedToAll() const { return m_Save.IsCopiedToAll(); }
  int GetWebcamAllowCount() const { return m_Options.WebcamAllowCount(); }
  CDlgCameraListPanel* GetListPanel() const { return m_Popups.ListPanel(); }

  // The preview's back ends (board, IP camera, network, shared memory)
  // and the sink that draws their pictures, as the page started them.
  corvane::camera::preview::PreviewSources& Sources() const { return m_Sources; }

  // The shown camera's motion test and colours (view 3).
  int OnMotionTest() { return m_Motion.OnMotionTest(); }
  BOOL SendImageSettingsToCaller() { return m_Colours.SendToCaller(); }
  // The camera records, as the popups and the input source change them.
  void ReloadCameraEx(int camera) override { m_Source.ReloadCameraEx(camera); }
  void SetCameraType(int camera, int type) { corvane::camera::SetCameraType(m_Selection, camera, type); }
  // Runs `change` under the selection's lock, which the preview's threads
  // hold while they read the selection and what a camera's kind depends on.
  template <class Change>
  void UnderSelectionLock(Change&& change) {
    std::lock_guard lock(m_Selection.lock);
    change();
  }
  BOOL ShareFirstCamerasAddress(int camera, int type) override {
    return m_Options.ShareFirstCamerasAddress(camera, type);
  }
  void UpdateIpRecord(int camera) { m_Source.UpdateIpRecord(camera); }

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
  // OK or Cancel: the page's closing controls locked (modes 0 and 1) and
  // the preview's pictures stopped.
  void StopPreviewForClose();

  // What the parts ask of the page; most of it passes on to a sibling part.
  HWND PageWindow() const override { return m_hWnd; }
  int ImageFormat() const override { return m_nImageFormat; }
  PTZREC* PtzRecords() override { return m_pPtz; }
  void SendColour(UINT slider, int value, BOOL endOfScroll) override { m_Colours.Send(slider, value, endOfScroll); }
  void ResendBoardMotionTest() override;
  CWnd* CameraButton(int index) const override { return GetCameraButton(index); }
  void FillInputSources() override { m_Source.FillList(); }
  void SyncInputSource() override { m_Source.Sync(nullptr); }
  void UpdateInputSourceEnable() override { m_Options.UpdateInputSourceEnable(); }
  void RefreshResolutionList(BOOL refill) override { m_Source.RefreshResolutionList(refill); }
  void SelectResolution(int camera) override { m_Options.SelectResolution(camera); }
  void PushColoursToCamera() override { m_Colours.PushToCamera(); }
  int ShownView() const override { return m_Views.View(); }
  void OnResolution(int value) override { m_Values.OnResolution(value); }
  void UpdateIvaControls() override { m_Options.UpdateIvaControls(); }
  CWnd* CloseButton() const override;
  void OnInputSourceChange() override { m_Source.OnChange(); }
  corvane::camera::preview::CameraSelection& Selection() override { return m_Selection; }
  void TakeBackAreas() override { m_Motion.TakeBackAreas(); }
  CConfigData& Settings() override { return m_ConfigData; }
  BOOL WasVisited(int camera) const override { return IsVisited(camera); }

  // A row of the page's one table of commands: the controls first..last,
  // their notification code, whether the row waits for a shown camera and
  // for the page's fills to end, and the handler (FALSE: the page kit has
  // the command).
  struct Command {
    UINT first;
    UINT last;
    UINT code;
    bool needsCamera;
    BOOL (*handler)(CDlgCamera& page, UINT id);
  };
  static const Command kCommands[];

  // What the parts share: the controls, the records and the shown camera
  // (with the preview's threads), the layout file and the preview's sources.
  corvane::camera::CameraControls m_Ui{*this};
  corvane::camera::preview::CameraSelection m_Selection;
  CWebcamStringFile m_Layouts;
  mutable corvane::camera::preview::PreviewSources m_Sources{this, m_Selection, m_Layouts, m_ConfigData};
  PTZREC* m_pPtz = nullptr;
  CSkinButton* m_CameraButtons[corvane::camera::preview::kMaxCameraRecords] = {};
  BOOL m_bHybridUse = FALSE;
  int m_nImageFormat = 0;

  corvane::camera::CameraColours m_Colours{m_Ui, m_Selection, m_Sources, m_Layouts, *this};
  corvane::camera::CameraMotion m_Motion{m_Ui, m_Selection, m_Sources, *this};
  corvane::camera::CameraValues m_Values{m_Ui, m_Selection, m_Sources, m_ConfigData, *this};
  corvane::camera::CameraViews m_Views{m_Ui, m_Selection, m_Sources, m_Layouts, m_ConfigData, *this};
  corvane::camera::CameraSource m_Source{m_Ui, m_Selection, m_Sources, m_Layouts, m_ConfigData, *this};
  corvane::camera::CameraOptions m_Options{m_Ui, m_Selection, m_Sources};
  corvane::camera::CameraPopups m_Popups{m_Ui, m_Selection, m_Sources, m_ConfigData, *this};
  corvane::camera::CameraSave m_Save{*this};
};
