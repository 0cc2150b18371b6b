// The users page: its controls, opening, the list and the edit record's
// display. Add, Modify, Delete and storing are in dlg_user_actions.cpp.
#include "setup/system/dlg_user.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/system/dlg_channel_select.h"
#include "setup/system/user_page_text.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"
#include "setup/system/user_tmp_file.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// The initializer does the registering, before main runs, so that the page factory can make this
// page by its type. The flag itself is not read, hence maybe_unused.
[[maybe_unused]] const bool registeredUser = RegisterPageMaker<CDlgUser>(kPageTypeUser);

// The three level radios are made with this one group, so that ticking one clears the others.
constexpr int kLevelGroup = 7020;
// nRight1 .. nRight7.
constexpr UINT kRightIds[7] = {kUserRight1Id, kUserRight2Id, kUserRight3Id, kUserRight4Id,
                               kUserRight5Id, kUserRight6Id, kUserRight7Id};
// Runs parallel to kRightIds, m_pRights and the rights of the record: one index means the same
// right in all four. A change of order has to be made in each.
constexpr UINT kRightTexts[7] = {195, 196, 695, 197, 198, 199, 356};
// Index and level are the same number: 0 admin, 1 user, 2 guest. OnLevel gets the level by
// subtracting kUserAdminId, so the ids must stay consecutive and in this order.
constexpr UINT kLevelIds[3] = {kUserAdminId, kUserUserId, kUserGuestId};
constexpr UINT kLevelTexts[3] = {191, 192, 193};
constexpr UINT kPanelIds[4] = {7001, 7002, 7003, 7004};
constexpr UINT kPanelTexts[4] = {186, 190, 203, 194};
constexpr UINT kLabelIds[6] = {7005, 7006, 7007, 7008, 7028, 7032};
constexpr UINT kLabelTexts[6] = {187, 188, 189, 161, 456, 456};
// In the order in which UserColumnText numbers its columns. WriteRow fills the cells by the same
// index, so both have to change together.
constexpr UINT kColumnTexts[kUserColumns] = {204, 205, 451, 206, 209, 357, 207, 208, 210, 595, 696};

const char* UserText(int id) { return Vizedod_54(id, kSkinSet); }

// The page's own kinds of control (a kHook row's `own`): its edits, plain
// or filtered, the level radios and the user list.
enum UserOwnKind { kPlainEdit = 1, kFilteredEdit, kLevelRadio, kUserList };

// An edit of the page's own kind at the skin's rectangle of `id`, of the
// row's style.
CWnd* MakeEdit(const ControlSpec& row, CWnd* parent) {
  // Takes the skin's own font for this id if there is one, otherwise the parent's, and otherwise
  // leaves the edit as it was created. A failed Create skips the font.
  const UINT id = row.id;
  SkinSequence skin(EngineSkin(kPageSkinSet));
  CSkinEdit* slot = nullptr;
  FillSkinSlot(skin, slot, id, [&](CSkinEdit& edit) {
    if (!edit.Create(row.style, skin.Rect(id), parent, id, row.own == kFilteredEdit ? 1 : 0)) return;
    LOGFONT font{};
    if (skin.SkinFont(id, &font)) {
      edit.SetFontIndirect(&font, TRUE);
    } else if (CFont* parentFont = SkinSequence::ParentFont(parent)) {
      edit.SetFont(parentFont, TRUE);
    }
  });
  return slot;
}

// Sixteen characters are enough for any 32-bit int: the longest, -2147483648, takes 11 and the
// terminator.
void SetNumber(CWnd* control, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  SetTextOf(control, text);
}

}  // namespace

