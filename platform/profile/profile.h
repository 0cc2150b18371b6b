// INI files through the Windows private-profile functions.
//
// A file name without a folder ("Tobrin.dat") is in the Windows directory;
// any other name is a Windows path (host_path.h). Names of sections and keys
// match without regard to case and keep the case they were written with;
// blanks around names and values are dropped; a value in matching single or
// double quotes is read without them.
//
// Reads come from a cache of parsed files that notices changes by other
// processes within moments (folder change notifications); writes re-read
// the file under an exclusive lock, change only the lines concerned and
// replace the file atomically, so concurrent writers lose nothing and a
// crash leaves the old or the new file; a write session (profile_session.h)
// batches many writes into one replacement. A read right after a change
// this process made to the file by any means (these functions, the file
// API, a copy, a rename) sees the change. All functions are thread-safe.
//
// Results and limits as on Windows:
//  - a string that does not fit is cut to size-1 characters (the result is
//    size-1); a list (names, section lines) that does not fit is cut, ends
//    in two zeros, and the result is size-2; a null buffer or size 0 gives 0;
//  - a missing file, section or key gives the default, without its trailing
//    blanks (a null default is empty);
//  - numbers are signed decimal: leading digits count ("12abc" is 12), no
//    digits give 0, "-5" gives (UINT)-5; an empty value gives the default.
// Refused (FALSE / the default, with the last error set): file names that
// have no place on the machine, section names with ']' or line breaks, key
// names with '=' or line breaks or that would read as a comment or header,
// values with line breaks — any of them would change other entries of the
// file.
#pragma once

#include "platform/base/wintypes.h"

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);
// "key=value\0key=value\0\0" of the section.
DWORD GetPrivateProfileSection(LPCSTR section, LPSTR buffer, DWORD size, LPCSTR fileName);
DWORD GetPrivateProfileSectionNames(LPSTR buffer, DWORD size, LPCSTR fileName);

// A null value deletes the key, a null key the whole section; all three
// null only flushes: outside a write session (profile_session.h) writes are
// on disk when the call returns anyway, inside one it writes the pending
// edits.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
// Replaces the keys of a section by "key=value\0...\0\0"; a null list
// deletes the section.
BOOL WritePrivateProfileSection(LPCSTR section, LPCSTR lines, LPCSTR fileName);

// The same over win.ini in the Windows directory.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
UINT GetProfileInt(LPCSTR section, LPCSTR key, INT defaultValue);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
