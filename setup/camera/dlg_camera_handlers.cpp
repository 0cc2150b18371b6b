// The camera page's value handlers and the fills of its three views: each
// works on the record of the shown camera, in memory.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/profile/profile.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_types.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/motion_detector.h"
#include "setup/camera/ploverin_dll.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_slider.h"
#include "setup/core/app/corvane_app.h"

namespace {

// Colours of the record-schedule kinds 0 to 6 and of the notify values.
constexpr COLORREF kScheduleColours[7] = {0xDBDBDB, 0x00FF00, 0x00FFFF, 0x808000, 0xFFFFFF, 0xFF00FF, 0x8080FF};
// A grid cell holds only its colour, and OnNotify finds the value again by comparing colours. The
// colours within one grid must therefore differ from each other; white may serve both as schedule
// kind 4 and as notify off because these are two grids.
constexpr COLORREF kNotifyOn = 0x00FF00;
constexpr COLORREF kNotifyOff = 0xFFFFFF;
constexpr int kMaxItem = 30;  // the "MAX" item of the save-frame lists

}  // namespace

// Every type that is not a board type counts as an IP camera. Without records the answer is FALSE,
// and m_nCamera has to be a valid index, as it is not checked here.
BOOL CDlgCamera::IsIpCamera() const { return m_pCameras && !IsBoardCameraType(m_pCameras[m_nCamera].TYPE); }

// Points into the page's own array, so a handler that writes through it changes the record
// directly. Null means that no records are set, and the handlers test for it first.
CAMERAREC* CDlgCamera::Current() const { return m_pCameras ? &m_pCameras[m_nCamera] : nullptr; }

// Turns a stored frame value into a list position: 5 gives item 4 and 30 gives item 2. 990 must be
// tested first, because the rule for tens would make it item 98. Zero and negative values give -1,
// which SelectItem shows as no selection.
int CDlgCamera::SaveFrameItem(int value) {
  if (value == 990) return kMaxItem;
  if (value >= 1 && value <= 9) return value - 1;
  if (value >= 10) return value / 10 - 1;
  return -1;
}

// A control that does not exist is passed over, here and in the other helpers, so the fills need
// not know which controls were made.
void CDlgCamera::SetCheck(UINT id, BOOL on) {
  if (auto* b = static_cast<CButton*>(GetControl(id))) b->SetCheck(on ? BST_CHECKED : BST_UNCHECKED);
}

// A missing box reads as unchecked.
BOOL CDlgCamera::IsChecked(UINT id) const {
  auto* b = static_cast<CButton*>(GetControl(id));
  return b && b->GetCheck() == BST_CHECKED;
}

// Selecting from code sends no CBN_SELCHANGE, so the fills and the defaults shown by OnCommand do
// not write into the record through this call.
void CDlgCamera::SelectItem(UINT id, int item) {
  auto* combo = static_cast<CComboBox*>(GetControl(id));
  // An item the list does not have leaves it without selection.
  if (combo) combo->SetCurSel(item >= 0 && item < combo->GetCount() ? item : -1);
}

void CDlgCamera::SetSlider(UINT id, int pos) {
  if (auto* s = static_cast<CSkinSlider*>(GetControl(id))) s->SetPos(pos);
  // The read-out beside each colour and motion slider.
  if (id >= camera_ids::kBright && id <= camera_ids::kPercent) {
    // The read-outs lie two ids apart, so the slider at kBright has 5115 and the next one 5117.
    // This needs the slider ids from kBright to kPercent to be consecutive.
    if (CWnd* readout = GetControl(5115 + 2 * (id - camera_ids::kBright))) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", pos);
      readout->SetWindowText(text);
    }
  }
}

