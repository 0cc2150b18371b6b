// _com_error: the error the database objects raise (thrown by value and
// caught by reference). It carries the HRESULT and the error information
// that came with it: the source (the backend's name) and the description
// (the driver's diagnostics, "[SQLSTATE] text" per record).
#pragma once

#include <string>

#include "platform/base/wintypes.h"
#include "platform/shell/hresult.h"

class _com_error {
 public:
  _com_error(HRESULT code, std::string source = {}, std::string description = {});

  HRESULT Error() const { return code_; }
  // The meaning of the code: the system's text without its line end, else
  // "IDispatch error #n" for codes above 0x80040200 and below 0x80050000,
  // else "Unknown error 0x<code>".
  const char* ErrorMessage() const;
  // Empty when the error came without error information.
  const char* Source() const { return source_.c_str(); }
  const char* Description() const { return description_.c_str(); }

 private:
  HRESULT code_;
  std::string source_;
  std::string description_;
  mutable std::string message_;
};

namespace dvr::db {
// ErrorMessage's rule for a given system text (null when the system has
// none): one trailing line feed, and a carriage return before it, go,
// unless the text is a single character.
std::string ErrorMeaning(HRESULT code, const char* systemText);
}  // namespace dvr::db
