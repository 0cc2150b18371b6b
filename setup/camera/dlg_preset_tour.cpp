/*
 * Edits one camera's preset tour in a modal dialog. SetCamera finds the settings file and names
 * the camera's section; OnInitDialog then loads the stored entries into m_Entries and copies them
 * into list rows. From there the list is the working copy: the handlers move text between its rows
 * and the two fields, steered by m_nSelected, the row last picked, and m_nFocused, the field the
 * keypad feeds. OnSave reads the rows back into m_Entries and hands them to the settings code.
 * SetCamera has to come before DoModal, because loading looks at the section it sets.
 */
#include "setup/camera/dlg_preset_tour.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <vector>

#include "platform/ui/dialog/resources.h"
#include "setup/camera/camera_ids.h"
#include "setup/camera/camera_popup_ids.h"
#include "setup/core/settings/camera_page_settings.h"
#include "setup/core/windows/skin_text_format.h"

using namespace camera_popup_ids;

namespace {

constexpr char kCaption[] = "Setting";
constexpr int kPresetDigits = 3;
constexpr int kTermDigits = 4;
constexpr int kMaxCameras = 32;

dvr::DialogItem Item(const char* className, int id, const char* text, DWORD style, short x, short y, short cx,
                     short cy) {
  dvr::DialogItem item;
  item.className = className;
  item.id = id;
  item.text = text;
  item.style = WS_CHILD | style;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  return item;
}

dvr::DialogItem Button(int id, const char* text, short x, short y, short cx, short cy, DWORD extra = WS_VISIBLE) {
  return Item("BUTTON", id, text, BS_PUSHBUTTON | WS_TABSTOP | extra, x, y, cx, cy);
}

void RegisterTemplate() {
  dvr::DialogTemplate t;
  t.style = WS_POPUP | WS_BORDER;
  t.cx = 276;
  t.cy = 150;
  t.fontFace = "Gulim";
  t.pointSize = 9;
  // Neither of these has WS_VISIBLE, so they stay hidden. Enter and Escape arrive as their
  // commands, and the class overrides OnOK and OnCancel with empty bodies, so neither key ends the
  // dialog.
  t.items.push_back(Item("BUTTON", IDOK, "", BS_DEFPUSHBUTTON, 25, 110, 50, 14));
  t.items.push_back(Item("BUTTON", IDCANCEL, "", BS_PUSHBUTTON, 75, 110, 50, 14));
  t.items.push_back(Item("SysListView32", kTourList, "",
                         WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                             LVS_NOSORTHEADER | LVS_NOSCROLL,
                         10, 10, 75, 105));
  t.items.push_back(Item("BUTTON", -1, "", WS_VISIBLE | BS_GROUPBOX, 103, 6, 165, 109));
  t.items.push_back(Item("STATIC", -1, "PRESET #", WS_VISIBLE | SS_LEFT, 110, 22, 34, 8));
  t.items.push_back(Item("STATIC", -1, "Term", WS_VISIBLE | SS_LEFT, 195, 22, 18, 8));
  const DWORD digitsOnly = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL;
  t.items.push_back(Item("EDIT", kTourPreset, "", digitsOnly, 148, 19, 40, 14));
  t.items.push_back(Item("EDIT", kTourTerm, "", digitsOnly, 217, 19, 40, 14));
  const short columns[] = {135, 155, 175};
  const short rows[] = {39, 57, 75};
  // Lays 1 to 9 out in threes: digit 5 gives 4 % 3 = 1, the column at 155, and 4 / 3 = 1, the row
  // at 57. The ids run on from kTourFirstDigit, which OnDigit relies on to turn an id back into
  // its digit.
  for (int digit = 1; digit <= 9; ++digit) {
    const char text[2] = {static_cast<char>('0' + digit), 0};
    t.items.push_back(Button(static_cast<int>(kTourFirstDigit) + digit - 1, text, columns[(digit - 1) % 3],
                             rows[(digit - 1) / 3], 15, 14));
  }
  t.items.push_back(Button(kTourDigitZero, "0", 155, 93, 15, 14));
  // Two blank, disabled keys fill the bottom row on either side of 0.
  t.items.push_back(Button(1013, "", 135, 93, 15, 14, WS_VISIBLE | WS_DISABLED));
  t.items.push_back(Button(1014, "", 175, 93, 15, 14, WS_VISIBLE | WS_DISABLED));
  t.items.push_back(Button(kTourInsert, "Insert", 205, 39, 50, 14));
  t.items.push_back(Button(kTourUpdate, "Update", 205, 57, 50, 14));
  t.items.push_back(Button(kTourDelete, "Delete", 205, 75, 50, 14));
  t.items.push_back(Button(kTourDeleteAll, "Delete All", 205, 93, 50, 14));
  t.items.push_back(Button(kTourSave, "Save", 155, 125, 50, 14));
  t.items.push_back(Button(kTourClose, "Close", 210, 125, 50, 14));
  t.items.push_back(Button(kTourUp, "UP", 85, 10, 15, 50));
  t.items.push_back(Button(kTourDown, "DN", 85, 65, 15, 50));
  dvr::ResourceTable table;
  table.dialogs.emplace_back(kPresetTourTemplate, std::move(t));
  dvr::RegisterResources(table);
}

// The whole text as a number: anything but digits (or nothing) is 0.
int Number(const CString& text) {
  if (text.IsEmpty()) return 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  }
  return std::atoi(text.GetString());
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPresetTour, CDialog)
  ON_EN_SETFOCUS(kTourPreset, &CDlgPresetTour::OnPresetFocus)
  ON_EN_SETFOCUS(kTourTerm, &CDlgPresetTour::OnTermFocus)
  ON_CONTROL_RANGE(BN_CLICKED, kTourFirstDigit, kTourDigitZero, &CDlgPresetTour::OnDigit)
  ON_NOTIFY(NM_CLICK, kTourList, &CDlgPresetTour::OnListClick)
  ON_BN_CLICKED(kTourInsert, &CDlgPresetTour::OnInsert)
  ON_BN_CLICKED(kTourUpdate, &CDlgPresetTour::OnUpdateRow)
  ON_BN_CLICKED(kTourDelete, &CDlgPresetTour::OnDelete)
  ON_BN_CLICKED(kTourDeleteAll, &CDlgPresetTour::OnDeleteAll)
  ON_BN_CLICKED(kTourSave, &CDlgPresetTour::OnSave)
  ON_BN_CLICKED(kTourClose, &CDlgPresetTour::OnClose)
  ON_BN_CLICKED(kTourUp, &CDlgPresetTour::OnUp)
  ON_BN_CLICKED(kTourDown, &CDlgPresetTour::OnDown)
