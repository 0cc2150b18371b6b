/*
 * Lets the operator tick channels in a popup that sizes itself to their number, with the boxes in
 * rows of four. The caller sets the channel count and the selection pointers before opening it,
 * since the start of the dialog derives the size, the controls and the first ticks from them.
 * Tick-all and clear-all change only the boxes; the caller's flags and count are written when OK
 * is pressed.
 */
#include "setup/system/dlg_channel_select.h"

#include <algorithm>
#include <iterator>

#include "setup/controls/gdi_holder.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/core/skin_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// Used for the row count, the window width and the place of each box, so these stay in step when
// it changes.
constexpr int kColumns = 4;
// Fixed size for a popup without channels, which has no rows to measure.
constexpr int kEmptyWidth = 394;
constexpr int kEmptyHeight = 82;
constexpr int kBoxOrigin = 20;
constexpr int kBoxGapX = 2;
constexpr int kBoxGapY = 8;
constexpr int kPanelInset = 11;
constexpr int kButtonGap = 2;
constexpr int kButtonBottomGap = 8;

CRect SkinRect(SkinSequence& skin, int id) { return skin.Rect(static_cast<UINT>(id)); }

}  // namespace

// The boxes have no entries here; their state is read when OK stores the selection.
BEGIN_MESSAGE_MAP(CDlgChannelSelect, CSkinPopup)
  ON_BN_CLICKED(kChannelCloseId, &CDlgChannelSelect::OnCloseButton)
  ON_BN_CLICKED(kChannelOkId, &CDlgChannelSelect::OnSave)
  ON_BN_CLICKED(kChannelClearId, &CDlgChannelSelect::OnClearAll)
  ON_BN_CLICKED(kChannelTickAllId, &CDlgChannelSelect::OnSelectAll)
END_MESSAGE_MAP()

CDlgChannelSelect::CDlgChannelSelect() : CSkinPopup(nullptr, kDragsByBody | kIgnoresEndKeys) {}

// Done here because this class's own control pointers are gone by the time a base class destructor
// runs.
CDlgChannelSelect::~CDlgChannelSelect() { DestroyControls(); }

void CDlgChannelSelect::SetChannelCount(int nCount) {
  // Beyond 32 there would be boxes the popup does not have, and flags it
  // would index past.
  m_nChannelCount = std::clamp(nCount, 0, kMaxSelectChannels);
}

// Keeps the pointers, not copies, so both targets must outlive the popup. The flag array needs an
// entry for each channel; either pointer may be null.
void CDlgChannelSelect::SetSelection(int* pSelectedCount, int* pFlags) {
  m_pSelectedCount = pSelectedCount;
  m_pFlags = pFlags;
}

// Channels count from 1, the array from 0. A number outside 1 to 32 gives null.
CSkinButton* CDlgChannelSelect::GetBox(int nChannel) const {
  return nChannel >= 1 && nChannel <= kMaxSelectChannels ? m_pBoxes[nChannel - 1] : nullptr;
}

CSkinButton* CDlgChannelSelect::GetButton(UINT nId) const {
  switch (nId) {
    case kChannelCloseId: return m_pCloseButton;
    case kChannelOkId: return m_pOkButton;
    case kChannelClearId: return m_pClearButton;
    case kChannelTickAllId: return m_pSelectAllButton;
    default: return nullptr;
  }
}

BOOL CDlgChannelSelect::OnInitDialog() {
  CDlgPopup::OnInitDialog();
  // Rounds up to whole rows: 5 channels give (5 + 3) / 4 = 2, and 0 channels give 0.
  m_nRowCount = (m_nChannelCount + kColumns - 1) / kColumns;
  SkinSequence skin(EngineSkin(kSkinSet));
  const CRect cell = SkinRect(skin, kChannelCellId);
  const CRect button = SkinRect(skin, kChannelCloseId);
  if (m_nRowCount == 0) {
    SetWindowPos(nullptr, 0, 0, kEmptyWidth, kEmptyHeight, SWP_NOMOVE | SWP_NOZORDER);
  } else {
    // The 46 is the left margin of 20 and three gaps of 2 between the boxes, which leaves 20 at
    // the right.
    SetWindowPos(nullptr, 0, 0, kColumns * cell.Width() + 46,
                 button.Height() + m_nRowCount * (cell.Height() + kBoxGapY) + 37, SWP_NOMOVE | SWP_NOZORDER);
  }
  // The order matters: the layout reads the client area, so the window has its final size by now,
  // and the ticks need boxes to go on.
  CreateControls();
  ShowSelection();
  return TRUE;
}

