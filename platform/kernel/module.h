// Modules: LoadLibrary, GetProcAddress, FreeLibrary, GetModuleHandle,
// GetModuleFileName.
//
// A library is a shared object in the program folder, loaded with dlopen.
// "Name.dll" (or "Name", or a Windows path to it in the program folder)
// loads the first of `Name.so` and `libName.so` found there without regard
// to case. Loading one library twice gives the same module and needs two
// FreeLibrary calls. Other folders are not searched.
//
// Ordinals. A library that Windows code imports by ordinal exports, besides
// its functions by name, a C array named `dvr_ordinal_table` of
// DvrOrdinalExport entries ending with {0, nullptr}:
//
//   extern "C" const DvrOrdinalExport dvr_ordinal_table[] = {
//       {1, reinterpret_cast<FARPROC>(&Close)}, {2, ...}, {0, nullptr}};
//
// GetProcAddress(module, MAKEINTRESOURCE(n)) looks n up there; a name
// pointer below 0x10000 is taken as an ordinal, as on Windows.
//
// The module of the program itself is GetModuleHandle(NULL); its file name
// is "C:\Program Files\DVR\<executable>.exe", the Windows view of the
// program folder with ".exe" appended; a library's is the program folder
// with the name it was loaded by.
//
// Errors: LoadLibrary gives NULL with ERROR_MOD_NOT_FOUND when no file
// matches and ERROR_BAD_EXE_FORMAT when the file is not a loadable library;
// GetProcAddress gives NULL with ERROR_PROC_NOT_FOUND; an unknown module
// handle gives ERROR_MOD_NOT_FOUND (GetModuleFileName returns 0 then).
// Thread-safe.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

struct DvrOrdinalExport {
  unsigned ordinal;
  FARPROC function;
};


HMODULE LoadLibrary(LPCSTR fileName);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);
// NULL: the program; else a library loaded by that name (without regard to
// case), not loading it (ERROR_MOD_NOT_FOUND when not loaded).
HMODULE GetModuleHandle(LPCSTR moduleName);
// Copies the path and returns its length. A buffer too small gets the path
// cut to size - 1 characters and a terminating zero; the result is then
// `size` with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileName(HMODULE module, LPSTR fileName, DWORD size);

#define LoadLibraryA LoadLibrary
#define GetModuleHandleA GetModuleHandle
#define GetModuleFileNameA GetModuleFileName
