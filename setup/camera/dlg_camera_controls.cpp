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
using Kind = CDlgCamera::Kind;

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

// Image kinds of the skin's control kinds.
constexpr int kCheckImages = 1;
constexpr int kRadioImages = 2;
constexpr int kComboImages = 6;

void AddRange(std::vector<CDlgCamera::Control>& t, UINT first, UINT last, Kind kind, UINT text = 0) {
  for (UINT id = first; id <= last; ++id) t.push_back({id, kind, text});
}

std::vector<CDlgCamera::Control> MakeTable() {
  std::vector<CDlgCamera::Control> t;
  AddRange(t, 5001, 5003, Kind::kImageRadio);
  t.push_back({5004, Kind::kImageButton, 0});
  t.push_back({5137, Kind::kImageButton, 0});
  t.push_back({5058, Kind::kButton, 433});
  t.push_back({5095, Kind::kButton, 433});
  t.push_back({5132, Kind::kButton, 433});
  t.push_back({5143, Kind::kButton, 481});
  t.push_back({5149, Kind::kButton, 481});
  t.push_back({5107, Kind::kCheck, 489});
  t.push_back({5108, Kind::kButton, 490});
  t.push_back({5109, Kind::kButton, 139});
  t.push_back({5111, Kind::kButton, 433});
  t.push_back({5112, Kind::kCheck, 140});
  t.push_back({5113, Kind::kButton, 147});
  t.push_back({5147, Kind::kButton, 139});
  AddRange(t, 1202, 1204, Kind::kImageButton);
  t.push_back({5037, Kind::kCheck, 80});
  t.push_back({5054, Kind::kCheck, 104});
  t.push_back({5055, Kind::kCheck, 484});
  t.push_back({5056, Kind::kCheck, 331});
  t.push_back({5057, Kind::kCheck, 411});
  t.push_back({5134, Kind::kCheck, 702});
  t.push_back({5174, Kind::kCheck, 893});
  t.push_back({5096, Kind::kCheck, 587});
  t.push_back({5097, Kind::kCheck, 83});
  t.push_back({5098, Kind::kCheck, 135});
  t.push_back({5145, Kind::kCheck, 815});
  t.push_back({5146, Kind::kCheck, 489});
  t.push_back({5071, Kind::kRadio, 107});
  t.push_back({5072, Kind::kRadio, 108});
  t.push_back({5073, Kind::kRadio, 851});
  t.push_back({5074, Kind::kRadio, 486});
  for (UINT i = 0; i < 6; ++i) t.push_back({5081 + i, Kind::kRadio, 120 + i});
  t.push_back({5087, Kind::kRadio, 126});
  t.push_back({5088, Kind::kRadio, 127});
  t.push_back({5105, Kind::kCheck, 133});
  t.push_back({5106, Kind::kCheck, 134});
  t.push_back({5069, Kind::kSlider, 0});
  AddRange(t, 5099, 5104, Kind::kSlider);
  t.push_back({5062, Kind::kCombo, 0});
  AddRange(t, 5063, 5066, Kind::kCombo);
  t.push_back({5061, Kind::kCombo, 0});
  t.push_back({5135, Kind::kCombo, 0});
  t.push_back({5133, Kind::kCombo, 0});
  t.push_back({5059, Kind::kEdit, 0});
  t.push_back({5060, Kind::kEdit, 0});
  t.push_back({5079, Kind::kSchedule, 488});
  t.push_back({5080, Kind::kSchedule, 487});
  const std::pair<UINT, UINT> panels[] = {{5038, 408}, {5039, 106}, {5040, 103}, {5041, 101}, {5042, 102},
                                          {5043, 90},  {5044, 341}, {5077, 111}, {5078, 112}, {5089, 0},
                                          {5090, 410}, {5091, 497}, {5092, 132}, {5093, 142}, {5094, 148},
                                          {5144, 816}};
  for (auto [id, text] : panels) t.push_back({id, Kind::kPanel, text});
  t.push_back({5045, Kind::kCentredStatic, 0});
  const std::pair<UINT, UINT> labels[] = {
      {5046, 409}, {5047, 332}, {5048, 365}, {5049, 697}, {5050, 91},  {5051, 316}, {5052, 92},  {5053, 316},
      {5067, 700}, {5068, 700}, {5075, 120}, {5076, 699}, {5130, 431}, {5148, 820}, {5114, 143}, {5116, 144},
      {5118, 145}, {5120, 146}, {5122, 150}, {5124, 492}, {5126, 365}, {5127, 366}, {5128, 365}, {5129, 366}};
  for (auto [id, text] : labels) t.push_back({id, Kind::kStatic, text});
  for (UINT id : {5115u, 5117u, 5119u, 5121u, 5123u, 5125u}) t.push_back({id, Kind::kStatic, 0});
  // The labels of the sound list and the normal recording speed list,
  // where the skin places them.
  t.push_back({5191, Kind::kStatic, 900});
  t.push_back({5192, Kind::kStatic, 901});
  t.push_back({camera_ids::kPreview, Kind::kPreview, camera_ids::kTextPreview});
  // The IVA options, after the others; only where the skin has them.
  t.push_back({5176, Kind::kCheck, 897});
  t.push_back({5178, Kind::kButton, 481});
  return t;
}

}  // namespace