// Shows the current record in view 1, 2 or 3. While m_bFilling is set, OnCommand passes messages
// on without handling them; otherwise setting an edit's text would raise EN_CHANGE and run the
// change handlers. Any return added between the two assignments would leave the page deaf to its
// controls. The fill also corrects some record values, so it is not purely a display step.
void CDlgCamera::FillView(int view) {
  CAMERAREC* cam = Current();
  if (!cam) return;
  m_bFilling = TRUE;
  const int mode = theApp.m_nProgramMode;
  if (view == 1) {
    SetCheck(camera_ids::kUse, cam->USE);
    EnableControl(camera_ids::kUse, mode != 2 && mode != 3);
    EnableControl(camera_ids::kInputSource, TRUE);
    if (CWnd* name = GetControl(5059)) name->SetWindowText(cam->CAMERA_NAME);
    if (IsIpCamera()) {
      // An IP camera's record is forced to no sound, and the list is locked on its first item.
      cam->UseSound = -1;
      SelectItem(5061, 0);
      EnableControl(5061, FALSE);
    } else {
      EnableControl(5061, TRUE);
      // Item 0 stands for no sound, so channels are shifted by one: UseSound 0 selects item 1 and
      // -1 selects item 0. With m_bSoundUse off, item 0 is shown but the record keeps its value.
      SelectItem(5061, m_bSoundUse && cam->UseSound != -1 ? cam->UseSound + 1 : 0);
    }
    SetCheck(5054, cam->StoreImageOnly);
    SetCheck(5055, cam->StoreImageOnlyTV);
    SetCheck(5056, cam->StoreImageOnlyNetwork);
    // Output format 9 rules out a save speed of the camera's own: SaveSpeedCtrl is reset to 0
    // below, before the boxes and lists are set from it.
    const bool format9 = IsIpCamera() && cam->pCameraEx && cam->pCameraEx->OUTPUT_FORMAT == 9;
    if (CWnd* rate = GetControl(camera_ids::kCompressEdit)) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", IsIpCamera() ? cam->WEB_COMPRESS_RATE : cam->COMPRESS_RATE);
      rate->SetWindowText(text);
    }
    if (format9) cam->SaveSpeedCtrl = 0;
    SetCheck(5071, cam->SaveSpeedCtrl != 1);
    SetCheck(5072, cam->SaveSpeedCtrl == 1);
    EnableControl(5063, cam->SaveSpeedCtrl == 1);
    EnableControl(5064, cam->SaveSpeedCtrl == 1);
    // Only a camera with its own save speed shows its stored rates. The others show the first item
    // and MAX in disabled lists, while the stored rates stay untouched; for format 9 the lists are
    // not selected at all.
    if (cam->SaveSpeedCtrl == 1) {
      SelectItem(5063, SaveFrameItem(cam->NormalSaveFrame));
      SelectItem(5064, SaveFrameItem(cam->EventSaveFrame));
    } else if (!format9) {
      SelectItem(5063, 0);
      SelectItem(5064, kMaxItem);
    }
    if (mode == 2 || mode == 3) {
      EnableControl(camera_ids::kCompressSlider, FALSE);
      EnableControl(camera_ids::kCompressEdit, FALSE);
    }
    // These two fields hold the list position itself, unlike the save-frame fields, which hold the
    // item's data.
    SelectItem(5065, cam->PreSave);
    SelectItem(5066, cam->PostSave);
    SetCheck(5057, cam->Loss_Event);
    EnableControl(5058, cam->Loss_Event != 0);
    SetCheck(5134, cam->CheckCheat > 0);
    // CheckCheat is 0 when off and otherwise one more than the list position, so 3 selects item 2.
    // When it is off, the disabled list shows item 4.
    SelectItem(5135, cam->CheckCheat > 0 ? cam->CheckCheat - 1 : 4);
    EnableControl(5135, cam->CheckCheat > 0);
    EnableControl(5143, cam->CheckCheat > 0);
    SyncInputSource(nullptr);
    // Must stay behind the line near the top of this view that enables the input source, or the
    // list would remain usable in modes 2 and 3.
    if (mode == 2 || mode == 3) {
      EnableControl(camera_ids::kInputSource, FALSE);
      EnableControl(5132, FALSE);
    }
  } else if (view == 2) {
    // The two boxes match the paint colours set after the loop: 5081 is schedule kind 1 and 5087
    // is notify on.
    SetCheck(5081, TRUE);
    SetCheck(5087, TRUE);
    auto* record = static_cast<CScheduleCtrl*>(GetControl(5079));
    auto* notify = static_cast<CScheduleCtrl*>(GetControl(5080));
    for (int day = 0; day < 7; ++day) {
      for (int hour = 0; hour < 24; ++hour) {
        const int kind = cam->ScheduleDay[day][hour];
        // A kind outside 0 to 6 would read past the colour table, so its cell is left as it is.
        // The window handle is tested because the control object may exist without a window.
        if (record && record->m_hWnd && kind >= 0 && kind <= 6) record->SetCellValue(day, hour, kScheduleColours[kind]);
        if (notify && notify->m_hWnd) notify->SetCellValue(day, hour, cam->NotifyDay[day][hour] ? kNotifyOn : kNotifyOff);
      }
    }
    if (record && record->m_hWnd) record->SetPaintColor(kScheduleColours[1]);
    if (notify && notify->m_hWnd) notify->SetPaintColor(kNotifyOn);
  } else if (view == 3) {
    PushColoursToCamera();
    if (!IsIpCamera()) {
      SetSlider(camera_ids::kBright, cam->Bright);
      SetSlider(camera_ids::kContrast, cam->Contrast);
      SetSlider(camera_ids::kSaturation, cam->SaturationU);
      // This branch shows the values read from the camera without storing them in the record; the
      // record's colours change when a slider is moved. An IP camera without the library, or in a
      // mode other than 1, takes the branch below.
      SetSlider(camera_ids::kHue, cam->Hue);
    } else if (m_pIpLibrary && mode == 1) {
      // The camera's own colours, where the camera lets them be set.
      const BOOL colour = m_pIpLibrary->IsEnableColorControl(m_nCamera) != 0;
      SetSlider(camera_ids::kBright, m_pIpLibrary->GetBright(m_nCamera));
      SetSlider(camera_ids::kContrast, m_pIpLibrary->GetContrast(m_nCamera));
      SetSlider(camera_ids::kSaturation, m_pIpLibrary->GetSaturation(m_nCamera));
      SetSlider(camera_ids::kHue, m_pIpLibrary->GetHue(m_nCamera));
      // Relies on the four colour sliders having consecutive ids from kBright to kHue.
      for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) EnableControl(id, colour);
      EnableControl(camera_ids::kDefaultColours, colour);
    } else {
      RequestColourInfo();  // the network preview answers with the camera's colours
    }
    SetCheck(camera_ids::kCompareWhole, cam->MD_Compare == 1);
    SetCheck(camera_ids::kCompareAreas, cam->MD_Compare != 1);
    // The slider runs against the stored value: MD_Value 30 is shown as 70. A value above 100
    // would give a negative position, so the record is set to 10, which is shown as 90.
    if (cam->MD_Value > 100) {
      cam->MD_Value = 10;
      SetSlider(camera_ids::kSensitivity, 90);
    } else {
      SetSlider(camera_ids::kSensitivity, 100 - cam->MD_Value);
    }
    SetSlider(camera_ids::kPercent, 100 - cam->MD_Percent);
    SetCheck(5145, cam->Mask_Erase);
    FillPtz();
  }
  m_bFilling = FALSE;
}

