#include "setup/system/dlg_sound.h"

#include <memory>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_h_scroll_bar.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/program_start.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/delete_control.h"
#include "setup/core/windows/dialog_keys.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using corvane::controls::SkinKind;

using corvane::controls::DeleteControl;
using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;
using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kWidth = 413;
constexpr int kHeight = 298;
constexpr int kMaxVolume = 255;
constexpr int kModeGroup = 200;
// The radios' channel modes and device counts, in id order.
constexpr int kModes[4] = {1, 2, 4, 16};
constexpr int kDeviceCounts[4] = {1, 1, 2, 1};
constexpr int kTwoDeviceRadio = 2;
constexpr UINT kPanelIds[2] = {9402, 9403};
constexpr UINT kPanelTexts[2] = {347, 348};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSound, CSkinPopup)
  ON_WM_HSCROLL()
  ON_CONTROL_RANGE(BN_CLICKED, kSoundFirstModeId, kSoundFirstModeId + 3, &CDlgSound::OnChannelRadio)
  ON_BN_CLICKED(kSoundOkId, &CDlgSound::OnOkButton)
  ON_BN_CLICKED(kSoundCancelId, &CDlgSound::OnCancelButton)
  ON_BN_CLICKED(kSoundToolId, &CDlgSound::OnStartTool)
END_MESSAGE_MAP()

CDlgSound::CDlgSound(CWnd* pParent) : CSkinPopup(pParent) {
  m_Controls.Own(m_pCancelButton, kSoundCancelId).Own(m_pOkButton, kSoundOkId).Own(m_pToolButton, kSoundToolId);
  m_Controls.Own(m_pPanels).Own(m_pLabels[0]).Own(m_pLabels[1], kSoundVolumeLabelId).Own(m_pLabels);
  m_Controls.Own(m_pModes, kSoundFirstModeId);
  m_Controls.Own(m_pFirstList, kSoundFirstDeviceId).Own(m_pSecondList, kSoundSecondDeviceId).Own(m_pVolume, kSoundVolumeId);
}

CDlgSound::~CDlgSound() { DestroyControls(); }

void CDlgSound::SetSoundData(SOUNDREC* pSound) {
  m_pSound = pSound;
  if (!pSound) return;
  m_nSoundUse = pSound->SoundUse;
  m_nChannelMode = pSound->SoundChannel;
  m_nVolume = pSound->SoundVolume;
}

void CDlgSound::SetAudioInput(int* pDeviceCount, int* pFirstDevice, int* pSecondDevice) {
  m_pDeviceCount = pDeviceCount;
  m_pFirstDevice = pFirstDevice;
  m_pSecondDevice = pSecondDevice;
  m_nDeviceCount = pDeviceCount ? *pDeviceCount : 0;
}


BOOL CDlgSound::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  TakeBackground(kSoundBackgroundId);
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  CreateControls();
  FillDevices();
  ShowSoundValues();
  return TRUE;
}

void CDlgSound::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  CGdiHolder holder(&EngineSkin(kSkinSet));
  if (!m_pCancelButton) {
    m_pCancelButton = MakePushButton(skin, kSoundCancelId, skin.Text(kTextCloseNoSave), skin.Rect(kSoundCancelId),
                                     this, kSoundCancelId);
  }
  if (!m_pOkButton) {
    m_pOkButton = MakePushButton(skin, kSoundOkId, skin.Text(kTextOk), skin.Rect(kSoundOkId), this, kSoundOkId);
  }
  holder.CreateSkinButton(m_pToolButton, kSoundToolId, 195, this);
  holder.CreateSkinStatic(m_pLabels[0], 9406, 327, this);
  holder.CreateSkinStatic(m_pLabels[1], kSoundVolumeLabelId, 0, this);
  if (m_pLabels[1] && m_pLabels[1]->GetSafeHwnd()) m_pLabels[1]->SetText("100");
  for (int i = 0; i < 4; ++i) {
    if (!m_pModes[i]) {
      m_pModes[i] = MakeSkinRadio(skin, static_cast<UINT>(kSoundFirstModeId + i), static_cast<UINT>(500 + i), this,
                                  kModeGroup);
    }
  }
  holder.CreateSkinCombo(m_pFirstList, kSoundFirstDeviceId, SkinKind::kCombo, this);
  holder.CreateSkinCombo(m_pSecondList, kSoundSecondDeviceId, SkinKind::kCombo, this);
  if (!m_pVolume && skin.Defines(kSoundVolumeId)) {
    const RECT* states[4];
    HBITMAP picture = skin.KindImages(SkinKind::kSlider, 4, states);
    auto slider = std::make_unique<CSkinHScrollBar>();
    if (slider->Create(WS_CHILD | WS_VISIBLE, skin.Rect(kSoundVolumeId), this, kSoundVolumeId, picture, states[0],
                       states[1], states[2], states[3])) {
      m_pVolume = slider.release();
    }
  }
  // Last, so that they lie beneath the controls they frame.
  for (int i = 0; i < 2; ++i) holder.CreateSkinPanel(m_pPanels[i], kPanelIds[i], kPanelTexts[i], this);
}


