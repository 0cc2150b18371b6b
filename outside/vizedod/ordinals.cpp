/*
 * Holds the one skin of the process and answers the numbered calls from it. Vizedod_1 loads a
 * skin, leaves its ownership in g_owner and publishes the plain pointer through g_current; the
 * other calls fetch that pointer through CurrentSkin and fall back to a fixed answer when it is
 * null. g_loadLock guards the owner and the error text, but readers of g_current take no lock. A
 * pointer they fetched is therefore good only until the next unload or load.
 */
#include "outside/vizedod/ordinals.h"

#include <atomic>
#include <mutex>

#include "platform/kernel/debug_output.h"

namespace vizedod {
namespace {

std::mutex g_loadLock;
std::unique_ptr<Skin> g_owner;
std::atomic<Skin*> g_current{nullptr};
std::string g_lastError;

}  // namespace

// The acquire load pairs with the release store in Vizedod_1, so a thread that sees the pointer
// also sees the finished object behind it. It does not keep the skin alive.
Skin* CurrentSkin() { return g_current.load(std::memory_order_acquire); }

// Takes g_loadLock itself, and std::mutex is not recursive, so a caller must not already hold that
// lock.
void UnloadSkin() {
  std::lock_guard lock(g_loadLock);
  // The pointer is cleared before the object is destroyed, so a call that starts after this store
  // finds no skin instead of a dead one.
  g_current.store(nullptr, std::memory_order_release);
  g_owner.reset();
}

// Returns a copy made under the lock, so a later load cannot change the text in the caller's
// hands.
std::string LastLoadError() {
  std::lock_guard lock(g_loadLock);
  return g_lastError;
}

}  // namespace vizedod

using vizedod::CurrentSkin;

int Vizedod_1(LPCSTR iniPath, LPCSTR picturePath, int /*set*/) {
  // The old skin goes before the new file is even read, which is why a failed load leaves none
  // behind. This must stay ahead of the lock below, because UnloadSkin takes the same mutex.
  vizedod::UnloadSkin();
  std::string error;
  auto skin = vizedod::Skin::Load(iniPath, picturePath, &error);
  std::lock_guard lock(vizedod::g_loadLock);
  // Skin::Load writes its error only on failure, so after a good load this stores an empty string
  // and clears the previous reason.
  vizedod::g_lastError = error;
  if (!skin) {
    OutputDebugString(("VIZEDOD: skin not loaded: " + error + "\n").c_str());
    return 0;
  }
  // Ownership moves first and the pointer is published second, when the skin is complete.
  vizedod::g_owner = std::move(skin);
  vizedod::g_current.store(vizedod::g_owner.get(), std::memory_order_release);
  return 1;
}

int Vizedod_15(LPCSTR, int) { return CurrentSkin() ? 1 : 0; }
int Vizedod_32(LPCSTR, int) { return CurrentSkin() && CurrentSkin()->TextsReady() ? 1 : 0; }

int Vizedod_41() { return CurrentSkin() && CurrentSkin()->IsLauncher() ? 1 : 0; }
int Vizedod_57() { return CurrentSkin() ? CurrentSkin()->StartSection() : 0; }

int Vizedod_42(int module) { return CurrentSkin() && CurrentSkin()->ModuleIsProgram(module) ? 1 : 0; }
int Vizedod_43(int module) { return CurrentSkin() ? CurrentSkin()->ModulePageType(module) : 0; }
// The buffer is emptied first, so it reads as "" when no skin is loaded. The size is not passed
// in: the buffer must hold kCommandBufferSize characters. An empty command and a null buffer both
// copy nothing and answer 0.
int Vizedod_44(int module, LPSTR command) {
  if (command) command[0] = '\0';
  return CurrentSkin() && CurrentSkin()->ModuleCommand(module, command, vizedod::kCommandBufferSize) > 0 ? 1 : 0;
}

namespace {
// Turns -1 into the start module and passes other numbers through. Without a skin -1 stays -1,
// which does no harm because the call that receives it then answers 0.
int EntryModule(int entry) { return entry == -1 && CurrentSkin() ? CurrentSkin()->StartModule() : entry; }
}  // namespace

