// Tarrowin: the outside G.721 decoder (32 kbit/s ADPCM, 8,000 Hz), over
// libavcodec's G.726 decoder at 4 bits a sample.
//
// Every input byte holds two samples and decodes to 4 output bytes of
// 16-bit PCM, so a caller sizes its output as 4 x the input length
// (TarrowinOutputBytes). The original is reached by ordinals: 5 prepares a
// decoder state (TarrowinCreate), 1 decodes (TarrowinDecode).
//
// Threads: one state is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>

using TARROWIN_STATE = struct TarrowinState*;

// Null when libavcodec has no G.726 decoder.
TARROWIN_STATE TarrowinCreate();
void TarrowinDestroy(TARROWIN_STATE state);
constexpr std::size_t TarrowinOutputBytes(std::size_t inputLength) { return inputLength * 4; }
// Decodes `length` bytes; returns the PCM bytes written (4 x length), or 0
// when the data was refused or `capacity` is below 4 x length (then nothing
// is written).
int TarrowinDecode(TARROWIN_STATE state, const std::uint8_t* input, int length, std::uint8_t* output,
                   std::size_t capacity);
