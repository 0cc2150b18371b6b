// CSharedFile: a growable file in a GlobalAlloc-style memory block, written
// and read like a file, whose block can be handed on (to the clipboard, to
// a data source) with Detach.
//
// The block is allocated with the given flags (GMEM_MOVEABLE is always
// added) and grows by nGrowBytes (rounded up to what a write needs). The
// file's length is what was written (or set); Detach shrinks the block to
// that length (never below one byte), gives it to the caller, who then
// owns it, and leaves the file empty and closed. SetHandle adopts a block
// (its whole size is the file's length); with bAllowGrow FALSE a write past
// its end fails. A write that cannot get memory writes nothing, sets
// ERROR_NOT_ENOUGH_MEMORY and answers FALSE (the class library would throw
// here; nothing half-written is left). The destructor frees a block still
// held. One thread at a time.
#pragma once

#include "platform/ui/clipboard/global_memory.h"

class CSharedFile {
 public:
  enum SeekPosition { begin = 0, current = 1, end = 2 };

  explicit CSharedFile(UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
  ~CSharedFile();
  CSharedFile(const CSharedFile&) = delete;
  CSharedFile& operator=(const CSharedFile&) = delete;

  BOOL Write(const void* lpBuf, UINT nCount);
  UINT Read(void* lpBuf, UINT nCount);  // bytes read, 0 at the end
  // The new position; a position before the start is refused (-1).
  LONG Seek(LONG lOff, UINT nFrom);
  void SeekToBegin() { Seek(0, begin); }
  LONG SeekToEnd() { return Seek(0, end); }
  DWORD GetPosition() const { return m_position; }
  DWORD GetLength() const { return m_length; }
  BOOL SetLength(DWORD dwNewLen);

  HGLOBAL Detach();
  void SetHandle(HGLOBAL hGlobalMemory, BOOL bAllowGrow = TRUE);
  void Close();

 private:
  BOOL Reserve(DWORD bytes);

  UINT m_flags;
  UINT m_grow;
  HGLOBAL m_block = nullptr;
  DWORD m_capacity = 0, m_length = 0, m_position = 0;
  bool m_allowGrow = true;
};
