// CSkinnedPanel: what the main window's five control panels share. A
// panel is a child dialog whose face is one skin element: OnInitDialog
// places the window on that element (shaped by the skin, or moved over
// the element's rectangle), attaches the template's buttons as skinned
// buttons and creates the read-outs, and WM_PAINT draws the element.
// Panels with a tooltip control of their own create it in WM_CREATE.
//
// Press and release notifications of the buttons (WM_NOTIFY) and their
// clicks (BN_CLICKED) come to OnButtonPress, OnButtonRelease and
// OnButtonClicked. In a panel of value buttons (repeatHeld) a notifying
// button steps instead: its press steps once (OnRepeat) and starts the
// repeat (timer id = control id + 1, every kRepeatMs, OnRepeat again);
// its release ends the repeat and calls OnRepeatEnd, which sends the
// value. The release never comes when the panel is
// hidden, or the button loses the mouse, while it is held: the repeat
// ends then (on the hide, or at the next tick that finds the panel hidden
// or the button without the mouse capture) and nothing is sent for it; a
// release that comes later is ignored.
//
// Requests go to the IPanelHost given to Create. Window thread.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/mfc.h"
#include "viewer/panels/panel_host.h"
#include "viewer/skin/skin_display.h"
#include "viewer/skin/skin_image_button.h"

class CSkinnedPanel : public CDialog {
 public:
  static constexpr UINT kRepeatMs = 200;

  struct ButtonRow {
    int id;         // control id in the template
    int skinId;
    int kind;       // CSkinImageButton::kPush, kToggle, ...
    int tipTextId;  // 0: no tooltip
    int notify;     // 1: press and release are notified
  };

  ~CSkinnedPanel() override;

  // The panel as a hidden child of `parent`; requests go to `host`.
  BOOL Create(CWnd* parent, IPanelHost* host);
  // The skinned button of control `id`; nullptr when the panel has none.
  CSkinImageButton* GetButton(int id);
  // The read-out at `index` of the panel's display table.
  CSkinDisplay& Display(int index) { return *m_displays[static_cast<std::size_t>(index)]; }
  // The background element's rectangle moved to the origin.
  const CRect& Background() const { return m_background; }
  // The panel's own tooltip control (no window for the keypad, which has none).
  CToolTipCtrl& Tooltip() { return m_tooltip; }
  // The held button's id (0: none repeats).
  int HeldButton() const { return m_nHeld; }

 protected:
  CSkinnedPanel(UINT templateId, int backgroundSkinId, int shapedBySkin, int ownTooltip, int repeatHeld,
                std::span<const ButtonRow> buttons, std::span<const int> displaySkinIds);

  virtual void OnButtonPress(int id) { (void)id; }
  virtual void OnButtonRelease(int id) { (void)id; }
  virtual void OnButtonClicked(int id) { (void)id; }
  // A step of a held value button: on its press and every tick.
  virtual void OnRepeat(int id) { (void)id; }
  // The release of a held value button whose repeat ran to it.
  virtual void OnRepeatEnd(int id) { (void)id; }
  // Called when the panel is hidden while shown.
  virtual void OnHidden() {}

  IPanelHost* Host() const { return m_pHost; }
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Enter and Escape do not close a panel.
  void OnOK() override {}
  void OnCancel() override {}

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

  CToolTipCtrl m_tooltip;

 private:
  void StartRepeat(int id);
  void CancelRepeat();

  UINT m_nTemplate;
  int m_nBackgroundSkinId;
  int m_bShapedBySkin;
  int m_bOwnTooltip;
  int m_bRepeatHeld;
  std::vector<ButtonRow> m_rows;
  std::vector<int> m_displaySkinIds;
  std::vector<std::unique_ptr<CSkinImageButton>> m_buttons;  // in m_rows order
  std::vector<std::unique_ptr<CSkinDisplay>> m_displays;
  CRect m_background{0, 0, 0, 0};
  IPanelHost* m_pHost = nullptr;
  int m_nHeld = 0;
};