void CDlgChannelSelect::CreateControls() {
  using Type = ControlType;
  SkinnedBuild build(kSkinSet);
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  const int H = client.Height();
  const CRect cell = SkinRect(build.skin, kChannelCellId);
  const int w = cell.Width();
  const int h = cell.Height();

  // Every control stands where the popup's size puts it, not at its skin
  // rectangle: the boxes in rows of four, the frame around them, the
  // buttons along the bottom.
  enum Own { kBox = 1, kFrame, kBottomButton };
  CString name;
  CRect frame;
  CRect places[4];
  constexpr int kButtonIds[4] = {kChannelCloseId, kChannelOkId, kChannelClearId, kChannelTickAllId};
  // Captures by reference, so the caption name must be set before the boxes are built, and the
  // frame and button places before the second Build.
  const ControlHook place = [&](const ControlSpec& row) -> CWnd* {
    if (row.own == kBox) {
      // Box ids follow directly after the tick-all id, so n is the channel number. Channel 6 lands
      // in column 1, row 1: left 20 + (w + 2), top 20 + (h + 8).
      const int n = static_cast<int>(row.id) - kChannelTickAllId;
      const int left = kBoxOrigin + (n - 1) % kColumns * (w + kBoxGapX);
      const int top = kBoxOrigin + (n - 1) / kColumns * (h + kBoxGapY);
      CString caption;
      caption.Format("%s %d", name.GetString(), n);
      return MakeCheckBox(build.skin, row.id, SkinKind::kCheck, caption, CRect(left, top, left + w, top + h), this,
                          kChannelCellId);
    }
    if (row.own == kFrame) return MakePanel(build.skin, row.id, frame, this);
    // A bottom button's id must be listed in kButtonIds; otherwise the search yields 4 and reads
    // past the places.
    const int i = static_cast<int>(std::find(std::begin(kButtonIds), std::end(kButtonIds), row.id) - kButtonIds);
    return MakePushButton(build.skin, row.id, build.skin.Text(row.textId), places[i], this, row.id);
  };

  if (m_nRowCount >= 1) {
    name = build.skin.Text(kTextChannel);
    for (int n = 1; n <= m_nChannelCount; ++n) {
      m_Controls.Build({static_cast<UINT>(kChannelTickAllId + n), Type::kHook, 0, {}, m_pBoxes[n - 1], 0, kBox},
                       build.holder, this, place);
    }
  }

  const int buttonsHeight = SkinRect(build.skin, kChannelCloseId).Height();
  // Where the client area has the size asked for, the frame leaves 9 pixels below the last box, as
  // it does above the first (20 - 11).
  frame = CRect(kPanelInset, kPanelInset, W - kPanelInset, H - buttonsHeight - 16);
  // Right to left along the bottom, each 2 pixels left of the one before.
  int right = W - kPanelInset;
  // The close button comes first and so stands rightmost. If it is 60 wide, the next one ends at W
  // - 11 - 60 - 2 = W - 73.
  for (int i = 0; i < 4; ++i) {
    const CRect size = SkinRect(build.skin, kButtonIds[i]);
    places[i] = CRect(right - size.Width(), H - kButtonBottomGap - size.Height(), right, H - kButtonBottomGap);
    right = places[i].left - kButtonGap;
  }
  m_Controls.Build({{kChannelPanelId, Type::kHook, 0, {}, m_pPanel, 0, kFrame},
                    {kChannelCloseId, Type::kHook, kTextClose, {}, m_pCloseButton, 0, kBottomButton},
                    {kChannelOkId, Type::kHook, kTextOk, {}, m_pOkButton, 0, kBottomButton},
                    {kChannelClearId, Type::kHook, kTextClearAll, {}, m_pClearButton, 0, kBottomButton},
                    {kChannelTickAllId, Type::kHook, kTextTickAll, {}, m_pSelectAllButton, 0, kBottomButton}},
                   build.holder, this, place);

  TakeBackground(kChannelBackgroundId);
}

void CDlgChannelSelect::ShowSelection() {
  if (!m_pFlags) return;
  // Only a flag of exactly 1 ticks its box; other values count as not chosen.
  for (int n = 1; n <= m_nChannelCount; ++n) SetTicked(m_pBoxes[n - 1], m_pFlags[n - 1] == 1);
}

void CDlgChannelSelect::TickAll(BOOL bTick) {
  for (int n = 1; n <= m_nChannelCount; ++n) SetTicked(m_pBoxes[n - 1], bTick);
}

void CDlgChannelSelect::OnSelectAll() { TickAll(TRUE); }

void CDlgChannelSelect::OnClearAll() { TickAll(FALSE); }

// Stores the boxes as 1 or 0 and counts them afresh: with boxes 1 and 3 of 4 ticked the flags
// become 1, 0, 1, 0 and the count 2. Flags beyond the channel count keep their values.
void CDlgChannelSelect::OnSave() {
  int ticked = 0;
  for (int n = 1; n <= m_nChannelCount; ++n) {
    const BOOL on = IsTicked(m_pBoxes[n - 1]);
    if (m_pFlags) m_pFlags[n - 1] = on ? 1 : 0;
    ticked += on ? 1 : 0;
  }
  if (m_pSelectedCount) *m_pSelectedCount = ticked;
  EndDialog(IDOK);
}
