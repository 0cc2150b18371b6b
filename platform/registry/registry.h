// The registry: keys and values under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, kept in one SQLite database at <root>/registry.db
// (the system root is read on every call, so pointing DVR_ROOT elsewhere
// gives another registry).
//
// Results. Every function returns ERROR_SUCCESS or a Windows error code and,
// as on Windows, leaves GetLastError alone. Codes the suite meets:
//   ERROR_FILE_NOT_FOUND    key or value missing
//   ERROR_MORE_DATA         a buffer is too small (the needed data size is
//                           stored where the call says so)
//   ERROR_NO_MORE_ITEMS     enumeration past the last item
//   ERROR_ACCESS_DENIED     the handle lacks the right for the operation
//                           (a write through a key opened with KEY_READ);
//                           deleting a key that has subkeys or a root
//   ERROR_INVALID_HANDLE    null, closed or made-up HKEY
//   ERROR_KEY_DELETED       the key behind an open handle was deleted (by any
//                           handle or process) or the registry was switched
//   ERROR_INVALID_PARAMETER null pointer where one is needed, a key name
//                           component over 255 bytes, a value name over
//                           16,383 bytes, a key path with an empty component
//   ERROR_REGISTRY_CORRUPT  a write while registry.db is damaged
//   ERROR_CANTWRITE         a write while registry.db cannot be opened or
//                           written (read-only file, missing folder rights)
//   ERROR_CANTREAD          a read failed for another reason than damage
//   ERROR_BUSY              another process kept the registry locked for
//                           longer than the busy time-out (15 s)
//
// Names. Key paths use "\" between components (one trailing "\" is allowed);
// key and value names match without regard to ASCII case and keep the case
// they were first written with; other bytes (UTF-8) match exactly. Lengths
// are counted in bytes. The value name "" (or NULL) is the key's default
// value. Enumeration lists subkeys and values in creation order; rewriting a
// value keeps its place.
//
// Data. Values are stored exactly as given, whatever the type. Reading a
// string type (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) that was stored without
// its terminating zero adds the zero when the buffer has room for it, and
// a size query counts that zero.
//
// Damaged database. A registry.db that is not a registry database (garbage,
// truncated, another program's database) or that cannot be opened is
// reported once per process on standard error and read as an empty
// registry: opening a subkey gives ERROR_FILE_NOT_FOUND, enumeration is
// empty. Writes fail (see above); the file is never rewritten or repaired.
//
// Handles and threads. HKEYs are numbers in a table of this process, never
// pointers; a handle remembers its key, the database it lives in and the
// access it was opened with. All functions may be called from any thread;
// several processes may read and write the same registry at once (WAL
// journal, busy time-out, one transaction per write). A damaged file stays
// treated as damaged until the process ends.
#pragma once

#include "platform/base/errors.h"
#include "platform/base/wintypes.h"

using LSTATUS = LONG;
using REGSAM = DWORD;

// Predefined roots. The 64-bit sign-extended spellings of these numbers are
// accepted as well.
#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u)))

// Access rights (REGSAM).
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_WOW64_64KEY 0x0100u
#define KEY_WOW64_32KEY 0x0200u
#define KEY_READ 0x00020019u
#define KEY_EXECUTE KEY_READ
#define KEY_WRITE 0x00020006u
#define KEY_ALL_ACCESS 0x000F003Fu

// Value types.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_MULTI_SZ 7u

// RegCreateKeyEx options and dispositions.
#define REG_OPTION_NON_VOLATILE 0x0000u
#define REG_CREATED_NEW_KEY 0x0001u
#define REG_OPENED_EXISTING_KEY 0x0002u

// Opens subKey below key, creating it and every missing key on the way.
// Creating a key needs KEY_CREATE_SUB_KEY on `key`; opening an existing one
// does not. The class, options and security attributes are accepted and
// ignored (every key persists). *disposition (optional) tells whether the
// key was made. The caller closes *result with RegCloseKey.
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       LPSECURITY_ATTRIBUTES securityAttributes, PHKEY result, LPDWORD disposition);
// RegCreateKeyEx with full access.
LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);

// Opens an existing key with the given access; a NULL or empty subKey gives
// a new handle to `key` itself. No right on `key` is needed.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
// RegOpenKeyEx with full access.
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);

// Closing a predefined root succeeds and does nothing.
LSTATUS RegCloseKey(HKEY key);
// Every write is in the database when it returns (a crash of the program
// loses nothing), so there is nothing left to flush.
LSTATUS RegFlushKey(HKEY key);

// Reads a value (needs KEY_QUERY_VALUE). type, data and dataSize are each
// optional, but data needs dataSize. With data NULL, *dataSize receives the
// size; with a buffer too small, ERROR_MORE_DATA and *dataSize the size
// needed (the buffer's contents are then unspecified); otherwise the data
// and its size.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);

// Stores a value (needs KEY_SET_VALUE), replacing data and type of an
// existing one. dataSize bytes are stored as given; data may be NULL only
// when dataSize is 0.
LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);

// Removes a value (needs KEY_SET_VALUE).
LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName);

// Removes subKey (and its values) below key; an empty subKey removes `key`
// itself. A key with subkeys is refused with ERROR_ACCESS_DENIED, as is a
// root. Needs a handle with some write right (KEY_SET_VALUE,
// KEY_CREATE_SUB_KEY or DELETE). Other handles open on the removed key get
// ERROR_KEY_DELETED from then on.
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);

// The index-th subkey (needs KEY_ENUMERATE_SUB_KEYS). *nameSize holds the
// buffer size in bytes and receives the name length without its zero; a
// buffer too small gives ERROR_MORE_DATA and leaves *nameSize unchanged.
// Keys have no class (an empty one is returned) and no write time (zero).
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                     LPDWORD classSize, LPFILETIME lastWriteTime);

// The index-th value (needs KEY_QUERY_VALUE): name as in RegEnumKeyEx;
// type, data and dataSize as in RegQueryValueEx.
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR valueName, LPDWORD valueNameSize, LPDWORD reserved, LPDWORD type,
                     LPBYTE data, LPDWORD dataSize);

// Counts and longest lengths (bytes, without zeros) of a key's subkey
// names, value names and value data (needs KEY_QUERY_VALUE). Every output
// is optional; class, security descriptor size and write time read as
// empty / zero.
LSTATUS RegQueryInfoKey(HKEY key, LPSTR keyClass, LPDWORD classSize, LPDWORD reserved, LPDWORD subKeys,
                        LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                        LPDWORD maxValueLen, LPDWORD securityDescriptorSize, LPFILETIME lastWriteTime);
