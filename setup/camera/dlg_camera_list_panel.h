// CDlgCameraListPanel: a modeless, always-on-top panel of the camera page
// with a five-column list (headers from the skin's texts 75, 798, 332, 316
// and 799; the program adds no rows) and a close button.
//
// The object is a member of the camera page and lives as long as it; only
// its window comes and goes. The page opens the window (Open, from its
// button camera_ids::kListPanel) once while none exists and keeps its main controls disabled
// until the panel closes; the close button, Enter and Escape all close
// it: the panel tells its host, which enables the page's controls again,
// and the window is destroyed (its controls and the list's own font with
// it).
//
// Skin (the section pages' set for places and fonts, Corvane's set for
// texts): kListPanelBackground's single value is the background colour; the close button
// kListPanelClose and the list kListPanelList exist where the skin defines them (the list only
// where the skin also has the list pictures of kind 5).
//
// Threads: the GUI thread.
#pragma once

#include <memory>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

class CGdiHolder;

namespace corvane::camera {

// What the panel tells the one who opened it.
class CameraListPanelHost {
 public:
  // The panel closed; the controls it locked are free again.
  virtual void OnListPanelClosed() = 0;

 protected:
  ~CameraListPanelHost() = default;
};

}  // namespace corvane::camera

class CDlgCameraListPanel : public CSkinPopup {
 public:
  CDlgCameraListPanel();
  ~CDlgCameraListPanel() override;

  // Makes and shows the window on the desktop for `host`, which must
  // outlive the window; FALSE (nothing changes) while a window exists or
  // when it cannot be made.
  BOOL Open(corvane::camera::CameraListPanelHost* host);
  BOOL IsOpen() const { return GetSafeHwnd() != HWND(); }

  void CreateControls() override;
  // The controls, and the list's font with them.

 protected:
  BOOL OnInitDialog() override;
  // Enter and Escape: as the close button, so the page never stays
  // disabled behind a hidden panel.
  void OnOK() override { OnClose(); }
  void OnCancel() override { OnClose(); }

  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  corvane::camera::CameraListPanelHost* m_pHost = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinList* m_pList = nullptr;
  // Builds the list and owns its skin font, until the window goes.
  std::unique_ptr<CGdiHolder> m_pHolder;
};
