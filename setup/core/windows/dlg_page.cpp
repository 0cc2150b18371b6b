/*
 * Gives the section pages their common start, painting and end. OnInitDialog loads the settings
 * and copies them to the application; a derived page then takes the page picture and calls
 * CreateControls, which builds the close button and perhaps a title from the loaded skin. Both are
 * registered in m_Controls, through which OnDestroy removes them. OnPaint depends on m_bPageSkin,
 * so TakePageSkin decides who paints the page.
 */
#include "setup/core/windows/dlg_page.h"

#include "setup/controls/skin_button.h"
#include "setup/controls/skin_sequence.h"
#include "setup/controls/skin_static.h"
#include "setup/core/app/corvane_app.h"
#include "setup/core/app/small_utils.h"
#include "setup/core/windows/corvane_dialogs.h"
#include "setup/core/windows/skin_text_format.h"
#include "outside/vizedod/ordinals.h"

using corvane::controls::EngineSkin;
using corvane::controls::SkinSequence;

namespace {

// Where the pages' keyboard button puts the on-screen keyboard.
constexpr POINT kKeyboardAt = {262, 568};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgPage, CSkinDialog)
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_BN_CLICKED(kPageCloseButtonId, &CDlgPage::OnCloseButton)
END_MESSAGE_MAP()

CDlgPage::CDlgPage(CWnd* pParent, unsigned traits) : CSkinDialog(kPageTemplate, pParent, traits) {
  // Registers the pointers while they are still null; the controls are built later, and destroying
  // them sets the pointers back to null.
  m_Controls.Own(m_pCloseButton, kPageCloseButtonId).Own(m_pTitle, kPageTitleId);
}

int CDlgPage::SetModuleId(int nModuleId) {
  m_nModuleId = nModuleId;
  return m_nModuleId;
}

int CDlgPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  return CDialog::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL CDlgPage::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ConfigData.Init(theApp.m_strConfigFileName.GetString(), theApp.m_nAllUser);
  // Must follow Init, which fills the holder that is copied from.
  theApp.CopySettings(&m_ConfigData);
  return TRUE;
}

void CDlgPage::CreateControls() {
  HBITMAP picture = SkinSequence(EngineSkin(kPageSkinSet)).PagePicture();
  CreateCloseButton(picture);
  // Inside the main setup frame the frame carries the title.
  if (theApp.m_nStartSection == 0) CreateTitle();
}

void CDlgPage::ShowTitleText(int textId) {
  const char* text = SkinText(textId);
  if (m_pTitle) {
    // A title of the page's own wins; the frame's text is touched only when there is none.
    m_pTitle->SetText(text);
  } else if (Vizedod_57() != 0 && GetParent()) {
    GetParent()->SetWindowText(text);
  }
}

void CDlgPage::CreateCloseButton(HBITMAP picture) {
  SkinSequence sequence(EngineSkin(kPageSkinSet));
  // The pointer check makes a second call harmless, and a skin without this id leaves the pointer
  // null.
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
    // Without a skin font the title borrows the dialog's font, which this class does not own and
    // must not delete.
    m_pDialogFont = GetFont();
    title->SetFont(m_pDialogFont, TRUE);
  }
  m_pTitle = title;
}

void CDlgPage::TakePageSkin() {
  m_bPageSkin = TRUE;
  Vizedod_14(kMainPicture, m_hWnd, kPageSkinSet);
}

void CDlgPage::OnPaint() {
  if (!m_bPageSkin) {
    CSkinDialog::OnPaint();
    return;
  }
  // CPaintDC also marks the window as painted; without it Windows would keep sending WM_PAINT.
  CPaintDC dc(this);
  Vizedod_58(kMainPicture, dc.GetSafeHdc(), 0, kPageSkinSet);
}

void CDlgPage::OnDestroy() {
  // The controls are children of this window, so they go before the base class finishes its own
  // handling.
  DestroyControls();
  CSkinDialog::OnDestroy();
}

void CDlgPage::OnKeyboardButton() { ShowOnScreenKeyboard(kKeyboardAt.x, kKeyboardAt.y, 0); }
