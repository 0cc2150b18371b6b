// Get/SetWindowLong(Ptr).
#include <cstring>

#include "platform/ui/core/ui_internal.h"
#include "platform/ui/window/window.h"

namespace dvr::ui {
namespace {

// Under UiLock: the field behind a negative index, or null.
LONG_PTR* FieldLocked(Window& w, int index) {
  // These two are plain storage that Get and Set treat alike; null sends the other indexes on to
  // their own switch.
  switch (index) {
    case GWLP_USERDATA:
      return &w.userData;
    case GWLP_ID:
      return &w.id;
    default:
      break;
  }
  return nullptr;
}

// The sign test comes first because a negative index would turn into a huge size. With 16 extra
// bytes, an 8-byte value fits at index 8 (8 + 8 = 16) but not at 9.
bool ExtraFits(const Window& w, int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) + size <= w.extra.size();
}

// The extra bytes at `index`, read as a LONG or a LONG_PTR.
LONG_PTR ReadExtra(const Window& w, int index, std::size_t size) {
  if (size == sizeof(LONG)) {
    LONG v = 0;
    // The index need not be aligned for the type, so the bytes are copied instead of being read
    // through a cast pointer.
    std::memcpy(&v, w.extra.data() + index, sizeof v);
    return v;
  }
  LONG_PTR v = 0;
  std::memcpy(&v, w.extra.data() + index, sizeof v);
  return v;
}

// extraSize matters only for the class's extra bytes; the named fields are returned whole, and
// GetWindowLong narrows them afterwards.
LONG_PTR Get(HWND hwnd, int index, std::size_t extraSize) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow<LONG_PTR>(0);
  if (LONG_PTR* field = FieldLocked(*w, index)) return *field;
  switch (index) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
      return static_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent.value : w->owner.value);
    case GWL_STYLE:
      // Going through LONG keeps the sign, so a style with WS_POPUP, the top bit, comes back
      // negative.
      return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(w->exStyle);
    default:
      break;
  }
  if (!ExtraFits(*w, index, extraSize)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  return ReadExtra(*w, index, extraSize);
}

// A result of 0 can be a failure or a previous value of 0. Success does not reset the last error,
// so a caller who must tell them apart clears it beforehand.
LONG_PTR Set(HWND hwnd, int index, LONG_PTR value, std::size_t extraSize) {
  std::lock_guard lock(UiLock());
  Window* w = FindLocked(hwnd);
  if (!w) return InvalidWindow<LONG_PTR>(0);
  LONG_PTR previous = 0;
  if (LONG_PTR* field = FieldLocked(*w, index)) {
    previous = *field;
    *field = value;
    return previous;
  }
  switch (index) {
    case GWLP_WNDPROC:
      // A null procedure is refused and the current one stays, so messages still have something to
      // call.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return previous;
    case GWLP_HINSTANCE:
      previous = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return previous;
    case GWLP_HWNDPARENT:
      if (w->style & WS_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);  // a child's parent changes with SetParent
        return 0;
      }
      previous = static_cast<LONG_PTR>(w->owner.value);
      w->owner = HWND(static_cast<std::uint32_t>(value));
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG>(w->style);
      w->style = static_cast<DWORD>(value);
      // Storing the bits alone would tell painting nothing, so the change is noted while the lock
      // is still held.
      NotePaintChangeLocked();
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(w->exStyle);
      w->exStyle = static_cast<DWORD>(value);
      return previous;
    default:
      break;
  }
  if (!ExtraFits(*w, index, extraSize)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  previous = ReadExtra(*w, index, extraSize);
  // The write has the same width as the read of the previous value, so a LONG does not spill over
  // the bytes after it.
  if (extraSize == sizeof(LONG)) {
    const LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof v);
  } else {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
  }
  return previous;
}

}  // namespace
}  // namespace dvr::ui

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) { return dvr::ui::Get(hwnd, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  return dvr::ui::Set(hwnd, index, value, sizeof(LONG_PTR));
}
// A procedure, instance or user data pointer can be wider than a LONG and is cut here; the Ptr
// form returns it whole.
LONG GetWindowLong(HWND hwnd, int index) { return static_cast<LONG>(dvr::ui::Get(hwnd, index, sizeof(LONG))); }
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  return static_cast<LONG>(dvr::ui::Set(hwnd, index, value, sizeof(LONG)));
}
