/*
 * Builds a camera settings page at run time from a text layout chosen by the camera record's TYPE,
 * and saves what the operator enters. BuildContents reads the layout lines, PlaceItem moves a
 * cursor (m_nX, m_nY, m_nW, m_nH) to place and create controls, and CreateLabel adds the labels in
 * a second pass. Items, controls and rows share one index, which also gives the control id. A
 * content button opens a sub-page or runs a program whose command line is filled from the
 * controls. OK stores the values under one write session, and m_bWaiting keeps the page open while
 * an action runs.
 */
#include "setup/camera/dlg_ip_camera.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/gdi/system_metrics.h"
#include "platform/kernel/process.h"
#include "platform/kernel/shell_execute.h"
#include "platform/kernel/thread.h"
#include "platform/profile/profile_session.h"
#include "platform/ui/queue/pump.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/dlg_vs_sensor.h"
#include "setup/camera/webcam_string_file.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_combo.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/settings/camera_record.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/skin_text_format.h"

using corvane::controls::ControlHook;
using corvane::controls::ControlSpec;
using corvane::controls::EngineSkin;
using corvane::controls::MakePushButton;
using corvane::controls::SkinSequence;
using corvane::controls::SkinSource;

namespace {

// Skin image kinds of the content controls and their state counts.
constexpr int kCheckImages = 1;
constexpr int kCheckStates = 5;
constexpr int kListImages = 6;
constexpr int kListStates = 3;
constexpr int kPanelImages = 11;
// Where a group panel writes its label, from the panel's top left; the
// group's gap in the layout leaves the line free for it.
constexpr int kGroupCaptionX = 6;
constexpr int kGroupCaptionY = 4;

// The cursor's item size before the width mode and the kind change it.
constexpr int kDefaultItemWidth = 200;
constexpr int kDefaultItemHeight = 20;
// The room a group takes in the flow of lines; its panel's real height grows later, as the lines
// inside it end.
constexpr int kGroupHeight = 10;
constexpr int kButtonHeight = 25;
// A combo box is created with the height of its dropped list included, so this goes to Create
// while the cursor advances by kListHeight.
constexpr int kListDropHeight = 100;
constexpr int kListHeight = 24;
constexpr int kCheckBoxRoom = 24;  // the box image beside the caption
constexpr int kLabelSlack = 2;

// The page buttons: the close button this far from the right and the
// bottom, OK this far to its left; under the group rectangle this far
// below it, and the page this much taller than the group's bottom.
constexpr int kButtonRight = 11;
constexpr int kButtonBottom = 8;
constexpr int kButtonGap = 2;
constexpr int kButtonsBelowGroup = 16;
constexpr int kPageBelowGroup = 44;

constexpr DWORD kEditStyle = ES_AUTOHSCROLL;
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP;
constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// The longest single wait for a started program before RunProgram asks for its exit code again.
constexpr DWORD kProgramPollMs = 100;
constexpr int kMaxStoredText = 254;

constexpr char kEventDialog[] = "$EVENTDLG$";
constexpr char kChannelToken[] = "$CHANNEL$";

// Kinds whose control holds a value that a command line or OK can take.
bool HasControlValue(int kind) {
  return kind == kContentEdit || kind == kContentPassword || kind == kContentList || kind == kContentCheck;
}

// A folder as the command line takes it: without a trailing backslash.
std::string Folder(UINT (*query)(LPSTR, UINT)) {
  // The folder queries return the length without the terminator when the text fits, and the needed
  // size when it does not, hence the second call with a larger buffer. A failed query returns 0
  // and gives an empty string. Dropping the backslash lets the rest of the line bring its own:
  // "C:\" becomes "C:", and "\view.exe" after the token makes "C:\view.exe".
  std::string text(MAX_PATH, '\0');
  UINT n = query(text.data(), static_cast<UINT>(text.size()));
  if (n >= text.size()) {
    text.assign(n + 1, '\0');
    n = query(text.data(), static_cast<UINT>(text.size()));
  }
  text.resize(std::min<size_t>(n, text.size()));
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

// GetCurrentDirectory takes its size first; this swaps the arguments so that it fits the same
// function pointer as the system and Windows folder queries.
UINT CurrentFolder(LPSTR buffer, UINT size) { return GetCurrentDirectory(size, buffer); }

}  // namespace

// Content buttons are absent here because their ids depend on the layout read at run time;
// OnCmdMsg picks them up by id range.
BEGIN_MESSAGE_MAP(CDlgIpCamera, CSkinPopup)
  ON_BN_CLICKED(CDlgIpCamera::kCloseId, &CDlgIpCamera::OnCloseButton)
  ON_BN_CLICKED(CDlgIpCamera::kOkId, &CDlgIpCamera::OnOkClicked)
END_MESSAGE_MAP()

CDlgIpCamera::CDlgIpCamera() : CSkinPopup(nullptr) {}

// After OnOK or OnCancel the contents are already gone, and clearing the empty lists again does
// nothing.
CDlgIpCamera::~CDlgIpCamera() {
  DestroyContents();
  DestroyControls();
}

// A null record is accepted, and BuildContents then reads the layout of type 0. A record without a
// pCameraEx gets a zeroed one, which stays attached to the record.
void CDlgIpCamera::SetCameraRecord(CAMERAREC* pCamera) {
  m_pCamera = pCamera;
  if (m_pCamera && !m_pCamera->pCameraEx) m_pCamera->pCameraEx = new CAMERAEXREC{};
}

void CDlgIpCamera::SetChannel(int nChannel) { m_nChannel = nChannel; }

void CDlgIpCamera::SetDefaultCodec(int nCodec) { m_nDefaultCodec = nCodec; }

// The index counts the items kept in m_Items, not the layout's lines, since BuildContents skips
// lines that read as empty. Out of range gives null.
CContentItem* CDlgIpCamera::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? m_Items[static_cast<size_t>(index)].get() : nullptr;
}

