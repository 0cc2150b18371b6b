// CDlgSitePorts: the port numbers of one site. Shows and takes ports 1,
// 2, 4, 3 and 7 (edits 1046 to 1054) as signed decimal numbers; ports 5
// and 6 are kept as they are. The range "* (1024  ~  65535)" the dialog
// shows is advice, not a check: a port the network client cannot use
// fails when the site connects. Modal, window thread.
#pragma once

#include "platform/mfc.h"

class CDlgSitePorts : public CDialog {
 public:
  explicit CDlgSitePorts(CWnd* parent = nullptr);

  // The site's seven ports, edited in place on OK. Fewer than seven, or
  // none: the dialog shows and changes nothing.
  void SetPorts(DWORD* ports, int count);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  BOOL HasPorts() const { return m_pPorts && m_nCount >= 7; }

  DWORD* m_pPorts;
  int m_nCount;
};
