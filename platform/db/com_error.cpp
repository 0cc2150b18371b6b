/*
 * Builds the readable meaning of an HRESULT, from the system's message text where there is one and
 * from a numbered pattern otherwise.
 */
#include "platform/db/com_error.h"

#include <cstdio>
#include <utility>

#include "platform/kernel/format_message.h"

_com_error::_com_error(HRESULT code, std::string source, std::string description)
    : code_(code), source_(std::move(source)), description_(std::move(description)) {}

// The text is made on the first call and kept in message_, so the returned pointer stays good as
// long as the object does.
const char* _com_error::ErrorMessage() const {
  if (message_.empty()) {
    char text[512];
    const DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                  static_cast<DWORD>(code_), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text,
                                  sizeof text, nullptr);
    message_ = dvr::db::ErrorMeaning(code_, n ? text : nullptr);
  }
  return message_.c_str();
}

namespace dvr::db {

std::string ErrorMeaning(HRESULT code, const char* systemText) {
  if (systemText) {
    std::string text = systemText;
    if (text.size() > 1 && text.back() == '\n') {
      text.pop_back();
      if (text.size() > 1 && text.back() == '\r') text.pop_back();
    }
    return text;
  }
  const auto value = static_cast<DWORD>(code);
  char text[64];
  // Both bounds are exclusive: 0x80040205 gives #5, while 0x80040200 itself falls through to the
  // unknown form.
  if (value > 0x80040200u && value < 0x80050000u) {
    std::snprintf(text, sizeof text, "IDispatch error #%d", static_cast<int>(value - 0x80040200u));
  } else {
    std::snprintf(text, sizeof text, "Unknown error 0x%0lX", static_cast<unsigned long>(value));
  }
  return text;
}

}  // namespace dvr::db