void CDlgSound::FillDevices() {
  if (m_pVolume) m_pVolume->SetRange(0, kMaxVolume, TRUE);
  for (int i = 0; i < 3; ++i) EnableControl(m_pModes[i], FALSE);
  EnableControl(m_pModes[3], TRUE);
  const int count = EnumAudioCaptureDevices(m_Devices);
  if (count >= 1) {
    for (CSkinCombo* list : {m_pFirstList, m_pSecondList}) {
      if (!list || !list->GetSafeHwnd()) continue;
      for (int i = 0; i < count; ++i) {
        list->InsertString(i, m_Devices[i].szDescription);
        list->SetItemData(i, static_cast<DWORD_PTR>(i));
      }
      list->SetCurSel(0);
    }
    EnableControl(m_pModes[0], TRUE);
    EnableControl(m_pModes[1], TRUE);
  }
  if (count > 1) EnableControl(m_pModes[kTwoDeviceRadio], TRUE);
}

void CDlgSound::ApplyMode(int nRadio) {
  m_nDeviceCount = kDeviceCounts[nRadio];
  EnableControl(m_pFirstList, TRUE);
  EnableControl(m_pSecondList, nRadio == kTwoDeviceRadio);
}

void CDlgSound::ShowSoundValues() {
  if (m_pVolume) m_pVolume->SetPos(m_nVolume, TRUE);
  if (m_pLabels[1] && m_pLabels[1]->GetSafeHwnd()) {
    CString text;
    text.Format("%d", m_nVolume);
    m_pLabels[1]->SetText(text);
  }
  auto usable = [this](int radio) { return m_pModes[radio] && m_pModes[radio]->GetSafeHwnd() && m_pModes[radio]->IsWindowEnabled(); };
  if (m_nChannelMode == 0) {
    for (int radio = 0; radio < 4; ++radio) {
      if (!usable(radio)) continue;
      SetTicked(m_pModes[radio], TRUE);
      ApplyMode(radio);
      break;
    }
  } else {
    for (int radio = 0; radio < 4; ++radio) {
      if (kModes[radio] != m_nChannelMode || !usable(radio)) continue;
      SetTicked(m_pModes[radio], TRUE);
      ApplyMode(radio);
    }
  }
  if (m_pFirstList && m_pFirstList->GetSafeHwnd() && m_pFirstDevice) m_pFirstList->SetCurSel(*m_pFirstDevice);
  if (m_nDeviceCount == 2 && m_pSecondList && m_pSecondList->GetSafeHwnd() && m_pSecondDevice) {
    m_pSecondList->SetCurSel(*m_pSecondDevice);
  }
}

void CDlgSound::OnChannelRadio(UINT nId) {
  const int radio = static_cast<int>(nId) - kSoundFirstModeId;
  if (!IsTicked(m_pModes[radio])) return;
  m_nChannelMode = kModes[radio];
  ApplyMode(radio);
}

void CDlgSound::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  const void* from = pScrollBar;
  if (m_pVolume && from == static_cast<const void*>(m_pVolume)) {
    m_nVolume = m_pVolume->GetPos();
    if (m_pLabels[1] && m_pLabels[1]->GetSafeHwnd()) {
      CString text;
      text.Format("%d", m_nVolume);
      m_pLabels[1]->SetText(text);
    }
  }
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

BOOL CDlgSound::PreTranslateMessage(MSG* pMsg) {
  if (IsDialogEndKey(pMsg)) return TRUE;
  return CDlgPopup::PreTranslateMessage(pMsg);
}

int CDlgSound::SelectedDevice(CSkinCombo* pList, int nStored) const {
  if (!pList || !pList->GetSafeHwnd() || pList->GetCurSel() < 0) return nStored;
  return static_cast<int>(pList->GetItemData(pList->GetCurSel()));
}

void CDlgSound::OnOkButton() {
  const int storedFirst = m_pFirstDevice ? *m_pFirstDevice : 0;
  const int storedSecond = m_pSecondDevice ? *m_pSecondDevice : 0;
  const int first = SelectedDevice(m_pFirstList, storedFirst);
  int second = 0;
  if (m_nDeviceCount == 2) {
    second = SelectedDevice(m_pSecondList, storedSecond);
    // Checked before anything is written, so a refused OK changes nothing.
    if (first == second) {
      AfxMessageBox(Vizedod_54(kTextSameDevice, kSkinSet));
      return;
    }
  }
  if (m_pSound) {
    m_pSound->SoundUse = m_nSoundUse;
    m_pSound->SoundChannel = m_nChannelMode;
    m_pSound->SoundVolume = m_nVolume;
  }
  if (m_pDeviceCount) *m_pDeviceCount = m_nDeviceCount;
  if (m_pFirstDevice) *m_pFirstDevice = first;
  if (m_pSecondDevice) *m_pSecondDevice = second;
  EndDialog(IDOK);
}

void CDlgSound::OnCancelButton() { OnCancel(); }

void CDlgSound::OnStartTool() { RunProgramFromAppFolder("Nimbrel.exe"); }