END_MESSAGE_MAP()

CDlgPresetTour::CDlgPresetTour(CWnd* pParent) : CDialog(static_cast<UINT>(kPresetTourTemplate), pParent) {
  // CDialog has just noted the template number by now and looks the template up when the dialog is
  // created, so registering it in the body is early enough.
  RegisterTemplate();
}

CDlgPresetTour::~CDlgPresetTour() = default;

// Returns 0 before the section name is written, so on a fresh dialog m_szSection stays empty. Load
// and OnSave take that empty name as the sign that there is nothing to read from or write to.
int CDlgPresetTour::SetCamera(int nCamera) {
  char windows[MAX_PATH] = {};
  GetWindowsDirectory(windows, sizeof windows);
  // The 16 extra bytes hold the backslash, the ten-character file name and the terminator behind
  // the longest folder name.
  char path[MAX_PATH + 16];
  std::snprintf(path, sizeof path, "%s\\%s", windows, "Tobrin.dat");
  m_strPath = path;
  // A camera the recorder cannot have gets no section to write into.
  if (nCamera < 0 || nCamera >= kMaxCameras || GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) return 0;
  m_nCamera = nCamera;
  // Camera indexes count from 0 and sections from 1: index 1 gives "Camera2".
  std::snprintf(m_szSection, sizeof m_szSection, "Camera%d", nCamera + 1);
  return 1;
}

void CDlgPresetTour::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTourTerm, m_TermEdit);
  DDX_Control(pDX, kTourPreset, m_PresetEdit);
  DDX_Control(pDX, kTourList, m_List);
  // Each length check has to follow the DDX_Text of its own field directly, since it reports on
  // the control that was exchanged last.
  DDX_Text(pDX, kTourPreset, m_strPreset);
  DDV_MaxChars(pDX, m_strPreset, kPresetDigits);
  DDX_Text(pDX, kTourTerm, m_strTerm);
  DDV_MaxChars(pDX, m_strTerm, kTermDigits);
}

