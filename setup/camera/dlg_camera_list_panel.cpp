#include "setup/camera/dlg_camera_list_panel.h"

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/camera/dlg_camera.h"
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

using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace camera_popup_ids;

namespace {

constexpr int kLeft = 588;
constexpr int kTop = 211;
constexpr int kWidth = 370;
constexpr int kHeight = 450;

struct Column {
  int textId;
  int width;
};
constexpr Column kColumns[] = {{75, 60}, {798, 40}, {332, 80}, {316, 60}, {799, 90}};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCameraListPanel, CSkinPopup)
  ON_BN_CLICKED(kListPanelClose, &CDlgCameraListPanel::OnClose)
END_MESSAGE_MAP()

CDlgCameraListPanel::CDlgCameraListPanel() : CSkinPopup(nullptr) {
  m_Controls.Own(m_pClose, kListPanelClose).Own(m_pList, kListPanelList);
}

CDlgCameraListPanel::~CDlgCameraListPanel() {
  if (GetSafeHwnd()) DestroyWindow();
  DestroyControls();
}

BOOL CDlgCameraListPanel::Open(CDlgCamera* pPage) {
  if (IsOpen()) return FALSE;
  if (!Create(kPopupTemplate, CWnd::FromHandle(::GetDesktopWindow()))) return FALSE;
  SetOwnerPage(pPage);
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CDlgCameraListPanel::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  // The panel is the camera page's: its background is a page id.
  m_bHasBackground = corvane::controls::SingleSkinValue(EngineSkin(kPageSkinSet), kListPanelBackground, &m_crBackground);
  SetWindowPos(&CWnd::wndTopMost, kLeft, kTop, kWidth, kHeight, SWP_SHOWWINDOW);
  CreateControls();
  return TRUE;
}

void CDlgCameraListPanel::CreateControls() {
  Vizedod_52(0);
  CGdiHolder buttons(&EngineSkin(kPageSkinSet));
  buttons.CreateSkinButton(m_pClose, kListPanelClose, 351, this);
  if (!m_pList) {
    m_pHolder = std::make_unique<CGdiHolder>(&EngineSkin(kPageSkinSet));
    m_pHolder->CreateSkinList(m_pList, kListPanelList, this);
    if (m_pList && !m_pList->GetSafeHwnd()) DeleteControl(m_pList);  // no list pictures in the skin
    if (m_pList) {
      for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
        m_pList->InsertColumn(i, SkinText(kColumns[i].textId), LVCFMT_CENTER, kColumns[i].width);
      }
    }
  }
}

void CDlgCameraListPanel::DestroyControls() {
  CSkinPopup::DestroyControls();
  m_pHolder.reset();  // the list's font
}

void CDlgCameraListPanel::OnClose() {
  if (m_pOwner) m_pOwner->EnableListControls(TRUE);
  DestroyWindow();
}
