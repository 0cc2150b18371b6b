/*
 * Checks through the process-wide table how long registered objects live and that closed, made-up
 * or wrongly typed handles are refused.
 */
#include "platform/base/handle_table.h"

#include <gtest/gtest.h>

#include "platform/base/errors.h"

namespace {

struct Probe : dvr::HandleObject {
  explicit Probe(bool* gone) : gone(gone) {}
  // Reports destruction through the test's own flag, which must outlive the probe.
  ~Probe() override { *gone = true; }
  bool* gone;
};

TEST(HandleTable, ObjectLivesUntilItsLastHandleCloses) {
  bool gone = false;
  HANDLE first = dvr::RegisterHandle(std::make_shared<Probe>(&gone));
  HANDLE second = dvr::DuplicateHandleOf(first);
  ASSERT_NE(first, second);
  EXPECT_TRUE(CloseHandle(first));
  EXPECT_FALSE(gone);
  // The pointer returned here is temporary, so it does not keep the object alive past the close
  // below.
  EXPECT_NE(dvr::LookupHandleAs<Probe>(second), nullptr);
  EXPECT_TRUE(CloseHandle(second));
  EXPECT_TRUE(gone);
}

TEST(HandleTable, StaleAndForeignHandlesAreRefused) {
  bool gone = false;
  HANDLE h = dvr::RegisterHandle(std::make_shared<Probe>(&gone));
  ASSERT_TRUE(CloseHandle(h));
  for (HANDLE bad : {h, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x12345)}) {
    // Reset for each handle, so an error left by the previous round cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(dvr::LookupHandle(bad), nullptr);
  }
}

TEST(HandleTable, WrongKindIsRefused) {
  struct Other : dvr::HandleObject {};
  HANDLE h = dvr::RegisterHandle(std::make_shared<Other>());
  SetLastError(0);
  // The handle is live; only the cast to Probe fails.
  EXPECT_EQ(dvr::LookupHandleAs<Probe>(h), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  CloseHandle(h);
}

}  // namespace
