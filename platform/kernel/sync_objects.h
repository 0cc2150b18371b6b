// MFC-style synchronisation classes: thin owners of the kernel objects.
//
//   CCriticalSection  a critical section (this process)
//   CMutex            a mutex, named ones shared between processes
//   CEvent            an event (note MFC's argument order: initial state first)
//   CSingleLock       locks one of them for a scope; unlocks on destruction
//
// Each object closes its handle (or deletes its section) on destruction.
// Lock(timeout) waits on the clock; it returns TRUE when the object was
// taken (an abandoned mutex counts as taken), FALSE on time-out or error.
// The objects are not copyable. A CSingleLock belongs to one thread.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/kernel/critical_section.h"
#include "platform/kernel/security_attributes.h"

class CSyncObject {
 public:
  explicit CSyncObject(LPCSTR name = nullptr);
  virtual ~CSyncObject();
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  operator HANDLE() const { return m_hObject; }
  virtual BOOL Lock(DWORD timeout = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG count, LPLONG previousCount = nullptr);

  HANDLE m_hObject = nullptr;
};

class CCriticalSection : public CSyncObject {
 public:
  CCriticalSection();
  ~CCriticalSection() override;

  operator CRITICAL_SECTION*() { return &m_sect; }
  // A critical section has no time-out: any value other than 0 waits as
  // long as it takes; 0 only tries.
  BOOL Lock(DWORD timeout = INFINITE) override;
  BOOL Unlock() override;

  CRITICAL_SECTION m_sect;
};

class CMutex : public CSyncObject {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE, LPCSTR name = nullptr, LPSECURITY_ATTRIBUTES attributes = nullptr);
  BOOL Unlock() override;
};

class CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCSTR name = nullptr,
                  LPSECURITY_ATTRIBUTES attributes = nullptr);
  BOOL SetEvent();
  BOOL ResetEvent();
  BOOL Unlock() override;
};

class CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE);
  ~CSingleLock();
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD timeout = INFINITE);
  BOOL Unlock();
  BOOL IsLocked() const { return m_bAcquired; }

 private:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};