// Null has two meanings: the index is out of range, as with m_nGroupIndex at -1 before the first
// group, or the item has no control because its kind has none or its creation failed. Callers must
// test for it.
CWnd* CDlgIpCamera::GetContentControl(int index) const {
  return index >= 0 && index < static_cast<int>(m_ContentControls.size()) ? m_ContentControls[static_cast<size_t>(index)].get()
                                                                   : nullptr;
}

CSkinButton* CDlgIpCamera::GetButton(UINT nId) const { return m_Controls.Get<CSkinButton>(nId); }

BOOL CDlgIpCamera::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  // The page buttons must exist before BuildContents, which moves them below the finished layout.
  CreateControls();
  BuildContents();
  return TRUE;
}

void CDlgIpCamera::CreateControls() {
  SkinSequence skin(EngineSkin(kSkinSet));
  skin.PagePicture();
  // The buttons take the skin's size; where they stand follows the layout.
  const ControlHook sized = [&](const ControlSpec& row) -> CWnd* {
    // Just the width and height of the skin's rectangle are used; the button is made at 0,0 and
    // placed once Build has filled both pointers.
    const CRect size = skin.Rect(row.id);
    return MakePushButton(skin, row.id, skin.Text(row.textId), CRect(0, 0, size.Width(), size.Height()), this, row.id);
  };
  using Type = corvane::controls::ControlType;
  CGdiHolder holder(&EngineSkin(kSkinSet));
  m_Controls.Build({{kCloseId, Type::kHook, kTextClose, {}, m_pCloseButton},
                    {kOkId, Type::kHook, kTextOk, {}, m_pOkButton}},
                   holder, this, sized);
  PlaceButtonsAtLowerRight();
  TakeBackground(kBackgroundId);
}

