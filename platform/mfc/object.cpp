/*
 * Answers run-time type questions by walking from a class's record through its bases until the
 * wanted record or the null after CObject turns up.
 */
#include "platform/mfc/object.h"

const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF, nullptr,
                                             []() -> const CRuntimeClass* { return nullptr; }};

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
  if (!baseClass) return FALSE;
  for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass()) {
    // Records are compared by address; names play no part.
    if (c == baseClass) return TRUE;
  }
  return FALSE;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }

BOOL CObject::IsKindOf(const CRuntimeClass* runtimeClass) const {
  return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}
