/*
 * Lets the user pick a file and a number from 0 to 100 for one camera, kept as KEY1 and KEY2 of
 * the camera's extension record. SetCameraRecord has to come before the popup opens, because
 * OnInitDialog fills the controls from that record. While the popup is open the file dialog and
 * the slider change only the two read-only edits. OnOK then copies the edits' texts into the
 * record, so until that moment the record keeps its old values.
 */
#include "setup/camera/dlg_camera_file.h"

#include <cstdio>
#include <cstdlib>

#include "setup/camera/camera_popup_ids.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"

using namespace corvane::controls;

using namespace camera_popup_ids;

namespace {

constexpr int kCameraFileWidth = 340;
constexpr int kCameraFileHeight = 187;
constexpr int kPanelMargin = 11;
constexpr int kPanelBottomGap = 16;
constexpr int kMaxValue = 100;
// The longest path OnOK stores, in characters, without the closing zero.
constexpr int kPathLength = 255;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgCameraFile, CSkinPopup)
  ON_WM_HSCROLL()
  ON_BN_CLICKED(kFileClose, &CDlgCameraFile::OnCloseButton)
  ON_BN_CLICKED(kFileOk, &CDlgCameraFile::OnOK)
  ON_BN_CLICKED(kFileSelect, &CDlgCameraFile::OnSelectFile)
END_MESSAGE_MAP()

CDlgCameraFile::CDlgCameraFile() : CSkinPopup(nullptr) {}

// The controls are destroyed here, while this class's own members still exist; in a base
// destructor they would be gone.
CDlgCameraFile::~CDlgCameraFile() { DestroyControls(); }

void CDlgCameraFile::SetContext(int nCameraCount, int nProgramMode) {
  m_nCameraCount = nCameraCount;
  m_nProgramMode = nProgramMode;
}

// The popup keeps the pointer and edits the caller's record in place, so the record must outlive
// it. Null is ignored and leaves an earlier record set. A missing extension record is made at
// once, and stays even if the popup is closed without OK.
void CDlgCameraFile::SetCameraRecord(CAMERAREC* pCamera) {
  if (!pCamera) return;
  m_pCamera = pCamera;
  // From here on the record owns it; the settings model frees it.
  if (!m_pCamera->pCameraEx) m_pCamera->pCameraEx = new CAMERAEXREC{};
}

// StartPopup comes first because LoadValues writes into the popup's controls and skips a slider
// that has no window yet.
BOOL CDlgCameraFile::OnInitDialog() {
  StartPopup(kFileBackground, kCameraFileWidth, kCameraFileHeight);
  LoadValues();
  return TRUE;
}

void CDlgCameraFile::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  // The panel frames the controls above the buttons, wherever the skin
  // puts them.
  const ControlHook frame = [&](const ControlSpec& row) -> CWnd* {
    // The panel's size follows the client area and the close button's height. With a client area
    // of 340 by 187 and a button 24 high, it runs from 11, 11 to 329, 147.
    CRect client;
    GetClientRect(&client);
    const CRect closeRect = build.skin.Rect(kFileClose);
    const CRect rect(kPanelMargin, kPanelMargin, client.Width() - kPanelMargin,
                     client.Height() - closeRect.Height() - kPanelBottomGap);
    return MakePanel(build.skin, row.id, rect, this);
  };
  // This must be read before the build fills m_pSlider. Only a slider made in this call gets its
  // range set below.
  const bool newSlider = m_pSlider == nullptr;
  m_Controls.Build({{kFilePath, Type::kEdit, 0, {}, m_pPath},
                    {kFileValue, Type::kEdit, 0, {}, m_pValue},
                    {kFileClose, Type::kPushButton, 73, {}, m_pClose},
                    {kFileOk, Type::kPushButton, 350, {}, m_pOk},
                    {kFileSelect, Type::kButton, 362, {}, m_pSelect},
                    {kFileSlider, Type::kScrollBar, 0, {}, m_pSlider},
                    {kFilePanel, Type::kHook, 0, {}, m_pPanel},
                    {kFileLabel1, Type::kStatic, 712, {}, m_pLabels[0]},
                    {kFileLabel2, Type::kStatic, 713, {}, m_pLabels[1]}},
                   build.holder, this, frame);
  // The path can change only through the file dialog and the number only through the slider, so
  // OnOK needs no check of typed text.
  for (CSkinEdit* edit : {m_pPath, m_pValue}) {
    if (edit && edit->GetSafeHwnd()) edit->SetReadOnly(TRUE);
  }
  if (newSlider && m_pSlider) m_pSlider->SetRange(0, kMaxValue);
  // The panel frames the controls: beneath them all once all are made, or
  // it hides the labels made after it.
  PutBeneath({m_pPanel});
}

void CDlgCameraFile::LoadValues() {
  if (!m_pCamera || !m_pCamera->pCameraEx) return;
  const CAMERAEXREC& ex = *m_pCamera->pCameraEx;
  // KEY1 may fill its whole array without a closing zero, so the length is bounded by the array's
  // size.
  corvane::controls::SetTextOf(m_pPath, CString(ex.KEY1, static_cast<int>(strnlen(ex.KEY1, sizeof ex.KEY1))));
  corvane::controls::SetNumberOf(m_pValue, ex.KEY2);
  if (m_pSlider && m_pSlider->GetSafeHwnd()) m_pSlider->SetPos(ex.KEY2);
}

void CDlgCameraFile::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The skin's slider arrives in the CScrollBar parameter, so it is recognised by its window
  // handle. The number comes from the slider's own position, not from nPos.
  auto* from = reinterpret_cast<CWnd*>(pScrollBar);
  if (m_pSlider && from && from->GetSafeHwnd() == m_pSlider->GetSafeHwnd()) {
    corvane::controls::SetNumberOf(m_pValue, m_pSlider->GetPos());
  }
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CDlgCameraFile::OnSelectFile() {
  if (!m_pSelect) return;
  CFileDialog dialog(TRUE, "*.*", "*.*", OFN_FILEMUSTEXIST, "All files (*.*)|*.*||", this);
  dialog.m_ofn.lpstrTitle = "Select File";
  // Cancelling the dialog leaves the shown path as it was.
  if (dialog.DoModal() == IDOK) corvane::controls::SetTextOf(m_pPath, dialog.GetPathName());
}

void CDlgCameraFile::OnOK() {
  // Enter comes here too, so a path chosen and confirmed with Enter is kept.
  if (m_pCamera && m_pCamera->pCameraEx) {
    CAMERAEXREC& ex = *m_pCamera->pCameraEx;
    if (m_pPath && m_pPath->GetSafeHwnd()) {
      const CString path = corvane::controls::TextOf(m_pPath);
      // The path is cut to 255 characters or to what KEY1 holds with its closing zero, whichever
      // is shorter. Passing it as an argument keeps a percent sign in a file name from being read
      // as a format.
      std::snprintf(ex.KEY1, sizeof ex.KEY1, "%.*s", kPathLength, path.GetString());
    }
    // An empty text gives 0.
    if (m_pValue && m_pValue->GetSafeHwnd()) ex.KEY2 = std::atoi(corvane::controls::TextOf(m_pValue).GetString());
  }
  EndDialog(IDOK);
}
