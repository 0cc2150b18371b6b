// Internal: the directory of top-level windows of every process of the
// system root, one file per window under <root>/run/ui/windows.
//
// Record (little-endian, field by field): u32 process id, u32 thread id,
// then three strings, each a u32 byte count and the bytes: the owning
// instance, the class name, the title.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

namespace dvr::ui {

struct DirectoryEntry {
  HWND hwnd;
  std::string instance;
  DWORD processId = 0;
  DWORD threadId = 0;
  std::string className;
  std::string title;
};

// Adds or updates this process's entry for a window.
void PublishWindow(HWND hwnd, DWORD threadId, const std::string& className, const std::string& title);
void UnpublishWindow(HWND hwnd);
// Entries of other live instances; entries of dead ones are cleaned away.
std::vector<DirectoryEntry> ForeignEntries();
// Removes every entry of an instance.
void RemoveEntriesOf(const std::string& instance);

std::string EncodeEntry(const DirectoryEntry& entry);
bool DecodeEntry(const std::string& bytes, DirectoryEntry* entry);

}  // namespace dvr::ui
