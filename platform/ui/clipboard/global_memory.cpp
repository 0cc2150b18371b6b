/*
 * Blocks live in one process-wide map from handle to record, guarded by one mutex that the public
 * functions take before touching it. GlobalAlloc enters a record, keyed by the record's address
 * for a moveable block and by the data's address for a fixed one. The calls that take a handle
 * look it up there first, so an unknown one ends in ERROR_INVALID_HANDLE without being
 * dereferenced. GlobalHandle goes the other way and searches by data address. The buffers are
 * malloc memory, released by hand in GlobalReAlloc and GlobalFree.
 */
#include "platform/ui/clipboard/global_memory.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/errors.h"

namespace {

struct Block {
  char* data = nullptr;
  SIZE_T size = 0;
  UINT flags = 0;
  int locks = 0;
};

struct Table {
  std::mutex lock;
  std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

Table& TheTable() {
  // Allocated once and never deleted, so blocks can still be used while other statics are
  // destroyed at exit.
  static auto* table = new Table;
  return *table;
}

// The caller must hold the table's lock and use the pointer only while it does, since GlobalFree
// in another thread may erase the record.
Block* FindLocked(Table& t, HGLOBAL handle) {
  auto it = t.blocks.find(handle);
  if (it != t.blocks.end()) return it->second.get();
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// Never a null buffer, so an empty block still has an address to lock.
char* Allocate(SIZE_T bytes, bool zero) {
  return static_cast<char*>(zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1));
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  auto block = std::make_unique<Block>();
  block->data = Allocate(bytes, flags & GMEM_ZEROINIT);
  if (!block->data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  block->size = bytes;
  block->flags = flags;
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  HGLOBAL handle = (flags & GMEM_MOVEABLE) ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->data);
  t.blocks[handle] = std::move(block);
  return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, SIZE_T bytes, UINT flags) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  Block* b = FindLocked(t, handle);
  if (!b) return nullptr;
  if (flags & GMEM_MODIFY) return handle;  // only attributes change; none are kept
  bool fixed = !(b->flags & GMEM_MOVEABLE);
  if ((fixed && !(flags & GMEM_MOVEABLE) && bytes > b->size) || (!fixed && b->locks > 0 && bytes > b->size)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);  // it would have to move and may not
    return nullptr;
  }
  char* data = Allocate(bytes, false);
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::memcpy(data, b->data, bytes < b->size ? bytes : b->size);
  if (bytes > b->size) std::memset(data + b->size, 0, (flags & GMEM_ZEROINIT) ? bytes - b->size : 0);
  std::free(b->data);
  b->data = data;
  b->size = bytes;
  if (!fixed) return handle;
  // A fixed block's handle is its address, so the entry moves to a new key; extracting the node
  // keeps the same Block record.
  auto node = t.blocks.extract(handle);
  node.key() = data;
  t.blocks.insert(std::move(node));
  return data;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  auto it = t.blocks.find(handle);
  if (it == t.blocks.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return handle;
  }
  std::free(it->second->data);
  t.blocks.erase(it);
  return nullptr;
}

LPVOID GlobalLock(HGLOBAL handle) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  Block* b = FindLocked(t, handle);
  if (!b) return nullptr;
  // Fixed blocks are not counted, so GlobalUnlock answers FALSE for them at the first call.
  if (b->flags & GMEM_MOVEABLE) ++b->locks;
  return b->data;
}

BOOL GlobalUnlock(HGLOBAL handle) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  Block* b = FindLocked(t, handle);
  if (!b) return FALSE;
  if (b->locks > 0) --b->locks;
  SetLastError(NO_ERROR);
  return b->locks > 0;
}

SIZE_T GlobalSize(HGLOBAL handle) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  Block* b = FindLocked(t, handle);
  return b ? b->size : 0;
}

HGLOBAL GlobalHandle(LPCVOID address) {
  Table& t = TheTable();
  std::lock_guard guard(t.lock);
  for (auto& [handle, block] : t.blocks) {
    if (block->data == address) return handle;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
