/*
 * Edits a channel mode, a volume and one or two capture device indexes, and hands them back only
 * on OK. The two setters take the opener's data before the popup opens; OnInitDialog then lists
 * the capture devices, which decides the usable radios, and shows the stored values on top of
 * that. Radio clicks pass through ApplyMode, which keeps the device count and the second list in
 * step with the mode. OnOkButton reads the lists, refuses the same device twice and writes through
 * the kept pointers, which must therefore stay valid until DoModal returns.
 */
#include "setup/system/dlg_sound.h"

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
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

constexpr int kSoundWidth = 413;
constexpr int kSoundHeight = 298;
constexpr int kMaxVolume = 255;
constexpr int kModeGroup = 200;
// The radios' channel modes and device counts, in id order.
constexpr int kModes[4] = {1, 2, 4, 16};
// Parallel to kModes: radio 2 means mode 4 with two devices, the other radios use one device.
constexpr int kDeviceCounts[4] = {1, 1, 2, 1};
constexpr int kTwoDeviceRadio = 2;

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSound, CSkinPopup)
  ON_WM_HSCROLL()
  ON_CONTROL_RANGE(BN_CLICKED, kSoundFirstModeId, kSoundFirstModeId + 3, &CDlgSound::OnChannelRadio)
  ON_BN_CLICKED(kSoundOkId, &CDlgSound::OnOkButton)
  ON_BN_CLICKED(kSoundCancelId, &CDlgSound::OnCloseButton)
  ON_BN_CLICKED(kSoundToolId, &CDlgSound::OnStartTool)
END_MESSAGE_MAP()

CDlgSound::CDlgSound(CWnd* pParent) : CSkinPopup(pParent, kDragsByBody | kIgnoresEndKeys) {}

CDlgSound::~CDlgSound() { DestroyControls(); }

// With a null record the copies stay as they are and OK writes no record.
void CDlgSound::SetSoundData(SOUNDREC* pSound) {
  m_pSound = pSound;
  if (!pSound) return;
  // No control here edits this value; it is carried along and written back unchanged on OK.
  m_nSoundUse = pSound->SoundUse;
  m_nChannelMode = pSound->SoundChannel;
  m_nVolume = pSound->SoundVolume;
}

// Only the count is copied, because the radios change it. The two indexes are read through their
// pointers when shown and again on OK; each pointer may be null.
void CDlgSound::SetAudioInput(int* pDeviceCount, int* pFirstDevice, int* pSecondDevice) {
  m_pDeviceCount = pDeviceCount;
  m_pFirstDevice = pFirstDevice;
  m_pSecondDevice = pSecondDevice;
  m_nDeviceCount = pDeviceCount ? *pDeviceCount : 0;
}

BOOL CDlgSound::OnInitDialog() {
  StartPopup(kSoundBackgroundId, kSoundWidth, kSoundHeight);
  // Has to run before ShowSoundValues, which ticks only enabled radios, selects items in the
  // filled lists and sets a position within the volume range.
  FillDevices();
  ShowSoundValues();
  return TRUE;
}

void CDlgSound::CreateControls() {
  SkinnedBuild build(kSkinSet);
  using Type = ControlType;
  m_Controls.Build({{kSoundCancelId, Type::kPushButton, kTextCloseNoSave, {}, m_pCancelButton},
                    {kSoundOkId, Type::kPushButton, kTextOk, {}, m_pOkButton},
                    {kSoundToolId, Type::kButton, 195, {}, m_pToolButton},
                    {9406, Type::kStatic, 327, {}, m_pLabels[0]},
                    {kSoundVolumeLabelId, Type::kStatic, 0, {}, m_pLabels[1]},
                    {kSoundFirstModeId, Type::kRadio, 500, {}, m_pModes[0], 0, 0, kModeGroup},
                    {kSoundFirstModeId + 1, Type::kRadio, 501, {}, m_pModes[1], 0, 0, kModeGroup},
                    {kSoundFirstModeId + 2, Type::kRadio, 502, {}, m_pModes[2], 0, 0, kModeGroup},
                    {kSoundFirstModeId + 3, Type::kRadio, 503, {}, m_pModes[3], 0, 0, kModeGroup},
                    {kSoundFirstDeviceId, Type::kCombo, 0, SkinKind::kCombo, m_pFirstList},
                    {kSoundSecondDeviceId, Type::kCombo, 0, SkinKind::kCombo, m_pSecondList},
                    {kSoundVolumeId, Type::kScrollBar, 0, {}, m_pVolume},
                    // Last, so that they lie beneath the controls they frame.
                    {9402, Type::kPanel, 347, {}, m_pPanels[0]},
                    {9403, Type::kPanel, 348, {}, m_pPanels[1]}},
                   build.holder, this);
  // A starting caption only; ShowSoundValues replaces it with the stored volume when the popup
  // opens.
  if (m_pLabels[1] && m_pLabels[1]->GetSafeHwnd()) m_pLabels[1]->SetText("100");
}

