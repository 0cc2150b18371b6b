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
enum OwnKind { kImageRadio, kSchedule, kCentredStatic, kPreview };

constexpr ControlSpec Check(UINT id, UINT text) { return {id, Type::kCheck, text}; }
constexpr ControlSpec Radio(UINT id, UINT text) { return {id, Type::kCheck, text, SkinKind::kRadio}; }
constexpr ControlSpec Made(UINT id, OwnKind kind, UINT text = 0) { return {id, Type::kHook, text, {}, {}, 0, kind}; }

// What the page builds from the skin, in order.
const ControlSpec kTable[] = {
    Made(5001, kImageRadio), Made(5002, kImageRadio), Made(5003, kImageRadio),
    {5004, Type::kImageButton}, {5137, Type::kImageButton},
    {5058, Type::kButton, 433}, {5095, Type::kButton, 433}, {5132, Type::kButton, 433},
    {5143, Type::kButton, 481}, {5149, Type::kButton, 481},
    Check(5107, 489), {5108, Type::kButton, 490}, {5109, Type::kButton, 139}, {5111, Type::kButton, 433},
    Check(5112, 140), {5113, Type::kButton, 147}, {5147, Type::kButton, 139},
    {1202, Type::kImageButton}, {1203, Type::kImageButton}, {1204, Type::kImageButton},
    Check(5037, 80), Check(5054, 104), Check(5055, 484), Check(5056, 331), Check(5057, 411), Check(5134, 702),
    Check(5174, 893), Check(5096, 587), Check(5097, 83), Check(5098, 135), Check(5145, 815), Check(5146, 489),
    Radio(5071, 107), Radio(5072, 108), Radio(5073, 851), Radio(5074, 486),
    Radio(5081, 120), Radio(5082, 121), Radio(5083, 122), Radio(5084, 123), Radio(5085, 124), Radio(5086, 125),
    Radio(5087, 126), Radio(5088, 127),
    Check(5105, 133), Check(5106, 134),
    {5069, Type::kSlider}, {5099, Type::kSlider}, {5100, Type::kSlider}, {5101, Type::kSlider},
    {5102, Type::kSlider}, {5103, Type::kSlider}, {5104, Type::kSlider},
    {5062, Type::kCombo}, {5063, Type::kCombo}, {5064, Type::kCombo}, {5065, Type::kCombo}, {5066, Type::kCombo},
    {5061, Type::kCombo}, {5135, Type::kCombo}, {camera_ids::kInputSource, Type::kCombo},
    {5059, Type::kEdit}, {5060, Type::kEdit},
    Made(5079, kSchedule, 488), Made(5080, kSchedule, 487),
    {5038, Type::kPanel, 408}, {5039, Type::kPanel, 106}, {5040, Type::kPanel, 103}, {5041, Type::kPanel, 101},
    {5042, Type::kPanel, 102}, {5043, Type::kPanel, 90}, {5044, Type::kPanel, 341}, {5077, Type::kPanel, 111},
    {5078, Type::kPanel, 112}, {5089, Type::kPanel, 0}, {5090, Type::kPanel, 410}, {5091, Type::kPanel, 497},
    {5092, Type::kPanel, 132}, {5093, Type::kPanel, 142}, {5094, Type::kPanel, 148}, {5144, Type::kPanel, 816},
    Made(5045, kCentredStatic),
    {5046, Type::kStatic, 409}, {5047, Type::kStatic, 332}, {5048, Type::kStatic, 365}, {5049, Type::kStatic, 697},
    {5050, Type::kStatic, 91}, {5051, Type::kStatic, 316}, {5052, Type::kStatic, 92}, {5053, Type::kStatic, 316},
    {5067, Type::kStatic, 700}, {5068, Type::kStatic, 700}, {5075, Type::kStatic, 120}, {5076, Type::kStatic, 699},
    {5130, Type::kStatic, 431}, {5148, Type::kStatic, 820}, {5114, Type::kStatic, 143}, {5116, Type::kStatic, 144},
    {5118, Type::kStatic, 145}, {5120, Type::kStatic, 146}, {5122, Type::kStatic, 150}, {5124, Type::kStatic, 492},
    {5126, Type::kStatic, 365}, {5127, Type::kStatic, 366}, {5128, Type::kStatic, 365}, {5129, Type::kStatic, 366},
    // The colour and motion values beside their sliders.
    {5115, Type::kStatic}, {5117, Type::kStatic}, {5119, Type::kStatic}, {5121, Type::kStatic},
    {5123, Type::kStatic}, {5125, Type::kStatic},
    // The labels of the sound list and the normal recording speed list,
    // where the skin places them.
    {5191, Type::kStatic, 900}, {5192, Type::kStatic, 901},
    Made(camera_ids::kPreview, kPreview, camera_ids::kTextPreview),
    // The IVA options, after the others; only where the skin has them.
    Check(5176, 897), {5178, Type::kButton, 481},
};

}  // namespace

