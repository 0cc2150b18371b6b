// Splitting a recorded stream of picture replies (30 KB bodies) from memory,
// the way a receiver feeds it: in reads of the socket buffer's size, or in
// small reads, or all at once. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "netclient/protocol/frame_layouts.h"
#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/reply_splitter.h"

namespace {

constexpr int kBody = 30 * 1024;
// About 126 MB: larger than any cache, so the figure includes memory traffic.
constexpr int kPictures = 4096;

std::vector<std::uint8_t> RecordedStream() {
  std::vector<std::uint8_t> stream;
  quorvel::PictureHeader h;
  h.codec = 14;
  h.width = 704;
  h.height = 480;
  h.image_length = kBody;
  h.body_length = kBody;
  std::uint8_t header[quorvel::kPictureHeaderShort];
  for (int i = 0; i < kPictures; ++i) {
    h.camera = static_cast<std::uint8_t>(i % 16);
    h.frame_kind = i % 30 == 0 ? 'I' : 'P';
    quorvel::WritePictureHeader(h, header, sizeof header);
    stream.push_back('I');
    stream.push_back('R');
    stream.insert(stream.end(), header, header + sizeof header);
    for (int b = 0; b < kBody; ++b) stream.push_back(static_cast<std::uint8_t>(b * 31 + i));
  }
  return stream;
}

void BM_SplitPictureStream(benchmark::State& state) {
  static const std::vector<std::uint8_t> stream = RecordedStream();
  const auto read_size = static_cast<std::size_t>(state.range(0));
  quorvel::ReplySplitter splitter(quorvel::ReplyTable(), 0);
  std::uint64_t seen = 0;
  quorvel::ReplySplitter::Handler handler = [&](const quorvel::SplitMessage& m) {
    seen += static_cast<std::uint64_t>(m.body_length) + m.body[0];
  };
  for (auto _ : state) {
    for (std::size_t at = 0; at < stream.size(); at += read_size) {
      std::size_t n = std::min(read_size, stream.size() - at);
      splitter.Feed(stream.data() + at, n, handler);
    }
    benchmark::DoNotOptimize(seen);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// 2,048: the receive pass's work area; 64,512: the socket's receive buffer.
BENCHMARK(BM_SplitPictureStream)->Arg(2048)->Arg(64512)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