// For a board camera the operator decides about PTZ. For an IP camera the result of GetIpPtzType
// decides and overwrites PT_USE, so the box is only a display: -2 turns it off, -1 and 0 turn it
// on, and the settings button is open only for -1. Another result leaves the record and the
// controls as they were.
void CDlgCamera::FillPtz() {
  CAMERAREC* cam = Current();
  if (!cam || !m_pPtz) return;
  PTZREC& ptz = m_pPtz[m_nCamera];
  const int mode = theApp.m_nProgramMode;
  if (!IsIpCamera()) {
    SetCheck(camera_ids::kPtzUse, ptz.PT_USE);
    EnableControl(camera_ids::kPtzUse, mode != 2);
    EnableControl(camera_ids::kPtzSettings, ptz.PT_USE != 0 && mode != 2);
  } else {
    const int kind = GetIpPtzType();
    if (kind == -2) {
      ptz.PT_USE = 0;
      SetCheck(camera_ids::kPtzUse, FALSE);
      EnableControl(camera_ids::kPtzUse, FALSE);
      EnableControl(camera_ids::kPtzSettings, FALSE);
    } else if (kind == -1 || kind == 0) {
      ptz.PT_USE = 1;
      SetCheck(camera_ids::kPtzUse, TRUE);
      EnableControl(camera_ids::kPtzUse, FALSE);
      EnableControl(camera_ids::kPtzSettings, kind == -1);
    }
  }
  // Comes last because the IP branch enables the settings without looking at the mode.
  if (mode == 2) {
    EnableControl(camera_ids::kPtzUse, FALSE);
    EnableControl(camera_ids::kPtzSettings, FALSE);
  }
}

