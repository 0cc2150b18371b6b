// Kesselin: the outside decoder of the recorders' "L" video format (class
// CKesselin).
//
// The format is proprietary and nothing this suite has describes it, so no
// decoder stands behind the class: it initialises (so the client's open and
// reopen rules run as they would) and every decompress fails (result 0);
// the client reports such frames with code 98.
#pragma once

#include <cstddef>
#include <cstdint>

class CKesselin {
 public:
  // The client's open record: channel, width, height, then 3, 1, 1, 73, 0.
  int Initialize(int /*channel*/, int /*width*/, int /*height*/, int /*format*/, int /*option1*/, int /*option2*/,
                 int /*option3*/, int /*option4*/) {
    return 1;
  }
  // 1 decoded; 0 not (always).
  int Decompress(const std::uint8_t* /*data*/, int /*length*/, std::uint8_t* /*output*/, std::size_t /*capacity*/,
                 int* /*width*/, int* /*height*/) {
    return 0;
  }
  void Close() {}
};
