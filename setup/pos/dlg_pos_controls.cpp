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

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;
using namespace corvane::pos;

namespace {

using K = PosKind;
constexpr int kAlways = 0;
constexpr int kAnyView = 7;
constexpr int kSerial = 1;       // view 0
constexpr int kLan = 2;          // view 1
constexpr int kPorts = 3;        // views 0 and 1
constexpr int kCam = 4;          // view 2
constexpr int kTabGroup = 1;
// Texts that are literals rather than skin texts.
constexpr int kLiteralArrows = -1;
constexpr int kLiteralHideString = -2;

constexpr DWORD kDigits = ES_NUMBER;

// In creation order. The tab 5 rows outside the views (13087, 13091) show
// with the tab whatever the view.
constexpr PosControl kControls[] = {
    {13001, K::kTab, 608, 0, kAlways, 0},
    {13002, K::kTab, 609, 0, kAlways, 0},
    {13003, K::kTab, 610, 0, kAlways, 0},
    {13004, K::kTab, 611, 0, kAlways, 0},
    {13005, K::kTab, 612, 0, kAlways, 0},
    {13219, K::kTab, 731, 0, kAlways, 0},
    {13008, K::kList, 0, 0, 1, 0},
    {13009, K::kList, 0, 0, 1, 0},
    {13042, K::kList, 0, 0, 4, 0},
    {1202, K::kImageButton, 0, 0, kAlways, 0},
    {1204, K::kImageButton, 0, 0, kAlways, 0},
    {13011, K::kButton, 614, 0, 1, 0},
    {13259, K::kButton, 320, 0, 1, 0},
    {13012, K::kButton, 615, 0, 1, 0},
    {13013, K::kButton, kLiteralArrows, 0, 1, 0},
    {13014, K::kButton, 615, 0, 1, 0},
    {13181, K::kButton, 691, 0, 3, 0},
    {13024, K::kButton, 195, 0, 2, 0},
    {13025, K::kButton, 195, 0, 2, 0},
    {13026, K::kButton, 195, 0, 2, 0},
    {13027, K::kButton, 195, 0, 2, 0},
    {13028, K::kButton, 195, 0, 2, 0},
    {13029, K::kButton, 195, 0, 2, 0},
    {13184, K::kButton, 195, 0, 2, 0},
    {13185, K::kButton, 195, 0, 2, 0},
    {13265, K::kButton, 195, 0, 2, 0},
    {13043, K::kButton, 614, 0, 4, 0},
    {13044, K::kButton, 320, 0, 4, 0},
    {13045, K::kButton, 615, 0, 4, 0},
    {13081, K::kButton, 629, 0, 3, 0},
    {13082, K::kButton, 630, 0, 3, 0},
    {13083, K::kButton, 631, 0, 3, 0},
    {13086, K::kButton, 548, 0, 3, 0},
    {13238, K::kButton, 759, 0, 3, 0},
    {13148, K::kButton, 650, 0, 5, kCam},
    {13155, K::kButton, 654, 0, 5, kPorts},
    {13262, K::kRadioCheck, 873, 0, 5, kCam},
    {13263, K::kRadioCheck, 874, 0, 5, kCam},
    {13109, K::kButton, 330, 0, 6, 0},
    {13110, K::kButton, 733, 0, 6, 0},
    {13114, K::kButton, 330, 0, 6, 0},
    {13115, K::kButton, 733, 0, 6, 0},
    {13117, K::kButton, 735, 0, 6, 0},
    {13030, K::kCombo, 0, 0, 2, 0},
    {13059, K::kCombo, 0, 0, 4, 0},
    {13071, K::kCombo, 0, 0, 3, 0},
    {13072, K::kCombo, 0, 0, 3, 0},
    {13092, K::kCombo, 0, 0, 5, kPorts},
    {13093, K::kCombo, 0, 0, 5, kSerial},
    {13094, K::kCombo, 0, 0, 5, kSerial},
    {13095, K::kCombo, 0, 0, 5, kSerial},
    {13096, K::kCombo, 0, 0, 5, kSerial},
    {13097, K::kCombo, 0, 0, 5, kSerial},
    {13153, K::kCombo, 0, 0, 5, kLan},
    {13217, K::kCombo, 0, 0, 5, kPorts},
    {13218, K::kCombo, 0, 0, 5, kPorts},
    {13102, K::kCombo, 0, 0, 5, kCam},
    {13103, K::kCombo, 0, 0, 5, kCam},
    {13104, K::kCombo, 0, 0, 5, kCam},
    {13105, K::kCombo, 0, 0, 5, kCam},
    {13232, K::kCombo, 0, 0, 6, 0},
    {13149, K::kCheck, 693, 0, 5, kCam},
    {13112, K::kCheck, 610, 0, 6, 0},
    {13116, K::kCheck, 734, 0, 6, 0},
    {13077, K::kEdit, 0, 0, 3, 0},
    {13078, K::kEdit, 0, 0, 3, 0},
    {13079, K::kEdit, 0, 0, 3, 0},
    {13080, K::kEdit, 0, ES_PASSWORD, 3, 0},
    {13085, K::kEdit, 0, ES_READONLY, 3, 0},
    {13138, K::kEdit, 0, kDigits, 5, kCam},
    {13139, K::kEdit, 0, kDigits, 5, kCam},
    {13140, K::kEdit, 0, kDigits, 5, kCam},
    {13154, K::kEdit, 0, 0, 5, kLan},
    {13216, K::kEdit, 0, 0, 5, kLan},
    {13172, K::kEdit, 0, 0, 5, kCam},
    {13193, K::kEdit, 0, kDigits, 2, 0},
    {13194, K::kEdit, 0, kDigits, 2, 0},
    {13195, K::kEdit, 0, kDigits, 2, 0},
    {13196, K::kEdit, 0, kDigits, 2, 0},
    {13197, K::kEdit, 0, kDigits, 2, 0},
    {13198, K::kEdit, 0, kDigits, 2, 0},
    {13199, K::kEdit, 0, kDigits, 2, 0},
    {13200, K::kEdit, 0, kDigits, 2, 0},
    {13108, K::kEdit, 0, ES_READONLY | ES_AUTOHSCROLL, 6, 0},
    {13113, K::kEdit, 0, ES_READONLY | ES_AUTOHSCROLL, 6, 0},
    {13147, K::kFrame, 0, 0, 5, kCam},
    {13091, K::kTree, 0, 0, 5, kAnyView},
    {13006, K::kPanel, 608, 0, 1, 0},
    {13017, K::kPanel, 0, 0, 2, 0},
    {13018, K::kPanel, 658, 0, 2, 0},
    {13019, K::kPanel, 659, 0, 2, 0},
    {13020, K::kPanel, 660, 0, 2, 0},
    {13021, K::kPanel, 661, 0, 2, 0},
    {13022, K::kPanel, 662, 0, 2, 0},
    {13023, K::kPanel, 663, 0, 2, 0},
    {13182, K::kPanel, 699, 0, 2, 0},
    {13183, K::kPanel, 703, 0, 2, 0},
    {13264, K::kPanel, kLiteralHideString, 0, 2, 0},
    {13266, K::kPanel, kTextParsingOrder, 0, 2, 0},
    {13040, K::kPanel, 0, 0, 4, 0},
    {13041, K::kPanel, 611, 0, 4, 0},
    {13067, K::kPanel, 608, 0, 3, 0},
    {13068, K::kPanel, 610, 0, 3, 0},
    {13087, K::kPanel, 0, 0, 5, kAnyView},
    {13088, K::kPanel, 0, 0, 5, kPorts},
    {13089, K::kPanel, 634, 0, 5, kPorts},
    {13090, K::kPanel, 720, 0, 5, kPorts},
    {13136, K::kPanel, 642, 0, 5, kCam},
    {13137, K::kPanel, 643, 0, 5, kCam},
    {13098, K::kPanel, 727, 0, 5, kCam},
    {13106, K::kPanel, 0, 0, 6, 0},
    {13111, K::kPanel, 0, 0, 6, 0},
    {13230, K::kPanel, 0, 0, 6, 0},
    {13031, K::kStatic, 608, 0, 2, 0},
    {13063, K::kStatic, 608, 0, 4, 0},
    {13069, K::kStatic, 608, 0, 3, 0},
    {13070, K::kStatic, 627, 0, 3, 0},
    {13073, K::kStatic, 555, 0, 3, 0},
    {13074, K::kStatic, 628, 0, 3, 0},
    {13075, K::kStatic, 212, 0, 3, 0},
    {13076, K::kStatic, 188, 0, 3, 0},
    {13084, K::kStatic, 632, 0, 3, 0},
    {13130, K::kStatic, 608, 0, 5, kPorts},
    {13131, K::kStatic, 86, 0, 5, kSerial},
    {13132, K::kStatic, 88, 0, 5, kSerial},
    {13133, K::kStatic, 87, 0, 5, kSerial},
    {13134, K::kStatic, 89, 0, 5, kSerial},
    {13135, K::kStatic, 641, 0, 5, kSerial},
    {13141, K::kStatic, 644, 0, 5, kCam},
    {13142, K::kStatic, 645, 0, 5, kCam},
    {13143, K::kStatic, 646, 0, 5, kCam},
    {13144, K::kStatic, 647, 0, 5, kCam},
    {13145, K::kStatic, 648, 0, 5, kCam},
    {13146, K::kStatic, 649, 0, 5, kCam},
    {13151, K::kStatic, 652, 0, 5, kLan},
    {13152, K::kStatic, 653, 0, 5, kLan},
    {13213, K::kStatic, 721, 0, 5, kPorts},
    {13214, K::kStatic, 722, 0, 5, kPorts},
    {13215, K::kStatic, 723, 0, 5, kLan},
    {13099, K::kStatic, 728, 0, 5, kCam},
    {13100, K::kStatic, 721, 0, 5, kCam},
    {13101, K::kStatic, 729, 0, 5, kCam},
    {13150, K::kStatic, 651, 0, 5, kCam},
    {13261, K::kStatic, 872, 0, 5, kCam},
    {13107, K::kStatic, 732, 0, 6, 0},
    {13231, K::kStatic, 608, 0, 6, 0},
    // The colour swatch the page paints itself.
    {13168, K::kFrame, 0, 0, 5, kCam},
};
static_assert(std::size(kControls) == kPosControlCount);

// Shown right after creation: the tab buttons, the lists, the image size
// pair and OK and Apply; everything else starts hidden.
bool StaysVisible(const PosControl& c) {
  return c.kind == K::kTab || c.kind == K::kList || c.kind == K::kImageButton || c.kind == K::kRadioCheck;
}

const char* CaptionOf(const PosControl& c) {
  if (c.text == kLiteralArrows) return ">>";
  if (c.text == kLiteralHideString) return "Hide String";
  return c.text > 0 ? SkinText(c.text) : "";
}

CWnd* BuildTab(SkinSequence& skin, const PosControl& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto tab = std::make_unique<CSkinButton>();
  HBITMAP picture = skin.PagePicture();
  if (!tab->CreateRadio(CaptionOf(c), skin.Rect(c.id), parent, c.id, kTabGroup)) return nullptr;
  tab->SetBitmaps(picture, skin.Skin().ImageRect(static_cast<int>(c.id), 1),
                  skin.Skin().ImageRect(static_cast<int>(c.id), 0), nullptr, nullptr, nullptr, nullptr,
                  CSkinButton::kNatural);
  skin.ApplyFont(*tab, c.id, parent);
  return tab.release();
}

CWnd* BuildEdit(SkinSequence& skin, const PosControl& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto edit = std::make_unique<CSkinEdit>();
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style, skin.Rect(c.id), parent, c.id, 0)) return nullptr;
  LOGFONT font{};
  if (skin.SkinFont(c.id, &font)) {
    edit->SetFontIndirect(&font, TRUE);
  } else if (CFont* parentFont = SkinSequence::ParentFont(parent)) {
    edit->SetFont(parentFont, TRUE);
  }
  return edit.release();
}

