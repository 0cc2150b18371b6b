// Readers of the text fields inside headers and bodies.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <cstdint>

namespace quorvel {

// Reads the fixed-width ASCII decimal field of `width` bytes at `offset`:
// the value of its leading digits (a non-digit ends the number), or -1 when
// its first character is not a digit. Values beyond the range of int are
// held at INT_MAX, so a ten-digit field never overflows. The caller
// guarantees that offset + width bytes are readable.
int ReadDecimalField(const std::uint8_t* data, int offset, int width);

// Splits `length` bytes at every `separator`. Every separator ends a piece;
// an empty piece is kept as an empty string (its slot carries no text); a
// last piece without a closing separator is added. Returns the count, which
// equals pieces->size(). A negative length splits nothing.
int SplitFields(const std::uint8_t* data, int length, char separator, std::vector<std::string>* pieces);

}  // namespace quorvel
