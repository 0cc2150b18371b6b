/*
 * Lets the user edit a table of address and port pairs held in a list control. LoadList copies the
 * record's array into rows, and ShowSelection then sets the edit fields and buttons from the
 * selected row. Add, Replace and Delete change rows alone, so the list control holds the working
 * copy until OnOkButton rebuilds the record's array from it. SetServerList has to be called before
 * the dialog initialises, since LoadList reads the record at that point.
 */
#include "setup/network/dlg_cms_list.h"

#include <cstdlib>

#include "setup/controls/number_text.h"
#include "setup/controls/skin_button.h"
#include "setup/controls/skin_edit.h"
#include "setup/controls/skin_list.h"
#include "setup/controls/skin_panel.h"
#include "setup/controls/skin_source.h"
#include "setup/controls/skin_static.h"
#include "setup/network/network_ids.h"
#include "setup/controls/popup_toolkit.h"
#include "setup/controls/popup_text.h"

using namespace corvane::network;
using namespace corvane::controls;

namespace {

constexpr int kCmsListWidth = 340;
constexpr int kCmsListHeight = 389;
constexpr int kFieldLimit = 24;

corvane::controls::SkinSource& CmsListSkin() { return corvane::controls::EngineSkin(kCmsSkinSet); }

}  // namespace

// OnCloseButton is not declared in this class, so the Close entry uses the inherited handler.
BEGIN_MESSAGE_MAP(CDlgCmsList, CSkinPopup)
  ON_NOTIFY(NM_CLICK, kCmsList, &CDlgCmsList::OnListClick)
  ON_BN_CLICKED(kCmsAdd, &CDlgCmsList::OnAdd)
  ON_BN_CLICKED(kCmsReplace, &CDlgCmsList::OnReplace)
  ON_BN_CLICKED(kCmsDelete, &CDlgCmsList::OnDelete)
  ON_BN_CLICKED(kCmsOk, &CDlgCmsList::OnOkButton)
  ON_BN_CLICKED(kCmsClose, &CDlgCmsList::OnCloseButton)
END_MESSAGE_MAP()

// It cannot be dragged, and Enter and Escape end it as they end a dialog.
CDlgCmsList::CDlgCmsList(CWnd* pParent) : CSkinPopup(pParent, kFixed), m_Gdi(&CmsListSkin()) {}

// The destructor body runs before the members are destroyed, so DestroyControls still has a live
// m_Gdi, which the controls were built with.
CDlgCmsList::~CDlgCmsList() { DestroyControls(); }

BOOL CDlgCmsList::OnInitDialog() {
  StartPopup(kCmsBackground, kCmsSkinSet, ::GetSysColor(COLOR_BTNFACE), kCmsListWidth, kCmsListHeight);
  // Filling needs the list control and its two columns, so it comes last; without a list control
  // LoadList returns at once.
  LoadList();
  return TRUE;
}

void CDlgCmsList::CreateControls() {
  using Type = corvane::controls::ControlType;
  m_Controls.Build({{kCmsTitle, Type::kPanel, kTextCmsTitle, {}, m_pTitle},
                    {kCmsAddressLabel, Type::kStatic, kTextCmsAddress, {}, m_pAddressLabel},
                    {kCmsPortLabel, Type::kStatic, kTextCmsPort, {}, m_pPortLabel},
                    {kCmsList, Type::kList, 0, {}, m_pList}},
                   m_Gdi, this);
  // Column 0 holds the address and column 1 the port. LoadList, ShowSelection and the button
  // handlers rely on these indexes.
  if (m_pList) {
    m_pList->InsertColumn(0, CmsListSkin().Text(kTextAddressColumn), LVCFMT_CENTER, 150);
    m_pList->InsertColumn(1, CmsListSkin().Text(kTextPortColumn), LVCFMT_CENTER, 100);
  }
  m_Controls.Build({{kCmsAddress, Type::kEdit, 0, {}, m_pAddress},
                    {kCmsPort, Type::kEdit, 0, {}, m_pPort},
                    {kCmsAdd, Type::kButton, kTextAdd, {}, m_pAdd},
                    {kCmsReplace, Type::kButton, kTextSet, {}, m_pReplace},
                    {kCmsDelete, Type::kButton, kTextDelete, {}, m_pDelete},
                    {kCmsClose, Type::kButton, kTextClose, {}, m_pClose},
                    {kCmsOk, Type::kButton, kTextOk, {}, m_pOk}},
                   m_Gdi, this);
}


