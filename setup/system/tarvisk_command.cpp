/*
 * Builds the zero-filled account block for Tarvisk and looks for its window in timed tries that
 * block the calling thread.
 */
#include "setup/system/tarvisk_command.h"

#include <cstring>

#include "platform/kernel/kernel_time.h"
#include "setup/core/app/app_services.h"

namespace corvane::system {
namespace {

constexpr int kFindTries = 6;
constexpr DWORD kFindPauseMs = 100;

void CopyText(char (&to)[kTarviskTextSize], const char* text) {
  // Copies at most 259 bytes; the caller's memset supplies the terminator, and a null text leaves
  // the field empty.
  if (text) std::strncpy(to, text, kTarviskTextSize - 1);
}

}  // namespace

TARVISKCMD MakeTarviskCommand(uint8_t command, const char* id, const char* password) {
  TARVISKCMD block;
  std::memset(&block, 0, sizeof block);
  block.command = command;
  if (command == 1) {
    CopyText(block.id, id);
    CopyText(block.password, password);
  }
  return block;
}

HWND FindTarviskWindow() {
  for (int i = 0; i < kFindTries; ++i) {
    // Pausing before each search makes a failed call last about 600 ms.
    Sleep(kFindPauseMs);
    if (HWND window = FindWindowByTitle(kTarviskTitle)) return window;
  }
  return HWND();
}

}  // namespace corvane::system
