// The settings model's way to the INI file: the private-profile functions
// with the model's conventions (zero-filled text buffers, decimal numbers,
// fixed-size record fields that may lack their terminator). Internal to
// setup/core.
#pragma once

#include <cstddef>
#include <string>

namespace corvane::ini {

// A file, so the path is given once per section of code.
class Profile {
 public:
  explicit Profile(const std::string& path) : path_(path.c_str()) {}
  explicit Profile(const char* path) : path_(path) {}

  int Int(const char* section, const char* key, int def) const;
  // Up to limit-1 characters into `out` (limit bytes, zero-filled first).
  void Text(const char* section, const char* key, const char* def, char* out, std::size_t limit) const;
  // The same for a record field, with the field's size as the limit.
  template <std::size_t N>
  void Field(const char* section, const char* key, const char* def, char (&field)[N]) const {
    Text(section, key, def, field, N);
  }
  // A text of at most limit-1 characters.
  std::string String(const char* section, const char* key, const char* def, std::size_t limit) const;

  void PutInt(const char* section, const char* key, int value) const;
  void PutText(const char* section, const char* key, const std::string& value) const;
  // For values that must come back byte for byte (scrambled secrets): a
  // value that INI reading would change (blanks at either end, or enclosed
  // in matching quotes) is written inside double quotes, which INI readers,
  // the recorder's included, take off again.
  void PutExact(const char* section, const char* key, const std::string& value) const;
  // A record field up to its terminator or its end, whichever comes first.
  template <std::size_t N>
  void PutField(const char* section, const char* key, const char (&field)[N]) const {
    PutText(section, key, FieldText(field, N));
  }

  static std::string FieldText(const char* field, std::size_t size);

 private:
  const char* path_;
};

}  // namespace corvane::ini