// Edits reach the record here, at once and in memory. OnOptionCommand is asked first and may take
// the message. TRUE means handled; what falls through, including everything that arrives during a
// fill, goes to the base page.
BOOL CDlgCamera::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  CAMERAREC* cam = Current();
  if (!cam || m_bFilling) return CDlgPage::OnCommand(wParam, lParam);
  if (OnOptionCommand(id, code)) return TRUE;
  if (code == BN_CLICKED) {
    switch (id) {
      case 5037: {
        std::lock_guard lock(m_Lock);  // the preview's callbacks read it
        cam->USE = IsChecked(id);
        return TRUE;
      }
      case 5054: cam->StoreImageOnly = IsChecked(id); return TRUE;
      case 5055: cam->StoreImageOnlyTV = IsChecked(id); return TRUE;
      case 5056: cam->StoreImageOnlyNetwork = IsChecked(id); return TRUE;
      case 5057:
        cam->Loss_Event = IsChecked(id);
        EnableControl(5058, cam->Loss_Event);
        return TRUE;
      case 5071:
        // Only the button that has become checked acts. The lists are then locked and show the
        // defaults, but NormalSaveFrame and EventSaveFrame keep their values.
        if (IsChecked(id)) {
          cam->SaveSpeedCtrl = 0;
          EnableControl(5063, FALSE);
          EnableControl(5064, FALSE);
          if (!(IsIpCamera() && cam->pCameraEx && cam->pCameraEx->OUTPUT_FORMAT == 9)) {
            SelectItem(5063, 0);
            SelectItem(5064, kMaxItem);
          }
        }
        return TRUE;
      case 5072:
        if (IsChecked(id)) {
          cam->SaveSpeedCtrl = 1;
          EnableControl(5063, TRUE);
          EnableControl(5064, TRUE);
        }
        return TRUE;
      case 5096:
        cam->Motion_Event = IsChecked(id);
        EnableControl(camera_ids::kMotionActions, cam->Motion_Event);
        return TRUE;
      case 5097:
        if (m_pPtz) m_pPtz[m_nCamera].PT_USE = IsChecked(id);
        // The settings button follows the box even when there is no PTZ array to store into.
        EnableControl(camera_ids::kPtzSettings, IsChecked(id));
        return TRUE;
      case camera_ids::kShowMasks: OnShowMasks(); return TRUE;
      case 5145: cam->Mask_Erase = IsChecked(id); return TRUE;
      case camera_ids::kMaskEditing: OnMaskEditing(); return TRUE;
      case camera_ids::kMotionTest: OnMotionTest(); return TRUE;
      case camera_ids::kEditAreas:
        if (CPreviewWnd* preview = GetPreview()) {
          const BOOL on = IsChecked(id);
          // Before areas can be edited, the detector is set to the preview's current client size.
          // Mask editing is unticked at the same time, as the preview takes one edit mode at a
          // time.
          if (on && m_pDetector) {
            CRect client;
            preview->GetClientRect(&client);
            m_pDetector->Configure(0, m_nImageFormat, client.Width(), client.Height(), &client);
            SetCheck(camera_ids::kMaskEditing, FALSE);
          }
          preview->SetEditMode(on ? 1 : 0);
          preview->SetDisplayFlag(kPreviewEditing, on);
        }
        return TRUE;
      case camera_ids::kDefaultColours: OnDefaultColours(); return TRUE;
      case 5105: SetCompareMode(1); return TRUE;
      case 5106: SetCompareMode(0); return TRUE;
      case 5108:
        if (CPreviewWnd* preview = GetPreview()) preview->SetMotionRegions(TRUE, 0, nullptr, TRUE);
        return TRUE;
      case 5109:
        if (CPreviewWnd* preview = GetPreview()) preview->ClearMotionRegions();
        return TRUE;
      case 5004: CopyToAll(); return TRUE;
      case 1204: Apply(); return TRUE;
      case 1202: OnOK(); return TRUE;
      default:
        // The id gives the schedule kind directly: 5083 paints kind 3. There is no button for kind
        // 0. Choosing a colour changes only the next painting, not the record.
        if (id >= 5081 && id <= 5086) {
          if (auto* grid = static_cast<CScheduleCtrl*>(GetControl(5079))) grid->SetPaintColor(kScheduleColours[id - 5080]);
          return TRUE;
        }
        if (id == 5087 || id == 5088) {
          if (auto* grid = static_cast<CScheduleCtrl*>(GetControl(5080))) grid->SetPaintColor(id == 5087 ? kNotifyOn : kNotifyOff);
          return TRUE;
        }
    }
  } else if (code == EN_CHANGE && id == 5059) {
    OnNameChange();
    return TRUE;
  } else if (code == EN_CHANGE && id == camera_ids::kCompressEdit) {
    OnCompressRateChange();
    return TRUE;
  } else if (code == CBN_SELCHANGE) {
    auto* combo = static_cast<CComboBox*>(GetControl(id));
    const int item = combo ? combo->GetCurSel() : -1;
    // Without a selection, GetCurSel gives -1 and nothing is stored. The frame lists, the
    // resolution and the sound use the item's data, while PreSave and PostSave use the position.
    if (item >= 0) {
      const int data = static_cast<int>(combo->GetItemData(item));
      switch (id) {
        case 5062: OnResolution(data); return TRUE;
        case camera_ids::kInputSource: OnInputSourceChange(); return TRUE;
        case 5063: cam->NormalSaveFrame = data; return TRUE;
        case 5064: cam->EventSaveFrame = data; return TRUE;
        case 5065: cam->PreSave = item; return TRUE;
        case 5066: cam->PostSave = item; return TRUE;
        case 5061: cam->UseSound = data; return TRUE;
        default: break;
      }
    }
  }
  return CDlgPage::OnCommand(wParam, lParam);
}

