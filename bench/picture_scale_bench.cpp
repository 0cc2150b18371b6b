// A live tile's one conversion: a decoded 4:2:0 picture straight to the
// tile's size in 32-bit pixels (picture::Yuv420ToXrgbScaler), per
// instruction set, for the tile sizes of the 16- and 36-tile layouts and a
// whole-view enlargement. "cold": every picture is another of sixteen, as
// sixteen decoders leave them, more than the core's own caches hold;
// "hot": one picture again and again.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "picture/convert.h"
#include "picture/scale.h"

namespace {

struct Planes {
  std::vector<std::uint8_t> y, u, v;
};

void Scale(benchmark::State& state) {
  const int srcWidth = static_cast<int>(state.range(0)), srcHeight = static_cast<int>(state.range(1));
  const int dstWidth = static_cast<int>(state.range(2)), dstHeight = static_cast<int>(state.range(3));
  const auto isa = static_cast<picture::Isa>(state.range(4));
  const bool cold = state.range(5) != 0;
  if (!picture::IsaAvailable(isa)) {
    state.SkipWithError("instruction set not available");
    return;
  }
  std::vector<Planes> pictures(cold ? 16 : 1);
  unsigned seed = 1;
  for (Planes& p : pictures) {
    p.y.resize(static_cast<std::size_t>(srcWidth) * srcHeight);
    p.u.resize(p.y.size() / 4 + srcWidth);
    p.v.resize(p.u.size());
    for (auto* plane : {&p.y, &p.u, &p.v})
      for (std::uint8_t& b : *plane) b = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(dstWidth) * dstHeight * 4);
  picture::Yuv420ToXrgbScaler scaler;
  scaler.Prepare(srcWidth, srcHeight, dstWidth, dstHeight);
  std::size_t next = 0;
  for (auto _ : state) {
    const Planes& p = pictures[next];
    next = (next + 1) % pictures.size();
    scaler.ScaleWith(isa,
                     picture::Planar(p.y.data(), srcWidth, p.u.data(), (srcWidth + 1) / 2, p.v.data(),
                                     (srcWidth + 1) / 2, srcWidth, srcHeight),
                     picture::RgbFormula::kSixteenBitFraction, out.data(), static_cast<std::ptrdiff_t>(dstWidth) * 4);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["ns_per_pixel"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * dstWidth * dstHeight, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sw", "sh", "dw", "dh", "isa", "cold"});
  const int sizes[][4] = {{704, 480, 190, 142}, {352, 240, 126, 94}, {704, 480, 764, 572}};
  for (const auto& s : sizes)
    for (int isa = 0; isa < 4; ++isa)
      for (int cold = 0; cold < 2; ++cold) b->Args({s[0], s[1], s[2], s[3], isa, cold});
}

BENCHMARK(Scale)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
