// The POS page's control table, the building of its controls from the
// skin, and what each tab and each port view shows.
#include <iterator>
#include <memory>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/pos/dlg_pos.h"
#include "setup/pos/dlg_pos_ids.h"
#include "setup/pos/pos_edit.h"

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;
using namespace corvane::pos;

namespace {

using Type = corvane::controls::ControlType;
using corvane::controls::ControlSpec;

constexpr int kAnyView = 7;
constexpr int kSerial = 1;       // view 0
constexpr int kLan = 2;          // view 1
constexpr int kPorts = 3;        // views 0 and 1
constexpr int kCam = 4;          // view 2
constexpr int kTabGroup = 1;

constexpr DWORD kDigits = ES_NUMBER;

// The page's own kinds of control (a kHook row's `own`).
enum OwnKind { kTab = 1, kEdit, kFrame, kTree };

// Rows by kind: `tab` the tab that shows the control (0: always), `views`
// the tab 5 views that show it.
constexpr ControlSpec Tab(UINT id, UINT text) { return {id, Type::kHook, text, {}, {}, 0, kTab}; }
constexpr ControlSpec List(UINT id, int tab) { return {id, Type::kList, 0, {}, {}, 0, 0, tab}; }
constexpr ControlSpec Button(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kButton, text, {}, {}, 0, 0, tab, views};
}
constexpr ControlSpec Check(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kCheck, text, SkinKind::kCheck, {}, 0, 0, tab, views};
}
constexpr ControlSpec RadioCheck(UINT id, UINT text, int tab, int views) {
  return {id, Type::kCheck, text, SkinKind::kRadio, {}, 0, 0, tab, views};
}
constexpr ControlSpec Combo(UINT id, int tab, int views = 0) { return {id, Type::kCombo, 0, {}, {}, 0, 0, tab, views}; }
// The page's edits: the skin's font, else the page's (not the factory's).
constexpr ControlSpec Edit(UINT id, DWORD style, int tab, int views = 0) {
  return {id, Type::kHook, 0, {}, {}, style, kEdit, tab, views};
}
constexpr ControlSpec Made(UINT id, OwnKind kind, int tab, int views) {
  return {id, Type::kHook, 0, {}, {}, 0, kind, tab, views};
}
constexpr ControlSpec Panel(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kPanel, text, {}, {}, 0, 0, tab, views};
}
constexpr ControlSpec Label(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kStatic, text, {}, {}, 0, 0, tab, views};
}

// Captions that are literals rather than skin texts.
struct Literal {
  UINT id;
  const char* text;
};
constexpr Literal kLiterals[] = {{13013, ">>"}, {13264, "Hide String"}};

const char* LiteralCaption(UINT id) {
  for (const Literal& literal : kLiterals) {
    if (literal.id == id) return literal.text;
  }
  return nullptr;
}