// Mode 1 compares the whole picture, mode 0 the drawn areas. Nothing changes without a preview or
// while the whole-picture box is disabled. The caller must have made sure that there is a current
// camera, as OnCommand does.
void CDlgCamera::SetCompareMode(int mode) {
  CPreviewWnd* preview = GetPreview();
  CWnd* whole = GetControl(camera_ids::kCompareWhole);
  if (!preview || (whole && !whole->IsWindowEnabled())) return;
  if (mode == 1) {
    // The areas are taken back before the edit box is locked and the preview leaves its editing
    // display.
    TakeBackAreas();
    SetCheck(camera_ids::kEditAreas, FALSE);
    EnableControl(camera_ids::kEditAreas, FALSE);
    preview->SetDisplayFlag(kPreviewEditing, FALSE);
  } else {
    SetCheck(camera_ids::kEditAreas, FALSE);
    EnableControl(camera_ids::kEditAreas, TRUE);
  }
  EnableControl(5108, mode == 0);
  EnableControl(5109, mode == 0);
  SetCheck(camera_ids::kMaskEditing, FALSE);
  SetCheck(camera_ids::kCompareWhole, mode == 1);
  SetCheck(camera_ids::kCompareAreas, mode == 0);
  Current()->MD_Compare = mode;
  preview->SetDisplayFlag(kPreviewMotionRegions, mode == 0);
  preview->Invalidate(FALSE);
}