void CDlgIpCamera::PlaceButtonsAtLowerRight() {
  CRect client;
  GetClientRect(&client);
  int right = client.right - kButtonRight;
  // The order sets the places from right to left, so close comes first. With a client width of 400
  // and buttons 80 wide, close starts at 400 - 11 - 80 = 309, right drops to 307, and OK starts at
  // 227.
  for (CSkinButton* button : {m_pCloseButton, m_pOkButton}) {
    if (!button) continue;
    CRect r;
    button->GetWindowRect(&r);
    button->SetWindowPos(nullptr, right - r.Width(), client.bottom - kButtonBottom - r.Height(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
    right -= r.Width() + kButtonGap;
  }
}

// Measures in the content font, so BuildContents has to create m_ContentFont before any item is
// placed. The old font goes back into the device context before it is released.
CSize CDlgIpCamera::TextSize(const char* text) {
  CClientDC dc(this);
  CFont* old = dc.SelectObject(&m_ContentFont);
  const CSize size = dc.GetTextExtent(text, static_cast<int>(std::strlen(text)));
  dc.SelectObject(old);
  return size;
}

void CDlgIpCamera::BuildContents() {
  m_nX = 0;
  m_nY = 0;
  const CWebcamStringFile file;
  const int type = m_pCamera ? m_pCamera->TYPE : 0;
  const WebcamLayout layout = file.ReadLayout(type);
  m_rcPage = CRect(0, 0, layout.width, layout.height);
  // The size has to be set before items are placed, because a group takes its width from the
  // client area. The position is provisional; CentreOnOwner sets the final one.
  SetWindowPos(nullptr, 0, 0, layout.width, layout.height, SWP_NOZORDER);

  MakeContentFont(layout, &m_lfContent);
  m_ContentFont.DeleteObject();
  m_ContentFont.CreateFontIndirect(&m_lfContent);
  DestroyContents();
  // GetContentControl(-1) gives null, so PlaceGroupPanel does nothing until PlaceItem meets a
  // group.
  m_nGroupIndex = -1;
  // Until a group starts, items are measured against the whole page.
  m_rcGroup = m_rcPage;

  m_Items.reserve(static_cast<size_t>(layout.count));
  m_ContentControls.reserve(static_cast<size_t>(layout.count));
  for (int line = 0; line < layout.count; ++line) {
    char text[kWebcamTextSize];
    // A line that reads as empty adds no item, so later items move up and their index and control
    // id fall behind the line number.
    if (file.ReadContentLine(type, line, text, sizeof text) == 0) continue;
    auto item = std::make_unique<CContentItem>(m_nChannel);
    item->Parse(text);
    PlaceItem(std::move(item));
  }

  // PlaceItem has only reserved the labels' rectangles in m_Rows; their windows are made here,
  // when the layout is complete.
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_Items[static_cast<size_t>(i)]->GetKind() == kContentLabel) CreateLabel(i);
  }
  // A window made later lies lower: the labels just made would lie under
  // the group panels they stand on.
  for (int i = 0; i < GetItemCount(); ++i) {
    CWnd* control = GetContentControl(i);
    if (m_Items[static_cast<size_t>(i)]->GetKind() == kContentGroup && control && control->GetSafeHwnd()) {
      control->SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }

  if (GetItemCount() == 0) {
    // Nothing to lay out: the page keeps the layout's size, with its two
    // buttons at the lower right.
    PlaceButtonsAtLowerRight();
  } else {
    int closeWidth = 0;
    if (m_pCloseButton) {
      CRect r;
      m_pCloseButton->GetWindowRect(&r);
      closeWidth = r.Width();
      // m_rcGroup is the last group's rectangle by now, or the page's with its bottom moved by the
      // lines if there was no group. Close lines up with its right edge, and OK goes to the left
      // of close.
      m_pCloseButton->SetWindowPos(nullptr, m_rcGroup.right - r.Width(), m_rcGroup.bottom + kButtonsBelowGroup, 0,
                                   0, SWP_NOSIZE | SWP_NOZORDER);
    }
    if (m_pOkButton) {
      CRect r;
      m_pOkButton->GetWindowRect(&r);
      m_pOkButton->SetWindowPos(nullptr, m_rcGroup.right - closeWidth - r.Width() - kButtonGap,
                                m_rcGroup.bottom + kButtonsBelowGroup, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    CRect window;
    GetWindowRect(&window);
    // m_nH still holds the height left by the last label made, or by the last item where there are
    // no labels. With 16 left over and a group bottom of 300, the page becomes 16 + 300 + 44 = 360
    // high.
    SetWindowPos(nullptr, 0, 0, window.Width(), m_nH + m_rcGroup.bottom + kPageBelowGroup, SWP_NOMOVE | SWP_NOZORDER);
  }
  CentreOnOwner();
  TakeBackground(kBackgroundId);
}

void CDlgIpCamera::CentreOnOwner() {
  // The screen is the fallback when there is no visible owner or parent. For an owner from 200 to
  // 1000 and a page 400 wide, the left edge is 200 + (800 - 400) / 2 = 400.
  CRect area(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  CWnd* owner = GetOwner();
  if (!owner) owner = GetParent();
  if (owner && owner->GetSafeHwnd() && owner->IsWindowVisible()) owner->GetWindowRect(&area);
  CRect window;
  GetWindowRect(&window);
  SetWindowPos(nullptr, area.left + (area.Width() - window.Width()) / 2,
               area.top + (area.Height() - window.Height()) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// Creates the control at the cursor's rectangle and loads its stored value or label. Null comes
// back for kinds without a control here, labels among them, and when a picture or window cannot be
// had; PlaceItem keeps the item and its room either way.
std::unique_ptr<CWnd> CDlgIpCamera::MakeContentControl(const CContentItem& item, UINT id) {
  SkinSequence skin(EngineSkin(kSkinSet));
  char text[kWebcamTextSize];
  const CRect at(m_nX, m_nY, m_nX + m_nW, m_nY + m_nH);
  switch (item.GetKind()) {
    case kContentGroup: {
      const RECT* piece[1];
      HBITMAP picture = skin.KindImages(kPanelImages, 1, piece);
      if (!picture) return nullptr;
      SkinSource& source = EngineSkin(kSkinSet);
      // The border is drawn when the skin holds exactly one value under this id and that value is
      // not zero; a missing entry means no border.
      const bool border = source.ValueCount(kGroupBorderId) == 1 && source.Value(kGroupBorderId, 0) != 0;
      auto panel = std::make_unique<CSkinPanel>();
      if (!panel->Create(nullptr, "", kPanelStyle | (border ? WS_BORDER : 0), at, this, id)) return nullptr;
      panel->SetBitmap(picture, piece[0]);
      panel->SetFont(&m_ContentFont, TRUE);
      // The group's label says what its fields are for ("Camera 3
      // connection"): without it the page is a box of bare fields.
      item.GetLabel(text, sizeof text);
      if (text[0]) {
        m_GroupCaptions.emplace_back(text);
        panel->SetTextPos(kGroupCaptionX, kGroupCaptionY, m_GroupCaptions.back().c_str());
      }
      return panel;
    }
    case kContentEdit:
    case kContentPassword: {
      const bool password = item.GetKind() == kContentPassword;
      auto edit = std::make_unique<CSkinEdit>();
      if (!edit->Create(kEditStyle | (password ? ES_PASSWORD : 0), at, this, id, 0)) return nullptr;
      // A password field is left with the font it was created with.
      if (!password) edit->SetFont(&m_ContentFont, TRUE);
      item.GetValue(text, sizeof text, nullptr);
      edit->SetWindowText(text);
      return edit;
    }
    case kContentButton: {
      item.GetLabel(text, sizeof text);
      std::unique_ptr<CSkinButton> button(MakePushButton(skin, id, text, at, this, id));
      if (button) button->SetFont(&m_ContentFont, TRUE);
      return button;
    }
    case kContentList: {
      const RECT* states[kListStates];
      HBITMAP picture = skin.KindImages(kListImages, kListStates, states);
      if (!picture) return nullptr;
      auto list = std::make_unique<CSkinCombo>();
      if (!list->Create(kListStyle, at, this, id)) return nullptr;
      list->SetBitmaps(picture, states[0], states[1], states[2]);
      list->SetFontIndirect(&m_lfContent, TRUE);
      // Index -1 addresses the closed selection field rather than the entries of the dropped list.
      list->SetItemHeight(-1, kListHeight);
      const int value = item.GetValueIntDefault(m_nDefaultCodec);
      int selected = -1;
      for (const ContentListEntry& entry : item.GetListEntries()) {
        const int n = list->AddString(entry.text.c_str());
        if (n < 0) continue;
        // The entry's number travels as item data, so GetItemValue can return it whatever the text
        // says. Going through unsigned keeps a negative number to 32 bits, and the cast back to
        // int restores it.
        list->SetItemData(n, static_cast<DWORD_PTR>(static_cast<unsigned>(entry.number)));
        // If two entries carry the stored number, the later one is selected. With no match,
        // selected stays -1 and the list shows nothing, a state StoreValues relies on to keep the
        // old value.
        if (entry.number == value) selected = n;
      }
      list->SetCurSel(selected);
      return list;
    }
    case kContentCheck: {
      const RECT* states[kCheckStates];
      HBITMAP picture = skin.KindImages(kCheckImages, kCheckStates, states);
      if (!picture) return nullptr;
      item.GetLabel(text, sizeof text);
      auto check = std::make_unique<CSkinButton>();
      if (!check->CreateCheck(text, at, this, id, 0)) return nullptr;
      check->SetCheckBitmaps(picture, states[0], states[1], states[2], states[3], states[4], CSkinButton::kImageLeft,
                             nullptr);
      check->SetFont(&m_ContentFont, TRUE);
      check->SendMessage(BM_SETCHECK, item.GetValueInt() != 0 ? BST_CHECKED : BST_UNCHECKED);
      return check;
    }
    default:
      return nullptr;
  }
}

// Places one item at the cursor, records its rectangle and moves the cursor on. The item, its
// control (which may be null) and its row are appended together, so one index fits all three
// lists.
void CDlgIpCamera::PlaceItem(std::unique_ptr<CContentItem> item) {
  const int kind = item->GetKind();
  if (kind == kContentGroup) {
    CRect client;
    GetClientRect(&client);
    const int indent = item->GetIndent();
    // The bottom is provisional and lies above the top for a positive indent; the first finished
    // line inside the group replaces it.
    m_rcGroup = CRect(client.left + indent, m_nY + indent, client.right - indent, m_nY - indent);
  } else {
    m_nX += item->GetIndent();
  }

  const int span = m_rcGroup.right - m_rcGroup.left;
  switch (item->GetXMode()) {
    // These modes replace the running position, indent included. A group 380 wide gives starts of
    // 126, 190 and 253.
    case 1: m_nX = span / 3; break;
    case 2: m_nX = span / 2; break;
    case 3: m_nX = 2 * span / 3; break;
    default: break;
  }
  m_nW = kDefaultItemWidth;
  m_nH = kDefaultItemHeight;
  switch (item->GetWidthMode()) {
    case 1: m_nW = span / 3; break;
    case 2: m_nW = span / 2; break;
    case 3: m_nW = 2 * span / 3; break;
    // Fills the line but leaves as much room at the right as the group has at its left: with a
    // group from 10 to 390 and m_nX at 10, the width is 370 and the item ends at 380.
    case 4: m_nW = m_rcGroup.right - m_nX - m_rcGroup.left; break;
    default: break;
  }

  const int index = GetItemCount();
  const UINT id = kFirstContentId + static_cast<UINT>(index);
  std::unique_ptr<CWnd> control;
  switch (kind) {
    case kContentGroup:
      m_nH = kGroupHeight;
      m_nGroupIndex = index;
      control = MakeContentControl(*item, id);
      break;
    case kContentButton:
      m_nH = kButtonHeight;
      control = MakeContentControl(*item, id);
      break;
    case kContentList:
      m_nH = kListDropHeight;
      control = MakeContentControl(*item, id);
      // The list was created with its dropped height; the row and the next line count the closed
      // height.
      m_nH = kListHeight;
      break;
    case kContentCheck: {
      control = MakeContentControl(*item, id);
      char caption[kWebcamTextSize];
      item->GetLabel(caption, sizeof caption);
      // A check box takes its size from its caption instead of the width mode, so it is resized
      // after creation, with extra room for the box image.
      const CSize size = TextSize(caption);
      m_nW = size.cx;
      m_nH = size.cy;
      if (control) control->SetWindowPos(nullptr, m_nX, m_nY, m_nW + kCheckBoxRoom, m_nH, SWP_NOZORDER);
      break;
    }
    case kContentEdit:
    case kContentPassword:
      control = MakeContentControl(*item, id);
      break;
    default:
      break;  // labels come in the second pass; other kinds take room only
  }

  m_Rows.push_back({index, kind, CRect(m_nX, m_nY, m_nX + m_nW, m_nY + m_nH)});
  const bool lineEnd = item->IsLineEnd();
  const int indent = item->GetIndent();
  const int gap = item->GetGap();
  m_Items.push_back(std::move(item));
  m_ContentControls.push_back(std::move(control));

  if (!lineEnd) {
    m_nX += m_nW;
    return;
  }
  // The next line starts from this item's indent, and its first item adds its own unless an X mode
  // sets the position outright.
  m_nX = indent;
  m_nY += m_nH;
  if (kind != kContentGroup) {
    // The group grows with each finished line. If a list's line ends at 54 and its gap is 6, the
    // panel reaches down to 60, where the next line begins.
    m_rcGroup.bottom = m_nY + gap;
    PlaceGroupPanel();
  }
  m_nY += gap;
}

void CDlgIpCamera::PlaceGroupPanel() {
  // Before the first group there is no panel to size.
  CWnd* panel = GetContentControl(m_nGroupIndex);
  if (!panel || !panel->GetSafeHwnd()) return;
  panel->SetWindowPos(&CWnd::wndBottom, m_rcGroup.left, m_rcGroup.top, m_rcGroup.Width(), m_rcGroup.Height(), 0);
}

// Uses the rectangle PlaceItem recorded, then shrinks the window to its text. The items beside it
// were placed by the recorded width and do not move. On failure the null entry in
// m_ContentControls stays.
void CDlgIpCamera::CreateLabel(int index) {
  const LayoutRow& row = m_Rows[static_cast<size_t>(index)];
  m_nX = row.rect.left;
  m_nY = row.rect.top;
  m_nW = row.rect.Width();
  m_nH = row.rect.Height();
  char text[kWebcamTextSize];
  m_Items[static_cast<size_t>(index)]->GetLabel(text, sizeof text);
  auto label = std::make_unique<CSkinStatic>();
  if (!label->Create(text, CRect(m_nX, m_nY, m_nX + m_nW, m_nY + m_nH), this,
                     kFirstContentId + static_cast<UINT>(index), FALSE, CSkinStatic::kTransparent,
                     CSkinStatic::kLeft)) {
    return;
  }
  label->SetFont(&m_ContentFont, TRUE);
  const CSize size = TextSize(text);
  m_nW = size.cx;
  m_nH = size.cy;
  label->SetWindowPos(nullptr, m_nX, m_nY, m_nW + kLabelSlack, m_nH, SWP_NOZORDER);
  m_ContentControls[static_cast<size_t>(index)] = std::move(label);
}

BOOL CDlgIpCamera::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  // A non-null pHandlerInfo means MFC is just looking for a handler, and code 0 is a button click,
  // so an action runs on real clicks alone. The message still goes on to the base class.
  if (!pHandlerInfo && nCode == 0 && nID >= kFirstContentId && nID < kFirstContentId + kRoutedItems) {
    const int index = static_cast<int>(nID - kFirstContentId);
    const CContentItem* item = GetItem(index);
    if (item && item->GetKind() == kContentButton) RunItemAction(index);
  }
  return CDlgPopup::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgIpCamera::EnablePageButtons(BOOL bEnable) {
  for (CSkinButton* button : {m_pCloseButton, m_pOkButton}) {
    if (button && button->GetSafeHwnd()) button->EnableWindow(bEnable);
  }
}

void CDlgIpCamera::RunItemAction(int index) {
  // The other content buttons stay enabled during an action, and a click on one can be dispatched
  // while the program is waited for; it is dropped here.
  if (m_bWaiting) return;
  char value[kWebcamTextSize];
  m_Items[static_cast<size_t>(index)]->GetValue(value, sizeof value, nullptr);
  CWnd* control = GetContentControl(index);
  if (control && control->GetSafeHwnd()) control->EnableWindow(FALSE);
  EnablePageButtons(FALSE);
  // OK, close and Escape wait until this is over: the sub-page or the
  // program's wait dispatches messages, and ending the page meanwhile
  // would destroy the control enabled again below.
  m_bWaiting = TRUE;
  // The token anywhere in the value opens the sub-page, and no program is started.
  if (std::strstr(value, kEventDialog)) {
    OpenVsSensorPage();
  } else {
    RunProgram(index);
  }
  m_bWaiting = FALSE;
  EnablePageButtons(TRUE);
  if (control && control->GetSafeHwnd()) control->EnableWindow(TRUE);
}

void CDlgIpCamera::OpenVsSensorPage() {
  auto* page = new CDlgVsSensor;
  page->SetCameraIndex(m_nChannel);
  page->DoModal();
  delete page;
}

// Replaces every occurrence: with channel 3, "view.exe $CHANNEL$" becomes "view.exe 3". The search
// resumes after the token, so inserted text is not scanned again.
std::string CDlgIpCamera::ExpandChannel(const std::string& line) const {
  const std::string channel = std::to_string(m_nChannel);
  const std::string token = kChannelToken;
  std::string out;
  size_t from = 0;
  for (size_t at; (at = line.find(token, from)) != std::string::npos; from = at + token.size()) {
    out.append(line, from, at - from);
    out += channel;
  }
  out.append(line, from, std::string::npos);
  return out;
}

std::string CDlgIpCamera::ExpandDirTokens(const std::string& line) {
  // The system folder wins over the Windows folder, which wins over the
  // current one; the text before the token is dropped.
  static const std::pair<const char*, UINT (*)(LPSTR, UINT)> kTokens[] = {
      {"$SYSDIR$", &GetSystemDirectory}, {"$WINDIR$", &GetWindowsDirectory}, {"$CURDIR$", &CurrentFolder}};
  for (const auto& [token, query] : kTokens) {
    const size_t at = line.find(token);
    if (at == std::string::npos) continue;
    // The first token found in table order ends the search, so one folder at most is put in;
    // "$SYSDIR$\view.exe 1" becomes the system folder followed by "\view.exe 1".
    return Folder(query) + line.substr(at + std::strlen(token));
  }
  return line;
}

// Gives the control's current state as text: an entry's number for a list (-1 with nothing
// selected), 1 or 0 for a check box, otherwise the window text. FALSE leaves text unset and means
// there is no value to use.
BOOL CDlgIpCamera::GetItemValue(int index, CString& text) const {
  const CContentItem* item = GetItem(index);
  CWnd* control = GetContentControl(index);
  if (!item || !HasControlValue(item->GetKind()) || !control || !control->GetSafeHwnd()) return FALSE;
  switch (item->GetKind()) {
    case kContentList: {
      auto* list = static_cast<CSkinCombo*>(control);
      const int selected = list->GetCurSel();
      const int number = selected < 0 ? -1 : static_cast<int>(list->GetItemData(selected));
      text.Format("%d", number);
      return TRUE;
    }
    case kContentCheck:
      text.Format("%d", control->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0);
      return TRUE;
    default:
      control->GetWindowText(text);
      return TRUE;
  }
}

// Cuts the line at each '$' and swaps a piece that equals an item's key for that item's current
// value. With 80 in the field keyed PORT, "view.exe $PORT$ /s" gives "view.exe 80 /s". Pieces
// without a match stay as they are, but the '$' signs are dropped throughout.
std::string CDlgIpCamera::ExpandItemRefs(const std::string& line) const {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t end = line.find('$', from);
    const std::string piece = line.substr(from, end == std::string::npos ? std::string::npos : end - from);
    std::string replaced = piece;
    if (!piece.empty()) {
      for (int i = 0; i < GetItemCount(); ++i) {
        char key[kWebcamTextSize];
        m_Items[static_cast<size_t>(i)]->GetKey(key, sizeof key);
        CString value;
        if (piece == key && GetItemValue(i, value)) {
          replaced = value.GetString();
          break;
        }
      }
    }
    out += replaced;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return out;
}

void CDlgIpCamera::SplitProgramLine(const std::string& line, std::string* program, std::string* parameters) {
  program->clear();
  parameters->clear();
  // The program ends three characters after the first dot, so blanks before the dot stay in its
  // path: "my view.exe 3" splits into "my view.exe" and " 3". Without a dot the first blank ends
  // it. The parameters keep their leading blank.
  const size_t dot = line.find('.');
  size_t blank;
  if (dot != std::string::npos) {
    *program = line.substr(0, std::min(line.size(), dot + 4));
    blank = line.find(' ', dot);
  } else {
    blank = line.find(' ');
    *program = line.substr(0, blank);
  }
  if (blank != std::string::npos) *parameters = line.substr(blank);
}

void CDlgIpCamera::RunProgram(int index) {
  char value[kWebcamTextSize];
  m_Items[static_cast<size_t>(index)]->GetValue(value, sizeof value, nullptr);
  // The order matters: ExpandItemRefs removes every '$', so the channel and folder tokens must be
  // replaced before it runs.
  const std::string line = ExpandItemRefs(ExpandDirTokens(ExpandChannel(value)));
  std::string program;
  std::string parameters;
  SplitProgramLine(line, &program, &parameters);

  SHELLEXECUTEINFO info{};
  info.cbSize = sizeof info;
  // Asks for the process handle, which is needed for the wait and must be closed here. A
  // successful start can still return no handle, and then there is nothing to wait for.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.hwnd = GetSafeHwnd();
  info.lpVerb = "open";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteEx(&info) || !info.hProcess) return;

  DWORD code = STILL_ACTIVE;
  // Messages are pumped between checks so that the page keeps painting while the program runs. On
  // quit or a failed wait the loop ends early; the program runs on and just the handle is closed.
  while (GetExitCodeProcess(info.hProcess, &code) && code == STILL_ACTIVE) {
    const dvr::PumpResult result = dvr::PumpUntilSignalled(info.hProcess, kProgramPollMs);
    if (result == dvr::PumpResult::kQuit || result == dvr::PumpResult::kFailed) break;
  }
  CloseHandle(info.hProcess);
}

void CDlgIpCamera::OnOK() {
  // Enter reaches OnOK without the button, so disabling the button is not enough to hold the page
  // open during an action.
  if (m_bWaiting) return;
  // The values replace the file once; a file that cannot be locked or
  // written keeps the page open on what the operator entered.
  dvr::ProfileWriteSession save(kContentSettingsFile);
  // The values are read from the controls, so this has to come before DestroyContents.
  if (save.active()) StoreValues();
  if (!save.active() || !save.Flush()) {
    AfxMessageBox(SkinText(camera_ids::kTextSettingsNotSaved));
    return;
  }
  DestroyContents();
  EndDialog(IDOK);
}

void CDlgIpCamera::StoreValues() {
  for (int i = 0; i < GetItemCount(); ++i) {
    CString text;
    if (!GetItemValue(i, text)) continue;
    // A list that shows no entry keeps the value stored before: writing
    // -1 would replace a value the list merely does not offer.
    if (m_Items[static_cast<size_t>(i)]->GetKind() == kContentList &&
        static_cast<CSkinCombo*>(GetContentControl(i))->GetCurSel() < 0) {
      continue;
    }
    // Longer text is cut to its first 254 characters before it is stored.
    if (text.GetLength() > kMaxStoredText) text = text.Left(kMaxStoredText);
    m_Items[static_cast<size_t>(i)]->StoreValue(text);
  }
}

void CDlgIpCamera::OnCancel() {
  // Escape arrives here as well as the close button; nothing is stored on this path.
  if (m_bWaiting) return;
  DestroyContents();
  EndDialog(IDCANCEL);
}

void CDlgIpCamera::OnOkClicked() { OnOK(); }

void CDlgIpCamera::DestroyContents() {
  // The group panels were handed pointers into m_GroupCaptions, so the controls go before those
  // strings.
  m_ContentControls.clear();
  m_GroupCaptions.clear();
  m_Items.clear();
  m_Rows.clear();
}

