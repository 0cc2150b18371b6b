// CDlgIpCamera: the popup in which the operator sets up the connection data
// of one IP camera. Beyond its close and OK buttons it has no fixed
// controls: the page is built at run time from the layout section of the
// camera's type in skin\WebcamString.ini (CWebcamStringFile), one item and
// one skinned control per definition line (CContentItem).
//
// Values. Each item reads its value where its definition line says (mostly
// Tobrin.dat in the Windows directory, by name, in every program mode) and
// OK writes the values back there through CContentItem::StoreValue; the
// camera page's in-memory records are not touched, the opener reloads what
// it needs after IDOK. Close and Escape write nothing. OK replaces the file
// once; when the file cannot be written it says so (skin text 20704) and
// the page stays open with the values entered.
//
// Button items either open the VS sensor sub-page of the camera
// ("$EVENTDLG$") or run a program named by their command line, with the
// camera index, a folder and other items' values put into it. The program
// and its parameters go to ShellExecuteEx; the parameters are split into
// arguments by the platform and never pass through a shell, so what the
// operator typed arrives as text. While the program runs the page keeps
// dispatching messages, with the pressed item and both page buttons
// disabled, and neither OK, close nor Escape can end it.
//
// Use: construct, SetCameraRecord, SetChannel, SetDefaultCodec when the IP
// camera library is loaded, DoModal (IDOK after OK, IDCANCEL after close
// or Escape), delete.
//
// Skin (Corvane's set): 10102 close and 10103 OK (their sizes and fonts),
// 10101 the group panels' border value, 9039 the background colour; texts
// 73 and 350; control kinds 0 (buttons), 1 (check boxes), 6 (lists) and
// 11 (group panels): a content control whose kind the skin lacks is not
// made.
//
// Threads: the GUI thread.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc.h"
#include "setup/camera/content_item.h"
#include "setup/controls/skin_controls_fwd.h"
#include "setup/core/windows/skin_popup.h"

struct CAMERAREC;

class CDlgIpCamera : public CSkinPopup {
 public:
  static constexpr UINT kGroupBorderId = 10101;
  static constexpr UINT kCloseId = 10102;
  static constexpr UINT kOkId = 10103;
  static constexpr int kBackgroundId = 9039;
  static constexpr int kTextClose = 73;
  static constexpr int kTextOk = 350;
  // Item i has control id kFirstContentId + i; clicks reach items of the
  // first kRoutedItems only.
  static constexpr UINT kFirstContentId = 10220;
  static constexpr int kRoutedItems = 80;

  // Where the placement put an item (kept while the page is built).
  struct LayoutRow {
    int index;
    int kind;
    CRect rect;
  };

  CDlgIpCamera();
  ~CDlgIpCamera() override;

  // The camera being edited (not owned). A record without a CAMERAEXREC
  // gets a zeroed one, which the record owns from then on.
  void SetCameraRecord(CAMERAREC* pCamera);
  // Camera index from 0.
  void SetChannel(int nChannel);
  // The default codec of the camera's type: what "$F_DCODEC$" lists show
  // when the camera has no codec stored.
  void SetDefaultCodec(int nCodec);

  void CreateControls() override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  // The steps of a button's command line, each on the text the step before
  // gave. "$CHANNEL$" becomes the camera index (from 0).
  std::string ExpandChannel(const std::string& line) const;
  // The first "$SYSDIR$", else "$WINDIR$", else "$CURDIR$" and all before
  // it become that folder (without a trailing backslash); a line without
  // any stays as it is.
  static std::string ExpandDirTokens(const std::string& line);
  // The line cut at every '$'; a piece equal to the key of an item that
  // holds a value (edit, password, list, check box; the first in item
  // order) becomes its current value; the pieces joined without the '$'.
  std::string ExpandItemRefs(const std::string& line) const;
  // Program and parameters of an expanded line. With a '.', the program
  // ends three characters after the first one and the parameters are the
  // rest from the first blank after it; without one, the program is the
  // text up to the first blank and the parameters the rest. The
  // parameters keep their leading blank.
  static void SplitProgramLine(const std::string& line, std::string* program, std::string* parameters);

  // For tests and the opener: the page as built.
  int GetItemCount() const { return static_cast<int>(m_Items.size()); }
  CContentItem* GetItem(int index) const;
  CWnd* GetContentControl(int index) const;
  const std::vector<LayoutRow>& GetLayoutRows() const { return m_Rows; }
  CSkinButton* GetButton(UINT nId) const;
  BOOL IsWaitingForProgram() const { return m_bWaiting; }
  // The current value of an item as a button's command line or OK takes
  // it: an edit's text, a list's selected number (-1 without a
  // selection), a check box's 0 or 1. FALSE for an item without such a
  // value (group, label, button, another kind, a control not made).
  BOOL GetItemValue(int index, CString& text) const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  // Opens the VS sensor sub-page for the page's camera, modally; a
  // "$EVENTDLG$" button's action.
  virtual void OpenVsSensorPage();

  void BuildContents();
  void PlaceItem(std::unique_ptr<CContentItem> item);
  void CreateLabel(int index);
  void RunItemAction(int index);
  void RunProgram(int index);
  void DestroyContents();
  // Every item's value where it is stored (OK, inside its write session).
  void StoreValues();

  afx_msg void OnOkClicked();
  DECLARE_MESSAGE_MAP()

 private:
  // The control of an item's kind at the cursor; null for labels (made in
  // the second pass), other kinds and kinds the skin lacks.
  std::unique_ptr<CWnd> MakeContentControl(const CContentItem& item, UINT id);
  CSize TextSize(const char* text);
  void PlaceGroupPanel();
  void PlaceButtonsAtLowerRight();
  void EnablePageButtons(BOOL bEnable);
  void CentreOnOwner();

  CSkinButton* m_pCloseButton = nullptr;
  CSkinButton* m_pOkButton = nullptr;
  CAMERAREC* m_pCamera = nullptr;
  CRect m_rcPage;
  std::vector<std::unique_ptr<CWnd>> m_ContentControls;  // the layout's, one per item
  std::vector<std::unique_ptr<CContentItem>> m_Items;
  std::vector<LayoutRow> m_Rows;
  // The group panels' captions; a panel keeps only a pointer to its text
  // (a deque keeps them in place as more are added).
  std::deque<std::string> m_GroupCaptions;
  int m_nChannel = 0;
  CFont m_ContentFont;
  LOGFONT m_lfContent{};
  // The layout cursor.
  int m_nX = 0;
  int m_nY = 0;
  int m_nW = 0;
  int m_nH = 0;
  // The group whose panel each line end sizes; -1 until a group item was
  // placed (the group rectangle is the page's until then).
  int m_nGroupIndex = -1;
  CRect m_rcGroup;
  int m_nDefaultCodec = 0;
  BOOL m_bWaiting = FALSE;
};
