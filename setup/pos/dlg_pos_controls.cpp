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
#include "setup/pos/dlg_pos_tab_ids.h"
#include "setup/pos/pos_edit.h"

using corvane::controls::SkinKind;

using corvane::controls::EngineSkin;
using corvane::controls::FillSkinSlot;
using corvane::controls::SkinSequence;
using namespace corvane::pos;

namespace {

using Type = corvane::controls::ControlType;
using corvane::controls::ControlSpec;

// One bit for each tab 5 view: bit n stands for view n, so a row shown in two views adds their
// bits (serial 1 + network 2 = kPorts 3). With all three bits set, 7, ShowPortView leaves the row
// alone and ShowTab shows it with the tab. On the other tabs the value is not read.
constexpr int kAnyView = 7;
constexpr int kSerial = 1;       // view 0
constexpr int kLan = 2;          // view 1
constexpr int kPorts = 3;        // views 0 and 1
constexpr int kCam = 4;          // view 2
// The one radio group that all six tab buttons are created in.
constexpr int kTabGroup = 1;

// ES_NUMBER filters typing only. Pasted text can still hold other characters, and the field can be
// empty.
constexpr DWORD kDigits = ES_NUMBER;

// The page's own kinds of control (a kHook row's `own`).
enum OwnKind { kTab = 1, kEdit, kFrame, kTree };

// Rows by kind: `tab` the tab that shows the control (0: always), `views`
// the tab 5 views that show it.
constexpr ControlSpec Tab(UINT id, UINT text) { return {id, Type::kHook, text, {}, {}, 0, kTab}; }
// The builders fill ControlSpec by position, so a field added to or moved in that struct shifts
// every value after it here.
constexpr ControlSpec List(UINT id, int tab) { return {id, Type::kList, 0, {}, {}, 0, 0, tab}; }
// The default of 0 for `views` suits every tab but 5. A tab 5 row with no view bits would never
// appear: ShowTab leaves it to ShowPortView, where 0 & (1 << nView) is 0 for each view.
constexpr ControlSpec Button(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kButton, text, {}, {}, 0, 0, tab, views};
}
// Shares its type with RadioCheck; only the skin kind tells the two apart, and StaysVisible relies
// on that difference.
constexpr ControlSpec Check(UINT id, UINT text, int tab, int views = 0) {
  return {id, Type::kCheck, text, SkinKind::kCheck, {}, 0, 0, tab, views};
}
// `views` has no default here, as the rows made with it belong to tab 5.
constexpr ControlSpec RadioCheck(UINT id, UINT text, int tab, int views) {
  return {id, Type::kCheck, text, SkinKind::kRadio, {}, 0, 0, tab, views};
}
constexpr ControlSpec Combo(UINT id, int tab, int views = 0) { return {id, Type::kCombo, 0, {}, {}, 0, 0, tab, views}; }
// The page's edits: the skin's font, else the page's (not the factory's).
constexpr ControlSpec Edit(UINT id, DWORD style, int tab, int views = 0) {
  // `style` holds only the extra edit styles of the row; BuildEdit hands it on to FillPosEdit.
  return {id, Type::kHook, 0, {}, {}, style, kEdit, tab, views};
}
// For hook rows that need neither text nor style; `kind` picks the builder in the hook of
// CreateControls.
constexpr ControlSpec Made(UINT id, OwnKind kind, int tab, int views) {
  return {id, Type::kHook, 0, {}, {}, 0, kind, tab, views};
}
// The type also decides stacking: CreateControls sends every kPanel row beneath the other controls
// once all are built.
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
// Both rows carry text 0 in the control table; CreateControls puts the literal on once the control
// exists.
constexpr Literal kLiterals[] = {{kPosAddUsedId, ">>"}, {kPosHideStringFrameId, "Hide String"}};

// Gives nullptr for an id without a literal, which CreateControls takes as leaving the caption as
// built.
const char* LiteralCaption(UINT id) {
  for (const Literal& literal : kLiterals) {
    if (literal.id == id) return literal.text;
  }
  return nullptr;
}

