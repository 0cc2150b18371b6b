/*
 * Checks the affinity calls against the running test process itself, and the working-set trim
 * beside them. Both affinity tests first save the process's mask in a KeepAffinity, whose
 * destructor puts it back even when an ASSERT leaves the test early, so a narrowed mask does not
 * carry over into the next test.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include "platform/base/errors.h"
#include "platform/kernel/process_affinity.h"
#include "platform/kernel/working_set.h"

namespace {

// Adding 1 to the inverted mask leaves only the lowest set bit in common: 12 (binary 1100) gives
// 4, and 0 gives 0.
DWORD_PTR LowestBit(DWORD_PTR mask) { return mask & (~mask + 1); }

// Puts the process's affinity back after a test changed it.
struct KeepAffinity {
  KeepAffinity() {
    DWORD_PTR system = 0;
    GetProcessAffinityMask(GetCurrentProcess(), &saved, &system);
  }
  ~KeepAffinity() { SetProcessAffinityMask(GetCurrentProcess(), saved); }
  DWORD_PTR saved = 0;
};

}  // namespace

TEST(ProcessAffinity, SetsEveryThreadOfThisProcessAndReadsItBack) {
  KeepAffinity keep;
  // A failed read would leave saved at 0, and LowestBit would then give a mask that the set call
  // refuses.
  ASSERT_NE(keep.saved, 0u);
  const DWORD_PTR one = LowestBit(keep.saved);
  ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), one));
  DWORD_PTR mask = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &mask, &system));
  EXPECT_EQ(mask, one);
  // The system may have more processors than this process may use, so only containment is checked,
  // not equality.
  EXPECT_EQ(system & keep.saved, keep.saved);
  // The calling thread is one of the process's threads.
  cpu_set_t set;
  ASSERT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
  EXPECT_EQ(CPU_COUNT(&set), 1);
}

TEST(ProcessAffinity, RefusesEmptyAndUnknownProcessorsAndBadHandles) {
  KeepAffinity keep;
  DWORD_PTR mask = 0, system = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &mask, &system));
  SetLastError(0);
  EXPECT_FALSE(SetProcessAffinityMask(GetCurrentProcess(), 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // With all 64 bits configured ~system is 0, which would only repeat the case above.
  if (~system != 0) {
    EXPECT_FALSE(SetProcessAffinityMask(GetCurrentProcess(), ~system));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_FALSE(SetProcessAffinityMask(reinterpret_cast<HANDLE>(0x7777), 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(GetProcessAffinityMask(GetCurrentProcess(), nullptr, &system));
  // Nothing changed by the refusals.
  DWORD_PTR after = 0;
  ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &after, &system));
  EXPECT_EQ(after, mask);
}

// The working-set trim answers for this process only.
TEST(WorkingSet, TrimsThisProcessAndRefusesOtherHandles) {
  EXPECT_TRUE(SetProcessWorkingSetSize(GetCurrentProcess(), static_cast<SIZE_T>(-1), static_cast<SIZE_T>(-1)));
  SetLastError(0);
  EXPECT_FALSE(SetProcessWorkingSetSize(reinterpret_cast<HANDLE>(0x1234), 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
