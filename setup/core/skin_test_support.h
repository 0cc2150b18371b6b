// Test support: the default skin as the tests' system root holds it, and
// the start every page's or popup's test makes with it.
#pragma once

#include <gtest/gtest.h>

#include "outside/vizedod/ordinals.h"
#include "outside/vizedod/vizedod.h"
#include "platform/ui/dialog/answer_script.h"

namespace corvane::testing {

inline constexpr char kSkin[] = "C:\\Program Files\\DVR\\skin\\Corvane.ini";

// Forgets the answers an earlier test scripted and loads the default skin
// into `set`.
inline void StartWithSkin(int set) {
  dvr::script::Reset();
  ASSERT_EQ(Vizedod_1(kSkin, nullptr, set), 1) << vizedod::LastLoadError();
}

}  // namespace corvane::testing