// In creation order. The tab 5 rows outside the views (13087, 13091) show
// with the tab whatever the view.
const ControlSpec kControls[] = {
    Tab(13001, 608), Tab(13002, 609), Tab(13003, 610), Tab(13004, 611), Tab(13005, 612), Tab(13219, 731),
    List(13008, 1), List(13009, 1), List(13042, 4),
    {1202, Type::kImageButton}, {1204, Type::kImageButton},
    Button(13011, 614, 1), Button(13259, 320, 1), Button(13012, 615, 1), Button(13013, 0, 1), Button(13014, 615, 1),
    Button(13181, 691, 3), Button(13024, 195, 2), Button(13025, 195, 2), Button(13026, 195, 2), Button(13027, 195, 2),
    Button(13028, 195, 2), Button(13029, 195, 2), Button(13184, 195, 2), Button(13185, 195, 2), Button(13265, 195, 2),
    Button(13043, 614, 4), Button(13044, 320, 4), Button(13045, 615, 4), Button(13081, 629, 3), Button(13082, 630, 3),
    Button(13083, 631, 3), Button(13086, 548, 3), Button(13238, 759, 3), Button(13148, 650, 5, kCam),
    Button(13155, 654, 5, kPorts),
    RadioCheck(13262, 873, 5, kCam), RadioCheck(13263, 874, 5, kCam),
    Button(13109, 330, 6), Button(13110, 733, 6), Button(13114, 330, 6), Button(13115, 733, 6), Button(13117, 735, 6),
    Combo(13030, 2), Combo(13059, 4), Combo(13071, 3), Combo(13072, 3), Combo(13092, 5, kPorts),
    Combo(13093, 5, kSerial), Combo(13094, 5, kSerial), Combo(13095, 5, kSerial), Combo(13096, 5, kSerial),
    Combo(13097, 5, kSerial), Combo(13153, 5, kLan), Combo(13217, 5, kPorts), Combo(13218, 5, kPorts),
    Combo(13102, 5, kCam), Combo(13103, 5, kCam), Combo(13104, 5, kCam), Combo(13105, 5, kCam), Combo(13232, 6),
    Check(13149, 693, 5, kCam), Check(13112, 610, 6), Check(13116, 734, 6),
    Edit(13077, 0, 3), Edit(13078, 0, 3), Edit(13079, 0, 3), Edit(13080, ES_PASSWORD, 3), Edit(13085, ES_READONLY, 3),
    Edit(13138, kDigits, 5, kCam), Edit(13139, kDigits, 5, kCam), Edit(13140, kDigits, 5, kCam),
    Edit(13154, 0, 5, kLan), Edit(13216, 0, 5, kLan), Edit(13172, 0, 5, kCam), Edit(13193, kDigits, 2),
    Edit(13194, kDigits, 2), Edit(13195, kDigits, 2), Edit(13196, kDigits, 2), Edit(13197, kDigits, 2),
    Edit(13198, kDigits, 2), Edit(13199, kDigits, 2), Edit(13200, kDigits, 2),
    Edit(13108, ES_READONLY | ES_AUTOHSCROLL, 6), Edit(13113, ES_READONLY | ES_AUTOHSCROLL, 6),
    Made(13147, kFrame, 5, kCam), Made(13091, kTree, 5, kAnyView),
    Panel(13006, 608, 1), Panel(13017, 0, 2), Panel(13018, 658, 2), Panel(13019, 659, 2), Panel(13020, 660, 2),
    Panel(13021, 661, 2), Panel(13022, 662, 2), Panel(13023, 663, 2), Panel(13182, 699, 2), Panel(13183, 703, 2),
    Panel(13264, 0, 2), Panel(13266, kTextParsingOrder, 2), Panel(13040, 0, 4), Panel(13041, 611, 4),
    Panel(13067, 608, 3), Panel(13068, 610, 3), Panel(13087, 0, 5, kAnyView), Panel(13088, 0, 5, kPorts),
    Panel(13089, 634, 5, kPorts), Panel(13090, 720, 5, kPorts), Panel(13136, 642, 5, kCam),
    Panel(13137, 643, 5, kCam), Panel(13098, 727, 5, kCam), Panel(13106, 0, 6), Panel(13111, 0, 6),
    Panel(13230, 0, 6),
    Label(13031, 608, 2), Label(13063, 608, 4), Label(13069, 608, 3), Label(13070, 627, 3), Label(13073, 555, 3),
    Label(13074, 628, 3), Label(13075, 212, 3), Label(13076, 188, 3), Label(13084, 632, 3),
    Label(13130, 608, 5, kPorts), Label(13131, 86, 5, kSerial), Label(13132, 88, 5, kSerial),
    Label(13133, 87, 5, kSerial), Label(13134, 89, 5, kSerial), Label(13135, 641, 5, kSerial),
    Label(13141, 644, 5, kCam), Label(13142, 645, 5, kCam), Label(13143, 646, 5, kCam), Label(13144, 647, 5, kCam),
    Label(13145, 648, 5, kCam), Label(13146, 649, 5, kCam), Label(13151, 652, 5, kLan), Label(13152, 653, 5, kLan),
    Label(13213, 721, 5, kPorts), Label(13214, 722, 5, kPorts), Label(13215, 723, 5, kLan),
    Label(13099, 728, 5, kCam), Label(13100, 721, 5, kCam), Label(13101, 729, 5, kCam), Label(13150, 651, 5, kCam),
    Label(13261, 872, 5, kCam), Label(13107, 732, 6), Label(13231, 608, 6),
    // The colour swatch the page paints itself.
    Made(13168, kFrame, 5, kCam),
};

// Shown right after creation: the tab buttons, the lists, the image size
// pair and OK and Apply; everything else starts hidden.
bool StaysVisible(const ControlSpec& c) {
  return (c.type == Type::kHook && c.own == kTab) || c.type == Type::kList || c.type == Type::kImageButton ||
         (c.type == Type::kCheck && c.kind == SkinKind::kRadio);
}

CWnd* BuildTab(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto tab = std::make_unique<CSkinButton>();
  HBITMAP picture = skin.PagePicture();
  if (!tab->CreateRadio(SkinText(static_cast<int>(c.textId)), skin.Rect(c.id), parent, c.id, kTabGroup)) {
    return nullptr;
  }
  tab->SetBitmaps(picture, skin.Skin().ImageRect(static_cast<int>(c.id), 1),
                  skin.Skin().ImageRect(static_cast<int>(c.id), 0), nullptr, nullptr, nullptr, nullptr,
                  CSkinButton::kNatural);
  skin.ApplyFont(*tab, c.id, parent);
  return tab.release();
}

CWnd* BuildEdit(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  CSkinEdit* edit = nullptr;
  FillPosEdit(skin, edit, c.id, c.style, parent);
  if (edit && !edit->GetSafeHwnd()) {
    delete edit;
    return nullptr;
  }
  return edit;
}

