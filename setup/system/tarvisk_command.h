// The link to Tarvisk, the sibling program that the recorder's automatic
// start runs and that logs the PC on to Windows: its window is found by its
// title "Pell64", and it is told the logon account in one fixed block
// carried by WM_COPYDATA (number 200, 521 bytes):
//
//   offset  size  field
//        0     1  command: 1 log on with the account that follows, 0 none
//        1   260  account name, zero-terminated
//      261   260  password, zero-terminated
//
// With command 0 both texts are sent zero-filled. Closing the system page
// sends WM_COPYDATA number 0 with no data.
//
// The password crosses in clear: only processes of this user can reach
// this process's windows (the platform's endpoints refuse others).
//
// Threads: the GUI thread.
#pragma once

#include <cstdint>

#include "platform/base/wintypes.h"

namespace corvane::system {

inline constexpr char kTarviskTitle[] = "Pell64";
inline constexpr char kTarviskProgram[] = "Tarvisk.exe";
inline constexpr ULONG_PTR kTarviskCommandNumber = 200;
inline constexpr ULONG_PTR kTarviskCloseNumber = 0;
inline constexpr int kTarviskTextSize = 260;

#pragma pack(push, 1)
struct TARVISKCMD {
  uint8_t command;
  char id[kTarviskTextSize];
  char password[kTarviskTextSize];
};
#pragma pack(pop)
static_assert(sizeof(TARVISKCMD) == 521);

// The block for `command`: the texts (cut to 259 characters) only with
// command 1, everything else zero.
TARVISKCMD MakeTarviskCommand(uint8_t command, const char* id, const char* password);

// Six tries, each a pause of 100 ms and a search for the top-level window
// titled "Pell64"; the window, or NULL.
HWND FindTarviskWindow();

}  // namespace corvane::system
