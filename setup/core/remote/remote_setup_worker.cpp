#include "setup/core/remote/remote_setup_worker.h"

#include <memory>

#include "platform/kernel/kernel.h"
#include "setup/core/app/app_services.h"
#include "setup/core/remote/remote_setup_pass.h"

struct CRemoteSetupWorker::Launch {
  RemoteSetupState* state;
  CWnd* owner;
  SETUPPROC proc;
  RemoteOwnerKind kind;
};

BOOL CRemoteSetupWorker::Start(CWnd* owner, SETUPPROC proc) {
  if (IsRunning()) return FALSE;
  Join();  // releases the handle of a pass that has ended
  m_State.bKeepRunning = 1;
  // Busy from before the thread runs until its very end, so that nobody
  // takes a live pass for a finished one.
  m_State.bBusy = 1;
  auto launch = std::make_unique<Launch>(Launch{&m_State, owner, proc, m_Kind});
  // Made suspended and then resumed, so that the handle is stored before
  // the pass can report anything; it runs at normal priority.
  HANDLE thread = ::CreateThread(nullptr, 0, &CRemoteSetupWorker::Entry, launch.get(), CREATE_SUSPENDED, nullptr);
  if (!thread) {
    m_State.bBusy = 0;
    return FALSE;
  }
  launch.release();
  m_State.hThread = thread;
  ::ResumeThread(thread);
  return TRUE;
}

DWORD CRemoteSetupWorker::Entry(LPVOID parameter) {
  std::unique_ptr<Launch> launch(static_cast<Launch*>(parameter));
  RunRemoteSetupPass(*launch->state, launch->owner, launch->proc, launch->kind);
  return 0;
}

BOOL CRemoteSetupWorker::IsRunning() const {
  return m_State.hThread && ::WaitForSingleObject(m_State.hThread, 0) != WAIT_OBJECT_0;
}

void CRemoteSetupWorker::Join() {
  if (!m_State.hThread) return;
  JoinThreadWithMessages(m_State.hThread, INFINITE);
  ::CloseHandle(m_State.hThread);
  m_State.hThread = HANDLE();
}

void CRemoteSetupWorker::Stop() {
  m_State.bKeepRunning = 0;
  Join();
}