// The right boxes go through range entries because those hand the control's id to the handler,
// which one OnRightBox needs to tell them apart. Right 3 gets a range of its own, next to the one
// from the default box to right 4.
BEGIN_MESSAGE_MAP(CDlgUser, CDlgPage)
  ON_WM_DESTROY()
  ON_BN_CLICKED(kPageOkId, &CDlgUser::OnOK)
  ON_BN_CLICKED(kPageKeyboardId, &CDlgUser::OnKeyboardButton)
  ON_BN_CLICKED(kPageApplyId, &CDlgUser::OnApply)
  ON_EN_CHANGE(kUserIdEditId, &CDlgUser::OnIdChange)
  ON_EN_CHANGE(kUserValue1Id, &CDlgUser::OnValue1Change)
  ON_EN_CHANGE(kUserValue2Id, &CDlgUser::OnValue2Change)
  ON_BN_CLICKED(kUserValue2SwitchId, &CDlgUser::OnValue2Switch)
  ON_CONTROL_RANGE(BN_CLICKED, kUserDefaultId, kUserRight4Id, &CDlgUser::OnRightBox)
  ON_CONTROL_RANGE(BN_CLICKED, kUserRight3Id, kUserRight3Id, &CDlgUser::OnRightBox)
  ON_CONTROL_RANGE(BN_CLICKED, kUserAdminId, kUserGuestId, &CDlgUser::OnLevel)
  ON_BN_CLICKED(kUserChannelButtonId, &CDlgUser::OnSelectChannels)
  ON_BN_CLICKED(kUserAddId, &CDlgUser::OnAdd)
  ON_BN_CLICKED(kUserModifyId, &CDlgUser::OnModify)
  ON_BN_CLICKED(kUserDeleteId, &CDlgUser::OnDelete)
END_MESSAGE_MAP()

CDlgUser::CDlgUser(CWnd* pParent) : CDlgPage(pParent, kIgnoresEndKeys) {}

// OnDestroy does the same, so DestroyControls has to bear being called twice. Here it covers a
// page whose window was never made.
CDlgUser::~CDlgUser() { DestroyControls(); }

// The order matters: the users and the admin flag are read first because the display depends on
// them, and the controls must exist before the columns, the modes and the record can be shown.
// FillList sets the button mode once more, so OfferAdd has to follow it or Add would be disabled
// again.
BOOL CDlgUser::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  TakePageSkin();
  LoadUsers();
  m_nAdminPw = m_ConfigData.GetAdminPw();
  CreateControls();
  ShowTitle();
  InsertColumns();
  SetButtonMode(m_nUserCount > 0 ? 2 : 3);
  LoadEditRecord(m_nUserCount > 0 ? &m_pUsers[0] : nullptr);
  ShowEditRecord(0);
  FillList();
  // An empty list has no row to click: the page opens ready for the first
  // user instead of with every field locked.
  if (m_nUserCount == 0 && CanEdit()) OfferAdd();
  return TRUE;
}

// Local setup may always edit. Remote setup may do so only after its user file was read in full.
BOOL CDlgUser::CanEdit() const { return theApp.m_nProgramMode != kModeRemoteSetup || m_bRemoteLoaded; }

// Shows a blank record with Add as the one enabled action. The 1 given to ShowEditRecord is not a
// row: anything but 0 unlocks the id and password fields.
void CDlgUser::OfferAdd() {
  LoadEditRecord(nullptr);
  SetButtonMode(1);
  ShowEditRecord(1);
}

// m_pUsers ends up pointing either to the page's own m_Remote or to the list held by m_ConfigData.
// It is a view and not a copy, so a write through it changes that list directly.
void CDlgUser::LoadUsers() {
  if (theApp.m_nProgramMode == kModeRemoteSetup) {
    // The list stays empty and unstorable unless the whole file was read.
    m_pUsers = m_Remote;
    m_nUserCount = 0;
    int count = 0;
    if (ReadUserTmp(theApp.m_strUserTmpPath.GetString(), theApp.m_nRemoteChannelMode.load(), m_Remote, &count)) {
      m_nUserCount = count;
      m_bRemoteLoaded = TRUE;
    }
    return;
  }
  // The list is loaded first and its address taken afterwards. The snapshot then holds the state
  // as loaded.
  m_nUserCount = m_ConfigData.LoadUserList(theApp.m_nChannelCount);
  m_pUsers = m_ConfigData.GetUserList();
  TakeSnapshot();
}

void CDlgUser::TakeSnapshot() {
  // Copies the whole table and not just the rows in use, so m_pUsers must point to at least as
  // many records as m_Snapshot holds.
  std::memcpy(m_Snapshot, m_pUsers, sizeof m_Snapshot);
  m_nSnapshotCount = m_nUserCount;
}

