// Umbrek: the outside decoder of the recorders' "V" video format (class
// CMVIADec).
//
// The format is proprietary and nothing this suite has describes it, so no
// decoder stands behind the class: every decode fails (result 0), and the
// client reports such frames with code 98. The calling side is kept whole:
// the work buffer of 1,244,164 bytes per channel and the six pointers into
// it are taken as the original takes them.
#pragma once

#include <cstddef>
#include <cstdint>

class CMVIADec {
 public:
  static constexpr std::size_t kWorkBytes = 1'244'164;
  static constexpr std::size_t kWorkOffsets[6] = {4, 414'724, 518'404, 622'084, 1'036'804, 1'140'484};

  // `work` is kWorkBytes long; `parts` are work + kWorkOffsets[i].
  void SetWorkArea(std::uint8_t* work, std::uint8_t* const (&parts)[6]) {
    m_work = work;
    for (int i = 0; i < 6; ++i) m_parts[i] = parts[i];
  }
  // 1 decoded; 0 not (always).
  int Decode(const std::uint8_t* /*data*/, int /*length*/, std::uint8_t* /*output*/, std::size_t /*capacity*/,
             int /*width*/, int /*height*/) {
    return 0;
  }

 private:
  std::uint8_t* m_work = nullptr;
  std::uint8_t* m_parts[6] = {};
};
