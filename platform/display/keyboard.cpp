// Key state and the translation of keys into characters (a US layout).
#include <cstring>

#include "platform/display/input_router.h"
#include "platform/display/input_router_internal.h"
#include "platform/ui/queue/message_queue.h"

namespace dvr::display {
namespace {

constexpr const char* kShiftedDigits = ")!@#$%^&*(";

struct Punct {
  BYTE vk;
  char plain, shifted;
};
constexpr Punct kPunct[] = {
    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'},
    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},
    {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
};

// The character a key types with the given modifiers, 0 for none.
int CharOfKey(BYTE vk, bool shift, bool caps, bool ctrl) {
  if (vk >= 'A' && vk <= 'Z') {
    if (ctrl) return vk - 'A' + 1;  // Ctrl+A .. Ctrl+Z are control characters
    return (shift != caps) ? vk : vk - 'A' + 'a';
  }
  if (ctrl) return 0;
  if (vk >= '0' && vk <= '9') return shift ? kShiftedDigits[vk - '0'] : vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return '0' + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_SPACE: return ' ';
    case VK_RETURN: return '\r';
    case VK_BACK: return '\b';
    case VK_TAB: return '\t';
    case VK_ESCAPE: return 0x1B;
    case VK_MULTIPLY: return '*';
    case VK_ADD: return '+';
    case VK_SUBTRACT: return '-';
    case VK_DECIMAL: return '.';
    case VK_DIVIDE: return '/';
    default: break;
  }
  for (const Punct& p : kPunct) {
    if (p.vk == vk) return shift ? p.shifted : p.plain;
  }
  return 0;
}

// The key state as this thread's messages have told it so far (Windows'
// synchronous key state): a message loop handles a key typed with Shift
// after Shift went down and before it came up, however late it runs.
struct ThreadKeys {
  BYTE keys[256] = {};
};
thread_local ThreadKeys t_keys;

void FollowKeyMessage(const MSG& msg) {
  const bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  const bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  if ((!down && !up) || msg.wParam > 255) return;
  BYTE& k = t_keys.keys[msg.wParam];
  if (down && !(k & 0x80) && (msg.wParam == VK_CAPITAL || msg.wParam == VK_NUMLOCK)) k ^= 0x01;
  k = down ? static_cast<BYTE>(k | 0x80) : static_cast<BYTE>(k & ~0x80);
}

// Keys whose state only the input side knows (buttons, sided modifiers).
bool AsyncOnly(int vk) {
  return vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

}  // namespace

BYTE KeyForChar(char c, bool* shift) {
  *shift = false;
  if (c >= 'a' && c <= 'z') return static_cast<BYTE>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') {
    *shift = true;
    return static_cast<BYTE>(c);
  }
  if (c >= '0' && c <= '9') return static_cast<BYTE>(c);
  if (const char* d = std::strchr(kShiftedDigits, c); d && c) {
    *shift = true;
    return static_cast<BYTE>('0' + (d - kShiftedDigits));
  }
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r':
    case '\n': return VK_RETURN;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    default: break;
  }
  for (const Punct& p : kPunct) {
    if (p.plain == c) return p.vk;
    if (p.shifted == c) {
      *shift = true;
      return p.vk;
    }
  }
  return 0;
}

}  // namespace dvr::display

using namespace dvr::display;

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE k = t_keys.keys[vk];
  if (AsyncOnly(vk)) {
    std::lock_guard lock(InputLock());
    k = KeyStateLocked()[vk];
  }
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  std::lock_guard lock(InputLock());
  return static_cast<SHORT>((KeyStateLocked()[vk] & 0x80) ? 0x8000 : 0);
}

void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, ULONG_PTR) {
  dvr::display::Key(bVk, !(dwFlags & KEYEVENTF_KEYUP), (dwFlags & KEYEVENTF_EXTENDEDKEY) != 0);
}

BOOL GetKeyboardState(PBYTE state) {
  if (!state) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard lock(InputLock());
    std::memcpy(state, KeyStateLocked(), 256);
  }
  for (int vk = 0; vk < 256; ++vk) {
    if (!AsyncOnly(vk)) state[vk] = t_keys.keys[vk];
  }
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  FollowKeyMessage(*msg);
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return FALSE;
  const BYTE* keys = t_keys.keys;
  const bool shift = keys[VK_SHIFT] & 0x80, caps = keys[VK_CAPITAL] & 0x01, ctrl = keys[VK_CONTROL] & 0x80;
  const int ch = CharOfKey(static_cast<BYTE>(msg->wParam), shift, caps, ctrl);
  if (!ch) return FALSE;
  const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  // The character is taken next, before anything posted after the key.
  auto q = dvr::ui::CurrentQueue();
  std::lock_guard lock(dvr::ui::UiLock());
  q->posted.push_front(MSG{msg->hwnd, message, static_cast<WPARAM>(ch), msg->lParam, msg->time, msg->pt});
  dvr::ui::Wake(*q);
  return TRUE;
}