void CDlgUser::ShowTitle() {
  CWnd* title = GetTitle();
  // Inside the main setup frame the frame's text line carries the title.
  if (theApp.m_nStartSection != 0 && GetParent()) title = GetParent()->GetDlgItem(kFrameStatusTextId);
  SetTextOf(title, UserText(kTextUsersTitle));
}

void CDlgUser::CreateControls() {
  CDlgPage::CreateControls();
  SkinSequence skin(EngineSkin(kPageSkinSet));
  skin.PagePicture();
  CGdiHolder holder;
  using Type = ControlType;
  // Makes the rows of type kHook, choosing by the row's own kind; whatever is neither radio nor
  // list becomes an edit. It holds skin and holder by reference, so it may only be used during
  // this call.
  const ControlHook own = [&](const ControlSpec& row) -> CWnd* {
    switch (row.own) {
      case kLevelRadio: return MakeSkinRadio(skin, row.id, row.textId, this, kLevelGroup);
      case kUserList: {
        CSkinList* list = nullptr;
        holder.CreateSkinList(list, kUserListId, this);
        // The holder's font dies with it: the page keeps its own copy.
        LOGFONT font{};
        // The font is created once and kept. If it already has a handle, that one is used again.
        if (list && list->GetSafeHwnd() && skin.SkinFont(kUserListId, &font) &&
            (m_ListFont.GetSafeHandle() || m_ListFont.CreateFontIndirect(&font))) {
          list->SetFont(&m_ListFont, TRUE);
        }
        return list;
      }
      default: return MakeEdit(row, this);
    }
  };
  // Each row names the slot that receives its control. The rights do not stand in index order
  // here, so the id, the text and the slot of a row must be kept on the same index.
  m_Controls.Build(
      {{kPageOkId, Type::kImageButton, 0, {}, m_pOk},
       {kPageKeyboardId, Type::kImageButton, 0, {}, m_pKeyboard},
       {kPageApplyId, Type::kImageButton, 0, {}, m_pApply},
       {kUserIdEditId, Type::kHook, 0, {}, m_pIdEdit, ES_AUTOHSCROLL, kFilteredEdit},
       {kUserPasswordId, Type::kHook, 0, {}, m_pPassword, ES_AUTOHSCROLL | ES_PASSWORD, kFilteredEdit},
       {kUserConfirmId, Type::kHook, 0, {}, m_pConfirm, ES_AUTOHSCROLL | ES_PASSWORD, kPlainEdit},
       {kUserChannelsId, Type::kHook, 0, {}, m_pChannels, ES_READONLY, kPlainEdit},
       {kUserValue1Id, Type::kHook, 0, {}, m_pValue1, ES_NUMBER, kPlainEdit},
       {kUserValue2Id, Type::kHook, 0, {}, m_pValue2, ES_NUMBER, kPlainEdit},
       {kUserDefaultId, Type::kCheck, 450, {}, m_pDefault},
       {kUserRight1Id, Type::kCheck, kRightTexts[0], {}, m_pRights[0]},
       {kUserRight6Id, Type::kCheck, kRightTexts[5], {}, m_pRights[5]},
       {kUserRight5Id, Type::kCheck, kRightTexts[4], {}, m_pRights[4]},
       {kUserRight2Id, Type::kCheck, kRightTexts[1], {}, m_pRights[1]},
       {kUserRight7Id, Type::kCheck, kRightTexts[6], {}, m_pRights[6]},
       {kUserRight4Id, Type::kCheck, kRightTexts[3], {}, m_pRights[3]},
       {kUserValue2SwitchId, Type::kCheck, 594, {}, m_pValue2Switch},
       {kUserRight3Id, Type::kCheck, kRightTexts[2], {}, m_pRights[2]},
       {kLevelIds[0], Type::kHook, kLevelTexts[0], {}, m_pLevels[0], 0, kLevelRadio},
       {kLevelIds[1], Type::kHook, kLevelTexts[1], {}, m_pLevels[1], 0, kLevelRadio},
       {kLevelIds[2], Type::kHook, kLevelTexts[2], {}, m_pLevels[2], 0, kLevelRadio},
       {kUserChannelButtonId, Type::kButton, 362, {}, m_pChannelButton},
       {kUserAddId, Type::kButton, 225, {}, m_pAdd},
       {kUserModifyId, Type::kButton, 320, {}, m_pModify},
       {kUserDeleteId, Type::kButton, 226, {}, m_pDelete},
       {kUserListId, Type::kHook, 0, {}, m_pList, 0, kUserList}},
      holder, this, own);
  // The labels stand on the panels: made first, they stay above them.
  for (int i = 0; i < 6; ++i) m_Controls.Build({kLabelIds[i], Type::kStatic, kLabelTexts[i], {}, m_pLabels[i]}, holder, this);
  for (int i = 0; i < 4; ++i) m_Controls.Build({kPanelIds[i], Type::kPanel, kPanelTexts[i], {}, m_pPanels[i]}, holder, this);
}