BOOL CDlgPresetTour::OnInitDialog() {
  // The base call runs DoDataExchange, which attaches the edit and list members to their windows.
  // Before it, the LimitText and InsertColumn calls below would have no window to work on.
  CDialog::OnInitDialog();
  m_PresetEdit.LimitText(kPresetDigits);
  m_TermEdit.LimitText(kTermDigits);
  Load();
  m_List.InsertColumn(0, "Preset#", LVCFMT_CENTER, 65);
  m_List.InsertColumn(1, "Term", LVCFMT_CENTER, 60);
  m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
  for (int i = 0; i < m_nCount; ++i) {
    char preset[16];
    char term[16];
    std::snprintf(preset, sizeof preset, "%d", m_Entries[i].preset);
    std::snprintf(term, sizeof term, "%d", m_Entries[i].term);
    AddRow(preset, term);
  }
  // TRUE leaves the first focus to the dialog manager. The first visible tab stop is the list, so
  // neither field has the focus yet and m_nFocused stays 0.
  return TRUE;
}

void CDlgPresetTour::Load() {
  m_nCount = 0;
  if (!m_szSection[0]) return;
  // The dialog holds ten entries, whatever the file says.
  const auto entries = corvane::camera_page_settings::LoadPresetTour(m_strPath, m_nCamera, kMaxEntries);
  m_nCount = static_cast<int>(entries.size());
  // m_Entries has kMaxEntries slots, so this copy depends on the limit passed to LoadPresetTour.
  for (int i = 0; i < m_nCount; ++i) m_Entries[i] = {entries[i].preset, entries[i].term};
}

void CDlgPresetTour::AddRow(const char* preset, const char* term) {
  const int row = m_List.InsertItem(m_List.GetItemCount(), preset);
  m_List.SetItemText(row, 1, term);
}

// Returns the id of the button pressed, which OnDeleteAll needs for its yes or no.
int CDlgPresetTour::Notice(const char* text, UINT type) { return ::MessageBox(m_hWnd, text, kCaption, type); }

// Taking the focus empties the field, so the next number starts from nothing, and directs the
// keypad here.
void CDlgPresetTour::OnPresetFocus() {
  m_nFocused = 1;
  m_strPreset.Empty();
  UpdateData(FALSE);
}

void CDlgPresetTour::OnTermFocus() {
  m_nFocused = 2;
  m_strTerm.Empty();
  UpdateData(FALSE);
}

void CDlgPresetTour::OnDigit(UINT nId) {
  if (m_nFocused == 0) return;
  const int digit = nId == kTourDigitZero ? 0 : static_cast<int>(nId - kTourFirstDigit) + 1;
  CEdit& field = m_nFocused == 1 ? m_PresetEdit : m_TermEdit;
  const int room = m_nFocused == 1 ? kPresetDigits : kTermDigits;
  CString text;
  field.GetWindowText(text);
  // A full field is cleared and the digit pressed is dropped: "123" and then 4 leaves the preset
  // empty, not "4". LimitText does not cover this case, because it restrains typing but not
  // SetWindowText.
  if (text.GetLength() >= room) {
    field.SetWindowText("");
  } else {
    char next[16];
    // Going through a number drops leading zeros: "12" and 3 give 123, while "0" and 7 give "7".
    // An empty field counts as 0.
    std::snprintf(next, sizeof next, "%d", Number(text) * 10 + digit);
    field.SetWindowText(next);
  }
  // Brings the strings level with the fields. The focus handlers write both strings out, and would
  // otherwise put back the old text of this field.
  UpdateData(TRUE);
}

void CDlgPresetTour::OnListClick(NMHDR* pNMHDR, LRESULT* pResult) {
  const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
  // A click beside the rows reports item -1 and leaves the selection and the fields as they were.
  if (click && click->iItem >= 0 && click->iItem < m_List.GetItemCount()) {
    m_nSelected = click->iItem;
    m_strPreset = m_List.GetItemText(m_nSelected, 0);
    m_strTerm = m_List.GetItemText(m_nSelected, 1);
    UpdateData(FALSE);
  }
  *pResult = 0;
}

