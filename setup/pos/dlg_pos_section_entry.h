// CDlgPosSectionEntry: edits one entry of a POS device's text section: the
// match text and its representation, where in a line it must stand, how
// it is compared, a length, the replacement of a Replace entry, the hidden
// string of the HideString section, and for Event entries whether an event
// action is used and which. It also holds the code tables (texts of the
// representation, position and comparison codes) that the section list
// shows.
//
// Use: construct, SetEntry (kinds 1-8) or SetHideString (kind 9),
// optionally SetSettingsFile, DoModal, then after IDOK GetEntry or GetText
// (and TakeMadeEvent). Nothing is checked or refused.
//
// The entry's event record stays its owner's. The editor hands the event
// action dialog a copy of its own; that dialog's OK changes the copy and
// only the editor's OK puts it into the entry's record, so Cancel leaves
// the record as it was. An entry that had no record (an Event entry read
// with its flag off) gets one when the dialog's OK changed the copy: the
// caller takes it with TakeMadeEvent.
//
// Combos with no selection (an incoming code the combo does not offer)
// keep the incoming code on OK.
//
// Skin: set 0; kPosPopupBackground's single value is the background colour; each
// control exists only where the skin defines its id.
//
// Threads: the GUI thread.
#pragma once

#include <string>

#include "outside/pyrrin/pyrrin.h"
#include "platform/mfc.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

// Section kinds of a POS device.
inline constexpr int kSectionLineBreak = 1;
inline constexpr int kSectionInvalid = 5;
inline constexpr int kSectionReplace = 6;
inline constexpr int kSectionEvent = 7;
inline constexpr int kSectionAdditional = 8;
inline constexpr int kSectionHideString = 9;

// Code tables: representation 0 "Hexa", 1 "Ascii"; position 0 "None",
// 1 "Start", 2 "End"; comparison 0 "=" ... 7 "Until (EX)", 9 "None" (8
// shows "None" too). Codes outside a table give "".
const char* RepresentationText(int code);
const char* PositionText(int code);
const char* ComparisonText(int code);
inline constexpr int kComparisonNone = 9;

class CDlgPosSectionEntry : public CSkinPopup {
 public:
  explicit CDlgPosSectionEntry(CWnd* pParent = nullptr);
  ~CDlgPosSectionEntry() override;

  void SetEntry(int nKind, int nCode1, int nCode2, int nCode3, int nCode4, const char* text,
                const char* replacement, int nOffset, int nLength, POSEVENTINFO* pEvent);
  void SetHideString(int nKind, const char* text);
  // The settings file whose SYSTEM key UseEmail tells the event action
  // dialog whether e-mail is on; the application's settings file unless
  // set.
  void SetSettingsFile(const char* path) { m_strSettingsFile = path ? path : ""; }

  void GetEntry(int& nCode1, int& nCode2, int& nCode3, int& nCode4, CString& text, CString& replacement,
                int& nOffset, int& nLength) const;
  void GetText(CString& text) const { text = m_strText; }
  // The record made on OK for an entry that came without one; the caller
  // owns it (FreePosEventInfo). Null otherwise, and after the first call.
  POSEVENTINFO* TakeMadeEvent();

  void CreateControls() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  afx_msg void OnPositionChange();
  afx_msg void OnReplacePositionChange();
  afx_msg void OnComparisonChange();
  afx_msg void OnEventAction();
  afx_msg void OnEventCheck();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void Init();
  void FillComparisons(int nCount);
  int ComputedLength() const;
  bool IsKind(int nKind) const { return m_nKind == nKind; }

  CSkinButton* m_pOk = nullptr;
  CSkinButton* m_pClose = nullptr;
  CSkinButton* m_pEventAction = nullptr;
  CSkinCombo* m_pRepresentation = nullptr;
  CSkinCombo* m_pPosition = nullptr;
  CSkinCombo* m_pReplacePosition = nullptr;
  CSkinCombo* m_pComparison = nullptr;
  CSkinEdit* m_pData = nullptr;
  CSkinEdit* m_pText = nullptr;
  CSkinEdit* m_pOffset = nullptr;
  CSkinEdit* m_pReplaceOffset = nullptr;
  CSkinEdit* m_pLength = nullptr;
  CSkinButton* m_pEventCheck = nullptr;
  CSkinStatic* m_pLabels[8] = {};

  int m_nKind = 0;
  int m_nCode[4] = {};
  int m_nOffset = 0;
  int m_nLength = 0;
  CString m_strText;
  CString m_strReplacement;
  POSEVENTINFO* m_pEvent = nullptr;      // the entry's, not owned
  POSEVENTINFO* m_pWorkEvent = nullptr;  // owned: what the event action dialog edits
  POSEVENTINFO* m_pMadeEvent = nullptr;  // owned until taken
  BOOL m_bEventEdited = FALSE;
  std::string m_strSettingsFile;
};
