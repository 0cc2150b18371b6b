#include "setup/camera/dlg_camera_file.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "setup/camera/camera_popup_ids.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace camera_popup_ids;

namespace {

constexpr int kWidth = 340;
constexpr int kHeight = 187;
constexpr int kSliderStates = 4;
constexpr int kPanelMargin = 11;
constexpr int kPanelBottomGap = 16;
constexpr int kMaxValue = 100;
constexpr int kPathLength = 255;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCameraFile, CSkinPopup)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(kFileClose, &CDlgCameraFile::OnCloseButton)
  ON_BN_CLICKED(kFileOk, &CDlgCameraFile::OnOK)
  ON_BN_CLICKED(kFileSelect, &CDlgCameraFile::OnSelectFile)
END_MESSAGE_MAP()

CDlgCameraFile::CDlgCameraFile() : CSkinPopup(nullptr) {
  m_Controls.Own(m_pClose, kFileClose).Own(m_pOk, kFileOk).Own(m_pSelect, kFileSelect).Own(m_pPanel, kFilePanel);
  m_Controls.Own(m_pLabels, {kFileLabel1, kFileLabel2}).Own(m_pPath, kFilePath).Own(m_pValue, kFileValue);
  m_Controls.Own(m_pSlider, kFileSlider);
}

CDlgCameraFile::~CDlgCameraFile() { DestroyControls(); }

void CDlgCameraFile::SetContext(int nCameraCount, int nProgramMode) {
  m_nCameraCount = nCameraCount;
  m_nProgramMode = nProgramMode;
}

void CDlgCameraFile::SetCameraRecord(CAMERAREC* pCamera) {
  if (!pCamera) return;
  m_pCamera = pCamera;
  // From here on the record owns it; the settings model frees it.
  if (!m_pCamera->pCameraEx) m_pCamera->pCameraEx = new CAMERAEXREC{};
}

BOOL CDlgCameraFile::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kFileBackground);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  LoadValues();
  return TRUE;
}

void CDlgCameraFile::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  CGdiHolder holder(&EngineSkin(kSkinSet));
  holder.CreateSkinEdit(m_pPath, kFilePath, this);
  holder.CreateSkinEdit(m_pValue, kFileValue, this);
  for (CSkinEdit* edit : {m_pPath, m_pValue}) {
    if (edit && edit->GetSafeHwnd()) edit->SetReadOnly(TRUE);
  }
  if (!m_pClose) m_pClose = corvane::controls::MakePushButton(skin, kFileClose, skin.Text(73), skin.Rect(kFileClose), this, kFileClose);
  if (!m_pOk) m_pOk = corvane::controls::MakePushButton(skin, kFileOk, skin.Text(350), skin.Rect(kFileOk), this, kFileOk);
  holder.CreateSkinButton(m_pSelect, kFileSelect, 362, this);
  if (!m_pSlider && skin.Defines(kFileSlider)) {
    const RECT* states[kSliderStates] = {};
    HBITMAP picture = skin.KindImages(SkinKind::kSlider, kSliderStates, states);
    auto slider = std::make_unique<CSkinHScrollBar>();
    if (slider->Create(WS_CHILD | WS_VISIBLE, skin.Rect(kFileSlider), this, kFileSlider, picture, states[0], states[1],
                       states[2], states[3])) {
      slider->SetRange(0, kMaxValue);
      m_pSlider = slider.release();
    }
  }
  if (!m_pPanel) {
    // The panel frames the controls above the buttons, wherever the skin
    // puts them.
    CRect client;
    GetClientRect(&client);
    const CRect closeRect = skin.Rect(kFileClose);
    const CRect rect(kPanelMargin, kPanelMargin, client.Width() - kPanelMargin,
                     client.Height() - closeRect.Height() - kPanelBottomGap);
    m_pPanel = corvane::controls::MakePanel(skin, kFilePanel, rect, this);
  }
  holder.CreateSkinStatic(m_pLabels[0], kFileLabel1, 712, this);
  holder.CreateSkinStatic(m_pLabels[1], kFileLabel2, 713, this);
  // The panel frames the controls: beneath them all once all are made, or
  // it hides the labels made after it.
  if (m_pPanel) m_pPanel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CDlgCameraFile::LoadValues() {
  if (!m_pCamera || !m_pCamera->pCameraEx) return;
  const CAMERAEXREC& ex = *m_pCamera->pCameraEx;
  char value[16];
  std::snprintf(value, sizeof value, "%d", ex.KEY2);
  corvane::controls::SetTextOf(m_pPath, CString(ex.KEY1, static_cast<int>(strnlen(ex.KEY1, sizeof ex.KEY1))));
  corvane::controls::SetTextOf(m_pValue, value);
  if (m_pSlider && m_pSlider->GetSafeHwnd()) m_pSlider->SetPos(ex.KEY2);
}

void CDlgCameraFile::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  auto* from = reinterpret_cast<CWnd*>(pScrollBar);
  if (m_pSlider && from && from->GetSafeHwnd() == m_pSlider->GetSafeHwnd()) {
    char value[16];
    std::snprintf(value, sizeof value, "%d", m_pSlider->GetPos());
    corvane::controls::SetTextOf(m_pValue, value);
  }
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDlgCameraFile::OnSelectFile() {
  if (!m_pSelect) return;
  CFileDialog dialog(TRUE, "*.*", "*.*", OFN_FILEMUSTEXIST, "All files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Select File";
  if (dialog.DoModal() == IDOK) corvane::controls::SetTextOf(m_pPath, dialog.GetPathName());
}

void CDlgCameraFile::OnOK() {
  // Enter comes here too, so a path chosen and confirmed with Enter is kept.
  if (m_pCamera && m_pCamera->pCameraEx) {
    CAMERAEXREC& ex = *m_pCamera->pCameraEx;
    if (m_pPath && m_pPath->GetSafeHwnd()) {
      const CString path = corvane::controls::TextOf(m_pPath);
      std::snprintf(ex.KEY1, sizeof ex.KEY1, "%.*s", kPathLength, path.GetString());
    }
    if (m_pValue && m_pValue->GetSafeHwnd()) ex.KEY2 = std::atoi(corvane::controls::TextOf(m_pValue).GetString());
  }
  EndDialog(IDOK);
}