// Runs on every change of the text, so the record follows each keystroke. The limit itself is
// already refused: with 49, a name of 48 characters is still stored.
void CDlgCamera::OnNameChange() {
  CWnd* edit = GetControl(5059);
  CAMERAREC* cam = Current();
  if (!edit || !cam) return;
  const int limit = GetPrivateProfileInt("System", "Kiro_Overlay", 0, "Tobrin.dat") == 1 ? 18 : 49;
  CString text;
  edit->GetWindowText(text);
  if (text.GetLength() >= limit) {
    // The record keeps the name it had.
    char message[80];
    std::snprintf(message, sizeof message, "The length of camera name is limited to %d characters", limit);
    AfxMessageBox(message);
    return;
  }
  std::snprintf(cam->CAMERA_NAME, sizeof cam->CAMERA_NAME, "%s", text.GetString());
}

// Shared by typing and by the slider. Text without a leading number reads as 0. For an IP camera
// 120 is stored as 90; for a board camera 25 is stored as 10.
void CDlgCamera::OnCompressRateChange() {
  CWnd* edit = GetControl(camera_ids::kCompressEdit);
  CAMERAREC* cam = Current();
  if (!edit || !cam) return;
  CString text;
  edit->GetWindowText(text);
  const int value = std::atoi(text.GetString());
  auto* slider = static_cast<CSkinSlider*>(GetControl(camera_ids::kCompressSlider));
  if (IsIpCamera()) {
    cam->WEB_COMPRESS_RATE = std::min(value, 90);
    if (slider) slider->SetPos(cam->WEB_COMPRESS_RATE);
  } else {
    // The page's range is 1 to 10: more is stored as 10.
    cam->COMPRESS_RATE = std::min(value, 10);
    // The board slider counts from 0, so rate 10 is position 9. The IP slider's position is the
    // rate itself.
    if (slider) slider->SetPos(cam->COMPRESS_RATE - 1);
  }
}

// Stores a resolution for the camera and for those that must share it on the board. Board types
// other than 2, 3 and 4 (with subtype 0 or 1) ignore the choice, for IP cameras too. An IP camera
// changes alone, and its channel is told at once if the library is there.
void CDlgCamera::OnResolution(int value) {
  CAMERAREC* cam = Current();
  const int boardType = GetPrivateProfileInt("System", "BD_TYPE", 0, m_ConfigData.GetPath().c_str());
  const int subType = GetPrivateProfileInt("System", "BD_TYPE_SUB", 0, m_ConfigData.GetPath().c_str());
  const bool taken = (boardType == 4 && (subType == 0 || subType == 1)) || boardType == 3 || boardType == 2;
  if (!cam || !taken) return;
  if (IsIpCamera()) {
    cam->Web_Resolution = value;
    if (m_pIpLibrary) m_pIpLibrary->SetResolution(m_nCamera, value);
    return;
  }
  const int current = m_nCamera + 1;
  // For these values on board type 3 every camera first falls back to 0, and the loop below then
  // sets the group. The order matters, as the reset would otherwise wipe the new value.
  if (boardType == 3 && ((theApp.m_nVideoSort == 0 && value == 2) || (theApp.m_nVideoSort == 1 && value == 3))) {
    for (int i = 0; i < m_nCameraCount; ++i) m_pCameras[i].Image_Resolution = 0;
  }
  // Groups are formed on the one-based camera number. With camera 3 chosen, board type 3 also sets
  // camera 11, type 2 sets 7, 11 and 15, and type 4 sets every odd camera for subtype 1 or all
  // cameras for subtype 0.
  for (int i = 0; i < m_nCameraCount; ++i) {
    const int number = i + 1;
    bool inGroup = false;
    if (boardType == 4) inGroup = subType == 0 || number % 2 == current % 2;
    if (boardType == 3) inGroup = number % 8 == current % 8;
    if (boardType == 2) inGroup = number % 4 == current % 4;
    if (inGroup) m_pCameras[i].Image_Resolution = value;
  }
}

