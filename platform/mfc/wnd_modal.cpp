// CWnd: the modal loop dialogs run.
#include "platform/mfc/win_thread.h"
#include "platform/mfc/wnd.h"
#include "platform/mfc/wnd_map.h"

// Lives on RunModalLoop's stack, so that the loop can learn that the window
// (and perhaps its object) went away without touching the object.
struct CWnd::ModalState {
  bool windowGone = false;
  bool ended = false;  // EndModalLoop was called; `result` holds its value
  int result = -1;
  ModalState* outer = nullptr;
};

void CWnd::EndModalOnDeath() {
  for (ModalState* s = m_pModal; s; s = s->outer) s->windowGone = true;
  m_pModal = nullptr;
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  if (m_pModal) {
    m_pModal->ended = true;
    m_pModal->result = nResult;
  }
  if (m_nFlags & WF_CONTINUEMODAL) {
    m_nFlags &= ~WF_CONTINUEMODAL;
    PostMessage(WM_NULL);  // wakes the loop if it is blocked
  }
}

int CWnd::RunModalLoop(DWORD dwFlags) {
  HWND hwnd = m_hWnd;
  if (!hwnd) return -1;
  ModalState state;
  state.outer = m_pModal;
  m_pModal = &state;
  m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;

  bool idle = true;
  bool showPending = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
  LONG idleCount = 0;
  bool quit = false;
  MSG peek;
  auto running = [&] { return !state.windowGone && !quit && ContinueModal(); };

  while (running()) {
    while (idle && running() && !::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE)) {
      if (showPending) {
        ShowWindow(SW_SHOWNORMAL);
        showPending = false;
      }
      HWND parent = ::GetParent(hwnd);
      if (!(dwFlags & MLF_NOIDLEMSG) && parent && idleCount == 0) {
        ::SendMessage(parent, WM_ENTERIDLE, 0 /* MSGF_DIALOGBOX */, dvr::mfc::ToParam(hwnd));
      }
      if ((dwFlags & MLF_NOKICKIDLE) || state.windowGone || !::SendMessage(hwnd, WM_KICKIDLE, 0, idleCount++)) {
        idle = false;
      }
    }
    do {
      if (!running()) break;
      if (!AfxPumpMessage()) {
        // WM_QUIT belongs to the outer loop: hand it on.
        ::PostQuitMessage(static_cast<int>(AfxGetCurrentMessage()->wParam));
        quit = true;
        break;
      }
      if (CWinThread* thread = AfxGetThread(); !thread || thread->IsIdleMessage(&thread->m_msgCur)) {
        idle = true;
        idleCount = 0;
      }
    } while (running() && ::PeekMessage(&peek, HWND(), 0, 0, PM_NOREMOVE));
  }

  if (state.windowGone) return state.ended ? state.result : -1;
  m_pModal = state.outer;
  m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
  return quit ? -1 : m_nModalResult;
}
