// Command lines split as Windows programs split them (the rules of the C
// runtime and CommandLineToArgvW), for CreateProcess and for programs that
// parse their own command line.
//
// Arguments: blanks (space, tab) separate arguments outside quotes; a quote
// starts or ends a quoted part and is dropped; inside a quoted part a
// doubled quote ("") gives one quote and the part goes on; 2n backslashes
// before a quote give n backslashes and the quote works as above; 2n+1
// backslashes before a quote give n backslashes and a literal quote;
// backslashes elsewhere are literal. "" alone is an empty argument.
//
// The program name (the first word of a whole command line) takes no
// escapes: quotes only group, backslashes are literal, so that
// "C:\Program Files\DVR\Corvane.exe" /S parses as expected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dvr {

// A whole command line: program name first, then the arguments. Leading
// blanks are skipped; an empty line gives an empty list.
std::vector<std::string> SplitCommandLine(std::string_view line);

// The arguments part alone (what WinMain gets as lpCmdLine).
std::vector<std::string> SplitArguments(std::string_view arguments);

}  // namespace dvr