CWnd* BuildFrame(SkinSequence& skin, const PosControl& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto frame = std::make_unique<CStatic>();
  if (!frame->Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, skin.Rect(c.id), parent, c.id)) return nullptr;
  return frame.release();
}

}  // namespace

const PosControl* CDlgPos::ControlTable(int* count) {
  if (count) *count = static_cast<int>(std::size(kControls));
  return kControls;
}

CWnd* CDlgPos::GetControl(UINT nId) const {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (kControls[i].id == nId) return m_Controls[i];
  }
  if (nId == kPageCloseButtonId) return GetCloseButton();
  return nullptr;
}

void CDlgPos::CreateControls() {
  CDlgPage::CreateControls();
  SkinSequence skin(EngineSkin(kPageSkinSet));
  skin.PagePicture();
  m_pParentFont = SkinSequence::ParentFont(this);
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const PosControl& c = kControls[i];
    CWnd*& slot = m_Controls[i];
    if (slot) continue;
    if (c.id == kPosCmsButtonId && m_bUseCms == 0) continue;
    switch (c.kind) {
      case K::kTab: slot = BuildTab(skin, c, this); break;
      case K::kImageButton: {
        CSkinButton* button = nullptr;
        m_fontList.CreateSkinImageButton(button, c.id, this);
        slot = button;
        break;
      }
      case K::kButton: {
        CSkinButton* button = nullptr;
        m_fontList.CreateSkinButton(button, c.id, 0, this);
        if (button && button->GetSafeHwnd()) button->SetWindowText(CaptionOf(c));
        slot = button;
        break;
      }
      case K::kCheck:
      case K::kRadioCheck: {
        CSkinButton* box = nullptr;
        m_fontList.CreateSkinCheckBox(box, c.id, c.kind == K::kCheck ? SkinKind::kCheck : SkinKind::kRadio, 0, this);
        if (box && box->GetSafeHwnd()) box->SetWindowText(CaptionOf(c));
        slot = box;
        break;
      }
      case K::kCombo: {
        CSkinCombo* combo = nullptr;
        m_fontList.CreateSkinCombo(combo, c.id, SkinKind::kCombo, this);
        if (combo && combo->GetSafeHwnd()) combo->ModifyStyle(0, WS_VSCROLL);
        slot = combo;
        break;
      }
      case K::kList: {
        CSkinList* list = nullptr;
        m_fontList.CreateSkinList(list, c.id, this);
        // Device names are renamed in place.
        if (list && list->GetSafeHwnd() && c.id == kPosDeviceListId) list->ModifyStyle(0, LVS_EDITLABELS);
        slot = list;
        break;
      }
      case K::kEdit: {
        slot = BuildEdit(skin, c, this);
        if (slot && (c.id == kPosOrderFirstId || c.id == kPosOrderLastId)) slot->EnableWindow(FALSE);
        break;
      }
      case K::kFrame: slot = BuildFrame(skin, c, this); break;
      case K::kTree: {
        if (!skin.Defines(c.id)) break;
        auto tree = std::make_unique<CTreeCtrl>();
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                            TVS_SINGLEEXPAND | TVS_FULLROWSELECT | TVS_NONEVENHEIGHT;
        if (!tree->Create(style, skin.Rect(c.id), this, c.id)) break;
        if (m_pParentFont) tree->SetFont(m_pParentFont, FALSE);
        slot = tree.release();
        break;
      }
      case K::kPanel: {
        CSkinPanel* panel = nullptr;
        m_fontList.CreateSkinPanel(panel, c.id, c.text > 0 ? static_cast<UINT>(c.text) : 0, this);
        if (panel && panel->GetSafeHwnd() && c.text < 0) panel->SetTextPos(10, 10, CaptionOf(c));
        slot = panel;
        break;
      }
      case K::kStatic: {
        CSkinStatic* label = nullptr;
        m_fontList.CreateSkinStatic(label, c.id, static_cast<UINT>(c.text), this);
        slot = label;
        break;
      }
    }
    if (slot && slot->GetSafeHwnd() && !StaysVisible(c)) slot->ShowWindow(SW_HIDE);
  }
  // A panel fills its inside: made before the labels and fields it frames,
  // it lay above them and hid them. Beneath everything once all are made,
  // from the last to the first, so that a panel framing others (listed
  // before them) lies beneath those too.
  for (std::size_t i = std::size(kControls); i-- > 0;) {
    if (kControls[i].kind != K::kPanel || !m_Controls[i] || !m_Controls[i]->GetSafeHwnd()) continue;
    m_Controls[i]->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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

void CDlgPos::DestroyControls() {
  CDlgPage::DestroyControls();
  for (CWnd*& c : m_Controls) {
    delete c;
    c = nullptr;
  }
}

void CDlgPos::HideAllControls() {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const PosControl& c = kControls[i];
    if (c.kind == K::kTab || c.kind == K::kImageButton) continue;
    if (m_Controls[i] && m_Controls[i]->GetSafeHwnd()) m_Controls[i]->ShowWindow(SW_HIDE);
  }
}

void CDlgPos::ShowTab(int nTab) {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const PosControl& c = kControls[i];
    if (c.tab != nTab || (nTab == 5 && c.views != kAnyView)) continue;
    if (m_Controls[i] && m_Controls[i]->GetSafeHwnd()) m_Controls[i]->ShowWindow(SW_SHOW);
  }
  if (nTab == 5) ShowPortView(theApp.m_nProgramMode == kModeCalledSetup ? 2 : m_nView);
}

void CDlgPos::ShowPortView(int nView) {
  if (nView < 0 || nView > 2) return;
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    const PosControl& c = kControls[i];
    if (c.tab != 5 || c.views == kAnyView) continue;
    if (!m_Controls[i] || !m_Controls[i]->GetSafeHwnd()) continue;
    m_Controls[i]->ShowWindow((c.views & (1 << nView)) ? SW_SHOW : SW_HIDE);
  }
}
