/*
 * Gives a pop-up panel whose object is reused while its window is made anew for each opening.
 * Creating the window runs OnInitDialog, which reads the background colour, places the window and
 * calls CreateControls to build the close button and the list. Closing goes the other way: the
 * host is told first, then the window is destroyed.
 */
#include "setup/camera/dlg_camera_list_panel.h"

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/controls/delete_control.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/controls/popup_toolkit.h"

using corvane::controls::ControlHook;
using corvane::controls::ControlSpec;
using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace camera_popup_ids;

namespace {

// Screen coordinates, as the panel is a top-level window: it covers x 588 to 958 and y 211 to 661.
constexpr int kLeft = 588;
constexpr int kTop = 211;
constexpr int kCameraListPanelWidth = 370;
constexpr int kCameraListPanelHeight = 450;

struct Column {
  int textId;
  int width;
};
// A row's place here is its column number. The widths add up to 330 of the panel's 370 pixels, so
// a wider or added column has 40 to spare.
constexpr Column kColumns[] = {{75, 60}, {798, 40}, {332, 80}, {316, 60}, {799, 90}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCameraListPanel, CSkinPopup)
  ON_BN_CLICKED(kListPanelClose, &CDlgCameraListPanel::OnClose)
END_MESSAGE_MAP()

CDlgCameraListPanel::CDlgCameraListPanel() : CSkinPopup(nullptr) {}

// A window still open is destroyed here without OnClose, so the host hears nothing.
CDlgCameraListPanel::~CDlgCameraListPanel() {
  if (GetSafeHwnd()) DestroyWindow();
  DestroyControls();
}

BOOL CDlgCameraListPanel::Open(corvane::camera::CameraListPanelHost* host) {
  if (IsOpen()) return FALSE;
  if (!Create(kPopupTemplate, CWnd::FromHandle(::GetDesktopWindow()))) return FALSE;
  // Set only after Create succeeds: OnInitDialog has already run by then and can't count on this
  // host.
  m_pHost = host;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDlgCameraListPanel::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  // The panel is the camera page's: its background is a page id.
  m_bHasBackground = corvane::controls::SingleSkinValue(EngineSkin(kPageSkinSet), kListPanelBackground, &m_crBackground);
  SetWindowPos(&CWnd::wndTopMost, kLeft, kTop, kCameraListPanelWidth, kCameraListPanelHeight, SWP_SHOWWINDOW);
  CreateControls();
  return TRUE;
}

void CDlgCameraListPanel::CreateControls() {
  Vizedod_52(0);
  CGdiHolder buttons(&EngineSkin(kPageSkinSet));
  // The list's font lives as long as the panel: a list made again shares it.
  if (!m_pHolder) m_pHolder = std::make_unique<CGdiHolder>(&EngineSkin(kPageSkinSet));
  const ControlHook list = [&](const ControlSpec& row) -> CWnd* {
    CSkinList* made = nullptr;
    m_pHolder->CreateSkinList(made, row.id, this);
    if (made && !made->GetSafeHwnd()) DeleteControl(made);  // no list pictures in the skin
    if (made) {
      for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        made->InsertColumn(i, SkinText(kColumns[i].textId), LVCFMT_CENTER, kColumns[i].width);
      }
    }
    return made;
  };
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kListPanelClose, Type::kButton, 351, {}, m_pClose},
                    {kListPanelList, Type::kHook, 0, {}, m_pList}},
                   buttons, this, list);
}

void CDlgCameraListPanel::OnClose() {
  // The window still exists during this call, so IsOpen is still TRUE for the host.
  if (m_pHost) m_pHost->OnListPanelClosed();
  DestroyWindow();
}
