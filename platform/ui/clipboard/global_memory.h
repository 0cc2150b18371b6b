// GlobalAlloc-style memory blocks, as the clipboard and data transfer
// calls take and give them.
//
// A GMEM_MOVEABLE block is reached through GlobalLock (a lock count is
// kept; the address stays put while the block is locked); a GMEM_FIXED
// block's handle is its address. Blocks belong to the process; any thread
// may use them (the table is locked). Errors: ERROR_INVALID_HANDLE for a
// handle that is no block, ERROR_NOT_ENOUGH_MEMORY.
#pragma once

#include "platform/base/wintypes.h"

using HGLOBAL = HANDLE;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GMEM_MODIFY 0x0080u
#define GMEM_DDESHARE 0x2000u
#define GMEM_SHARE GMEM_DDESHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// A moveable block keeps its handle; a fixed one may only move with
// GMEM_MOVEABLE given here. Grown bytes are zero with GMEM_ZEROINIT.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Null when freed, the handle back when it is no block.
HGLOBAL GlobalFree(HGLOBAL block);
LPVOID GlobalLock(HGLOBAL block);
// FALSE once the last lock is gone (GetLastError NO_ERROR), as on Windows.
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);  // 0 for no block
HGLOBAL GlobalHandle(LPCVOID address);