// In creation order. The tab 5 rows outside the views (the tree and its
// frame) show with the tab whatever the view.
const ControlSpec kControls[] = {
    Tab(kPosTab1Id, 608), Tab(kPosTab2Id, 609), Tab(kPosTab3Id, 610), Tab(kPosTab4Id, 611), Tab(kPosTab5Id, 612),
    Tab(kPosTab6Id, 731),
    List(kPosDeviceListId, 1), List(kPosUsedListId, 1), List(kPosItemListId, 4),
    {kPosOkId, Type::kImageButton}, {kPosApplyId, Type::kImageButton},
    Button(kPosNewDeviceId, 614, 1), Button(kPosParseOptionsId, 320, 1), Button(kPosDeleteDeviceId, 615, 1),
    Button(kPosAddUsedId, 0, 1), Button(kPosRemoveUsedId, 615, 1), Button(kPosTransactionToolId, 691, 3),
    Button(kPosLineBreakId, 195, 2), Button(kPosTransactionBreakId, 195, 2), Button(kPosIncludeId, 195, 2),
    Button(kPosExcludeId, 195, 2), Button(kPosInvalidId, 195, 2), Button(kPosReplaceId, 195, 2),
    Button(kPosEventId, 195, 2), Button(kPosAdditionalId, 195, 2), Button(kPosHideStringId, 195, 2),
    Button(kPosNewItemId, 614, 4), Button(kPosEditItemId, 320, 4), Button(kPosDeleteItemId, 615, 4),
    Button(kPosCreateDatabaseId, 629, 3), Button(kPosConnectDatabaseId, 630, 3),
    Button(kPosCompactDatabaseId, 631, 3), Button(kPosBrowseDatabaseId, 548, 3), Button(kPosCmsButtonId, 759, 3),
    Button(kPosFontButtonId, 650, 5, kCam), Button(kPosMonitorId, 654, 5, kPorts),
    RadioCheck(kPosImageSmallId, 873, 5, kCam), RadioCheck(kPosImageLargeId, 874, 5, kCam),
    Button(kPosXmlBrowseId, 330, 6), Button(kPosXmlInfoId, 733, 6), Button(kPosDbXmlBrowseId, 330, 6),
    Button(kPosDbXmlInfoId, 733, 6), Button(kPosUserTablesId, 735, 6),
    Combo(kPosParseDeviceId, 2), Combo(kPosItemDeviceId, 4), Combo(kPosDatabaseDeviceId, 3),
    Combo(kPosDatabaseKindId, 3), Combo(kPosPortDeviceId, 5, kPorts), Combo(kPosBaudId, 5, kSerial),
    Combo(kPosDataBitsId, 5, kSerial), Combo(kPosParityId, 5, kSerial), Combo(kPosStopBitsId, 5, kSerial),
    Combo(kPosFlowId, 5, kSerial), Combo(kPosProtocolId, 5, kLan), Combo(kPosPollStartId, 5, kPorts),
    Combo(kPosPollEndId, 5, kPorts), Combo(kPosSourceId, 5, kCam), Combo(kPosDeviceIdId, 5, kCam),
    Combo(kPosSubDeviceId, 5, kCam), Combo(kPosOverlayId, 5, kCam), Combo(kPosXmlDeviceId, 6),
    Check(kPosNoLimitId, 693, 5, kCam), Check(kPosUseDbXmlId, 610, 6), Check(kPosUseUserTablesId, 734, 6),
    Edit(kPosDatabaseServerId, 0, 3), Edit(kPosDatabaseNameId, 0, 3), Edit(kPosDatabaseUserId, 0, 3),
    Edit(kPosDatabasePasswordId, ES_PASSWORD, 3), Edit(kPosDatabasePathId, ES_READONLY, 3),
    Edit(kPosYPosId, kDigits, 5, kCam), Edit(kPosDwellId, kDigits, 5, kCam), Edit(kPosLinesId, kDigits, 5, kCam),
    Edit(kPosLanPortId, 0, 5, kLan), Edit(kPosAddressId, 0, 5, kLan), Edit(kPosSaveTimeId, 0, 5, kCam),
    Edit(kPosOrderFirstId, kDigits, 2), Edit(kPosOrder2Id, kDigits, 2), Edit(kPosOrder3Id, kDigits, 2),
    Edit(kPosOrder4Id, kDigits, 2), Edit(kPosOrder5Id, kDigits, 2), Edit(kPosOrder6Id, kDigits, 2),
    Edit(kPosOrder7Id, kDigits, 2), Edit(kPosOrderLastId, kDigits, 2),
    Edit(kPosXmlFileId, ES_READONLY | ES_AUTOHSCROLL, 6), Edit(kPosDbXmlFileId, ES_READONLY | ES_AUTOHSCROLL, 6),
    Made(kPosFontSampleId, kFrame, 5, kCam), Made(kPosTreeId, kTree, 5, kAnyView),
    Panel(kPosDevicesFrameId, 608, 1), Panel(kPosSectionsFrameId, 0, 2), Panel(kPosLineBreakFrameId, 658, 2),
    Panel(kPosTransactionBreakFrameId, 659, 2), Panel(kPosIncludeFrameId, 660, 2), Panel(kPosExcludeFrameId, 661, 2),
    Panel(kPosInvalidFrameId, 662, 2), Panel(kPosReplaceFrameId, 663, 2), Panel(kPosEventFrameId, 699, 2),
    Panel(kPosAdditionalFrameId, 703, 2), Panel(kPosHideStringFrameId, 0, 2),
    Panel(kPosOrderFrameId, kTextParsingOrder, 2), Panel(kPosItemFrameId, 0, 4),
    Panel(kPosItemCaptionFrameId, 611, 4), Panel(kPosDatabaseFrameId, 608, 3),
    Panel(kPosDatabaseSettingsFrameId, 610, 3), Panel(kPosTreeFrameId, 0, 5, kAnyView),
    Panel(kPosPortFrameId, 0, 5, kPorts), Panel(kPosDeviceSettingsFrameId, 634, 5, kPorts),
    Panel(kPosPollingFrameId, 720, 5, kPorts), Panel(kPosTextDisplayFrameId, 642, 5, kCam),
    Panel(kPosTextSourceFrameId, 643, 5, kCam), Panel(kPosPictureFrameId, 727, 5, kCam), Panel(kPosXmlFrameId, 0, 6),
    Panel(kPosDbXmlFrameId, 0, 6), Panel(kPosXmlDeviceFrameId, 0, 6),
    Label(kPosParseDeviceLabelId, 608, 2), Label(kPosItemDeviceLabelId, 608, 4),
    Label(kPosDatabaseDeviceLabelId, 608, 3), Label(kPosDatabaseKindLabelId, 627, 3),
    Label(kPosServerLabelId, 555, 3), Label(kPosDatabaseNameLabelId, 628, 3), Label(kPosUserLabelId, 212, 3),
    Label(kPosPasswordLabelId, 188, 3), Label(kPosDatabasePathLabelId, 632, 3),
    Label(kPosPortDeviceLabelId, 608, 5, kPorts), Label(kPosBaudLabelId, 86, 5, kSerial),
    Label(kPosDataBitsLabelId, 88, 5, kSerial), Label(kPosParityLabelId, 87, 5, kSerial),
    Label(kPosStopBitsLabelId, 89, 5, kSerial), Label(kPosFlowLabelId, 641, 5, kSerial),
    Label(kPosYPosLabelId, 644, 5, kCam), Label(kPosDwellLabelId, 645, 5, kCam),
    Label(kPosLinesLabelId, 646, 5, kCam), Label(kPosSaveTimeLabelId, 647, 5, kCam),
    Label(kPosOverlayLabelId, 648, 5, kCam), Label(kPosFontLabelId, 649, 5, kCam),
    Label(kPosProtocolLabelId, 652, 5, kLan), Label(kPosLanPortLabelId, 653, 5, kLan),
    Label(kPosPollStartLabelId, 721, 5, kPorts), Label(kPosPollEndLabelId, 722, 5, kPorts),
    Label(kPosAddressLabelId, 723, 5, kLan), Label(kPosSourceLabelId, 728, 5, kCam),
    Label(kPosDeviceIdLabelId, 721, 5, kCam), Label(kPosSubDeviceLabelId, 729, 5, kCam),
    Label(kPosFontSampleLabelId, 651, 5, kCam), Label(kPosImageSizeLabelId, 872, 5, kCam),
    Label(kPosXslLabelId, 732, 6), Label(kPosXmlDeviceLabelId, 608, 6),
    // The colour swatch the page paints itself.
    Made(kPosColorSwatchId, kFrame, 5, kCam),
};

