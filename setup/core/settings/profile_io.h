// The settings model's way to the INI file: the private-profile functions
// with the model's conventions (zero-filled text buffers, decimal numbers,
// fixed-size record fields that may lack their terminator). Internal to
// setup/core.
#pragma once

#include <cstddef>
#include <string>

#include "platform/profile/profile_session.h"

namespace corvane::ini {

// The section of the settings the system page and the recorder share.
inline constexpr const char* kSystem = "SYSTEM";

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

// One save of the model: its writes replace the file once, and the save
// learns whether that worked.
//
//   SaveSession save(m_strPath);
//   if (!save.ready()) return FALSE;   // nothing written
//   ... Put* ...
//   return save.Commit();
//
// Saves nest (a camera's save writes its event actions through their own
// save): an inner save's writes go with the outermost one, whose Commit
// writes the file and reports for all of them; an inner Commit reports
// TRUE. After a failed Commit the file is as it was and the model's
// records keep what was being saved, so the caller can say so and let the
// operator try again.
class SaveSession {
 public:
  explicit SaveSession(const std::string& path);
  ~SaveSession();
  SaveSession(const SaveSession&) = delete;
  SaveSession& operator=(const SaveSession&) = delete;

  // FALSE when the file could not be locked or read: writing then would go
  // to the file key by key with no way to learn of a failure.
  bool ready() const { return session_.active(); }
  // TRUE when the file holds every write of the save (or nothing changed).
  BOOL Commit();

 private:
  dvr::ProfileWriteSession session_;
  bool outermost_;
};

}  // namespace corvane::ini