const std::vector<CDlgCamera::Control>& CDlgCamera::ControlTable() {
  static const std::vector<Control> table = MakeTable();
  return table;
}

int CDlgCamera::BuildControl(const Control& c, CWnd*& slot) {
  SkinSequence sequence(EngineSkin(0));
  CGdiHolder holder;
  auto typed = [&](auto* control, auto build) {
    auto* p = static_cast<decltype(control)>(slot);
    const int result = build(p);
    slot = p;
    return result;
  };
  switch (c.kind) {
    case Kind::kImageRadio:
      return typed(static_cast<CSkinButton*>(nullptr),
                   [&](CSkinButton*& p) { return CreateImageRadio(sequence, p, c.id, kViewGroup, this); });
    case Kind::kImageButton:
      return typed(static_cast<CSkinButton*>(nullptr), [&](CSkinButton*& p) { return holder.CreateSkinImageButton(p, c.id, this); });
    case Kind::kButton:
      return typed(static_cast<CSkinButton*>(nullptr), [&](CSkinButton*& p) { return holder.CreateSkinButton(p, c.id, c.textId, this); });
    case Kind::kCheck:
      return typed(static_cast<CSkinButton*>(nullptr),
                   [&](CSkinButton*& p) { return p ? (sequence.Defines(c.id) ? 1 : 0) : (holder.CreateSkinCheckBox(p, c.id, kCheckImages, c.textId, this), 1); });
    case Kind::kRadio:
      return typed(static_cast<CSkinButton*>(nullptr),
                   [&](CSkinButton*& p) { return p ? (sequence.Defines(c.id) ? 1 : 0) : (holder.CreateSkinCheckBox(p, c.id, kRadioImages, c.textId, this), 1); });
    case Kind::kCombo:
      return typed(static_cast<CSkinCombo*>(nullptr), [&](CSkinCombo*& p) { return holder.CreateSkinCombo(p, c.id, kComboImages, this); });
    case Kind::kEdit:
      return typed(static_cast<CSkinEdit*>(nullptr), [&](CSkinEdit*& p) { return holder.CreateSkinEdit(p, c.id, this); });
    case Kind::kSlider:
      return typed(static_cast<CSkinSlider*>(nullptr),
                   [&](CSkinSlider*& p) { return corvane::controls::CreateSkinSlider(sequence, p, c.id, this); });
    case Kind::kSchedule:
      return typed(static_cast<CScheduleCtrl*>(nullptr), [&](CScheduleCtrl*& p) {
        return FillSkinSlot(sequence, p, c.id, [&](CScheduleCtrl& grid) {
          // The heading images: states 1 (column) and 2 (row) of kind 12.
          const RECT* headings[2] = {};
          HBITMAP picture = sequence.KindImages(12, 2, headings);
          if (!grid.Create(sequence.Rect(c.id), this, c.id, 40, 18, picture, headings[0], headings[1],
                           RGB(255, 255, 255), 7, 24)) {
            return;
          }
          // The hours along the top (the table's text) and the days down
          // the side, Sunday first as the recorder numbers them: a grid
          // without them cannot be read.
          std::string days;
          for (int d = 0; d < 7; ++d) days += std::string(SkinText(camera_ids::kTextSunday + d)) + "|";
          grid.SetCaptions(SkinText(c.textId), days.c_str());
          sequence.ApplyFont(grid, c.id, this);
        });
      });
    case Kind::kPanel:
      return typed(static_cast<CSkinPanel*>(nullptr), [&](CSkinPanel*& p) { return holder.CreateSkinPanel(p, c.id, c.textId, this); });
    case Kind::kStatic:
      return typed(static_cast<CSkinStatic*>(nullptr), [&](CSkinStatic*& p) {
        const int r = holder.CreateSkinStatic(p, c.id, c.textId, this);
        if (p && c.textId == 0 && c.id != camera_ids::kTitle) p->SetWindowText("0");
        return r;
      });
    case Kind::kCentredStatic:
      return typed(static_cast<CSkinStatic*>(nullptr), [&](CSkinStatic*& p) {
        return FillSkinSlot(sequence, p, c.id, [&](CSkinStatic& s) {
          s.Create("Camera 1", sequence.Rect(c.id), this, c.id, FALSE, CSkinStatic::kTransparent, CSkinStatic::kCenter);
          sequence.ApplyFont(s, c.id, this);
        });
      });
    case Kind::kPreview:
      return typed(static_cast<CPreviewWnd*>(nullptr), [&](CPreviewWnd*& p) {
        return FillSkinSlot(sequence, p, c.id, [&](CPreviewWnd& preview) {
          char folder[256] = {};
          GetProgramFolderPath(folder);
          char logo[300];
          std::snprintf(logo, sizeof logo, "%s\\logo.bmp", folder);
          const int overlay = GetPrivateProfileInt("SYSTEM", "OVERLAYSETTING", 0, "Tobrin.dat");
          preview.Create(sequence.Rect(c.id), this, c.id, overlay == 1 ? 32 : 16, m_nImageFormat, theApp.m_nVideoSort,
                         GetPrivateProfileInt("SYSTEM", "OVR_INTER_UPDATE", 0, "Tobrin.dat"), logo, RGB(0, 0, 255));
          preview.ShowWindow(SW_SHOW);
          preview.SetWindowText(SkinText(c.textId));
          preview.ShowBackground();
        });
      });
  }
  return 1;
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
  const auto& table = ControlTable();
  m_Controls.resize(table.size(), nullptr);
  for (size_t i = 0; i < table.size(); ++i) {
    // The camera type list is offered only with the IP camera library.
    if (table[i].id == camera_ids::kInputSource && !m_bIpLibrary) continue;
    if (BuildControl(table[i], m_Controls[i]) == 0) {
      delete m_Controls[i];  // the skin no longer has it
      m_Controls[i] = nullptr;
    }
  }
  SkinSequence sequence(EngineSkin(0));
  CGdiHolder holder;
  for (int i = 0; i < 32; ++i) {
    auto* button = static_cast<CSkinButton*>(m_CameraButtons[static_cast<size_t>(i)]);
    if (i >= m_nCameraCount) {
      delete button;
      m_CameraButtons[static_cast<size_t>(i)] = nullptr;
      continue;
    }
    if (CreateImageRadio(sequence, button, camera_ids::kFirstCameraButton + static_cast<UINT>(i), kCameraGroup, this) ==
        0) {
      delete button;
      button = nullptr;
    }
    m_CameraButtons[static_cast<size_t>(i)] = button;
  }
  // The panels frame groups of controls: beneath everything, so that they
  // never cover what they hold, whichever was made first.
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].kind == Kind::kPanel && m_Controls[i]) {
      m_Controls[i]->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
  for (CWnd*& c : m_Controls) {
    delete c;
    c = nullptr;
  }
  for (CWnd*& b : m_CameraButtons) {
    delete b;
    b = nullptr;
  }
  for (auto& buffer : m_FrameBuffers) std::vector<BYTE>().swap(buffer);
}