// Shown right after creation: the tab buttons, the lists, the image size
// pair and OK and Apply; everything else starts hidden.
bool StaysVisible(const ControlSpec& c) {
  // A hook row counts only if it is a tab button, since the edits, frames and tree are hook rows
  // too. The list test also takes in tab 4's item list, and the radio test tab 5's image size
  // pair, so these are visible until HideAllControls hides them.
  return (c.type == Type::kHook && c.own == kTab) || c.type == Type::kList || c.type == Type::kImageButton ||
         (c.type == Type::kCheck && c.kind == SkinKind::kRadio);
}

// Returns nullptr when the skin has no entry for the id or the window cannot be created; in the
// second case the unique_ptr frees the button. On success the caller receives a bare pointer. The
// frame and tree builders follow the same pattern.
CWnd* BuildTab(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto tab = std::make_unique<CSkinButton>();
  HBITMAP picture = skin.PagePicture();
  if (!tab->CreateRadio(SkinText(static_cast<int>(c.textId)), skin.Rect(c.id), parent, c.id, kTabGroup)) {
    return nullptr;
  }
  // Both images are cut from the one page picture, by the rectangles the skin keeps under this id
  // with index 1 and 0; the other four image arguments stay null.
  tab->SetBitmaps(picture, skin.Skin().ImageRect(static_cast<int>(c.id), 1),
                  skin.Skin().ImageRect(static_cast<int>(c.id), 0), nullptr, nullptr, nullptr, nullptr,
                  CSkinButton::kNatural);
  skin.ApplyFont(*tab, c.id, parent);
  return tab.release();
}