int Vizedod_45(int entry, int) { return Vizedod_42(EntryModule(entry)); }
int Vizedod_46(int entry, int) { return Vizedod_43(EntryModule(entry)); }
int Vizedod_47(int entry, LPSTR command, int) { return Vizedod_44(EntryModule(entry), command); }
int Vizedod_48(int module, int) { return CurrentSkin() && CurrentSkin()->IsModuleAllowed(module) ? 1 : 0; }
int Vizedod_49(int buttonId, int set) { return CurrentSkin() ? CurrentSkin()->ButtonModule(buttonId, set) : 0; }

BOOL Vizedod_5(int id, HDC dc, int state, int set) {
  return CurrentSkin() ? CurrentSkin()->DrawElement(id, dc, state, set) : FALSE;
}
BOOL Vizedod_6(int id, HDC dc, LPCSTR text, int set) {
  return CurrentSkin() ? CurrentSkin()->DrawTextIn(id, dc, text, set) : FALSE;
}
BOOL Vizedod_11(int id, HDC dc, int state, const RECT* area, int set) {
  return CurrentSkin() ? CurrentSkin()->DrawElementIn(id, dc, state, area, set) : FALSE;
}
BOOL Vizedod_38(int id, HDC dc, LPCSTR text, const RECT* area, int set) {
  return CurrentSkin() ? CurrentSkin()->DrawTextIn(id, dc, text, area, set) : FALSE;
}
// Draws with state 1, the normal face, whatever the third argument says.
BOOL Vizedod_58(int id, HDC dc, int, int set) { return Vizedod_5(id, dc, 1, set); }
int Vizedod_12(int id, int x, int y, int set) {
  return CurrentSkin() && CurrentSkin()->HitTest(id, x, y, set) ? 1 : 0;
}
BOOL Vizedod_13(int id, HWND window, int shape, int set) {
  return CurrentSkin() ? CurrentSkin()->ApplyToWindow(id, window, shape, set) : FALSE;
}
BOOL Vizedod_14(int id, HWND window, int set) {
  return CurrentSkin() ? CurrentSkin()->ShapeWindow(id, window, set) : FALSE;
}

int Vizedod_19(int id, int set) { return CurrentSkin() && CurrentSkin()->Defines(id, set) ? 1 : 0; }
int Vizedod_9(int id, RECT* rect, int set) {
  if (!CurrentSkin()) {
    if (rect) *rect = RECT{};
    return 0;
  }
  return CurrentSkin()->GetRect(id, set, rect) ? 1 : 0;
}
int Vizedod_8(int id, int set) { return CurrentSkin() && CurrentSkin()->HasFont(id, set) ? 1 : 0; }
int Vizedod_39(int id, LOGFONT* font, int set) {
  return CurrentSkin() && CurrentSkin()->GetFont(id, set, font) ? 1 : 0;
}
// The colours without a skin are black on white, the same pair Skin::GetColors gives for an
// element that names none, so callers can use them without looking at the result.
int Vizedod_16(int id, COLORREF* text, COLORREF* back, int set) {
  if (!CurrentSkin()) {
    if (text) *text = 0x000000;
    if (back) *back = 0xFFFFFF;
    return 0;
  }
  return CurrentSkin()->GetColors(id, set, text, back) ? 1 : 0;
}
int Vizedod_55(int id, int index, int set) { return CurrentSkin() ? CurrentSkin()->Value(id, index, set) : 0; }
int Vizedod_56(int id, int set) { return CurrentSkin() ? CurrentSkin()->ValueCount(id, set) : 0; }

HBITMAP Vizedod_50(int kind) { return CurrentSkin() ? CurrentSkin()->KindPicture(kind) : nullptr; }
const RECT* Vizedod_51(int kind, int state) {
  return CurrentSkin() ? CurrentSkin()->KindStateRect(kind, state) : nullptr;
}
HBITMAP Vizedod_52(int) { return CurrentSkin() ? CurrentSkin()->PagePicture() : nullptr; }
const RECT* Vizedod_53(int id, int normal, int set) {
  return CurrentSkin() ? CurrentSkin()->ImageRect(id, normal != 0, set) : nullptr;
}

const char* Vizedod_54(int id, int) { return CurrentSkin() ? CurrentSkin()->Text(id) : ""; }
// The third argument is ignored and is not a buffer size: up to 511 characters and a terminator
// may be written, as kTextBufferSize is 512.
int Vizedod_33(int id, LPSTR buffer, int) {
  if (!CurrentSkin()) {
    if (buffer) buffer[0] = '\0';
    return 0;
  }
  return CurrentSkin()->CopyText(id, buffer, vizedod::kTextBufferSize);
}