void CDlgUser::OnDestroy() {
  // The base class handles the message first, then the control objects are released.
  CDialog::OnDestroy();
  DestroyControls();
}

void CDlgUser::InsertColumns() {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  // The columns share the list's width: wider, the list scrolls sideways
  // and the last headings show only in part. The user's name, first,
  // takes what the even share leaves over.
  CRect client;
  // With 11 columns and a width of 780 the share is 70, and the first column gets 780 - 700 = 80.
  // The lower bound of 1 keeps a very narrow list from getting columns of width 0 or less.
  m_pList->GetClientRect(&client);
  const int share = std::max(1, client.Width() / kUserColumns);
  const int first = std::max(share, client.Width() - share * (kUserColumns - 1));
  for (int c = 0; c < kUserColumns; ++c) {
    m_pList->InsertColumn(c, UserText(kColumnTexts[c]), LVCFMT_CENTER, c == 0 ? first : share);
  }
}

// Only sets texts, so the row must already have been inserted.
void CDlgUser::WriteRow(int nRow, const USERREC& user) {
  if (!m_pList || !m_pList->GetSafeHwnd()) return;
  for (int c = 0; c < kUserColumns; ++c) m_pList->SetItemText(nRow, c, UserColumnText(user, c).c_str());
}

// Rebuilds the list from m_pUsers, so that row and array index are the same number, on which
// OnClickList relies. The first row ends up selected. The button mode is set even if there is no
// list control.
void CDlgUser::FillList() {
  if (m_pList && m_pList->GetSafeHwnd()) {
    m_pList->DeleteAllItems();
    for (int i = 0; i < m_nUserCount; ++i) {
      m_pList->InsertItem(i, "");
      WriteRow(i, m_pUsers[i]);
    }
    m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  SetButtonMode(m_nAdminPw ? 4 : 3);
}

// Mode 1 enables Add, 2 enables Modify and Delete, 4 enables Modify alone, and 3 none of them. Add
// and Delete are thus never enabled together.
void CDlgUser::SetButtonMode(int nMode) {
  m_nButtonMode = nMode;
  EnableControl(m_pAdd, nMode == 1);
  EnableControl(m_pModify, nMode == 2 || nMode == 4);
  EnableControl(m_pDelete, nMode == 2);
}

// Gives -1 both when nothing is selected and when the list does not exist.
int CDlgUser::SelectedRow() const {
  if (!m_pList || !m_pList->GetSafeHwnd()) return -1;
  return m_pList->GetNextItem(-1, LVNI_SELECTED);
}

// Works on a copy, so typing does not touch the list. The second value is also remembered apart,
// so that its switch can bring the number back after it was turned off.
void CDlgUser::LoadEditRecord(const USERREC* pUser) {
  if (pUser) {
    m_Edit = *pUser;
    m_nRememberedValue2 = pUser->carried2;
    return;
  }
  m_Edit = BlankUserRecord(theApp.m_nChannelCount);
}

// Fills the fields from m_Edit and sets what may be changed. Index 0 stands for the first user:
// the id is locked, and the password opens only with the admin flag.
void CDlgUser::ShowEditRecord(int nIndex) {
  SetTextOf(m_pIdEdit, m_Edit.id);
  EnableControl(m_pIdEdit, nIndex != 0);
  SetTextOf(m_pPassword, m_Edit.password);
  SetTextOf(m_pConfirm, m_Edit.password);
  EnableControl(m_pPassword, nIndex != 0 || m_nAdminPw);
  EnableControl(m_pConfirm, nIndex != 0 || m_nAdminPw);
  SetTicked(m_pDefault, m_Edit.isDefault != 0);
  // The default user's box is disabled, so the mark cannot be taken away there, only given to
  // another user.
  EnableControl(m_pDefault, m_Edit.isDefault == 0);
  const int level = m_Edit.rights[kLevelSlot];
  for (int i = 0; i < 3; ++i) SetTicked(m_pLevels[i], level == i);
  const BOOL admin = level == 0;
  const BOOL guest = level == 2;
  // Rights 1 and 6 are open to an admin alone, rights 2, 5 and 7 to all but guests. Rights 3 and 4
  // are not locked by the level.
  EnableControl(m_pRights[0], admin);
  EnableControl(m_pRights[5], admin);
  EnableControl(m_pRights[4], !guest);
  EnableControl(m_pRights[1], !guest);
  EnableControl(m_pRights[6], !guest);
  EnableControl(m_pValue2Switch, !admin);
  for (int i = 0; i < 7; ++i) SetTicked(m_pRights[i], m_Edit.rights[i] == 1);
  // The first value belongs to right 4 and can be edited only while that right is given.
  EnableControl(m_pValue1, m_Edit.rights[3] != 0);
  SetNumber(m_pValue1, m_Edit.carried1);
  SetTicked(m_pValue2Switch, m_Edit.carried2 != 0);
  EnableControl(m_pValue2, m_Edit.carried2 != 0);
  SetNumber(m_pValue2, m_Edit.carried2);
  ShowChannels();
  EnableControl(m_pChannelButton, !admin);
}

void CDlgUser::ShowChannels() {
  SetTextOf(m_pChannels, ChannelSummary(m_Edit.channels, theApp.m_nChannelCount, UserText(kTextAllChannels)).c_str());
}

// The click is handled first, and the message still goes on to the base class, whose result is
// returned.
BOOL CDlgUser::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kUserListId) && header->code == NM_CLICK) OnClickList();
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgUser::OnClickList() {
  const int row = SelectedRow();
  // A click beside the rows gives -1 and is taken as the wish to add a user.
  if (row < 0 || row >= m_nUserCount) {
    // Already adding: what was typed for the new user stays.
    if (m_nButtonMode == 1 && m_pIdEdit && m_pIdEdit->IsWindowEnabled()) return;
    OfferAdd();
    return;
  }
  LoadEditRecord(&m_pUsers[row]);
  // An admin in the first row can never be deleted here: the mode is 4 or 3, and both leave Delete
  // disabled. A first user of another level falls through to mode 2.
  if (row == 0 && m_pUsers[0].rights[kLevelSlot] == 0) {
    SetButtonMode(m_nAdminPw ? 4 : 3);
    ShowEditRecord(0);
    return;
  }
  SetButtonMode(2);
  ShowEditRecord(row);
}