// FillPosEdit sets `edit` through the reference, so it may still be null afterwards. An edit
// object without a window is deleted here, so the caller gets either a usable control or nullptr.
CWnd* BuildEdit(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  CSkinEdit* edit = nullptr;
  FillPosEdit(skin, edit, c.id, c.style, parent);
  if (edit && !edit->GetSafeHwnd()) {
    delete edit;
    return nullptr;
  }
  return edit;
}

// Serves both the font sample and the colour swatch. The window is created visible, and
// CreateControls hides it straight after.
CWnd* BuildFrame(SkinSequence& skin, const ControlSpec& c, CWnd* parent) {
  if (!skin.Defines(c.id)) return nullptr;
  auto frame = std::make_unique<CStatic>();
  if (!frame->Create("", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, skin.Rect(c.id), parent, c.id)) return nullptr;
  return frame.release();
}

CWnd* BuildTree(SkinSequence& skin, const ControlSpec& c, CWnd* parent, CFont* font) {
  if (!skin.Defines(c.id)) return nullptr;
  auto tree = std::make_unique<CTreeCtrl>();
  // TVS_SHOWSELALWAYS keeps the chosen node marked while the focus is in the fields beside the
  // tree. TVS_SINGLEEXPAND opens a node when it is selected and closes the one left.
  // TVS_FULLROWSELECT works only without TVS_HASLINES, so the two cannot be combined.
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS |
                      TVS_SINGLEEXPAND | TVS_FULLROWSELECT | TVS_NONEVENHEIGHT;
  if (!tree->Create(style, skin.Rect(c.id), parent, c.id)) return nullptr;
  // The tree does not own the font, which must outlive it. With no font given the tree keeps the
  // system's default one.
  if (font) tree->SetFont(font, FALSE);
  return tree.release();
}

}  // namespace

// The table is static, so the pointer stays valid for the life of the program and must not be
// freed. `count` may be null.
const ControlSpec* CDlgPos::ControlTable(int* count) {
  if (count) *count = static_cast<int>(std::size(kControls));
  return kControls;
}

