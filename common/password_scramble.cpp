/*
 * Scrambles text byte by byte with an integer key and restores it with the same key, keeping the
 * length.
 */
#include "common/password_scramble.h"

std::string EncodePassword(int key, std::string_view text) {
  std::string out(text.size(), '\0');
  const unsigned mix = static_cast<unsigned>(10 - key);
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned c = static_cast<unsigned char>(text[i]);
    unsigned shifted = (i % 2 == 0) ? c + static_cast<unsigned>(key) : c - static_cast<unsigned>(key);
    out[i] = static_cast<char>((shifted ^ mix) & 0xFFu);
  }
  return out;
}

std::string DecodePassword(int key, std::string_view text) {
  std::string out(text.size(), '\0');
  const unsigned mix = static_cast<unsigned>(10 - key);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Undoes the encoder in reverse order: with key 3, mix is 7, 'A' (65) was stored as 68 ^ 7 =
    // 67, and 67 ^ 7 - 3 gives 65.
    unsigned t = static_cast<unsigned char>(text[i]) ^ mix;
    unsigned plain = (i % 2 == 0) ? t - static_cast<unsigned>(key) : t + static_cast<unsigned>(key);
    out[i] = static_cast<char>(plain & 0xFFu);
  }
  return out;
}
