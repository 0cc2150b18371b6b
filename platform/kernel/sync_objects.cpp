/*
 * Wraps kernel handles and a critical section in lock objects. CSyncObject waits on its handle and
 * closes it; the derived constructors supply that handle once the base is built. CSingleLock adds
 * a held flag, so that its destructor gives back just what its own Lock took.
 */
#include "platform/kernel/sync_objects.h"

#include "platform/base/handle_table.h"
#include "platform/kernel/event.h"
#include "platform/kernel/mutex.h"
#include "platform/kernel/waitable.h"

CSyncObject::CSyncObject(LPCSTR) {}

CSyncObject::~CSyncObject() {
  // The handle stays null in a CCriticalSection, which has nothing to close here.
  if (m_hObject) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
  DWORD result = WaitForSingleObject(m_hObject, timeout);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0;
}

BOOL CSyncObject::Unlock(LONG, LPLONG) { return TRUE; }

CCriticalSection::CCriticalSection() { InitializeCriticalSection(&m_sect); }
CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock(DWORD timeout) {
  if (timeout == 0) return TryEnterCriticalSection(&m_sect);
  EnterCriticalSection(&m_sect);
  return TRUE;
}

BOOL CCriticalSection::Unlock() {
  LeaveCriticalSection(&m_sect);
  return TRUE;
}

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES attributes) : CSyncObject(name) {
  m_hObject = CreateMutex(attributes, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
  m_hObject = CreateEvent(attributes, manualReset, initiallyOwn, name);
}

BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }
// Nothing is put back: an auto-reset event taken by Lock stays reset.
BOOL CEvent::Unlock() { return TRUE; }

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_pObject(object) {
  if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
  // A second Lock takes nothing more, so one Unlock balances any number of them.
  if (m_bAcquired) return TRUE;
  m_bAcquired = m_pObject && m_pObject->Lock(timeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (!m_bAcquired) return TRUE;
  // A failed release leaves the flag set, so the lock still counts as held.
  m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}
