/*
 * Builds and runs the dialog page that lists the usable drives and shows one drive's figures in
 * labels, a spin and a gauge. Opening creates the skinned controls, scans the drives into
 * m_DiskInfo and fills the list; m_RowRecords then ties each list row to its index in
 * m_DiskInfo.m_Drives, and row and detail code goes through RowDrive to reach a record. Clicks and
 * spin changes arrive in OnNotify and update the details or the gauge. Controls are looked up by
 * id at each use and may be null. Closing saves the day limit before the controls are destroyed.
 */
#include "setup/system/dlg_disk.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "outside/vizedod/ordinals.h"
#include "setup/controls/gdi_holder.h"
#include "setup/controls/num_spin_edit.h"
#include "setup/controls/round_gauge.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_progress.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/skin_ids.h"
#include "setup/core/windows/page_factory.h"
#include "setup/core/windows/skin_text_format.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/system/system_ids.h"

using namespace corvane::system;
using namespace corvane::controls;

namespace {

// Exists for its side effect: the initialiser runs while the program's statics are set up, so the
// page type is registered before any code asks for it.
const bool registeredDisk = RegisterPageMaker<CDlgDisk>(kPageTypeDisk);

constexpr int kSpinStates = 4;

using Type = ControlType;

// The page's own kinds of control (a kHook row's `own`): the gauge, the
// spin, the schedule list, the progress bar, and its statics, centred in
// the skin's colours of their id (a value on its own background, the
// status with a border).
enum DiskOwnKind { kGauge = 1, kSpin, kDriveList, kProgress, kLabel, kValue, kStatus };

// The list's columns: heading text and width, all centred.
constexpr std::pair<int, int> kDiskColumns[] = {{268, 100}, {269, 150}, {270, 150}, {271, 120}, {272, 120}, {273, 150}};

// used x 100 / total in whole percent; 0 for an empty drive.
int Percent(int64_t used, int64_t total) {
  // Also keeps the division below from dividing by zero.
  if (total <= 0) return 0;
  // Multiplies before dividing so that the fraction is not lost, and truncates: 750 of 2000 gives
  // 75000 / 2000 = 37. The result may pass 100 when used exceeds total, as it can for planned
  // volumes; the clamp only keeps it within an int.
  return static_cast<int>(std::clamp<int64_t>(used * 100 / total, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// A centred static in the skin's colours of its id.
void BuildStatic(SkinSequence& sequence, CSkinStatic*& slot, UINT id, UINT textId, BOOL border, int mode,
                 CWnd* parent) {
  FillSkinSlot(sequence, slot, id, [&](CSkinStatic& label) {
    // Black for both if the skin sets no colours for this id.
    COLORREF text = 0;
    COLORREF back = 0;
    sequence.Skin().GetColors(static_cast<int>(id), &text, &back);
    // A textId of 0 makes a blank static, whose text comes later through SetLabel.
    if (!label.Create(textId ? sequence.Text(textId) : "", sequence.Rect(id), parent, id, border, mode,
                      CSkinStatic::kCenter)) {
      // Without a window the static is passed over later: Windowed turns it into null and SetLabel
      // does nothing.
      return;
    }
    label.SetTextColor(text, FALSE);
    if (mode == CSkinStatic::kOpaque) label.SetBkColor(back, FALSE);
    sequence.ApplyFont(label, id, parent);
  });
}

}  // namespace

// The list and the spin have no entries here; their notifications are sorted out in OnNotify.
BEGIN_MESSAGE_MAP(CDlgDisk, CDlgPage)
  ON_WM_DESTROY()
  ON_BN_CLICKED(kDiskSetVolumesId, &CDlgDisk::OnSetVolumes)
  ON_BN_CLICKED(kDiskDeleteId, &CDlgDisk::OnDeleteRecordData)
  ON_BN_CLICKED(kDiskClearId, &CDlgDisk::OnClearDatabase)
  ON_BN_CLICKED(kDiskCreateId, &CDlgDisk::OnAddVolumes)
  ON_BN_CLICKED(kDiskDayLimitUseId, &CDlgDisk::OnDayLimitCheck)
END_MESSAGE_MAP()

CDlgDisk::CDlgDisk(CWnd* pParent) : CDlgPage(pParent, kDragsByBody | kIgnoresEndKeys | kPaintsWholeBody) {}

CDlgDisk::~CDlgDisk() {
  // A page the setup frame deletes still has its window: destroying it
  // here, while the page is whole, runs its own WM_DESTROY, which saves the
  // day limit.
  if (GetSafeHwnd()) DestroyWindow();
  // Follows OnDestroy's own call when the window was still alive above, and is the only call here
  // when the window was already gone.
  DestroyControls();
  // Must come after DestroyWindow: OnDestroy parks the spin object here because its window still
  // needs it until the page's windows are gone. It is null when there was no spin to park.
  delete m_pSpinAfterWindow;
  // Goes last, since the list draws with this font for as long as it exists.
  delete m_pListFont;
}

void CDlgDisk::Message(int nTextId) { AfxMessageBox(SkinText(nTextId)); }

// Plain digits without separators, so that the text can be read back as a number, as OnSpinNotify
// does.
CString CDlgDisk::Number(int64_t nValue) {
  CString text;
  text.Format("%lld", static_cast<long long>(nValue));
  return text;
}

CString CDlgDisk::FormatMegabytes(int64_t nMegabytes) {
  const bool negative = nMegabytes < 0;
  // Negating in unsigned arithmetic keeps the lowest int64_t value defined, where a plain minus
  // would overflow.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(nMegabytes) : static_cast<uint64_t>(nMegabytes);
  const std::string digits = std::to_string(magnitude);
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three. For 1234567 that
    // is at i = 1 (six left) and i = 4 (three left), giving 1,234,567; i = 0 is excluded so that
    // 123 gets no leading comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  // The sign is added after the grouping so that it is not counted as a digit: -1500 becomes
  // -1,500.
  if (negative) text.insert(text.begin(), '-');
  return CString(text.c_str());
}

namespace {
// Gives the control only while it has a window, otherwise null, so callers need one test for both
// a missing and a windowless control. The cast is unchecked: the type asked for must be the one
// MakeControl or the build table made for that id.
template <class Type>
Type* Windowed(CWnd* control) {
  return control && control->GetSafeHwnd() ? static_cast<Type*>(control) : nullptr;
}
}  // namespace

CSkinList* CDlgDisk::GetList() const { return Windowed<CSkinList>(GetControl(kDiskListId)); }
CNumSpinEdit* CDlgDisk::GetSpin() const { return Windowed<CNumSpinEdit>(GetControl(kDiskSpinId)); }
CRoundGauge* CDlgDisk::GetGauge() const { return Windowed<CRoundGauge>(GetControl(kDiskGaugeId)); }
CSkinProgress* CDlgDisk::GetProgress() const { return Windowed<CSkinProgress>(GetControl(kDiskProgressId)); }

// ---- opening and controls ---------------------------------------------------

BOOL CDlgDisk::OnInitDialog() {
  CDlgPage::OnInitDialog();
  SetCurrentDirToProgramFolder();
  // The skin is taken before the controls, which are built from it.
  TakePageSkin();
  CreateControls();
  // Stands before the database check so that the early return below still leaves the day limit
  // loaded.
  LoadDayLimit();
  if (m_DiskInfo.m_Db.CheckDataBase() >= 2) {
    // A damaged database: no drives, but the day limit still works.
    Message(kTextDatabaseDamaged);
    // FALSE only tells the dialog manager not to set the default focus; the page stays open.
    // m_RowRecords is still empty, so RowDrive gives null and the row and detail functions do
    // nothing.
    return FALSE;
  }
  // The order matters: the list is filled from the scan's records, and the details are those of
  // the row that FillDriveList selects.
  m_DiskInfo.Scan();
  FillDriveList();
  ShowDriveDetails();
  return TRUE;
}

void CDlgDisk::CreateControls() {
  CDlgPage::CreateControls();
  SkinnedBuild build(kPageSkinSet);
  // Makes the kHook rows of the table below, chosen by their last field. Hook rows with text
  // number 0 start blank and are filled at run time.
  const ControlHook own = [this](const ControlSpec& row) { return MakeControl(row); };
  // In the order they are built.
  m_Controls.Build({{kDiskDeleteId, Type::kImageButton},
                    {kDiskClearId, Type::kImageButton},
                    {kDiskCreateId, Type::kImageButton},
                    {kDiskGaugeId, Type::kHook, 0, {}, {}, 0, kGauge},
                    {kDiskSpinId, Type::kHook, 0, {}, m_pSpin, 0, kSpin},
                    {kDiskSetVolumesId, Type::kButton, 277},
                    {kDiskDayLimitUseId, Type::kCheck, 882},
                    {kDiskDayLimitId, Type::kEdit},
                    {kDiskListId, Type::kHook, 0, {}, {}, 0, kDriveList},
                    {kDiskProgressId, Type::kHook, 0, {}, {}, 0, kProgress},
                    {kDiskPanelDrivesId, Type::kPanel, 478},
                    {kDiskPanelDetailsId, Type::kPanel, 258},
                    {kDiskPanelVolumesId, Type::kPanel},
                    {kDiskPanelDatabaseId, Type::kPanel, 881},
                    {kDiskValue1LabelId, Type::kHook, 259, {}, {}, 0, kLabel},
                    {kDiskValue1Id, Type::kHook, 0, {}, {}, 0, kValue},
                    {kDiskValue3LabelId, Type::kHook, 260, {}, {}, 0, kLabel},
                    {kDiskValue3Id, Type::kHook, 0, {}, {}, 0, kLabel},
                    {kDiskStatusId, Type::kHook, 0, {}, {}, 0, kStatus},
                    {3016, Type::kHook, 262, {}, {}, 0, kLabel},
                    {kDiskTotalId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3018, Type::kHook, 263, {}, {}, 0, kLabel},
                    {kDiskUsedId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3020, Type::kHook, 264, {}, {}, 0, kLabel},
                    {kDiskFreeId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3022, Type::kHook, 265, {}, {}, 0, kLabel},
                    {kDiskPossibleId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3024, Type::kHook, 266, {}, {}, 0, kLabel},
                    {kDiskExistingId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3026, Type::kHook, 576, {}, {}, 0, kLabel},
                    {kDiskNameId, Type::kHook, 0, {}, {}, 0, kLabel},
                    {3032, Type::kHook, 829, {}, {}, 0, kLabel}},
                   build.holder, this, own);
  // The panels are made after the controls that stand on them, and a later
  // sibling lies lower and paints first: the panels go to the bottom so
  // that they stay the background.
  for (UINT id : {kDiskPanelDrivesId, kDiskPanelDetailsId, kDiskPanelVolumesId, kDiskPanelDatabaseId}) {
    // Each panel sent to the bottom lands below the one before it, so the database panel ends up
    // lowest. A panel without a window is skipped.
    if (CWnd* panel = Windowed<CWnd>(GetControl(id))) {
      ::SetWindowPos(panel->GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  SetTitleText();
}

// Makes the control for one kHook row. The gauge, spin, progress bar and list have their own
// makers; other kinds leave the switch and become a static, with a border only for kStatus and an
// opaque background only for kValue.
CWnd* CDlgDisk::MakeControl(const ControlSpec& row) {
  switch (row.own) {
    case kGauge: return MakeGauge();
    case kSpin: return MakeSpin();
    case kProgress: return MakeProgress();
    case kDriveList: {
      CSkinList* list = nullptr;
      // This holder lives only to the end of the case, which is why FinishList gives the list a
      // font of the page's own.
      CGdiHolder holder(&EngineSkin(kPageSkinSet));
      holder.CreateSkinList(list, kDiskListId, this);
      if (list && list->GetSafeHwnd()) FinishList(*list);
      return list;
    }
    default: break;
  }
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  CSkinStatic* label = nullptr;
  BuildStatic(sequence, label, row.id, row.textId, row.own == kStatus,
              row.own == kValue ? CSkinStatic::kOpaque : CSkinStatic::kTransparent, this);
  return label;
}

CWnd* CDlgDisk::MakeGauge() {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  CRoundGauge* gauge = nullptr;
  FillSkinSlot(sequence, gauge, kDiskGaugeId, [&](CRoundGauge& g) {
    if (!g.Create(sequence.Rect(kDiskGaugeId), this, kDiskGaugeId)) return;
    // The skin's colours of the gauge: used, to be added, the rest.
    corvane::controls::SkinSource& skin = sequence.Skin();
    const int count = skin.ValueCount(kDiskGaugeId);
    // A skin may give fewer than three values; the fallback covers the ones it lacks.
    auto colour = [&](int index, COLORREF fallback) {
      return index < count ? static_cast<COLORREF>(skin.Value(kDiskGaugeId, index)) : fallback;
    };
    // The order of the two calls matters, as ShowDriveDetails and OnSpinNotify address the
    // segments as 1 (used) and 2 (to be added). The skin's values are ordered differently: index 1
    // is the rest and index 2 the part to be added.
    g.AddSegment(0, colour(0, RGB(0, 0, 255)));
    g.AddSegment(0, colour(2, RGB(255, 0, 0)));
    g.SetColor(colour(1, RGB(255, 255, 255)));
  });
  return gauge;
}

CWnd* CDlgDisk::MakeSpin() {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  CNumSpinEdit* spin = nullptr;
  FillSkinSlot(sequence, spin, kDiskSpinId, [&](CNumSpinEdit& s) {
    const RECT* states[kSpinStates] = {};
    HBITMAP picture = sequence.KindImages(SkinKind::kSpin, kSpinStates, states);
    if (!s.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, sequence.Rect(kDiskSpinId), this, kDiskSpinId)) {
      return;
    }
    // Without a picture from the skin the spin keeps the look it was created with.
    if (picture) s.SetSpinBitmaps(picture, states[0], states[1], states[2], states[3]);
    sequence.ApplyFont(s, kDiskSpinId, this);
    // The spin counts volumes, so it takes whole numbers in steps of one.
    s.SetDecimals(0);
    s.SetStep(1);
    s.SetValue(0);
  });
  return spin;
}

CWnd* CDlgDisk::MakeProgress() {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  CSkinProgress* progress = nullptr;
  FillSkinSlot(sequence, progress, kDiskProgressId, [&](CSkinProgress& p) {
    if (!p.Create(WS_CHILD | WS_VISIBLE | PBS_SMOOTH, sequence.Rect(kDiskProgressId), this, kDiskProgressId)) return;
    // The skin's two colours are the text and the background; its values,
    // when it gives any, the bar's gradient.
    corvane::controls::SkinSource& skin = sequence.Skin();
    COLORREF text = 0;
    COLORREF back = 0;
    // The second colour serves twice, as the bar's background and as the text over the filled
    // part. If the skin has no colours, the control's defaults stay.
    if (skin.GetColors(kDiskProgressId, &text, &back)) {
      p.m_crBackgroundText = text;
      p.m_crBarText = back;
      p.m_crBackground = back;
    }
    const int count = skin.ValueCount(kDiskProgressId);
    // The default gradient is cleared only when there is something to put in its place.
    if (count > 0) {
      p.m_Colors.clear();
      for (int i = 0; i < count; ++i) p.m_Colors.push_back(static_cast<COLORREF>(skin.Value(kDiskProgressId, i)));
    }
    // Positions are percentages, so SetProgress expects 0 to 100 and the text shows 42 as 42%.
    p.SetRange32(0, 100);
    p.SetText("%d%%", CSkinProgress::kShowPercent);
    sequence.ApplyFont(p, kDiskProgressId, this);
  });
  return progress;
}

void CDlgDisk::FinishList(CSkinList& list) {
  // Keeps the selected drive visible when the focus moves to the spin or a button, since those act
  // on the selection.
  list.ModifyStyle(0, LVS_SHOWSELALWAYS);
  // The holder's font dies with it: the page keeps its own copy.
  LOGFONT font{};
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  // Made once and then reused; the destructor deletes it.
  if (!m_pListFont && sequence.SkinFont(kDiskListId, &font)) {
    // The unique_ptr frees the CFont if creating the font fails; the list then keeps the font it
    // has.
    auto made = std::make_unique<CFont>();
    if (made->CreateFontIndirect(&font)) m_pListFont = made.release();
  }
  if (m_pListFont) list.SetFont(m_pListFont);
  // The column order must match the indices that WriteRow fills.
  for (int i = 0; i < static_cast<int>(std::size(kDiskColumns)); ++i) {
    list.InsertColumn(i, SkinText(kDiskColumns[i].first), LVCFMT_CENTER, kDiskColumns[i].second);
  }
}

void CDlgDisk::SetTitleText() {
  const char* text = SkinText(kTextDiskTitle);
  // The page's own title static comes first; the parent's caption is used only when there is none.
  if (CSkinStatic* title = GetTitle()) {
    title->SetText(text);
  } else if (theApp.m_nStartSection != 0 && GetParent()) {
    // Hosted by the setup frame: the frame carries the title.
    GetParent()->SetWindowText(text);
  }
}

void CDlgDisk::OnCancel() {
  // A creation run dispatches messages and uses the database: the page
  // stays until it ends.
  if (m_bCreating) return;
  CDlgPage::OnCancel();
}

void CDlgDisk::OnDestroy() {
  // The day limit is read from its controls, so before they go.
  SaveDayLimit();
  // A spin that never got a window needs no such care and is left to DestroyControls.
  if (m_pSpin && m_pSpin->GetSafeHwnd()) {
    // While the page's window is being destroyed its children cannot be
    // destroyed on their own, and the spin's edit, subclassed again by its
    // arrows, would then never see its last message without its object:
    // the object stays until the windows are gone, out of the control set.
    m_pSpinAfterWindow = m_pSpin;
    m_pSpin = nullptr;
  }
  DestroyControls();
  CDialog::OnDestroy();
}

// ---- the list and the details -----------------------------------------------

int CDlgDisk::SelectedRow() const {
  // Returns -1 both when nothing is selected and when there is no list, which RowDrive turns into
  // null.
  CSkinList* list = GetList();
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

// Translates a list row into its drive record. With only records 2 and 4 valid, m_RowRecords is
// {2, 4} and row 1 gives m_Drives[4]. The pointer leads into m_DiskInfo itself, so changes through
// it alter the page's data.
DRIVEINFO* CDlgDisk::RowDrive(int nRow) {
  if (nRow < 0 || nRow >= static_cast<int>(m_RowRecords.size())) return nullptr;
  return &m_DiskInfo.m_Drives[m_RowRecords[static_cast<size_t>(nRow)]];
}

// For actions that need a drive: tells the user when none is selected. Code that should stay quiet
// calls RowDrive(SelectedRow()) instead. The row is written even when the result is null, and may
// then be -1.
DRIVEINFO* CDlgDisk::SelectedDrive(int* pRow) {
  const int row = SelectedRow();
  if (pRow) *pRow = row;
  DRIVEINFO* drive = RowDrive(row);
  if (!drive) Message(kTextNoDrive);
  return drive;
}

void CDlgDisk::WriteRow(int nRow, BOOL bInsert) {
  CSkinList* list = GetList();
  const DRIVEINFO* drive = RowDrive(nRow);
  if (!list || !drive) return;
  // The list returns the index the item really got, and the remaining columns must go to that row.
  if (bInsert) nRow = list->InsertItem(nRow, drive->szRoot);
  else list->SetItemText(nRow, 0, drive->szRoot);
  list->SetItemText(nRow, 1, FormatMegabytes(drive->nUsedMB) + "/" + FormatMegabytes(drive->nTotalMB));
  // Written without a percent sign because OnSpinNotify reads this cell back with atoi.
  list->SetItemText(nRow, 2, Number(Percent(drive->nUsedMB, drive->nTotalMB)));
  list->SetItemText(nRow, 3, Number(drive->nCapacity));
  list->SetItemText(nRow, kColumnExisting, Number(drive->nVolumes));
  list->SetItemText(nRow, kColumnToAdd, Number(drive->nReserved));
}

void CDlgDisk::ShowDatabaseValues() {
  SetLabel(kDiskValue1Id, Number(m_DiskInfo.m_nVolumeInfo[0]));
  SetLabel(kDiskValue3Id, Number(m_DiskInfo.m_nVolumeInfo[2]));
}

void CDlgDisk::FillDriveList() {
  // The mapping must be complete before the rows are written, because WriteRow finds its drive
  // through it.
  m_RowRecords.clear();
  for (int i = 0; i < kDiskLetters; ++i) {
    if (m_DiskInfo.m_Drives[i].bValid) m_RowRecords.push_back(i);
  }
  if (CSkinList* list = GetList()) {
    list->DeleteAllItems();
    for (int row = 0; row < static_cast<int>(m_RowRecords.size()); ++row) WriteRow(row, TRUE);
    // Selecting from code sends no NM_CLICK, so callers follow up with ShowDriveDetails
    // themselves.
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
  ShowDatabaseValues();
}

void CDlgDisk::ShowDriveDetails() {
  const DRIVEINFO* drive = RowDrive(SelectedRow());
  // With no drive selected the labels, spin and gauge keep what they last showed.
  if (!drive) return;
  CString name;
  name.Format("%c drive", DriveLetter(*drive));
  SetLabel(kDiskNameId, name);
  SetLabel(kDiskTotalId, FormatMegabytes(drive->nTotalMB));
  SetLabel(kDiskFreeId, FormatMegabytes(drive->nFreeMB));
  SetLabel(kDiskUsedId, FormatMegabytes(drive->nUsedMB));
  SetLabel(kDiskPossibleId, FormatMegabytes(drive->nCapacity));
  SetLabel(kDiskExistingId, FormatMegabytes(drive->nVolumes));
  if (CNumSpinEdit* spin = GetSpin()) {
    spin->SetValue(static_cast<float>(drive->nReserved));
    // Volumes that still fit: a capacity of 120 with 45 existing leaves 75. The comparison keeps
    // the unsigned result from wrapping to a huge range when more volumes exist than the capacity
    // allows.
    const uint32_t room = drive->nCapacity > drive->nVolumes ? drive->nCapacity - drive->nVolumes : 0;
    spin->SetRange(0, static_cast<float>(room));
  }
  m_nPercentUsed = Percent(drive->nUsedMB, drive->nTotalMB);
  m_nPercentWithAdd = m_nPercentUsed;
  if (CRoundGauge* gauge = GetGauge()) {
    gauge->SetSegment(1, m_nPercentUsed);
    // 1 is also what OnSpinNotify computes when the added volumes do not change the percentage.
    gauge->SetSegment(2, 1);
  }
}

// Rewrites one row and the shared values. The details shown afterwards are those of the selected
// row, which need not be nRow; an invalid nRow changes nothing.
void CDlgDisk::RefreshDriveRow(int nRow) {
  if (!RowDrive(nRow)) return;
  WriteRow(nRow, FALSE);
  ShowDatabaseValues();
  ShowDriveDetails();
}

void CDlgDisk::RefreshAllRows() {
  // Collected in the same ascending order as in FillDriveList, so comparing the vectors compares
  // the sets of drives.
  std::vector<int> valid;
  for (int i = 0; i < kDiskLetters; ++i) {
    if (m_DiskInfo.m_Drives[i].bValid) valid.push_back(i);
  }
  if (valid != m_RowRecords) {
    // Another set of drives answers now: rows and records would no longer
    // match, so the list starts again.
    FillDriveList();
    ShowDriveDetails();
    return;
  }
  // With the same drives the cells are rewritten in place, which keeps the user's selection.
  for (int row = 0; row < static_cast<int>(m_RowRecords.size()); ++row) WriteRow(row, FALSE);
  CSkinList* list = GetList();
  // Makes sure a row is selected, since the refresh below does nothing for row -1.
  if (list && SelectedRow() < 0) list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  RefreshDriveRow(SelectedRow());
}

BOOL CDlgDisk::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // List clicks and all spin notifications are handled here first and still go on to the base
  // class afterwards.
  if (header && header->idFrom == static_cast<UINT_PTR>(kDiskListId) && header->code == NM_CLICK) {
    OnClickDriveList();
  } else if (header && header->idFrom == static_cast<UINT_PTR>(kDiskSpinId)) {
    OnSpinNotify();
  }
  return CDlgPage::OnNotify(wParam, lParam, pResult);
}

void CDlgDisk::OnClickDriveList() {
  // A click on empty space can leave nothing selected; the last details then stay.
  if (SelectedRow() >= 0) ShowDriveDetails();
}

// Previews in the gauge what the volumes entered in the spin would take up; the drive's nReserved
// is not changed here.
void CDlgDisk::OnSpinNotify() {
  CNumSpinEdit* spin = GetSpin();
  if (!spin) return;
  const int64_t value = static_cast<int64_t>(spin->GetValue());
  int row = -1;
  const DRIVEINFO* drive = SelectedDrive(&row);
  if (!drive) return;
  // Widened to 64 bits before adding. With 750 of 2000 MB used and new volumes taking 500 MB, this
  // is 125000 / 2000 = 62.
  m_nPercentWithAdd = Percent(static_cast<int64_t>(drive->nUsedMB) + value * kMegabytesPerVolume, drive->nTotalMB);
  // GetList cannot be null here: without a list SelectedDrive would have found no drive.
  const int shown = std::atoi(GetList()->GetItemText(row, 2));
  // The segment gets the growth plus one: 62 against a shown 37 gives 26, and no growth gives 1,
  // as in ShowDriveDetails.
  if (CRoundGauge* gauge = GetGauge()) gauge->SetSegment(2, m_nPercentWithAdd - shown + 1);
}

void CDlgDisk::SetStatus(int nTextId) { SetLabel(kDiskStatusId, SkinText(nTextId)); }

void CDlgDisk::SetLabel(UINT nId, const char* text) {
  // The skinned statics keep their text themselves, not as window text.
  if (auto* label = Windowed<CSkinStatic>(GetControl(nId))) label->SetText(text);
}

void CDlgDisk::SetProgress(int nPos) {
  // Does nothing when the bar has no window, so callers need not check for it.
  if (CSkinProgress* progress = GetProgress()) progress->SetPos(nPos);
}
