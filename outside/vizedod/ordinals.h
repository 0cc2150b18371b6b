// The skin engine under the numbers its callers use: Vizedod_<n> is the
// engine's operation n, over the one skin loaded in the process. Each
// forwards to the named method of vizedod::Skin (vizedod.h), where the
// meaning, ownership and thread rules are written down.
//
// Without a loaded skin every call answers its "none" value: 0, null, an
// empty rectangle or "" (ordinal 54 never returns null).
//
// Sets: the last argument selects the id namespace, 0 for the section
// pages, 1 for main windows, popups and the login window. Modules: the
// module calls (42 to 48) take module ids; 45 to 47 take -1 for the start
// entry and a module id otherwise.
#pragma once

#include <string>

#include "outside/vizedod/vizedod.h"

namespace vizedod {

// The loaded skin, or null.
Skin* CurrentSkin();
// Unloads it; texts, bitmaps and rectangles handed out die with it.
void UnloadSkin();
// Why the last load failed ("" after a successful one).
std::string LastLoadError();

// Buffers of the command-line and text calls hold at least this much.
inline constexpr int kCommandBufferSize = 260;
inline constexpr int kTextBufferSize = 512;

}  // namespace vizedod

// Load and readiness. Ordinal 1 unloads the current skin first and answers
// 1, or 0 after a failed load (the reason in LastLoadError, also sent to
// the debugger output); no skin is loaded afterwards.
int Vizedod_1(LPCSTR iniPath, LPCSTR picturePath, int set);
int Vizedod_15(LPCSTR iniPath, int set);  // 1: pictures ready
int Vizedod_32(LPCSTR iniPath, int set);  // 1: the string table is ready

// Start entry and modules.
int Vizedod_41();                                        // 1: launcher skin
int Vizedod_57();                                        // start section
int Vizedod_42(int module);                              // 1: the module runs a program
int Vizedod_43(int module);                              // page type
int Vizedod_44(int module, LPSTR command);               // 1 when a command line was copied
int Vizedod_45(int entry, int set);                      // as 42; -1 the start entry
int Vizedod_46(int entry, int set);                      // as 43
int Vizedod_47(int entry, LPSTR command, int set);       // as 44
int Vizedod_48(int module, int set);                     // 1 allowed, 0 refused
int Vizedod_49(int buttonId, int set);                   // module of a button; -1: the start entry's

// Drawing. States: 1 normal, 0 pressed (2, 3 the alternate pair).
BOOL Vizedod_5(int id, HDC dc, int state, int set);
BOOL Vizedod_6(int id, HDC dc, LPCSTR text, int set);
BOOL Vizedod_11(int id, HDC dc, int state, const RECT* area, int set);
BOOL Vizedod_38(int id, HDC dc, LPCSTR text, const RECT* area, int set);
BOOL Vizedod_58(int id, HDC dc, int reserved, int set);
int Vizedod_12(int id, int x, int y, int set);  // nonzero: hit
BOOL Vizedod_13(int id, HWND window, int shape, int set);
BOOL Vizedod_14(int id, HWND window, int set);

// Geometry and style.
int Vizedod_19(int id, int set);
int Vizedod_9(int id, RECT* rect, int set);
int Vizedod_8(int id, int set);
int Vizedod_39(int id, LOGFONT* font, int set);
int Vizedod_16(int id, COLORREF* text, COLORREF* back, int set);
int Vizedod_55(int id, int index, int set);
int Vizedod_56(int id, int set);

// Pictures.
HBITMAP Vizedod_50(int kind);
const RECT* Vizedod_51(int kind, int state);
HBITMAP Vizedod_52(int reserved);
const RECT* Vizedod_53(int id, int normal, int set);

// Texts.
const char* Vizedod_54(int id, int set);
int Vizedod_33(int id, LPSTR buffer, int set);  // length copied; 0 when the table lacks the id
