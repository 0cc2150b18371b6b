#include "netclient/assembly/playback_pacer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/base/clock.h"
#include "platform/kernel/test_support.h"

namespace quorvel {
namespace {

// Waits advance the virtual clock, so elapsed time is exactly what the
// pacer waited plus what the test lets pass between frames.
struct VirtualPacer {
  dvr::testing::VirtualTime time{1'700'000'000'000'000};
  std::vector<DWORD> waits;
  PlaybackPacer pacer{[this](DWORD ms) {
    waits.push_back(ms);
    dvr::clock::Advance(ms);
  }};
};

TEST(PlaybackPacer, SpeedThreeFramesOneSecondApartWaitAtMost40ms) {
  VirtualPacer v;
  v.pacer.Configure(3, 0, 1);
  for (int i = 0; i < 6; ++i) v.pacer.PaceTimed({0, (10 + i) % 60, 0, 'P'});
  // The first frame is the reference; each later one is 1,000 ms ahead of
  // its stamp and waits 40 ms with no credit.
  EXPECT_EQ(v.waits, (std::vector<DWORD>{40, 40, 40, 40, 40}));
  EXPECT_EQ(v.pacer.Credit(), 0);
}

TEST(PlaybackPacer, CreditLetsALateStreamCatchUp) {
  VirtualPacer v;
  v.pacer.Configure(3, 0, 1);
  v.pacer.PaceTimed({0, 0, 0, 'P'});
  // Frames 100 ms apart arriving 300 ms apart earn 2 each.
  for (int i = 1; i <= 3; ++i) {
    dvr::clock::Advance(300);
    v.pacer.PaceTimed({0, 0, 100 * i, 'P'});
  }
  EXPECT_TRUE(v.waits.empty());
  EXPECT_EQ(v.pacer.Credit(), 6);
  // An early frame spends one credit instead of waiting; kind 11 clears it.
  v.pacer.PaceTimed({0, 1, 0, 'P'});
  EXPECT_TRUE(v.waits.empty());
  EXPECT_EQ(v.pacer.Credit(), 5);
  v.pacer.PaceTimed({0, 2, 0, 11});
  EXPECT_EQ(v.waits, (std::vector<DWORD>{40}));
}

TEST(PlaybackPacer, LongGapsWaitASecondAndOtherCamerasPassWhenManyChanged) {
  VirtualPacer v;
  v.pacer.Configure(3, 0, 8);
  v.pacer.PaceTimed({2, 0, 0, 'P'});
  v.pacer.PaceTimed({5, 30, 0, 'P'});  // not the reference camera: no pacing
  EXPECT_TRUE(v.waits.empty());
  v.pacer.PaceTimed({2, 5, 0, 'P'});  // 5 s ahead
  EXPECT_EQ(v.waits, (std::vector<DWORD>{1000}));
}

TEST(PlaybackPacer, StoredPlaybackWaitsTheDistanceOfItsStamps) {
  VirtualPacer v;
  for (int i = 0; i < 4; ++i) v.pacer.PaceStored({0, 0, 33 * i, 'P'});
  EXPECT_EQ(v.waits, (std::vector<DWORD>{33, 33, 33}));
  v.pacer.PaceStored({0, 1, 500, 'P'});  // 1,401 ms: at most a second
  EXPECT_EQ(v.waits.back(), 1000u);
}

}  // namespace
}  // namespace quorvel