CWnd* BuildFrame(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto frame = std::make_unique<CStatic>();
  if (!frame->Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, skin.Rect(c.id), parent, c.id)) return nullptr;
  return frame.release();
}

CWnd* BuildTree(SkinSequence& skin, const ControlSpec& c, CWnd* parent, CFont* font) {
  if (!skin.Defines(c.id)) return nullptr;
  auto tree = std::make_unique<CTreeCtrl>();
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                      TVS_SINGLEEXPAND | TVS_FULLROWSELECT | TVS_NONEVENHEIGHT;
  if (!tree->Create(style, skin.Rect(c.id), parent, c.id)) return nullptr;
  if (font) tree->SetFont(font, FALSE);
  return tree.release();
}

}  // namespace

const ControlSpec* CDlgPos::ControlTable(int* count) {
  if (count) *count = static_cast<int>(std::size(kControls));
  return kControls;
}

void CDlgPos::CreateControls() {
  CDlgPage::CreateControls();
  SkinSequence skin(EngineSkin(kPageSkinSet));
  skin.PagePicture();
  m_pParentFont = SkinSequence::ParentFont(this);
  const corvane::controls::ControlHook own = [&](const ControlSpec& c) -> CWnd* {
    switch (c.own) {
      case kTab: return BuildTab(skin, c, this);
      case kEdit: return BuildEdit(skin, c, this);
      case kFrame: return BuildFrame(skin, c, this);
      case kTree: return BuildTree(skin, c, this, m_pParentFont);
      default: return nullptr;
    }
  };
  for (const ControlSpec& c : kControls) {
    if (GetControl(c.id)) continue;
    if (c.id == kPosCmsButtonId && m_bUseCms == 0) continue;
    CWnd* control = m_Controls.Build(c, m_fontList, this, own);
    if (!control || !control->GetSafeHwnd()) continue;
    if (const char* literal = LiteralCaption(c.id)) {
      if (c.type == Type::kPanel) {
        static_cast<CSkinPanel*>(control)->SetTextPos(10, 10, literal);
      } else {
        control->SetWindowText(literal);
      }
    }
    if (c.type == Type::kCombo) control->ModifyStyle(0, WS_VSCROLL);
    // Device names are renamed in place.
    if (c.id == kPosDeviceListId) control->ModifyStyle(0, LVS_EDITLABELS);
    if (c.id == kPosOrderFirstId || c.id == kPosOrderLastId) control->EnableWindow(FALSE);
    if (!StaysVisible(c)) control->ShowWindow(SW_HIDE);
  }
  // A panel fills its inside: made before the labels and fields it frames,
  // it lay above them and hid them. Beneath everything once all are made,
  // from the last to the first, so that a panel framing others (listed
  // before them) lies beneath those too.
  for (std::size_t i = std::size(kControls); i-- > 0;) {
    if (kControls[i].type != Type::kPanel) continue;
    CWnd* panel = GetControl(kControls[i].id);
    if (!panel || !panel->GetSafeHwnd()) continue;
    panel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetTitleText();
}

void CDlgPos::SetTitleText() {
  const char* text = SkinText(kTextPosTitle);
  if (GetTitle()) {
    GetTitle()->SetWindowText(text);
  } else if (theApp.m_nStartSection != 0 && GetParent()) {
    // Hosted by the setup frame: the frame's text line carries the title.
    if (CWnd* line = GetParent()->GetDlgItem(kFrameStatusTextId)) line->SetWindowText(text);
  }
}

void CDlgPos::HideAllControls() {
  for (const ControlSpec& c : kControls) {
    if (c.type == Type::kImageButton || (c.type == Type::kHook && c.own == kTab)) continue;
    if (CWnd* control = GetControl(c.id); control && control->GetSafeHwnd()) control->ShowWindow(SW_HIDE);
  }
}

void CDlgPos::ShowTab(int nTab) {
  for (const ControlSpec& c : kControls) {
    if (c.group != nTab || (nTab == 5 && c.views != kAnyView)) continue;
    if (CWnd* control = GetControl(c.id); control && control->GetSafeHwnd()) control->ShowWindow(SW_SHOW);
  }
  if (nTab == 5) ShowPortView(theApp.m_nProgramMode == kModeCalledSetup ? 2 : m_nView);
}

void CDlgPos::ShowPortView(int nView) {
  if (nView < 0 || nView > 2) return;
  for (const ControlSpec& c : kControls) {
    if (c.group != 5 || c.views == kAnyView) continue;
    CWnd* control = GetControl(c.id);
    if (!control || !control->GetSafeHwnd()) continue;
    control->ShowWindow((c.views & (1 << nView)) ? SW_SHOW : SW_HIDE);
  }
}
