// Choosing the back end; snapshots of closing windows.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/display/backend.h"
#include "platform/ui/paint/paint_state.h"

namespace dvr::display {
namespace {

// Ignores each notification, as the windows' surfaces stay in memory anyway. It also stands in
// when SDL cannot start.
class Headless : public Backend {
 public:
  DisplayKind Kind() const override { return DisplayKind::kHeadless; }
  void TopLevelChanged(HWND) override {}
  void TopLevelClosing(HWND) override {}
  void SurfacePainted(HWND, cairo_surface_t*, const RECT&) override {}
};

// An empty variable counts as unset. A set DVR_DISPLAY settles the matter: an unknown value gives
// a message and headless, even where DISPLAY is set.
bool WantSdl() {
  const char* choice = std::getenv("DVR_DISPLAY");
  if (choice && *choice) {
    if (std::strcmp(choice, "sdl") == 0) return true;
    if (std::strcmp(choice, "headless") != 0) {
      std::fprintf(stderr, "DVR_DISPLAY=%s is neither headless nor sdl; running headless\n", choice);
    }
    return false;
  }
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Makes a title usable as part of a file name: "Live view/1" becomes "Live_view_1", so a slash
// cannot point into another directory. The test is per byte, so a UTF-8 character of two bytes
// gives two underscores. Output stops at 64 bytes.
std::string SafeName(const std::string& title) {
  std::string out;
  for (char c : title) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
    out += plain ? c : '_';
    if (out.size() >= 64) break;
  }
  return out;
}

}  // namespace

void SaveSnapshot(const char* dir, HWND top) {
  std::string title;
  bool paintable = false;
  {
    // Held only to copy the title and check for a picture. SaveWindowPng runs after the release,
    // because it may first do pending paints.
    std::lock_guard lock(ui::UiLock());
    ui::Window* w = ui::FindLocked(top);
    if (!w) return;
    title = w->text;
    paintable = !w->messageOnly && w->paint && w->paint->surface;
  }
  if (!paintable) return;
  char name[16];
  // At least eight digits with leading zeros: handle 0x1A gives 0000001A.
  std::snprintf(name, sizeof name, "%08X", top.value);
  std::string path = std::string(dir) + "/" + name + (title.empty() ? "" : "-" + SafeName(title)) + ".png";
  if (!SaveWindowPng(top, path.c_str())) {
    std::fprintf(stderr, "snapshot of window %s to %s failed\n", name, path.c_str());
  }
}

namespace {

// Saves closing windows when DVR_SNAPSHOT_DIR asks, then tells the back end.
class Hub : public ui::DisplayPort {
 public:
  explicit Hub(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}
  Backend& backend() { return *backend_; }
  void TopLevelChanged(HWND top) override { backend_->TopLevelChanged(top); }
  bool ShowsOnScreen() const override { return backend_->Kind() == DisplayKind::kSdl; }
  void SurfacePainted(HWND top, cairo_surface_t* s, const RECT& area) override {
    backend_->SurfacePainted(top, s, area);
  }
  void TopLevelClosing(HWND top) override {
    const char* dir = std::getenv("DVR_SNAPSHOT_DIR");
    // Saved before the back end hears of the closing. The variable is read at each closing, so
    // snapshots can be switched on and off during a run.
    if (dir && *dir) SaveSnapshot(dir, top);
    backend_->TopLevelClosing(top);
  }

 private:
  std::unique_ptr<Backend> backend_;
};

Hub& TheHub() {
  // Never destroyed: the display thread may still be running at exit.
  static Hub* hub = [] {
    // Initialising a local static is thread-safe in C++, so threads that arrive together wait for
    // one choice of back end.
    std::unique_ptr<Backend> backend;
    if (WantSdl()) backend = MakeSdlBackend();
    // Covers both a headless choice and a failed SDL start, so Hub can use its back end without a
    // null check.
    if (!backend) backend = std::make_unique<Headless>();
    // Started for either back end; the seconds count from the first use of the display, not from
    // process start.
    StartRunDeadline();
    return new Hub(std::move(backend));
  }();
  return *hub;
}

}  // namespace
}  // namespace dvr::display

dvr::ui::DisplayPort& dvr::ui::Display() { return dvr::display::TheHub(); }

// Asking already fixes the choice; a later change of DVR_DISPLAY has no effect.
dvr::DisplayKind dvr::CurrentDisplayKind() { return dvr::display::TheHub().backend().Kind(); }