// Copies a painted block from the schedule grids back into the record by reading each cell's
// colour. The base page still gets the notification afterwards.
BOOL CDlgCamera::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  CAMERAREC* cam = Current();
  if (cam && header && (header->idFrom == 5079 || header->idFrom == 5080)) {
    const auto* block = reinterpret_cast<const NMSCHEDULE*>(lParam);
    auto* grid = static_cast<CScheduleCtrl*>(GetControl(static_cast<UINT>(header->idFrom)));
    // The block is cut to 7 days and 24 hours, so columns -1 to 24 are read as 0 to 23 and the
    // record's arrays are not overrun.
    for (int day = std::max(block->nFirstRow, 0); grid && day <= std::min(block->nLastRow, 6); ++day) {
      for (int hour = std::max(block->nFirstColumn, 0); hour <= std::min(block->nLastColumn, 23); ++hour) {
        const COLORREF colour = grid->GetCellValue(day, hour);
        if (header->idFrom == 5079) {
          // Starts at 1: a cell in the colour of kind 0, or in an unknown colour, leaves the
          // stored kind alone.
          for (int kind = 1; kind <= 6; ++kind) {
            if (colour == kScheduleColours[kind]) cam->ScheduleDay[day][hour] = kind;
          }
        } else if (colour == kNotifyOn || colour == kNotifyOff) {
          cam->NotifyDay[day][hour] = colour == kNotifyOn ? 1 : 0;
        }
      }
    }
  }
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgCamera::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
  CAMERAREC* cam = Current();
  // The sender is one of the page's own sliders, not a real CScrollBar, so only its control id is
  // used to find it again. A null sender is ignored, and the position comes from the slider
  // instead of nPos.
  CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
  if (!cam || !bar) return;
  auto* slider = static_cast<CSkinSlider*>(GetControl(static_cast<UINT>(bar->GetDlgCtrlID())));
  if (!slider) return;
  (void)nPos;
  const BOOL endOfScroll = nSBCode == SB_ENDSCROLL;
  const int pos = slider->GetPos();
  switch (slider->GetDlgCtrlID()) {
    case camera_ids::kCompressSlider:
      if (CWnd* edit = GetControl(camera_ids::kCompressEdit)) {
        char text[16];
        // The text is set first because OnCompressRateChange reads the rate from the edit. On a
        // board camera position 4 becomes the text 5, is stored as 5 and puts the slider back on
        // 4.
        std::snprintf(text, sizeof text, "%d", IsIpCamera() ? pos : pos + 1);
        edit->SetWindowText(text);
        OnCompressRateChange();
      }
      break;
    case camera_ids::kBright:
      cam->Bright = pos;
      SetSlider(camera_ids::kBright, pos);
      SendColour(camera_ids::kBright, pos, endOfScroll);
      break;
    case camera_ids::kContrast:
      cam->Contrast = pos;
      SetSlider(camera_ids::kContrast, pos);
      SendColour(camera_ids::kContrast, pos, endOfScroll);
      break;
    case camera_ids::kSaturation:
      // One slider drives both saturation values; the fill reads only SaturationU, so the two have
      // to be kept equal.
      cam->SaturationU = pos;
      cam->SaturationV = pos;
      SetSlider(camera_ids::kSaturation, pos);
      SendColour(camera_ids::kSaturation, pos, endOfScroll);
      break;
    case camera_ids::kHue:
      cam->Hue = pos;
      SetSlider(camera_ids::kHue, pos);
      SendColour(camera_ids::kHue, pos, endOfScroll);
      break;
    // Both values are stored reversed, as FillView expects: position 90 is stored as 10.
    case camera_ids::kSensitivity:
    case camera_ids::kPercent:
      (slider->GetDlgCtrlID() == camera_ids::kSensitivity ? cam->MD_Value : cam->MD_Percent) = 100 - pos;
      SetSlider(static_cast<UINT>(slider->GetDlgCtrlID()), pos);
      // A running board test follows the new values.
      if (!IsIpCamera() && IsChecked(camera_ids::kMotionTest)) {
        SendBoardMotionTest(m_nCamera, cam->MD_Base[0], cam->MD_Base[1]);
      }
      break;
    default: break;
  }
}
