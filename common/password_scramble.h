// The reversible password scramble of the suite: user-store passwords, the
// mail account fields Set1/Set2 of the SYSTEM section and the viewer's
// profiles all store their secrets through it, with one fixed key.
//
// It hides a password from a casual look at the file; it is no protection.
// Both functions are pure and thread-safe. Bytes are taken modulo 256, so
// every byte value survives a round trip (NUL included, which is why the
// results are std::string and not C strings).
#pragma once

#include <string>
#include <string_view>

// The key every caller of the suite passes.
inline constexpr int kPasswordKey = 3;

// Each byte c at position i (from 0) becomes ((c + key) for even i,
// (c - key) for odd i) XOR (10 - key), cut to 8 bits.
std::string EncodePassword(int key, std::string_view text);

// The inverse of EncodePassword with the same key.
std::string DecodePassword(int key, std::string_view text);

// The user store's names for the same scramble (the login dialog and the
// user page): `text` scrambled with, or restored with, key `key`.
inline std::string EncodeUserPassword(std::string_view text, int key) { return EncodePassword(key, text); }
inline std::string DecodeUserPassword(std::string_view text, int key) { return DecodePassword(key, text); }
