// Small services shared by Corvane's pages and start-up: the program's
// folder, a wait that keeps the thread's windows alive, a drive test for
// paths, the on-screen keyboard, and bytes to and from hexadecimal text.
// All run on the calling thread; none keeps state between calls.
#pragma once

#include "platform/base/string_class.h"
#include "platform/base/wintypes.h"

// The folder of the running program (at most 255 characters, no trailing
// backslash) into `out` (at least 256 bytes). FALSE, with `out` untouched,
// when the program's path has no backslash after its first character.
BOOL GetProgramFolderPath(char* out);
BOOL GetProgramFolder(CString& out);
// Makes the program's folder the current directory, so relative names
// (skin files, pictures, sibling programs) are taken from there.
BOOL SetCurrentDirToProgramFolder();

// Returns after `milliseconds`, dispatching the calling thread's messages
// meanwhile; it blocks between messages instead of spinning. 0 returns at
// once and leaves the queue alone.
void WaitWithMessages(DWORD milliseconds);

// TRUE when the path begins with a drive (a letter and a colon); FALSE for
// UNC and relative paths.
BOOL PathHasDrive(const char* path);

// Shows the on-screen keyboard at screen point (x, y), typing into the
// active window (mode 1 closes it), and reports the outcome to the
// debugger output.
void ShowOnScreenKeyboard(int x, int y, int mode);

// Reads the first `length` characters of `text` (fewer when the text ends
// earlier) as blank-separated hexadecimal bytes of 1 or 2 digits into
// `out`; stops at a token of 3 or more characters or one that does not
// begin with a hex digit. Returns the number of bytes stored. `out` needs
// room for (length + 1) / 2 bytes.
int ParseHexBytes(int length, const char* text, BYTE* out);
// Writes the bytes as upper-case hex pairs, separated by one blank when
// `spaced`; `out` needs 3 * count + 1 bytes. Returns the text length + 1.
int FormatHexBytes(const BYTE* data, int count, BOOL spaced, char* out);

namespace corvane::detail {
// GetProgramFolderPath's rule applied to a given program path.
BOOL ProgramFolderOfPath(const char* programPath, char* out);
}  // namespace corvane::detail