void CDlgSound::FillDevices() {
  if (m_pVolume) m_pVolume->SetRange(0, kMaxVolume, TRUE);
  // Starts from the state without devices, where only the last radio (mode 16) is usable. One
  // device adds the first two radios, a second one adds mode 4.
  for (int i = 0; i < 3; ++i) EnableControl(m_pModes[i], FALSE);
  EnableControl(m_pModes[3], TRUE);
  const int count = EnumAudioCaptureDevices(m_Devices);
  if (count >= 1) {
    for (CSkinCombo* list : {m_pFirstList, m_pSecondList}) {
      if (!list || !list->GetSafeHwnd()) continue;
      for (int i = 0; i < count; ++i) {
        list->InsertString(i, m_Devices[i].szDescription);
        // InsertString places the text at i without sorting, so item i is device i.
        // ShowSoundValues relies on that when it selects by device index; SelectedDevice reads the
        // index from the item data.
        list->SetItemData(i, static_cast<DWORD_PTR>(i));
      }
      list->SetCurSel(0);
    }
    EnableControl(m_pModes[0], TRUE);
    EnableControl(m_pModes[1], TRUE);
  }
  if (count > 1) EnableControl(m_pModes[kTwoDeviceRadio], TRUE);
}

// Takes the radio's index from 0 to 3, not its mode. Radio 2 gives a count of 2 and opens the
// second list; radio 3 gives 1 and closes it.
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
  // No radio stands for mode 0, so the first usable one is ticked: radio 0 when there is a device,
  // radio 3 when there is none.
  if (m_nChannelMode == 0) {
    for (int radio = 0; radio < 4; ++radio) {
      if (!usable(radio)) continue;
      SetTicked(m_pModes[radio], TRUE);
      ApplyMode(radio);
      break;
    }
  } else {
    for (int radio = 0; radio < 4; ++radio) {
      // A mode whose radio is disabled ticks nothing and skips ApplyMode, so mode 4 on a PC with
      // one device keeps the stored count of 2.
      if (kModes[radio] != m_nChannelMode || !usable(radio)) continue;
      SetTicked(m_pModes[radio], TRUE);
      ApplyMode(radio);
    }
  }
  if (m_pFirstList && m_pFirstList->GetSafeHwnd() && m_pFirstDevice) m_pFirstList->SetCurSel(*m_pFirstDevice);
  // Tested after ApplyMode, so the count already belongs to the ticked radio. An index beyond the
  // list clears the selection, and OK then keeps the stored index.
  if (m_nDeviceCount == 2 && m_pSecondList && m_pSecondList->GetSafeHwnd() && m_pSecondDevice) {
    m_pSecondList->SetCurSel(*m_pSecondDevice);
  }
}

void CDlgSound::OnChannelRadio(UINT nId) {
  // The message map passes only the four radio ids, which keeps this index within 0 to 3 for the
  // arrays.
  const int radio = static_cast<int>(nId) - kSoundFirstModeId;
  if (!IsTicked(m_pModes[radio])) return;
  m_nChannelMode = kModes[radio];
  ApplyMode(radio);
}

void CDlgSound::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  // The two pointers have different class types, so they are compared as plain addresses to find
  // out whether the volume bar sent the message.
  const void* from = pScrollBar;
  if (m_pVolume && from == static_cast<const void*>(m_pVolume)) {
    // The bar's own position is taken rather than nPos, which carries a position only for some
    // scroll codes.
    m_nVolume = m_pVolume->GetPos();
    if (m_pLabels[1] && m_pLabels[1]->GetSafeHwnd()) {
      CString text;
      text.Format("%d", m_nVolume);
      m_pLabels[1]->SetText(text);
    }
  }
  CDlgPopup::OnHScroll(nSBCode, nPos, pScrollBar);
}

int CDlgSound::SelectedDevice(CSkinCombo* pList, int nStored) const {
  // No list, no window and no selection all fall back to the stored index, so a PC without devices
  // does not lose its setting.
  if (!pList || !pList->GetSafeHwnd() || pList->GetCurSel() < 0) return nStored;
  return static_cast<int>(pList->GetItemData(pList->GetCurSel()));
}

void CDlgSound::OnOkButton() {
  const int storedFirst = m_pFirstDevice ? *m_pFirstDevice : 0;
  const int storedSecond = m_pSecondDevice ? *m_pSecondDevice : 0;
  const int first = SelectedDevice(m_pFirstList, storedFirst);
  // Modes with one device store 0 as the second index, whatever was there before.
  int second = 0;
  if (m_nDeviceCount == 2) {
    // A stored index standing in for a missing selection takes part in the comparison as well.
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

void CDlgSound::OnStartTool() { RunProgramFromAppFolder("Nimbrel.exe"); }
