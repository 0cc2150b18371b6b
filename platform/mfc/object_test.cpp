/*
 * Checks the class records on two chains, CPuppy to CDog to CAnimal and a separate CStone, both
 * ending in CObject, and on the library's own CWnd.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/mfc/mfc.h"

namespace {

class CAnimal : public CObject {
  DECLARE_DYNAMIC(CAnimal)
};
class CDog : public CAnimal {
  DECLARE_DYNCREATE(CDog)
 public:
  int m_nLegs = 4;
};
class CPuppy : public CDog {
  DECLARE_DYNCREATE(CPuppy)
};
class CStone : public CObject {
  DECLARE_DYNAMIC(CStone)
};

// CAnimal and CStone get no factory, which the CreateObject test relies on for CAnimal.
IMPLEMENT_DYNAMIC(CAnimal, CObject)
IMPLEMENT_DYNCREATE(CDog, CAnimal)
IMPLEMENT_DYNCREATE(CPuppy, CDog)
IMPLEMENT_DYNAMIC(CStone, CObject)

TEST(RuntimeClass, IsKindOfFollowsTheClassChain) {
  CPuppy puppy;
  CStone stone;
  struct Case {
    const CObject* object;
    CRuntimeClass* cls;
    BOOL expected;
  } cases[] = {
      {&puppy, RUNTIME_CLASS(CPuppy), TRUE},  {&puppy, RUNTIME_CLASS(CDog), TRUE},
      {&puppy, RUNTIME_CLASS(CAnimal), TRUE}, {&puppy, RUNTIME_CLASS(CObject), TRUE},
      {&puppy, RUNTIME_CLASS(CStone), FALSE}, {&stone, RUNTIME_CLASS(CAnimal), FALSE},
      {&stone, RUNTIME_CLASS(CStone), TRUE},  {&puppy, nullptr, FALSE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.object->IsKindOf(c.cls), c.expected) << c.object->GetRuntimeClass()->m_lpszClassName << " / "
                                                     << (c.cls ? c.cls->m_lpszClassName : "null");
  }
  EXPECT_STREQ(puppy.GetRuntimeClass()->m_lpszClassName, "CPuppy");
  // Comparing addresses is enough, since a class has one record.
  EXPECT_EQ(puppy.GetRuntimeClass(), RUNTIME_CLASS(CPuppy));
  EXPECT_TRUE(RUNTIME_CLASS(CWnd)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
}

TEST(RuntimeClass, CreateObjectMakesTheDynamicClassOnly) {
  // The caller owns the new object; CObject's virtual destructor lets it be deleted through the
  // base pointer.
  std::unique_ptr<CObject> made(RUNTIME_CLASS(CPuppy)->CreateObject());
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CPuppy)));
  // The 4 shows the default constructor ran, and that a cast to a base of the real class succeeds.
  EXPECT_EQ(DYNAMIC_DOWNCAST(CDog, made.get())->m_nLegs, 4);
  EXPECT_EQ(RUNTIME_CLASS(CAnimal)->CreateObject(), nullptr);  // not DYNCREATE
  EXPECT_EQ(DYNAMIC_DOWNCAST(CStone, made.get()), nullptr);

  // Only the C++ object is made here; the test asks for no window.
  std::unique_ptr<CObject> wnd(RUNTIME_CLASS(CWnd)->CreateObject());
  EXPECT_TRUE(wnd->IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

}  // namespace
