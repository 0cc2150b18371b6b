// Scalar and record types of the Windows API, as the suite's code uses them.
// Widths are those of 32-bit Windows where records cross files or the wire
// (DWORD, LONG and UINT are 32 bits); WPARAM, LPARAM and LRESULT are
// pointer-sized so that pointers survive a trip through a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <concepts>
#include <functional>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using DWORD_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using FLOAT = float;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using PCHAR = char*;
using TCHAR = char;
using LPBYTE = BYTE*;
using PBYTE = BYTE*;
using LPDWORD = DWORD*;
using PDWORD = DWORD*;
using LPWORD = WORD*;
using LPLONG = LONG*;
using LPBOOL = BOOL*;
using LPINT = int*;
using PLONG = LONG*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
#ifndef NULL
#define NULL nullptr
#endif

#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu

// Kernel objects (events, threads, mutexes, files, snapshots) are numbers in
// a per-process handle table (platform/base/handle_table.h); a stale or
// foreign number is refused instead of being dereferenced.
using HANDLE = void*;
using LPHANDLE = HANDLE*;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))

using HINSTANCE = struct HINSTANCE__*;
using HMODULE = HINSTANCE;
using FARPROC = void (*)();
using HKEY = struct HKEY__*;
using PHKEY = HKEY*;

// A window handle is a 32-bit number unique within the system root, so that it
// can be written on a command line and reach a window of another process. It
// is a distinct type so that a message number or an id is never taken for a
// window by mistake; NULL and 0 still make the empty handle.
struct HWND {
  std::uint32_t value = 0;

  constexpr HWND() = default;
  constexpr HWND(std::nullptr_t) {}
  template <std::integral T>
  explicit constexpr HWND(T v) : value(static_cast<std::uint32_t>(v)) {}
  // Not constexpr: a pointer's number is not known at compile time.
  explicit HWND(const void* p) : value(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p))) {}

  explicit constexpr operator bool() const { return value != 0; }
  template <std::integral T>
  explicit constexpr operator T() const { return static_cast<T>(value); }

  friend constexpr bool operator==(HWND a, HWND b) { return a.value == b.value; }
  friend constexpr bool operator==(HWND a, std::nullptr_t) { return a.value == 0; }
  friend constexpr auto operator<=>(HWND a, HWND b) { return a.value <=> b.value; }
};

template <>
struct std::hash<HWND> {
  std::size_t operator()(HWND h) const noexcept { return std::hash<std::uint32_t>{}(h.value); }
};

struct POINT {
  LONG x;
  LONG y;
};
using LPPOINT = POINT*;

struct SIZE {
  LONG cx;
  LONG cy;
};
using LPSIZE = SIZE*;

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;
  WORD wDayOfWeek;
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
using LPSYSTEMTIME = SYSTEMTIME*;
static_assert(sizeof(SYSTEMTIME) == 16);

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
using LPFILETIME = FILETIME*;
static_assert(sizeof(FILETIME) == 8);

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

// Access control does not exist here: creation functions accept the record
// and ignore it, and no handle is inherited by a started process.
struct SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using PSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// Overlapped I/O exists for serial port handles only (platform/serial);
// elsewhere it is refused (ERROR_NOT_SUPPORTED) and the record only keeps
// the calls' Windows shape.
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;

// A class or interface identifier (SetupAPI's device classes, DirectSound's
// devices), laid out as Windows lays it out.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);
using LPGUID = GUID*;

// A resource, class or procedure named by a number instead of a text: the
// number travels in the pointer's low word.
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCEA MAKEINTRESOURCE
#define IS_INTRESOURCE(p) ((reinterpret_cast<ULONG_PTR>(p) >> 16) == 0)

constexpr WORD MAKEWORD(unsigned a, unsigned b) { return static_cast<WORD>((a & 0xFF) | ((b & 0xFF) << 8)); }
constexpr LONG MAKELONG(unsigned lo, unsigned hi) {
  return static_cast<LONG>(static_cast<DWORD>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintptr_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(std::uintptr_t v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LPARAM MAKELPARAM(unsigned lo, unsigned hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr WPARAM MAKEWPARAM(unsigned lo, unsigned hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }

constexpr COLORREF RGB(unsigned r, unsigned g, unsigned b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