// Runs in a fixed order: the base class's controls, the table's rows, the stacking of the panels,
// then the title. m_bUseCms must be set before the call, as it decides whether the CMS button is
// built.
void CDlgPos::CreateControls() {
  CDlgPage::CreateControls();
  SkinSequence skin(EngineSkin(kPageSkinSet));
  skin.PagePicture();
  // Needed before the loop, because the hook passes this font to BuildTree.
  m_pParentFont = SkinSequence::ParentFont(this);
  // Captures `skin` by reference, so the hook must not be kept beyond this call.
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
    // An id that already has a control is passed over, which keeps a control from being built
    // twice. The caption, style and hiding steps below are then skipped for it as well.
    if (GetControl(c.id)) continue;
    if (c.id == kPosCmsButtonId && m_bUseCms == 0) continue;
    CWnd* control = m_Controls.Build(c, m_fontList, this, own);
    // A row that could not be built is left out and the rest of the page goes on. Any later lookup
    // by id must therefore allow for a missing control.
    if (!control || !control->GetSafeHwnd()) continue;
    if (const char* literal = LiteralCaption(c.id)) {
      // A panel takes its literal together with a position, here 10, 10; other controls take it as
      // window text.
      if (c.type == Type::kPanel) {
        static_cast<CSkinPanel*>(control)->SetTextPos(10, 10, literal);
      } else {
        control->SetWindowText(literal);
      }
    }
    if (c.type == Type::kCombo) control->ModifyStyle(0, WS_VSCROLL);
    // Device names are renamed in place.
    if (c.id == kPosDeviceListId) control->ModifyStyle(0, LVS_EDITLABELS);
    // The two ends of the parsing order are fixed, so the operator cannot type in them; code can
    // still set their text.
    if (c.id == kPosOrderFirstId || c.id == kPosOrderLastId) control->EnableWindow(FALSE);
    if (!StaysVisible(c)) control->ShowWindow(SW_HIDE);
  }
  // A panel fills its inside: made before the labels and fields it frames,
  // it lay above them and hid them. Beneath everything once all are made,
  // from the last to the first, so that a panel framing others (listed
  // before them) lies beneath those too.
  for (std::size_t i = std::size(kControls); i-- > 0;) {
    // Counting down with an unsigned index: the loop compares before it decrements, so row 0 is
    // still visited and the index is never used after wrapping.
    if (kControls[i].type != Type::kPanel) continue;
    CWnd* panel = GetControl(kControls[i].id);
    if (!panel || !panel->GetSafeHwnd()) continue;
    // Each call puts its panel under all its siblings, so the panel handled last ends lowest.
    // kPosSectionsFrameId is listed before kPosLineBreakFrameId, is therefore sent down after it,
    // and ends beneath it. The flags make the call ignore the zero position and size and keep the
    // activation as it is.
    panel->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  SetTitleText();
}

// A page with its own title control writes there. Otherwise the parent's text line is used, but
// only when the start section is not 0 and there is a parent. If neither applies, the title is not
// shown.
void CDlgPos::SetTitleText() {
  const char* text = SkinText(kTextPosTitle);
  if (GetTitle()) {
    GetTitle()->SetWindowText(text);
  } else if (theApp.m_nStartSection != 0 && GetParent()) {
    // Hosted by the setup frame: the frame's text line carries the title.
    if (CWnd* line = GetParent()->GetDlgItem(kFrameStatusTextId)) line->SetWindowText(text);
  }
}

// Clears the page before ShowTab fills it. The tab buttons, OK and Apply are left alone; the lists
// and the image size pair, which creation leaves visible, are hidden too.
void CDlgPos::HideAllControls() {
  for (const ControlSpec& c : kControls) {
    if (c.type == Type::kImageButton || (c.type == Type::kHook && c.own == kTab)) continue;
    if (CWnd* control = GetControl(c.id); control && control->GetSafeHwnd()) control->ShowWindow(SW_HIDE);
  }
}

// Only shows, never hides: the previous tab's controls must be hidden first, or both sets are
// visible together. It does not change m_nCurTab either.
void CDlgPos::ShowTab(int nTab) {
  for (const ControlSpec& c : kControls) {
    // On tab 5 only the rows of every view pass: the tree (views 7) is shown here, while the baud
    // rate combo (views 1) waits for ShowPortView.
    if (c.group != nTab || (nTab == 5 && c.views != kAnyView)) continue;
    if (CWnd* control = GetControl(c.id); control && control->GetSafeHwnd()) control->ShowWindow(SW_SHOW);
  }
  // In the called-setup mode the tab opens on the camera view, whatever GetView holds.
  if (nTab == 5) ShowPortView(theApp.m_nProgramMode == kModeCalledSetup ? 2 : GetView());
}

// Shows and hides in one pass, so changing the view needs no HideAllControls. It does not check
// the current tab, so call it only while tab 5 is showing, or tab 5's controls appear over another
// tab.
void CDlgPos::ShowPortView(int nView) {
  // A view outside 0 to 2 changes nothing; after ShowTab(5) that leaves just the tree and its
  // frame.
  if (nView < 0 || nView > 2) return;
  for (const ControlSpec& c : kControls) {
    if (c.group != 5 || c.views == kAnyView) continue;
    CWnd* control = GetControl(c.id);
    if (!control || !control->GetSafeHwnd()) continue;
    // For view 1 the mask is 1 << 1 = 2: kLan (2) and kPorts (3) rows are shown, while kSerial (1)
    // and kCam (4) rows give 0 and are hidden.
    control->ShowWindow((c.views & (1 << nView)) ? SW_SHOW : SW_HIDE);
  }
}
