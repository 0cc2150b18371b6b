// The Win32 file API over the host mapping of host_path.h.
//
// Every name is a Windows path; results, handles and error codes are those
// a Windows program tests for (FALSE / INVALID_HANDLE_VALUE /
// INVALID_FILE_ATTRIBUTES with GetLastError). File and find handles live in
// the kernel handle table and are closed with CloseHandle / FindClose.
// Thread-safe; a handle may be used from any thread, but like on Windows
// two threads moving one file pointer race.
//
// Not emulated: share modes (POSIX has no mandatory sharing; the suite
// coordinates shared files with dvr::FileLock), overlapped I/O on files
// (refused with ERROR_NOT_SUPPORTED; device handles such as serial ports,
// see device_object.h, do their own), short 8.3 names, creation times (the last write
// time stands in for them).
#pragma once

#include "platform/base/handle_table.h"
#include "platform/base/wintypes.h"

// Codes of this API that platform/base/errors.h does not carry yet.

// Accepted and ignored (no security descriptors here).
// Overlapped I/O is not offered; the type exists for the signatures.

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_APPEND_DATA 0x00000004u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_FLAG_WRITE_THROUGH 0x80000000u

#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#define DRIVE_UNKNOWN 0u
#define DRIVE_NO_ROOT_DIR 1u
#define DRIVE_REMOVABLE 2u
#define DRIVE_FIXED 3u
#define DRIVE_REMOTE 4u
#define DRIVE_CDROM 5u
#define DRIVE_RAMDISK 6u

#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  char cFileName[MAX_PATH];
  char cAlternateFileName[14];
};
using WIN32_FIND_DATAA = WIN32_FIND_DATA;
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// Folders. Each returns the length without the terminator when the text
// fits `size`, else the size needed with it (and writes nothing).
UINT GetWindowsDirectory(LPSTR buffer, UINT size);            // C:\Windows
UINT GetSystemDirectory(LPSTR buffer, UINT size);             // C:\Windows\System32
DWORD GetTempPath(DWORD size, LPSTR buffer);                  // C:\Windows\Temp\ (created)
DWORD GetCurrentDirectory(DWORD size, LPSTR buffer);
BOOL SetCurrentDirectory(LPCSTR path);                        // must name an existing folder

// Files. CreateFile sets ERROR_ALREADY_EXISTS on success of CREATE_ALWAYS or
// OPEN_ALWAYS over an existing file (0 otherwise); a folder cannot be opened
// (ERROR_ACCESS_DENIED).
HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                  DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED overlapped);
// With `distanceHigh` the move is the 64-bit (high, low) pair and the new
// high part is stored back; without it `distance` is a signed 32-bit move.
// Sets NO_ERROR on success, so INVALID_SET_FILE_POINTER as a low part of a
// large position can be told from a failure.
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite);

BOOL DeleteFile(LPCSTR name);
BOOL MoveFile(LPCSTR existing, LPCSTR newName);                // fails when newName exists
BOOL MoveFileEx(LPCSTR existing, LPCSTR newName, DWORD flags);
BOOL CopyFile(LPCSTR existing, LPCSTR newName, BOOL failIfExists);
BOOL CreateDirectory(LPCSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectory(LPCSTR path);                             // only an empty folder
DWORD GetFileAttributes(LPCSTR name);

// `pattern` is a folder and a last component with `*` and `?`, matched as
// Windows matches them, without regard to case ("*.*" also matches names
// without a dot). Entries come sorted by name; "." and ".." are listed for
// folders other than a drive root, as Windows lists them.
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE find);

// Drives are the folders <root>/drives/<letter>; C: always exists.
DWORD GetLogicalDrives();
// DRIVE_NO_ROOT_DIR for a drive that does not exist; else the type the
// table <root>/drive_types.ini gives the letter, one line per drive
// ("D=cdrom"; types removable, fixed, remote, cdrom, ramdisk; letters and
// types without regard to case), DRIVE_FIXED when the table is silent.
UINT GetDriveType(LPCSTR rootPath);
namespace dvr {
BOOL DiskFreeSpace(LPCSTR directory, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree);
}  // namespace dvr
// Free space of the host folder a path maps to (statvfs).
inline BOOL GetDiskFreeSpaceEx(LPCSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                               PULARGE_INTEGER totalFree) {
  return dvr::DiskFreeSpace(directory, freeToCaller ? &freeToCaller->QuadPart : nullptr,
                            total ? &total->QuadPart : nullptr, totalFree ? &totalFree->QuadPart : nullptr);
}

// Splits a path as the C runtime of Windows does: drive ("C:"), folder with
// its trailing separator, name, extension with its dot. Any output may be
// null; each is cut to its _MAX_* size.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// Windows match of one name against a pattern with `*` and `?`, without
// regard to case. Exposed for the find functions' tests and the shell.
namespace dvr {
bool MatchesWildcard(const char* pattern, const char* name);
}  // namespace dvr
