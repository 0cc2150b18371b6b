// Starting Fennick, the network backup program beside the viewer, to make
// (mode 1) or restore (mode 2) a recorder's configuration backup file.
//
// Fennick reads "/a<user>/b<password>/c<mode>/d<path>" as one word, so a
// "/" or a quote in the user or the password would move its switches (a
// password "x/c2" would turn a backup into a restore): such a login is
// refused, as is a path holding a quote. A path with a blank is quoted so
// that the word stays one argument.
#pragma once

#include <string>

enum class FennickStart {
  kStarted,
  kMissing,  // no Fennick program beside the viewer: nothing to say
  kRefused,  // empty or unusable login, Fennick already open, start failed
};

// One command-line word the Windows way: quoted when it holds a blank or
// a tab, with the backslashes before the closing quote doubled.
std::string QuoteWord(const std::string& word);

// The parameters Fennick gets; empty when the login or path is refused.
std::string FennickParameters(const char* user, const char* password, int mode, const std::string& path);

// Starts "<programFolder>\Fennick.exe" unless a window titled "Fennick"
// is open already.
FennickStart StartFennick(const std::string& programFolder, const char* user, const char* password, int mode,
                          const std::string& path);
