// Feeds arbitrary bytes to the message splitter, cut into reads at places
// the input itself chooses, over each framing table, with both unknown-code
// rules. The splitter must never read or write outside its buffers, and
// every message it hands out must lie within the bounds it claims.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "netclient/protocol/frame_tables.h"
#include "netclient/protocol/reply_splitter.h"

namespace {

volatile unsigned g_sink;

void Touch(const quorvel::SplitMessage& m) {
  unsigned sum = 0;
  for (int i = 0; i < m.header_length; ++i) sum += m.header[i];
  for (int i = 0; i < m.body_length; ++i) sum += m.body[i];
  if (m.body_length < -1 || m.body_length > quorvel::kBodyAreaCapacity) __builtin_trap();
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First byte: table and session kind; second: the read size.
  const std::span<const quorvel::FrameRow> tables[] = {
      quorvel::ReplyTable(), quorvel::SetupReplyTable(), quorvel::RequestWireTable(),
      quorvel::SetupRequestWireTable(), quorvel::RegisterRequestTable()};
  auto table = tables[data[0] % 5];
  int kind = (data[0] & 0x80) ? -1 : 0;
  std::size_t chunk = 1 + data[1] % 97;
  quorvel::ReplySplitter splitter(table, kind);
  quorvel::ReplySplitter::Handler handler = [](const quorvel::SplitMessage& m) { Touch(m); };
  data += 2;
  size -= 2;
  // Each read gets its own heap copy, so ASan sees any read past its end.
  for (std::size_t at = 0; at < size; at += chunk) {
    std::size_t n = size - at < chunk ? size - at : chunk;
    auto* read = new std::uint8_t[n];
    std::memcpy(read, data + at, n);
    splitter.Feed(read, n, handler);
    delete[] read;
  }
  return 0;
}