CWnd* CDlgCamera::BuildOwnControl(const ControlSpec& row) {
  SkinSequence sequence(EngineSkin(0));
  CWnd* built = nullptr;
  auto build = [&](auto* typed, auto make) {
    FillSkinSlot(sequence, typed, row.id, [&](auto& control) { make(control); });
    built = typed;
  };
  switch (row.own) {
    case kImageRadio: {
      CSkinButton* button = nullptr;
      CreateImageRadio(sequence, button, row.id, kViewGroup, this);
      return button;
    }
    case kSchedule:
      build(static_cast<CScheduleCtrl*>(nullptr), [&](CScheduleCtrl& grid) {
        // The heading images: states 1 (column) and 2 (row) of kind 12.
        const RECT* headings[2] = {};
        HBITMAP picture = sequence.KindImages(SkinKind::kMatrix, 2, headings);
        if (!grid.Create(sequence.Rect(row.id), this, row.id, 40, 18, picture, headings[0], headings[1],
                         RGB(255, 255, 255), 7, 24)) {
          return;
        }
        // The hours along the top (the table's text) and the days down
        // the side, Sunday first as the recorder numbers them: a grid
        // without them cannot be read.
        std::string days;
        for (int d = 0; d < 7; ++d) days += std::string(SkinText(camera_ids::kTextSunday + d)) + "|";
        grid.SetCaptions(SkinText(row.textId), days.c_str());
        sequence.ApplyFont(grid, row.id, this);
      });
      break;
    case kCentredStatic:
      build(static_cast<CSkinStatic*>(nullptr), [&](CSkinStatic& s) {
        s.Create("Camera 1", sequence.Rect(row.id), this, row.id, FALSE, CSkinStatic::kTransparent,
                 CSkinStatic::kCenter);
        sequence.ApplyFont(s, row.id, this);
      });
      break;
    case kPreview:
      build(static_cast<CPreviewWnd*>(nullptr), [&](CPreviewWnd& preview) {
        char folder[256] = {};
        GetProgramFolderPath(folder);
        char logo[300];
        std::snprintf(logo, sizeof logo, "%s\\logo.bmp", folder);
        const int overlay = GetPrivateProfileInt("SYSTEM", "OVERLAYSETTING", 0, "Tobrin.dat");
        preview.Create(sequence.Rect(row.id), this, row.id, overlay == 1 ? 32 : 16, m_nImageFormat,
                       theApp.m_nVideoSort, GetPrivateProfileInt("SYSTEM", "OVR_INTER_UPDATE", 0, "Tobrin.dat"), logo,
                       RGB(0, 0, 255));
        preview.ShowWindow(SW_SHOW);
        preview.SetWindowText(SkinText(row.textId));
        preview.ShowBackground();
      });
      break;
  }
  return built;
}

