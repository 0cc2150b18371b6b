// Window classes: RegisterClass(Ex), UnregisterClass, GetClassInfo(Ex),
// GetClassName.
//
// Classes belong to this process and are found by name without regard to
// case, or by the atom RegisterClass returned (MAKEINTATOM); the instance
// handle is kept but not part of the key. A class's window procedure becomes
// each new window's procedure; cbWndExtra bytes per window are reachable with
// Get/SetWindowLongPtr at offsets 0, 8, ...
//
// Errors: registering a name twice gives 0 with ERROR_CLASS_ALREADY_EXISTS;
// a missing name, procedure or record, or a bad size, ERROR_INVALID_PARAMETER;
// an unknown class ERROR_CLASS_DOES_NOT_EXIST (lookups) or
// ERROR_CANNOT_FIND_WND_CLASS (CreateWindowEx); unregistering a class that
// still has windows ERROR_CLASS_HAS_WINDOWS. Thread-safe.
#pragma once

#include "platform/ui/messages.h"

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000

struct WNDCLASS {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};
using LPWNDCLASS = WNDCLASS*;
using WNDCLASSA = WNDCLASS;

struct WNDCLASSEX {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};
using LPWNDCLASSEX = WNDCLASSEX*;
using WNDCLASSEXA = WNDCLASSEX;

// A class name given as an atom: a "pointer" below 0x10000.
inline LPCSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(atom)); }
// The same guard and definitions as the module header's, so either may come first.

ATOM RegisterClass(const WNDCLASS* wc);
ATOM RegisterClassEx(const WNDCLASSEX* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, LPWNDCLASS wc);
// wc->cbSize must be sizeof(WNDCLASSEX).
BOOL GetClassInfoEx(HINSTANCE instance, LPCSTR className, LPWNDCLASSEX wc);
// Copies the class name of a window (of this or another process) into
// `buffer`, cut to fit with its terminator; the count of characters copied,
// 0 with ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window.
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);

#define RegisterClassA RegisterClass
#define RegisterClassExA RegisterClassEx
#define UnregisterClassA UnregisterClass
#define GetClassInfoA GetClassInfo
#define GetClassInfoExA GetClassInfoEx
#define GetClassNameA GetClassName
