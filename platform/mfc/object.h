// CObject and run-time class information.
//
// A class that writes DECLARE_DYNAMIC(Name) in its body and
// IMPLEMENT_DYNAMIC(Name, Base) in one source file gets a CRuntimeClass
// record, reached with RUNTIME_CLASS(Name) or obj->GetRuntimeClass();
// IsKindOf tells whether an object is of that class or derives from it.
// DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE add a factory: CreateObject()
// makes a new object of the class with its default constructor (the caller
// owns it) or gives NULL for a class without one.
//
// The records are constant data built at compile time, so they are usable
// during static initialisation and from any thread.
#pragma once

#include "platform/base/wintypes.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  // A function rather than a pointer, so that the record of a class never
  // depends on the order in which records of other files are initialised.
  const CRuntimeClass* (*m_pfnGetBaseClass)();

  // A new object, or NULL when the class has no factory.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* baseClass) const;
};

class CObject {
 public:
  virtual ~CObject() = default;
  CObject(const CObject&) = delete;
  CObject& operator=(const CObject&) = delete;

  virtual CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* runtimeClass) const;
  virtual void AssertValid() const {}

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (const_cast<CRuntimeClass*>(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                \
 public:                                           \
  static const CRuntimeClass class##class_name;    \
  CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DVR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, factory)                          \
  const CRuntimeClass class_name::class##class_name = {                                           \
      #class_name, static_cast<int>(sizeof(class_name)), 0xFFFF, factory,                         \
      []() -> const CRuntimeClass* { return RUNTIME_CLASS(base_class_name); }};                    \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  DVR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)            \
  CObject* class_name::CreateObject() { return new class_name; }   \
  DVR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, &class_name::CreateObject)

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) IMPLEMENT_DYNCREATE(class_name, base_class_name)

#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))
// NULL when the object is not of the class.
#define DYNAMIC_DOWNCAST(class_name, object) \
  ((object) != nullptr && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) : nullptr)
