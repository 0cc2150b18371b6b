// The camera page's control table: what it builds from the skin, in order.
#include <algorithm>
#include <cstdio>
#include <string>

#include "outside/vizedod/ordinals.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_camera.h"
#include "setup/camera/preview_wnd.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/schedule_ctrl.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_slider.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/settings/config_data.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"

using corvane::controls::EngineSkin;
using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;

namespace {

// The two groups of image radios: a checked one unchecks the others of
// its group only.
constexpr int kViewGroup = 1;
constexpr int kCameraGroup = 2;

// An image radio button drawn with the skin's two images of its id:
// image 0 while checked, image 1 otherwise.
int CreateImageRadio(SkinSequence& sequence, CSkinButton*& slot, UINT id, int group, CWnd* parent) {
  return FillSkinSlot(sequence, slot, id, [&](CSkinButton& button) {
    HBITMAP picture = sequence.PagePicture();
    const RECT* off = sequence.Skin().ImageRect(static_cast<int>(id), 1);
    const RECT* on = sequence.Skin().ImageRect(static_cast<int>(id), 0);
    if (!button.CreateRadio("", sequence.Rect(id), parent, id, group)) return;
    button.SetCheckBitmaps(picture, on, off, nullptr, nullptr, nullptr);
  });
}

using Type = corvane::controls::ControlType;
using corvane::controls::ControlSpec;
using corvane::controls::SkinKind;

constexpr int kMaxCameraButtons = 32;

// The page's own kinds of control (a kHook row's `own`).
enum OwnKind { kOwnImageRadio, kOwnSchedule, kOwnCentredStatic, kOwnPreview };

constexpr ControlSpec Check(UINT id, UINT text) { return {id, Type::kCheck, text}; }
constexpr ControlSpec Radio(UINT id, UINT text) { return {id, Type::kCheck, text, SkinKind::kRadio}; }
constexpr ControlSpec Made(UINT id, OwnKind kind, UINT text = 0) { return {id, Type::kHook, text, {}, {}, 0, kind}; }

using namespace camera_ids;  // the table names every control

// What the page builds from the skin, in order.
const ControlSpec kTable[] = {
    Made(kView1, kOwnImageRadio), Made(kView2, kOwnImageRadio), Made(kView3, kOwnImageRadio),
    {kCopyToAll, Type::kImageButton}, {kListPanel, Type::kImageButton},
    {kLossActions, Type::kButton, 433}, {kMotionActions, Type::kButton, 433},
    {kInputTypeSettings, Type::kButton, 433},
    {kCameraMoveActions, Type::kButton, 481}, {kHolidays, Type::kButton, 481},
    Check(kEditAreas, 489), {kWholeArea, Type::kButton, 490}, {kClearAreas, Type::kButton, 139},
    {kPtzSettings, Type::kButton, 433},
    Check(kMotionTest, 140), {kDefaultColours, Type::kButton, 147}, {kAreaAction, Type::kButton, 139},
    {kOk, Type::kImageButton}, {kCancel, Type::kImageButton}, {kApply, Type::kImageButton},
    Check(kUse, 80), Check(kStoreImageOnly, 104), Check(kStoreImageOnlyTv, 484), Check(kStoreImageOnlyNetwork, 331),
    Check(kLossEvent, 411), Check(kCameraMoveCheck, 702),
    Check(kFtpUpload, 893), Check(kMotionEvent, 587), Check(kPtzUse, 83), Check(kShowMasks, 135),
    Check(kMaskErase, 815), Check(kMaskEditing, 489),
    Radio(kSpeedOff, 107), Radio(kSpeedOn, 108), Radio(kPictureModeOn, 851), Radio(kPictureModeOff, 486),
    Radio(kFirstRecordPaint, 120), Radio(kFirstRecordPaint + 1, 121), Radio(kFirstRecordPaint + 2, 122),
    Radio(kFirstRecordPaint + 3, 123), Radio(kFirstRecordPaint + 4, 124), Radio(kLastRecordPaint, 125),
    Radio(kNotifyOnPaint, 126), Radio(kNotifyOffPaint, 127),
    Check(kCompareWhole, 133), Check(kCompareAreas, 134),
    {kCompressSlider, Type::kSlider}, {kBright, Type::kSlider}, {kContrast, Type::kSlider},
    {kSaturation, Type::kSlider},
    {kHue, Type::kSlider}, {kSensitivity, Type::kSlider}, {kPercent, Type::kSlider},
    {kResolution, Type::kCombo}, {kNormalSaveFrame, Type::kCombo}, {kEventSaveFrame, Type::kCombo},
    {kPreSave, Type::kCombo}, {kPostSave, Type::kCombo},
    {kSound, Type::kCombo}, {kCameraMoveLevel, Type::kCombo}, {kInputSource, Type::kCombo},
    {kName, Type::kEdit}, {kCompressEdit, Type::kEdit},
    Made(kRecordSchedule, kOwnSchedule, 488), Made(kNotifySchedule, kOwnSchedule, 487),
    {kPanelGeneral, Type::kPanel, 408}, {kPanelRecording, Type::kPanel, 106}, {kPanelSpeed, Type::kPanel, 103},
    {kPanelPreSave, Type::kPanel, 101},
    {kPanelPostSave, Type::kPanel, 102}, {kPanelPicture, Type::kPanel, 90}, {kPanelEvent, Type::kPanel, 341},
    {kPanelRecordSchedule, Type::kPanel, 111},
    {kPanelNotifySchedule, Type::kPanel, 112}, {kPanelPreview, Type::kPanel, 0}, {kPanelColours, Type::kPanel, 410},
    {kPanelMotion, Type::kPanel, 497},
    {kPanelMotionCompare, Type::kPanel, 132}, {kPanelMotionAreas, Type::kPanel, 142}, {kPanelPtz, Type::kPanel, 148},
    {kPanelMasks, Type::kPanel, 816},
    Made(kTitle, kOwnCentredStatic),
    {kLabelName, Type::kStatic, 409}, {kLabelType, Type::kStatic, 332}, {kLabelQualityLow, Type::kStatic, 365},
    {kLabelResolution, Type::kStatic, 697},
    {kLabelQuality, Type::kStatic, 91}, {kLabelNormalFps, Type::kStatic, 316}, {kLabelEventSpeed, Type::kStatic, 92},
    {kLabelEventFps, Type::kStatic, 316},
    {kLabelPreSeconds, Type::kStatic, 700}, {kLabelPostSeconds, Type::kStatic, 700},
    {kLabelNormal, Type::kStatic, 120}, {kLabelEvent, Type::kStatic, 699},
    {kLabelPictureMode, Type::kStatic, 431}, {kLabelMaskKind, Type::kStatic, 820}, {kLabelBright, Type::kStatic, 143},
    {kLabelContrast, Type::kStatic, 144},
    {kLabelSaturation, Type::kStatic, 145}, {kLabelHue, Type::kStatic, 146}, {kLabelSensitivity, Type::kStatic, 150},
    {kLabelPercent, Type::kStatic, 492},
    {kLabelSensitivityLow, Type::kStatic, 365}, {kLabelSensitivityHigh, Type::kStatic, 366},
    {kLabelPercentLow, Type::kStatic, 365}, {kLabelPercentHigh, Type::kStatic, 366},
    // The colour and motion values beside their sliders.
    {kFirstReadout, Type::kStatic}, {kFirstReadout + 2, Type::kStatic}, {kFirstReadout + 4, Type::kStatic},
    {kFirstReadout + 6, Type::kStatic}, {kFirstReadout + 8, Type::kStatic}, {kFirstReadout + 10, Type::kStatic},
    // The labels of the sound list and the normal recording speed list,
    // where the skin places them.
    {kLabelSound, Type::kStatic, 900}, {kLabelNormalSpeed, Type::kStatic, 901},
    Made(kPreview, kOwnPreview, kTextPreview),
    // The IVA options, after the others; only where the skin has them.
    Check(kIvaLive, 897), {kIvaActions, Type::kButton, 481},
};

// The controls of the page's own kinds (a kHook row of its table).
CWnd* BuildOwnControl(int imageFormat, CWnd* parent, const ControlSpec& row) {
  SkinSequence sequence(EngineSkin(0));
  CWnd* built = nullptr;
  auto build = [&](auto* typed, auto make) {
    FillSkinSlot(sequence, typed, row.id, [&](auto& control) { make(control); });
    built = typed;
  };
  switch (row.own) {
    case kOwnImageRadio: {
      CSkinButton* button = nullptr;
      CreateImageRadio(sequence, button, row.id, kViewGroup, parent);
      return button;
    }
    case kOwnSchedule:
      build(static_cast<CScheduleCtrl*>(nullptr), [&](CScheduleCtrl& grid) {
        // The heading images: states 1 (column) and 2 (row) of kind 12.
        const RECT* headings[2] = {};
        HBITMAP picture = sequence.KindImages(SkinKind::kMatrix, 2, headings);
        if (!grid.Create(sequence.Rect(row.id), parent, row.id, 40, 18, picture, headings[0], headings[1],
                         RGB(255, 255, 255), 7, 24)) {
          return;
        }
        // The hours along the top (the table's text) and the days down
        // the side, Sunday first as the recorder numbers them: a grid
        // without them cannot be read.
        std::string days;
        for (int d = 0; d < 7; ++d) days += std::string(SkinText(camera_ids::kTextSunday + d)) + "|";
        grid.SetCaptions(SkinText(row.textId), days.c_str());
        sequence.ApplyFont(grid, row.id, parent);
      });
      break;
    case kOwnCentredStatic:
      build(static_cast<CSkinStatic*>(nullptr), [&](CSkinStatic& s) {
        s.Create("Camera 1", sequence.Rect(row.id), parent, row.id, FALSE, CSkinStatic::kTransparent,
                 CSkinStatic::kCenter);
        sequence.ApplyFont(s, row.id, parent);
      });
      break;
    case kOwnPreview:
      build(static_cast<CPreviewWnd*>(nullptr), [&](CPreviewWnd& preview) {
        char folder[256] = {};
        GetProgramFolderPath(folder);
        char logo[300];
        std::snprintf(logo, sizeof logo, "%s\\logo.bmp", folder);
        const int overlay = corvane::camera_page_settings::LoadOverlaySetting("Tobrin.dat");
        preview.Create(sequence.Rect(row.id), parent, row.id, overlay == 1 ? 32 : 16, imageFormat,
                       theApp.m_nVideoSort, corvane::camera_page_settings::LoadOverlayInterUpdate("Tobrin.dat"), logo,
                       RGB(0, 0, 255));
        preview.ShowWindow(SW_SHOW);
        preview.SetWindowText(SkinText(row.textId));
        preview.ShowBackground();
      });
      break;
  }
  return built;
}

// The title over the page's controls; hosted by the setup frame, the
// frame carries it.
void SetTitleText(CDlgPage& page) {
  const char* text = SkinText(camera_ids::kTextPageTitle);
  if (page.GetTitle()) {
    page.GetTitle()->SetText(text);
  } else if (Vizedod_57() != 0 && page.GetParent()) {
    page.GetParent()->SetWindowText(text);
  }
}

}  // namespace

