// CDlgListPopup: the login window's drop list, a borderless popup holding
// one list box. Picking a line (selection change or double click) sends
// kMsgListPopupChosen to the parent with the line's item data as wParam
// and hides the popup. Window thread.
#pragma once

#include "platform/mfc.h"

inline constexpr UINT kMsgListPopupChosen = WM_APP + 0x121;

class CDlgListPopup : public CDialog {
 public:
  CDlgListPopup();
  // The popup, hidden, owned by `parent`.
  BOOL Create(CWnd* parent);
  // Moves the popup (a zero width or height keeps the current one of the
  // two) and
  // gives the list the whole client area.
  void MoveTo(int x, int y, int width, int height);
  void AddItem(const char* text, DWORD data);
  void Clear();
  // Selects the first line with this item data, else the first line.
  void SelectByData(DWORD data);
  // The selected line's item data; 0 without a selection.
  DWORD GetSelectedData() const;
  CListBox& List() { return m_list; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override {}
  void OnCancel() override { ShowWindow(SW_HIDE); }
  void OnPicked();
  DECLARE_MESSAGE_MAP()

 private:
  CWnd* m_pOwner = nullptr;
  CListBox m_list;
};
