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

#include "platform/ui/core/class_info.h"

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