void CDlgCamera::FillLists() {
  auto add = [](CComboBox* combo, const char* text, int data) {
    const int item = combo->AddString(text);
    combo->SetItemData(item, static_cast<DWORD_PTR>(data));
  };
  char text[16];
  for (UINT id : {5063u, 5064u}) {  // save frames: 1 .. 30 a second, and MAX
    auto* combo = static_cast<CComboBox*>(GetControl(id));
    if (!combo || combo->GetCount() > 0) continue;
    for (int i = 1; i <= 30; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(combo, text, i * 10);
    }
    add(combo, "MAX", 990);
  }
  if (auto* pre = static_cast<CComboBox*>(GetControl(5065)); pre && pre->GetCount() == 0) {
    for (int i = 0; i <= 9; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(pre, text, i);
    }
  }
  if (auto* post = static_cast<CComboBox*>(GetControl(5066)); post && post->GetCount() == 0) {
    for (int i = 0; i < 200; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(post, text, i);
    }
  }
  if (auto* sound = static_cast<CComboBox*>(GetControl(5061)); sound && sound->GetCount() == 0) {
    add(sound, SkinText(698), -1);
    const int channels = static_cast<int>(GetPrivateProfileInt("System", "SoundChannel", 0, m_ConfigData.GetPath().c_str()));
    for (int i = 1; i <= std::min(channels, 32); ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(sound, text, i - 1);
    }
  }
  if (auto* source = static_cast<CComboBox*>(GetControl(camera_ids::kInputSource)); source && source->GetCount() == 0) {
    FillInputSourceList();
  }
  if (auto* level = static_cast<CComboBox*>(GetControl(5135)); level && level->GetCount() == 0) {
    for (int i = 1; i <= 10; ++i) {
      std::snprintf(text, sizeof text, "%d", i);
      add(level, text, i);
    }
  }
}

void CDlgCamera::SetSliderRanges() {
  for (UINT id = camera_ids::kBright; id <= camera_ids::kHue; ++id) {
    if (auto* slider = static_cast<CSkinSlider*>(GetControl(id))) slider->SetRange(0, 255);
  }
  for (UINT id : {camera_ids::kSensitivity, camera_ids::kPercent}) {
    if (auto* slider = static_cast<CSkinSlider*>(GetControl(id))) slider->SetRange(0, 99);
  }
}

void CDlgCamera::CreateControls() {
  SharePreview(nullptr);  // the callbacks keep off while controls come and go
  CDlgPage::CreateControls();
  Vizedod_52(0);
  SkinSequence sequence(EngineSkin(0));
  CGdiHolder holder;
  const corvane::controls::ControlHook own = [this](const ControlSpec& row) { return BuildOwnControl(row); };
  for (const ControlSpec& row : kTable) {
    // The camera type list is offered only with the IP camera library.
    if (row.id == camera_ids::kInputSource && !m_bIpLibrary) continue;
    // A view's skin may lack what the last one had.
    if (!sequence.Defines(row.id)) m_Controls.Destroy(row.id);
    m_Controls.Build(row, holder, this, own);
  }
  for (int i = 0; i < kMaxCameraButtons; ++i) {
    CSkinButton*& button = m_CameraButtons[i];
    if (i >= m_nCameraCount) {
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
  FillLists();
  SetSliderRanges();
  SetTitleText();
  SharePreview(GetPreview());
}

void CDlgCamera::SetTitleText() {
  const char* text = SkinText(camera_ids::kTextPageTitle);
  if (GetTitle()) {
    GetTitle()->SetText(text);
  } else if (Vizedod_57() != 0 && GetParent()) {
    // Hosted by the setup frame: the frame carries the title.
    GetParent()->SetWindowText(text);
  }
}

void CDlgCamera::DestroyControls() {
  SharePreview(nullptr);
  CDlgPage::DestroyControls();
  for (auto& buffer : m_FrameBuffers) std::vector<BYTE>().swap(buffer);
}
