// Brandik: the outside ACM sound decoder (class CDecodeAcm).
//
// Which ACM codec the recorders' sound kind 5 (codec bytes 69 and 5) names
// cannot be told from anything this suite has, so no codec stands behind
// this class: initialising it fails, and every decode writes nothing. The
// client then reports such sound blocks as undecodable.
#pragma once

#include <cstddef>
#include <cstdint>

class CDecodeAcm {
 public:
  // 0: no decoder (always).
  int Initialize() { return 0; }
  // Bytes of output a block of `inputLength` bytes needs; 0 without a decoder.
  int GetBufferSize(int /*inputLength*/) { return 0; }
  // Bytes written; 0 without a decoder.
  int Decompress(const std::uint8_t* /*input*/, int /*length*/, std::uint8_t* /*output*/,
                 std::size_t /*capacity*/) {
    return 0;
  }
};
