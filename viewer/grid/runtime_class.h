// Run-time class records for the viewer's grid classes, which carry the
// names of the shared grid classes they vary inside namespace lyskor:
// RUNTIME_CLASS pastes a plain name, so the shared base's record is named
// here by hand. The records take the qualified name ("lyskor::CGridCell").
#pragma once

#include "platform/mfc/object.h"

#define LYSKOR_IMPLEMENT_DYNCREATE(class_name, base_record)                                                  \
  CObject* class_name::CreateObject() { return new class_name; }                                            \
  const CRuntimeClass class_name::class##class_name = {"lyskor::" #class_name,                              \
                                                       static_cast<int>(sizeof(class_name)), 0xFFFF,        \
                                                       &class_name::CreateObject,                           \
                                                       []() -> const CRuntimeClass* { return &base_record; }}; \
  CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }
