// Read access to a device-independent bitmap given as header, colour table
// and bits (the caller's memory): 1, 4, 8, 24 or 32 bits per pixel, BI_RGB,
// or 32 bits as BI_BITFIELDS with the standard masks; rows bottom-up for a
// positive height, top-down for a negative one.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi_types.h"

namespace dvr {

struct DibView {
  int width = 0, height = 0;  // height is positive
  int bitCount = 0;
  bool bottomUp = true;
  int stride = 0;  // bytes per stored row
  const RGBQUAD* colors = nullptr;
  int colorCount = 0;
  const std::uint8_t* bits = nullptr;

  // The bytes of row y counted from the top of the picture.
  const std::uint8_t* StoredRow(int y) const {
    return bits + static_cast<std::ptrdiff_t>(bottomUp ? height - 1 - y : y) * stride;
  }
  // Pixels [x0, x1) of row y (from the top) as 0x00RRGGBB.
  void ReadRow(int y, int x0, int x1, std::uint32_t* out) const;
};

// False (ERROR_INVALID_PARAMETER) for headers it cannot read. `bits` may be
// null when only the shape is wanted.
bool MakeDibView(const BITMAPINFO* info, const void* bits, DibView* out);

}  // namespace dvr
