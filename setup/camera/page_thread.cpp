/*
 * Runs one worker thread at a time: Start clears the stop flag and the event before the thread can
 * run, and Stop sets both before it joins.
 */
#include "setup/camera/page_thread.h"

#include "platform/kernel/event.h"
#include "platform/base/handle_table.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/waitable.h"
#include "setup/core/app/app_services.h"

CPageThread::~CPageThread() {
  Stop();
  if (m_hWake) CloseHandle(m_hWake);
}

void CPageThread::Start(unsigned (*proc)(void*), void* argument) {
  if (m_hThread) return;
  m_bStop = false;
  // Manual reset, so once Stop has signalled it, later calls of Pause return at once too, until
  // Start resets it.
  if (!m_hWake) m_hWake = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ResetEvent(m_hWake);
  unsigned id = 0;
  m_hThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, proc, argument, CREATE_SUSPENDED, &id));
  if (m_hThread) ResumeThread(m_hThread);
}

void CPageThread::Stop() {
  m_bStop = true;
  if (!m_hThread) return;
  if (m_hWake) SetEvent(m_hWake);
  // The thread sees the flag at its next pause, which the event ends.
  JoinThreadWithMessages(m_hThread, INFINITE);
  CloseHandle(m_hThread);
  m_hThread = nullptr;
}

void CPageThread::Pause(DWORD milliseconds) {
  if (m_hWake) WaitForSingleObject(m_hWake, milliseconds);
}