void CDlgPresetTour::OnInsert() {
  if (m_List.GetItemCount() >= kMaxEntries) {
    Notice("Above 10 it will not be able to add.");
    return;
  }
  UpdateData(TRUE);
  if (m_strPreset.IsEmpty() || m_strTerm.IsEmpty()) {
    Notice("It adds the data which is not effective.");
    return;
  }
  AddRow(m_strPreset, m_strTerm);
  ++m_nCount;
  m_strPreset.Empty();
  m_strTerm.Empty();
  UpdateData(FALSE);
  // The fields no longer show the row picked before, so Update and Delete need a fresh click.
  m_nSelected = -1;
}

void CDlgPresetTour::OnUpdateRow() {
  // Fetches what was typed, since typing alone does not change the strings.
  UpdateData(TRUE);
  if (m_strPreset.IsEmpty() || m_strTerm.IsEmpty()) {
    Notice("It amends at the data which is not effective.");
    return;
  }
  if (m_nSelected < 0 || m_nSelected >= m_List.GetItemCount()) {
    Notice("Select the data which it will amend.");
    return;
  }
  m_List.SetItemText(m_nSelected, 0, m_strPreset);
  m_List.SetItemText(m_nSelected, 1, m_strTerm);
  m_nSelected = -1;
}

void CDlgPresetTour::OnDelete() {
  if (m_nSelected < 0 || m_nSelected >= m_List.GetItemCount()) {
    Notice("Select the data which it will eliminate.");
    return;
  }
  m_List.DeleteItem(m_nSelected);
  --m_nCount;
  // The rows below have moved up, so the old index would now name a different entry and a second
  // press would delete it.
  m_nSelected = -1;
}

void CDlgPresetTour::OnDeleteAll() {
  if (m_List.GetItemCount() == 0) return;
  // Answering anything but Yes keeps the list. An empty list is not asked about at all.
  if (Notice("Do you want remove all data of list?", MB_YESNO) != IDYES) return;
  m_List.DeleteAllItems();
  m_nCount = 0;
  m_nSelected = -1;
}

void CDlgPresetTour::SwapRows(int a, int b) {
  for (int column = 0; column < 2; ++column) {
    // Keeps its own copy of the cell, which the next line overwrites.
    const CString first = m_List.GetItemText(a, column);
    m_List.SetItemText(a, column, m_List.GetItemText(b, column));
    m_List.SetItemText(b, column, first);
  }
}

void CDlgPresetTour::OnUp() {
  if (m_nSelected < 1 || m_nSelected >= m_List.GetItemCount()) return;
  SwapRows(m_nSelected, m_nSelected - 1);
  // The selection goes with the entry, so pressing Up again carries the same entry further until
  // it reaches row 0.
  --m_nSelected;
}

void CDlgPresetTour::OnDown() {
  if (m_nSelected < 0 || m_nSelected >= m_List.GetItemCount() - 1) return;
  SwapRows(m_nSelected, m_nSelected + 1);
  ++m_nSelected;
}

void CDlgPresetTour::OnSave() {
  // Without the settings file there is no camera section to write into.
  if (!m_szSection[0]) {
    Notice("There is no settings file to save the tour in.");
    return;
  }
  // The rows decide what is saved; m_Entries still holds the values from the last load or save
  // until the loop below refills it.
  m_nCount = m_List.GetItemCount();
  // The count and the entries replace the file together, and a file that
  // cannot be locked or written is said: the list stays as it is, to be
  // saved again.
  std::vector<corvane::camera_page_settings::TourEntry> entries;
  for (int i = 0; i < m_nCount && i < kMaxEntries; ++i) {
    m_Entries[i] = {Number(m_List.GetItemText(i, 0)), Number(m_List.GetItemText(i, 1))};
    entries.push_back({m_Entries[i].preset, m_Entries[i].term});
  }
  if (!corvane::camera_page_settings::SavePresetTour(m_strPath, m_nCamera, entries)) {
    Notice(SkinText(camera_ids::kTextSettingsNotSaved));
  }
}

// Calls the base by name because this class's own OnOK is empty and would leave the dialog open.
// DoModal therefore returns IDOK whether or not anything was saved.
void CDlgPresetTour::OnClose() { CDialog::OnOK(); }
