// COleDropTarget over the window layer's drop target table.
#include "platform/mfc/ole_drop_target.h"

// Turns the loop's calls into the class's virtual members.
class COleDropTarget::Bridge : public dvr::dnd::Target {
 public:
  explicit Bridge(COleDropTarget& owner) : owner_(owner) {}

  // OnDragEnter is called even when OnDragScroll claims the entry, so the owner can prepare for
  // the drag either way; the scroll answer then outranks its effect.
  DROPEFFECT Enter(HWND window, const dvr::dnd::Formats& data, DWORD keys, POINT point) override {
    COleDataObject object;
    object.AttachFormats(&data);
    const DROPEFFECT scroll = owner_.OnDragScroll(CWnd::FromHandle(window), keys, point);
    DROPEFFECT effect = owner_.OnDragEnter(CWnd::FromHandle(window), &object, keys, point);
    last_ = (scroll & DROPEFFECT_SCROLL) ? scroll : effect;
    return last_;
  }
  DROPEFFECT Over(HWND window, const dvr::dnd::Formats& data, DWORD keys, POINT point) override {
    const DROPEFFECT scroll = owner_.OnDragScroll(CWnd::FromHandle(window), keys, point);
    // Returns before OnDragOver, so a scrolling move reaches the owner through OnDragScroll only.
    if (scroll & DROPEFFECT_SCROLL) return last_ = scroll;
    COleDataObject object;
    object.AttachFormats(&data);
    return last_ = owner_.OnDragOver(CWnd::FromHandle(window), &object, keys, point);
  }
  void Leave(HWND window) override { owner_.OnDragLeave(CWnd::FromHandle(window)); }
  DROPEFFECT Drop(HWND window, const dvr::dnd::Formats& data, DROPEFFECT effect, POINT point) override {
    COleDataObject object;
    object.AttachFormats(&data);
    CWnd* wnd = CWnd::FromHandle(window);
    // Scrolling is a state of the drag and no effect of a drop, so its bit is masked out: a last
    // answer of SCROLL | COPY reaches OnDropEx as COPY, a plain SCROLL as DROPEFFECT_NONE.
    DROPEFFECT taken = owner_.OnDropEx(wnd, &object, effect, last_ & ~DROPEFFECT_SCROLL, point);
    if (taken == static_cast<DROPEFFECT>(-1)) taken = owner_.OnDrop(wnd, &object, effect, point) ? effect : DROPEFFECT_NONE;
    return taken;
  }

 private:
  COleDropTarget& owner_;
  // The last answer given to the drag loop; Enter sets it afresh, so nothing carries over from an
  // earlier drag.
  DROPEFFECT last_ = DROPEFFECT_NONE;
};

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

COleDropTarget::COleDropTarget() : m_bridge(std::make_unique<Bridge>(*this)) {}

COleDropTarget::~COleDropTarget() {
  // The target table was given a raw pointer to the bridge, so the entry must go before m_bridge
  // is destroyed.
  if (m_hWnd) dvr::dnd::RevokeTarget(m_hWnd);
}

BOOL COleDropTarget::Register(CWnd* pWnd) {
  HWND window = pWnd ? pWnd->GetSafeHwnd() : HWND();
  // One object serves one window at a time. m_hWnd is set only after success, so a refused object
  // does not later revoke a target that belongs to another.
  if (m_hWnd || !dvr::dnd::RegisterTarget(window, m_bridge.get())) return FALSE;
  m_hWnd = window;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_hWnd) return;
  dvr::dnd::RevokeTarget(m_hWnd);
  m_hWnd = HWND();
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }
void COleDropTarget::OnDragLeave(CWnd*) {}
BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }
DROPEFFECT COleDropTarget::OnDropEx(CWnd*, COleDataObject*, DROPEFFECT, DROPEFFECT, CPoint) {
  return static_cast<DROPEFFECT>(-1);
}
DROPEFFECT COleDropTarget::OnDragScroll(CWnd*, DWORD, CPoint) { return DROPEFFECT_NONE; }
