// Comma-separated decimal lists as the settings file stores them
// ("1,2,3" or "1, 2, 3"). Internal to setup/core.
#pragma once

#include <string>

namespace corvane {

// A day's 24 hours as the file lists them: all on, all off.
inline constexpr const char* kAllHours = "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1";
inline constexpr const char* kNoHours = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";

// Reads up to `max` numbers into out[0..]: each number may be preceded by
// blanks and a sign and must be followed by a comma to continue. Stops at
// the first text that is not a number; entries not reached stay as they
// were. Returns the count read. Values beyond the int range are clamped.
int ParseIntList(const char* text, int* out, int max);

// The numbers joined by `separator`.
std::string JoinIntList(const int* values, int count, const char* separator);

}  // namespace corvane
