// Velbin's layouts over the shared picture conversions.
#include "h264dec/convert.h"

#include <cstddef>

#include "picture/convert.h"

namespace velbin {
namespace {

// Turns a decoded picture into bottom-up BGR, top-down UYVY or packed planes by giving the shared
// conversions a start address and strides. Each public colour converter and its reference twin run
// the same helper and differ only in the instruction set passed. A null pointer or a size below 1
// leaves the destination untouched.
bool Usable(const Planes& p, const std::uint8_t* dst) {
  return dst && p.y && p.u && p.v && p.width > 0 && p.height > 0;
}

// Bottom-up: picture row 0 is the last row of the buffer.
void Bgr(picture::Isa isa, const Planes& p, std::uint8_t* dst) {
  if (!Usable(p, dst)) return;
  const std::ptrdiff_t row = std::ptrdiff_t{p.width} * 3;
  // Starts at the last row and steps backwards: for 2 x 2, row is 6, so picture row 0 lands at
  // byte 6 and row 1 at byte 0.
  picture::ToBgr24With(isa, p, picture::RgbFormula::kSixBitFraction, dst + row * (p.height - 1), -row);
}

void Uyvy(picture::Isa isa, const Planes& p, std::uint8_t* dst) {
  if (Usable(p, dst)) picture::ToUyvyWith(isa, p, dst, std::ptrdiff_t{p.width} * 2);
}

}  // namespace

void ToBgr(const Planes& p, std::uint8_t* dst) { Bgr(picture::ChosenIsa(), p, dst); }
void ToUyvy(const Planes& p, std::uint8_t* dst) { Uyvy(picture::ChosenIsa(), p, dst); }
void ToBgrReference(const Planes& p, std::uint8_t* dst) { Bgr(picture::Isa::kPlain, p, dst); }
void ToUyvyReference(const Planes& p, std::uint8_t* dst) { Uyvy(picture::Isa::kPlain, p, dst); }

void CopyPlanes(const Planes& p, bool vFirst, std::uint8_t* dst) {
  if (!Usable(p, dst)) return;
  const std::ptrdiff_t cw = (p.width + 1) / 2, ch = (p.height + 1) / 2;
  // For 6 x 4 the chroma planes are 3 x 2, so they start at bytes 24 and 30.
  std::uint8_t* first = dst + std::ptrdiff_t{p.width} * p.height;
  std::uint8_t* second = first + cw * ch;
  // U's destination is passed before V's, so vFirst swaps where they land, not what is read.
  picture::ToPlanar(p, dst, p.width, vFirst ? second : first, cw, vFirst ? first : second, cw);
}

}  // namespace velbin