void CDlgCamera::CreateControls() {
  Sources().Sink().Share(nullptr);  // the callbacks keep off while controls come and go
  CDlgPage::CreateControls();
  Vizedod_52(0);
  SkinSequence sequence(EngineSkin(0));
  CGdiHolder holder;
  const corvane::controls::ControlHook own = [this](const ControlSpec& row) {
    return BuildOwnControl(m_nImageFormat, this, row);
  };
  for (const ControlSpec& row : kTable) {
    // The camera type list is offered only with the IP camera library.
    if (row.id == camera_ids::kInputSource && !Sources().Ip().Library()) continue;
    // A view's skin may lack what the last one had.
    if (!sequence.Defines(row.id)) m_Controls.Destroy(row.id);
    m_Controls.Build(row, holder, this, own);
  }
  for (int i = 0; i < kMaxCameraButtons; ++i) {
    CSkinButton*& button = m_CameraButtons[i];
    if (i >= m_Selection.count) {
      delete button;
      button = nullptr;
      continue;
    }
    if (CreateImageRadio(sequence, button, camera_ids::kFirstCameraButton + static_cast<UINT>(i), kCameraGroup, this) ==
        0) {
      delete button;
      button = nullptr;
    }
  }
  for (const ControlSpec& row : kTable) {
    CWnd* control = GetControl(row.id);
    if (!control) continue;
    if (row.type == Type::kPanel) {
      // The panels frame groups of controls: beneath everything, so that
      // they never cover what they hold, whichever was made first.
      control->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (row.type == Type::kStatic && row.textId == 0) {
      control->SetWindowText("0");  // a value until the camera's fills it
    }
  }
  m_Views.FillLists();
  m_Views.SetSliderRanges();
  SetTitleText(*this);
  Sources().Sink().Share(GetPreview());
}
