// CGdiObject: a C++ object standing for a pen, brush, font, bitmap or
// region handle of the drawing layer.
//
// Ownership. An object that made its handle (CreatePen, …) or was given
// one with Attach owns it: DeleteObject or the destructor deletes the
// handle (the drawing layer keeps a handle that is still selected into a
// DC alive and answers FALSE). Detach gives the handle back without
// deleting it. An attached handle is bound process-wide to its object, so
// FromHandle and CDC::SelectObject answer that very object.
//
// Temporaries. FromHandle of a handle nobody attached gives a temporary
// object of the class that matches the handle's kind (a CPen for a pen,
// …, a plain CGdiObject for a handle the drawing layer does not know). It
// belongs to the calling thread, is the same object for the same handle
// until the thread's next idle time (CWinThread::OnIdle) or its end, and
// never deletes the handle: do not keep the pointer.
//
// Threads: an object is used by one thread at a time; the maps are
// thread-safe.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/mfc/object.h"

class CGdiObject : public CObject {
  DECLARE_DYNCREATE(CGdiObject)
 public:
  CGdiObject() = default;
  ~CGdiObject() override;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;

  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }

  static CGdiObject* FromHandle(HGDIOBJ hObject);
  // Frees the calling thread's temporary objects.
  static void DeleteTempMap();

  // FALSE when this object holds a handle already, the handle is NULL or
  // another object has it attached.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  // Deletes the handle and empties the object; FALSE when there was none or
  // the drawing layer refused (the handle stays with the object then).
  BOOL DeleteObject();
  BOOL CreateStockObject(int nIndex);

  int GetObject(int nCount, LPVOID lpObject) const;
  UINT GetObjectType() const;

  // Internal: cuts a temporary object from the handle it borrowed.
  static void ForgetHandle(CGdiObject& object) { object.m_hObject = nullptr; }

 protected:
  // Takes a handle just made by a Create call: FALSE (and nothing kept)
  // when it is NULL or the object already holds one.
  BOOL AttachNew(HGDIOBJ hObject);
};