void CDlgUser::OnIdChange() {
  if (!m_pIdEdit) return;
  CString text;
  m_pIdEdit->GetWindowText(text);
  // Zeroed whole: Modify compares records byte for byte.
  std::memset(m_Edit.id, 0, sizeof m_Edit.id);
  // Keeps at most 29 characters, and the size argument bounds the write in addition.
  std::snprintf(m_Edit.id, sizeof m_Edit.id, "%.29s", text.GetString());
}

void CDlgUser::OnValue1Change() {
  if (!m_pValue1) return;
  CString text;
  m_pValue1->GetWindowText(text);
  // An empty field gives 0.
  m_Edit.carried1 = std::atoi(text.GetString());
}

void CDlgUser::OnValue2Change() {
  if (!m_pValue2) return;
  CString text;
  m_pValue2->GetWindowText(text);
  // The message appears from the first digit too many, and the number is then taken from the
  // shortened text.
  if (text.GetLength() >= kValue2Digits + 1) {
    AfxMessageBox(FormatSkinText(UserText(kTextTooLong), kValue2Digits).GetString(), MB_OK);
    text = text.Left(kValue2Digits);
  }
  m_Edit.carried2 = std::atoi(text.GetString());
}

void CDlgUser::OnValue2Switch() { ShowValue2(IsTicked(m_pValue2Switch)); }

