/*
 * Assembles client requests from a code table and caller-supplied fields, then either copies them
 * to the caller or hands them to a ByteSink. Both routes share Assemble, which checks everything
 * before it writes, and both build in a local buffer first. Prepared messages bypass the table and
 * go straight to the sink.
 */
#include "netclient/protocol/requests.h"

#include <array>
#include <cstring>

namespace quorvel {
namespace {

// Positions must match RequestIndex, because the index alone selects the code. Assembly does not
// compare the fields with the recorded length.
constexpr std::array<RequestRow, kRequestCount> kRequests = {{
    {{'D', 'A'}, 0},  {{'D', 'B'}, 4},  {{'D', 'C'}, 2},  {{'E', 'A'}, 12}, {{'E', 'B'}, 12},
    {{'E', 'C'}, 14}, {{'E', 'D'}, 14}, {{'F', 'A'}, 40}, {{'C', 'A'}, 2},  {{'C', 'B'}, 14},
    {{'D', 'E'}, 2},  {{'G', 'A'}, 3},  {{'P', 'T'}, 4},  {{'D', 'D'}, 0},  {{'D', 'F'}, 2},
    {{'R', 'A'}, 24}, {{'Q', 'A'}, 5},  {{'E', 'F'}, 6},  {{'D', 'G'}, 4},  {{'E', 'G'}, 14},
    {{'E', 'H'}, 19}, {{'E', 'I'}, 8},  {{'E', 'T'}, 21}, {{'E', 'L'}, 4},  {{'E', 'S'}, 61},
    {{'T', 'S'}, 12}, {{'T', 'C'}, 14}, {{'B', 'T'}, 2},  {{'T', 'I'}, 2},  {{'G', 'C'}, 30},
    {{'I', 'R'}, 22}, {{'A', 'O'}, 2},  {{'A', 'S'}, 0},  {{'S', 'R'}, 50}, {{'I', 'F'}, 2},
    {{'A', 'C'}, 22}, {{'B', 'H'}, 2},  {{'B', 'K'}, 12}, {{'B', 'L'}, 12}, {{'M', 'S'}, 47},
    {{'M', 'M'}, 10}, {{'M', 'A'}, 2},  {{'N', 'C'}, 32}, {{'M', 'D'}, 50}, {{'E', 'R'}, 61},
    {{'D', 'R'}, 22}, {{'M', 'E'}, 75}, {{'A', 'D'}, 3},  {{'U', 'D'}, 30}, {{'N', 'S'}, 32},
    {{'C', 'C'}, 0},
}};

constexpr std::array<RequestRow, 4> kSetupRequests = {{
    {{'C', 'C'}, 0}, {{'A', 'A'}, 4}, {{'D', 'D'}, 0}, {{'E', 'E'}, 4},
}};

// Returns 0 on failure, which cannot be mistaken for a message since even one without fields has 2
// bytes.
int Assemble(int index, std::initializer_list<RequestField> fields, BYTE* out, int capacity) {
  if (index < 0 || index > kLastRequestIndex) return 0;
  // The wide sum cannot wrap: two fields of 2,000,000,000 bytes give 4,000,000,002 and are
  // refused, where an int would overflow.
  long long total = 2;
  for (const RequestField& f : fields) {
    if (f.length < 0 || (f.length > 0 && f.data == nullptr)) return 0;
    total += f.length;
  }
  if (total > capacity) return 0;
  std::memcpy(out, kRequests[static_cast<std::size_t>(index)].code, 2);
  int at = 2;
  for (const RequestField& f : fields) {
    if (f.length > 0) std::memcpy(out + at, f.data, static_cast<std::size_t>(f.length));
    at += f.length;
  }
  return at;
}

}  // namespace

std::span<const RequestRow> RequestTable() { return kRequests; }
std::span<const RequestRow> SetupRequestTable() { return kSetupRequests; }

int BuildRequest(int index, std::initializer_list<RequestField> fields, BYTE* out, int capacity) {
  // Building in scratch leaves `out` untouched on failure and lets a field point into `out`.
  BYTE scratch[kRequestScratchSize] = {};
  int n = Assemble(index, fields, scratch, kRequestScratchSize);
  if (n == 0 || n > capacity) return 0;
  std::memcpy(out, scratch, static_cast<std::size_t>(n));
  return n;
}

int SendRequest(ByteSink* sink, int index, std::initializer_list<RequestField> fields) {
  // The index is checked before the sink, so a bad index gives 0 even without a sink.
  if (index < 0 || index > kLastRequestIndex) return 0;
  if (sink == nullptr || !sink->IsValid()) return -2;
  BYTE buffer[kRequestBufferSize] = {};
  int n = Assemble(index, fields, buffer, kRequestBufferSize);
  if (n == 0) return 0;
  return sink->SendAll(buffer, n);
}

int SendRaw(ByteSink* sink, const BYTE* data, int length) {
  if (sink == nullptr || !sink->IsValid()) return -2;
  return sink->SendAll(data, length);
}

}  // namespace quorvel
