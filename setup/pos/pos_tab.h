// CPosTab: one tab of the POS page. The page owns its six tabs, keeps the
// tab switch and the table of controls (which tab shows which control),
// and holds what several tabs share: the device and database utilities,
// the device the tabs have chosen, the page's settings. A tab holds its own
// state and handles its own controls' commands; it reaches the page only
// through its host (IPosTabHost), never a sibling tab.
//
// A tab's life on the page:
// - Enter: the tab was switched to and its controls are shown; it loads
//   what they show.
// - Leave: the operator switches away; the tab stores what it holds (by
//   default what Store stores while the tab is shown). FALSE refuses (a
//   message has told why) and the tab stays shown.
// - Store: OK or Apply; the tab stores what those keep of it, shown or
//   not. FALSE keeps the page open.
//
// Threads: the GUI thread, as the page.
#pragma once

#include <cstddef>

#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/pos/pos_tab_host.h"

class CPosTab {
 public:
  explicit CPosTab(IPosTabHost& host) : m_host(host) {}
  virtual ~CPosTab() = default;
  CPosTab(const CPosTab&) = delete;
  CPosTab& operator=(const CPosTab&) = delete;

  virtual void Enter() {}
  virtual BOOL Leave() { return Store(); }
  virtual BOOL Store() { return TRUE; }

  // A command or a notification of one of the tab's controls; FALSE when
  // it is not the tab's.
  virtual BOOL OnCommand(UINT /*nId*/, UINT /*nCode*/) { return FALSE; }
  virtual BOOL OnNotify(const NMHDR& /*header*/, LRESULT* /*pResult*/) { return FALSE; }

 protected:
  // A row of a tab's table of commands: a control, its notification code
  // (BN_CLICKED, CBN_SELENDOK) and the tab's handler.
  template <class Tab>
  struct Command {
    UINT id;
    UINT code;
    void (Tab::*handler)();
  };
  // Runs the handler of the row for (nId, nCode); FALSE when no row has it.
  template <class Tab, std::size_t N>
  static BOOL Dispatch(Tab& tab, const Command<Tab> (&table)[N], UINT nId, UINT nCode) {
    for (const Command<Tab>& row : table) {
      if (row.id == nId && row.code == nCode) {
        (tab.*row.handler)();
        return TRUE;
      }
    }
    return FALSE;
  }

  IPosTabHost& Host() const { return m_host; }
  CWnd* PageControl(UINT nId) const { return m_host.PageControl(nId); }
  template <class T>
  T* Control(UINT nId) const {
    return static_cast<T*>(PageControl(nId));
  }

  // What the tabs share, held by the page.
  CPyrrinExt& Devices() const { return m_host.Devices(); }
  CWendrelExt& Data() const { return m_host.Data(); }
  int CurDevice() const { return m_host.GetCurDevice(); }
  void SetCurDevice(int nDevice) const { m_host.SetCurDevice(nDevice); }
  int CurTab() const { return m_host.GetCurTab(); }
  // The used devices in a tab's device combo (2: those parsed here, 6:
  // those with an XML parser, else all), the current device chosen.
  void FillDeviceCombo(CSkinCombo* combo, int nFilterTab) const;
  // The device of a device combo's chosen entry; -1 when none.
  int ComboDevice(UINT nComboId) const;
  CString PosTabText(UINT nId) const;
  void SetPosTabText(UINT nId, const char* text) const;
  // Appends a row whose item data is `data` (its row number when < 0).
  static int AppendRow(CSkinList* list, const char* text, int data);
  // The key of the used-device map: the program folder.
  static CString DeviceMapKey();

 private:
  IPosTabHost& m_host;
};