// Turning it on brings back the number remembered from the loaded user. Turning it off locks the
// field and shows 0.
void CDlgUser::ShowValue2(BOOL bOn) {
  EnableControl(m_pValue2, bOn);
  if (bOn) {
    SetNumber(m_pValue2, m_nRememberedValue2);
  } else {
    SetTextOf(m_pValue2, "0");
  }
}

// Reads the box's state after the click and stores it in the record. The default box is not among
// the rights, so it returns early.
void CDlgUser::OnRightBox(UINT nId) {
  CWnd* box = GetControl(nId);
  const int ticked = IsTicked(box) ? 1 : 0;
  if (nId == kUserDefaultId) {
    m_Edit.isDefault = ticked;
    return;
  }
  for (int i = 0; i < 7; ++i) {
    if (nId == kRightIds[i]) m_Edit.rights[i] = ticked;
  }
  if (nId == kUserRight4Id) EnableControl(m_pValue1, ticked);
}

// Choosing a level resets the rights to that level's standard set instead of keeping single ticks.
// For a guest, level 2, both helpers are 0, so every right but 4 is cleared.
void CDlgUser::OnLevel(UINT nId) {
  const int level = static_cast<int>(nId - kUserAdminId);
  // Ignores ids outside the three levels and a radio that is not ticked, so a level that was just
  // left does not reset anything.
  if (level < 0 || level > 2 || !IsTicked(m_pLevels[level])) return;
  const int admin = level == 0 ? 1 : 0;
  const int notGuest = level != 2 ? 1 : 0;
  m_Edit.rights[0] = admin;  // nRight1
  m_Edit.rights[5] = admin;  // nRight6
  m_Edit.rights[4] = notGuest;
  m_Edit.rights[1] = notGuest;
  m_Edit.rights[6] = notGuest;
  m_Edit.rights[2] = admin;  // nRight3
  m_Edit.rights[3] = 1;      // nRight4
  m_Edit.rights[kLevelSlot] = level;
  for (int i : {0, 5}) EnableControl(m_pRights[i], admin);
  for (int i : {4, 1, 6}) EnableControl(m_pRights[i], notGuest);
  for (int i = 0; i < 7; ++i) SetTicked(m_pRights[i], m_Edit.rights[i] == 1);
  EnableControl(m_pValue1, TRUE);
  // A new level starts with all channels allowed, whatever was selected before. The second bound
  // keeps the loop inside the record's array.
  for (int n = 0; n < theApp.m_nChannelCount && n < kUserChannels; ++n) m_Edit.channels[n] = 1;
  ShowChannels();
  EnableControl(m_pChannelButton, !admin);
  // An admin has no second value: the switch is cleared and locked, and the record's number is set
  // to 0.
  if (admin) {
    SetTicked(m_pValue2Switch, FALSE);
    EnableControl(m_pValue2Switch, FALSE);
    ShowValue2(FALSE);
    m_Edit.carried2 = 0;
    return;
  }
  EnableControl(m_pValue2Switch, TRUE);
  SetTicked(m_pValue2Switch, m_Edit.carried2 != 0);
  ShowValue2(m_Edit.carried2 != 0);
}

// The popup is handed the channels of m_Edit itself, so the summary is shown anew whatever DoModal
// returns. The local counter is passed by address and has to outlive that call.
void CDlgUser::OnSelectChannels() {
  auto* popup = new CDlgChannelSelect;
  int selected = 0;
  popup->SetChannelCount(theApp.m_nChannelCount);
  popup->SetSelection(&selected, m_Edit.channels);
  popup->DoModal();
  ShowChannels();
  delete popup;
}

void CDlgUser::Tell(int nTextId) { AfxMessageBox(UserText(nTextId), MB_OK); }
