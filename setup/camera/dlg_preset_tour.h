// CDlgPresetTour: the preset tour of one camera: an ordered list of at
// most 10 entries, each a PTZ preset number (up to 3 digits) and a term
// (up to 4 digits), kept in the camera's section of Tobrin.dat in the
// Windows directory (PT_PROTOURCNT " %d", PT_PROTOURCMD<n> " %d, %d").
//
// A plain resource dialog (template 143, registered by the class) opened
// from the PTZ settings popup: create it, SetCamera, DoModal, delete. The
// keypad types into the field that last took the focus; Insert, Update,
// Delete, Delete All, Up and Down edit the list; Save writes the count and
// the entries at once (by name, in every program mode), in one replacement
// of the file, and says so (skin text 20704) when the file refuses it;
// Close ends the dialog without saving. Enter and Escape do nothing.
//
// A stored count above 10 loads 10 entries and a negative one none; an
// entry that is missing or does not parse is 0, 0. Without Tobrin.dat at
// SetCamera the list starts empty and Save only says so. Every notice is
// a message box captioned "Setting".
//
// Threads: the GUI thread.
#pragma once

#include <string>

#include "platform/mfc.h"

class CDlgPresetTour : public CDialog {
 public:
  static constexpr int kMaxEntries = 10;

  explicit CDlgPresetTour(CWnd* pParent = nullptr);
  ~CDlgPresetTour() override;

  // 1 when Tobrin.dat exists (the camera and its section are then set),
  // else 0.
  int SetCamera(int nCamera);

  // For tests: the rows' texts and the row the next edit works on.
  CListCtrl& GetList() { return m_List; }
  int GetSelectedRow() const { return m_nSelected; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg void OnPresetFocus();
  afx_msg void OnTermFocus();
  afx_msg void OnDigit(UINT nId);
  afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnInsert();
  afx_msg void OnUpdateRow();
  afx_msg void OnDelete();
  afx_msg void OnDeleteAll();
  afx_msg void OnUp();
  afx_msg void OnDown();
  afx_msg void OnSave();
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  struct TOURENTRY {
    int32_t preset;
    int32_t term;
  };

  void Load();
  void AddRow(const char* preset, const char* term);
  void SwapRows(int a, int b);
  int Notice(const char* text, UINT type = MB_OK);

  CEdit m_TermEdit;
  CEdit m_PresetEdit;
  CListCtrl m_List;
  CString m_strPreset;
  CString m_strTerm;
  int m_nSelected = -1;
  BYTE m_nFocused = 0;  // 1 preset, 2 term, 0 neither yet
  TOURENTRY m_Entries[kMaxEntries] = {};
  int m_nCount = 0;
  std::string m_strPath;
  char m_szSection[20] = {};  // "Camera<n>"; empty without the settings file
  int m_nCamera = -1;
};
