// How arguments reach the printf family behind CString::Format and the
// crt.h formatters.
//
// MFC code passes a CString straight to "%s" and relies on the object being
// one pointer to its text. That holds on Windows, where a class goes by value
// onto the stack, but not on this ABI: a class with a destructor travels
// through "..." as a hidden pointer to a temporary copy, so "%s" would print
// the bytes of the object. The formatters are therefore variadic templates
// that hand each argument through PrintfArg first: an object with
// GetString() becomes its const char*, an HWND its number, numbers, pointers
// and arrays pass unchanged, and any other class (a std::string, a CRect) is
// refused at compile time instead of printing garbage.
#pragma once

#include <type_traits>

#include "platform/base/wintypes.h"

namespace dvr {

template <typename T>
decltype(auto) PrintfArg(const T& value) {
  if constexpr (requires { { value.GetString() } -> std::convertible_to<const char*>; }) {
    return static_cast<const char*>(value.GetString());
  } else if constexpr (std::is_same_v<T, HWND>) {
    return static_cast<unsigned>(value.value);
  } else {
    static_assert(std::is_scalar_v<T> || std::is_array_v<T>,
                  "this type cannot be passed to a printf-style format; pass its text or number");
    return value;
  }
}

}  // namespace dvr
