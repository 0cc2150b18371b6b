// The edit controls' text on the system clipboard (CF_TEXT), where their
// cut, copy and paste go unless a clipboard of its own was plugged in.
#include <cstring>
#include <string>

#include "platform/ui/clipboard/clipboard.h"
#include "platform/ui/controls/edit_state.h"

namespace dvr::ctl {

void WriteClipboardText(HWND owner, const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  if (!block) return;
  if (void* bytes = GlobalLock(block)) {
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
  }
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

std::string ReadClipboardText(HWND owner) {
  if (!OpenClipboard(owner)) return {};
  std::string text;
  if (HANDLE block = GetClipboardData(CF_TEXT)) {
    const SIZE_T size = GlobalSize(block);
    if (const auto* bytes = static_cast<const char*>(GlobalLock(block))) {
      text.assign(bytes, strnlen(bytes, size));
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace dvr::ctl
