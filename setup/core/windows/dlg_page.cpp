#include "setup/core/windows/dlg_page.h"

#include "setup/controls/skin_button.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "outside/vizedod/ordinals.h"

using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;

BEGIN_MESSAGE_MAP(CDlgPage, CDialog)
  ON_WM_CREATE()
END_MESSAGE_MAP()

CDlgPage::CDlgPage(CWnd* pParent) : CDialog(kPageTemplate, pParent) {
  RegisterCorvaneDialogs();
  m_Controls.Own(m_pCloseButton, kPageCloseButtonId).Own(m_pTitle, kPageTitleId);
}

CDlgPage::~CDlgPage() { DestroyControls(); }

int CDlgPage::SetModuleId(int nModuleId) {
  m_nModuleId = nModuleId;
  return m_nModuleId;
}

void CDlgPage::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDlgPage::BeginModalState() { EnableWindow(FALSE); }

void CDlgPage::EndModalState() { EnableWindow(TRUE); }

int CDlgPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL CDlgPage::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), theApp.m_nAllUser);
  theApp.CopySettings(&m_ConfigData);
  return TRUE;
}

void CDlgPage::CreateControls() {
  HBITMAP picture = SkinSequence(EngineSkin(kPageSkinSet)).PagePicture();
  CreateCloseButton(picture);
  // Inside the main setup frame the frame carries the title.
  if (theApp.m_nStartSection == 0) CreateTitle();
}

void CDlgPage::CreateCloseButton(HBITMAP picture) {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  if (m_pCloseButton || !sequence.Defines(kPageCloseButtonId)) return;
  auto* button = new CSkinButton;
  button->Create("", sequence.Rect(kPageCloseButtonId), this, kPageCloseButtonId);
  button->SetBitmaps(picture, sequence.Skin().ImageRect(kPageCloseButtonId, 1),
                     sequence.Skin().ImageRect(kPageCloseButtonId, 0), nullptr, nullptr, nullptr, nullptr,
                     CSkinButton::kNatural);
  m_pCloseButton = button;
}

void CDlgPage::CreateTitle() {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  if (m_pTitle || !sequence.Defines(kPageTitleId)) return;
  auto* title = new CSkinStatic;
  COLORREF text = 0;
  COLORREF back = 0;
  sequence.Skin().GetColors(kPageTitleId, &text, &back);
  title->Create("", sequence.Rect(kPageTitleId), this, kPageTitleId, FALSE, CSkinStatic::kTransparent,
                CSkinStatic::kLeft);
  title->SetTextColor(text, FALSE);
  title->SetBkColor(back, FALSE);
  LOGFONT font{};
  if (sequence.SkinFont(kPageTitleId, &font)) {
    title->SetFontIndirect(&font, TRUE);
  } else {
    m_pDialogFont = GetFont();
    title->SetFont(m_pDialogFont, TRUE);
  }
  m_pTitle = title;
}

void CDlgPage::DestroyControls() { m_Controls.DestroyAll(); }

void CDlgPage::TakePageSkin(int nSkinId, int nSet) {
  m_nPageSkinId = nSkinId;
  m_nPageSkinSet = nSet;
  Vizedod_14(nSkinId, m_hWnd, nSet);
}

BOOL CDlgPage::OnEraseBkgnd(CDC* /*pDC*/) { return TRUE; }

void CDlgPage::OnPaint() {
  CPaintDC dc(this);
  Vizedod_58(m_nPageSkinId, dc.GetSafeHdc(), 0, m_nPageSkinSet);
}

void CDlgPage::OnLButtonDown(UINT nFlags, CPoint point) { OnDragByBody(nFlags, point); }

void CDlgPage::OnDestroy() {
  DestroyControls();
  CDialog::OnDestroy();
}

void CDlgPage::OnDragByBody(UINT nFlags, CPoint point) {
  // A press on the body moves the borderless dialog as a caption would.
  SendMessage(WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
  CDialog::OnLButtonDown(nFlags, point);
}

void CDlgPage::OnCloseButton() { OnCancel(); }

