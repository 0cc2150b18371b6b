/*
 * Runs a panel from its button and display tables. The constructor makes only the wrapper objects;
 * Create then leads through WM_CREATE (tooltip), DoDataExchange (buttons bound to their controls)
 * and OnInitDialog (skin attached), and each step needs the one before. Afterwards OnNotify,
 * OnCommand and OnTimer turn button messages into the virtual hooks. They share m_nHeld, the one
 * button that is repeating, which only StartRepeat sets and CancelRepeat clears.
 */
#include "viewer/panels/skinned_panel.h"

#include "outside/vizedod/ordinals.h"
#include "viewer/panels/panel_resources.h"
#include "viewer/skin/skin_element.h"
#include "viewer/skin/skin_text.h"

BEGIN_MESSAGE_MAP(CSkinnedPanel, CDialog)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CSkinnedPanel::CSkinnedPanel(UINT templateId, int backgroundSkinId, int shapedBySkin, int ownTooltip, int repeatHeld,
                             std::span<const ButtonRow> buttons, std::span<const int> displaySkinIds)
    : CDialog(templateId),
      m_nTemplate(templateId),
      m_nBackgroundSkinId(backgroundSkinId),
      m_bShapedBySkin(shapedBySkin),
      m_bOwnTooltip(ownTooltip),
      m_bRepeatHeld(repeatHeld),
      m_rows(buttons.begin(), buttons.end()),
      m_displaySkinIds(displaySkinIds.begin(), displaySkinIds.end()) {
  // m_buttons[i] belongs to m_rows[i] throughout, so neither may be reordered alone. The wrappers
  // are held by pointer because a bound CWnd must keep its address.
  for (std::size_t i = 0; i < m_rows.size(); ++i) m_buttons.push_back(std::make_unique<CSkinImageButton>());
  for (std::size_t i = 0; i < m_displaySkinIds.size(); ++i) m_displays.push_back(std::make_unique<CSkinDisplay>());
}

CSkinnedPanel::~CSkinnedPanel() {
  // The window has to go while the members still exist, since OnDestroy uses the tooltip and the
  // held button. The derived part is already gone, so a hook called from here reaches this class's
  // empty version.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSkinnedPanel::Create(CWnd* parent, IPanelHost* host) {
  RegisterPanelResources();
  // Set before the window exists, because OnInitDialog and the first messages already run inside
  // CDialog::Create.
  m_pHost = host;
  return CDialog::Create(m_nTemplate, parent);
}

CSkinImageButton* CSkinnedPanel::GetButton(int id) {
  for (std::size_t i = 0; i < m_rows.size(); ++i)
    if (m_rows[i].id == id) return m_buttons[i].get();
  return nullptr;
}

int CSkinnedPanel::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  if (m_bOwnTooltip) m_tooltip.Create(this, TTS_ALWAYSTIP);
  return 0;
}

void CSkinnedPanel::OnDestroy() {
  // The timer belongs to the window, so it is ended while the handle is still valid.
  CancelRepeat();
  if (m_tooltip.GetSafeHwnd()) m_tooltip.DestroyWindow();
  CDialog::OnDestroy();
}

void CSkinnedPanel::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (std::size_t i = 0; i < m_rows.size(); ++i) DDX_Control(pDX, m_rows[i].id, *m_buttons[i]);
}

BOOL CSkinnedPanel::OnInitDialog() {
  CDialog::OnInitDialog();
  CRect element = lyskor::SkinRect(m_nBackgroundSkinId);
  if (m_bShapedBySkin)
    Vizedod_14(m_nBackgroundSkinId, GetSafeHwnd(), kViewerSkinSet);
  else
    MoveWindow(&element, FALSE);
  // MoveWindow needed the place in the parent, but painting uses the panel's own client
  // coordinates. An element at (300, 40) to (420, 140) becomes (0, 0) to (120, 100).
  element.OffsetRect(-element.left, -element.top);
  m_background = element;
  CToolTipCtrl* tooltip = m_tooltip.GetSafeHwnd() ? &m_tooltip : nullptr;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const ButtonRow& row = m_rows[i];
    m_buttons[i]->Attach(this, row.kind, row.skinId, tooltip, row.tipTextId, row.notify, 0);
  }
  for (std::size_t i = 0; i < m_displaySkinIds.size(); ++i)
    m_displays[i]->Create(this, m_displaySkinIds[i], nullptr, 0, 0);
  for (auto& button : m_buttons) button->Update(1, 0, 0);
  for (auto& display : m_displays) display->Update(1, 0, 0);
  return TRUE;
}

void CSkinnedPanel::OnPaint() {
  CPaintDC dc(this);
  Vizedod_11(m_nBackgroundSkinId, dc.GetSafeHdc(), 0, &m_background, kViewerSkinSet);
}

// TRUE tells Windows the background is done, so no fill flickers before OnPaint draws the element.
BOOL CSkinnedPanel::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CSkinnedPanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Notifications from a control outside the table, such as the tooltip, go on to the base class.
  if (header && GetButton(static_cast<int>(header->idFrom)) &&
      (header->code == CSkinImageButton::kNotifyPress || header->code == CSkinImageButton::kNotifyRelease)) {
    const int id = static_cast<int>(header->idFrom);
    const bool press = header->code == CSkinImageButton::kNotifyPress;
    if (!m_bRepeatHeld) {
      press ? OnButtonPress(id) : OnButtonRelease(id);
    } else if (press) {
      // The first step comes at once and the timer adds the others: a button held for 500 ms steps
      // at about 0, 200 and 400 ms, then its release calls OnRepeatEnd once.
      OnRepeat(id);
      StartRepeat(id);
    } else if (m_nHeld == id) {
      // A release whose repeat ended already (hidden, mouse lost) sends nothing.
      CancelRepeat();
      OnRepeatEnd(id);
    }
    if (pResult) *pResult = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CSkinnedPanel::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  // BN_CLICKED is 0, as is the high word of a menu command, so the id check is needed too. Clicks
  // arrive here whether or not the panel repeats held buttons.
  if (HIWORD(wParam) == BN_CLICKED && GetButton(id)) {
    OnButtonClicked(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSkinnedPanel::StartRepeat(int id) {
  // Ends an earlier button's timer first, since m_nHeld can name only one to kill later.
  CancelRepeat();
  m_nHeld = id;
  SetTimer(static_cast<UINT_PTR>(id + 1), kRepeatMs, nullptr);
}

void CSkinnedPanel::CancelRepeat() {
  if (m_nHeld && GetSafeHwnd()) KillTimer(static_cast<UINT_PTR>(m_nHeld + 1));
  m_nHeld = 0;
}

void CSkinnedPanel::OnTimer(UINT_PTR nIDEvent) {
  // KillTimer does not remove a WM_TIMER already in the queue, so a late tick of a button that was
  // let go can still arrive. It must not step the value.
  if (m_nHeld == 0 || nIDEvent != static_cast<UINT_PTR>(m_nHeld + 1)) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  CSkinImageButton* held = GetButton(m_nHeld);
  // Hidden (also with the main window in the tray) or without the mouse,
  // the held button's release will not come.
  if (!IsWindowVisible() || !held || ::GetCapture() != held->GetSafeHwnd()) {
    CancelRepeat();
    return;
  }
  OnRepeat(m_nHeld);
}

void CSkinnedPanel::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  if (!bShow) {
    CancelRepeat();
    OnHidden();
  }
}