void CDlgCmsList::LoadList() {
  if (!m_pList) return;
  // A count without an array is damage: nothing to show.
  const int count = m_pSystem && m_pSystem->pCmsServers ? m_pSystem->COUNTCMSEX : 0;
  for (int row = 0; row < count; ++row) {
    const CMSSERVER& server = m_pSystem->pCmsServers[row];
    // The length is bounded by the array size, so an IP that fills its array with no terminating
    // zero is not read past its end.
    m_pList->InsertItem(row, CString(server.IP, static_cast<int>(strnlen(server.IP, sizeof server.IP))));
    m_pList->SetItemText(row, 1, NumberText(server.PORT));
  }
  // Selecting row 0 first makes ShowSelection copy that row into the fields. With no rows it finds
  // no selection and leaves Add as the enabled action.
  if (count > 0) m_pList->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ShowSelection();
}

// The search starts before row 0 and gives the first selected row, or -1 for none. A missing list
// also gives -1, so a row of 0 or more proves m_pList is not null; callers use it on that basis.
int CDlgCmsList::SelectedRow() const { return m_pList ? m_pList->GetNextItem(-1, LVNI_SELECTED) : -1; }

void CDlgCmsList::ShowSelection() {
  const int row = SelectedRow();
  if (m_pAddress) m_pAddress->SetWindowText(row >= 0 ? m_pList->GetItemText(row, 0) : CString());
  if (m_pPort) m_pPort->SetWindowText(row >= 0 ? m_pList->GetItemText(row, 1) : CString());
  // Add is the opposite of Replace and Delete: a selected row can be changed or removed, and a new
  // one is entered only with nothing selected.
  if (m_pAdd) m_pAdd->EnableWindow(row < 0);
  if (m_pReplace) m_pReplace->EnableWindow(row >= 0);
  if (m_pDelete) m_pDelete->EnableWindow(row >= 0);
}

void CDlgCmsList::OnListClick(NMHDR* /*pNotify*/, LRESULT* pResult) {
  ShowSelection();
  if (pResult) *pResult = 0;
}

CString CDlgCmsList::FieldText(CSkinEdit* pEdit) const {
  CString text;
  // A missing edit control yields empty text, which OnAdd and OnReplace reject.
  if (pEdit) pEdit->GetWindowText(text);
  return text.Left(CutLength(text, kFieldLimit));
}

void CDlgCmsList::OnAdd() {
  const CString address = FieldText(m_pAddress), port = FieldText(m_pPort);
  if (address.IsEmpty() || port.IsEmpty() || !m_pList) return;
  // Inserting at the item count appends: with two rows present the new index is 2. The port goes
  // to the index the control returns.
  const int row = m_pList->InsertItem(m_pList->GetItemCount(), address);
  m_pList->SetItemText(row, 1, port);
  if (m_pAddress) m_pAddress->SetWindowText("");
  if (m_pPort) m_pPort->SetWindowText("");
}

void CDlgCmsList::OnReplace() {
  const CString address = FieldText(m_pAddress), port = FieldText(m_pPort);
  const int row = SelectedRow();
  if (address.IsEmpty() || port.IsEmpty() || row < 0) return;
  m_pList->SetItemText(row, 0, address);
  m_pList->SetItemText(row, 1, port);
}

void CDlgCmsList::OnDelete() {
  const int row = SelectedRow();
  if (row < 0) return;
  m_pList->DeleteItem(row);
  // Once the last row is gone, the code below sets the same state ShowSelection gives for no
  // selection: empty fields, Add enabled, the other two disabled.
  if (m_pList->GetItemCount() > 0) return;
  if (m_pAddress) m_pAddress->SetWindowText("");
  if (m_pPort) m_pPort->SetWindowText("");
  if (m_pAdd) m_pAdd->EnableWindow(TRUE);
  if (m_pReplace) m_pReplace->EnableWindow(FALSE);
  if (m_pDelete) m_pDelete->EnableWindow(FALSE);
}

void CDlgCmsList::OnOkButton() {
  if (m_pSystem && m_pList) {
    // The record owns its array: new CMSSERVER[n](), freed with delete[].
    delete[] m_pSystem->pCmsServers;
    // For an empty list the pointer stays null and the count becomes 0, which LoadList reads as no
    // rows.
    m_pSystem->pCmsServers = nullptr;
    const int count = m_pList->GetItemCount();
    m_pSystem->COUNTCMSEX = count;
    if (count > 0) {
      // The parentheses zero the new entries before they are filled.
      m_pSystem->pCmsServers = new CMSSERVER[count]();
      for (int row = 0; row < count; ++row) {
        StoreText(m_pSystem->pCmsServers[row].IP, m_pList->GetItemText(row, 0));
        // The port is kept as text in the list and converted here: "8080" is stored as 8080, and
        // text that does not start with a number as 0.
        m_pSystem->pCmsServers[row].PORT = std::atoi(m_pList->GetItemText(row, 1));
      }
    }
  }
  EndDialog(IDOK);
}
