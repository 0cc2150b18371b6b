// The SDL2 back end: one display thread owns SDL; window threads hand it
// copies of what they painted, and it turns SDL's events into input.
#include "platform/gdi/objects.h"
#include "platform/base/rect_functions.h"
#include "platform/display/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/base/thread_fault_stack.h"
#include "platform/display/input_router.h"
#include "platform/display/painted_areas.h"
#include "platform/display/x_errors.h"
#include "platform/display/x_server_hold.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/paint/paint_state.h"
#include "platform/ui/window/window_rect.h"
#include "platform/ui/window/window_state.h"

namespace dvr::display {

bool IsSoftwareGlRenderer(const char* renderer) {
  if (!renderer) return true;
  std::string name(renderer);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Mesa's CPU rasterizers and Windows' fallback: each draws on the CPU,
  // llvmpipe with a thread pool of its own.
  for (const char* cpu : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "gdi generic"}) {
    if (name.find(cpu) != std::string::npos) return true;
  }
  return false;
}

namespace {

// Asks the OpenGL driver SDL would present through which device draws: a
// hidden probe window with a context of its own, gone before any window is
// shown. No context at all counts as no graphics processor.
bool HasGraphicsProcessor() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return false;
  bool gpu = false;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    GetString get = nullptr;
    if (void* address = SDL_GL_GetProcAddress("glGetString")) std::memcpy(&get, &address, sizeof get);
    if (get) {
      gpu = !IsSoftwareGlRenderer(reinterpret_cast<const char*>(get(kGlRenderer)));
    }
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return gpu;
}

// Copies the XRGB pixels of columns [left, right) in rows [top, bottom)
// between two buffers of the given row pitches (in bytes).
void CopyRows(void* to, std::size_t toPitch, const void* from, std::size_t fromPitch, int left, int top, int right,
              int bottom) {
  if (left >= right) return;
  for (int y = top; y < bottom; ++y) {
    std::memcpy(static_cast<unsigned char*>(to) + static_cast<std::size_t>(y) * toPitch + static_cast<std::size_t>(left) * 4,
                static_cast<const unsigned char*>(from) + static_cast<std::size_t>(y) * fromPitch +
                    static_cast<std::size_t>(left) * 4,
                static_cast<std::size_t>(right - left) * 4);
  }
}

// What the display thread knows of one top-level window. `pixels` is the
// display's own copy of the backing surface (XRGB, rows of `width`), so
// painting and showing never touch the same memory at once. Once the SDL
// window surface holds the whole window in that layout (`screen`), paints
// go straight there instead, under the display's lock like every present,
// and `pixels` lags behind until the surface is given up: one copy of each
// painted pixel less, which is most of what a live picture costs the
// display.
// `areas` is what was painted since the last present; `whole`: the whole
// window goes (a new or resized window surface). The title and place last
// given to SDL are kept: under X11 every change of either is a round trip
// to the server (a move waits for the server to confirm it).
struct Shown {
  SDL_Window* window = nullptr;
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  bool dirty = false;
  bool whole = false;
  PaintedAreas areas;
  bool closing = false;
  std::string title;
  POINT at{};
  bool refused = false;  // SDL could not make the window the last time
  SDL_Surface* screen = nullptr;  // SDL's window surface, holding the whole window
};

class SdlBackend : public Backend {
 public:
  bool Start() {
    KeepDBusFromStartingABus();
    thread_ = std::thread([this] {
      dvr::PrepareThreadForFaults();
      Run();
    });
    std::unique_lock lock(mutex_);
    started_.wait(lock, [this] { return state_ != State::kStarting; });
    if (state_ == State::kFailed) {
      thread_.join();
      return false;
    }
    thread_.detach();  // lives as long as the process
    // Only the one display of the process registers.
    running_ = this;
    std::atexit(StopAtExit);
    return true;
  }

  DisplayKind Kind() const override { return DisplayKind::kSdl; }

  void TopLevelChanged(HWND top) override {
    {
      std::lock_guard lock(mutex_);
      changed_.insert(top);
    }
    Wake();
  }

  void TopLevelClosing(HWND top) override {
    {
      std::lock_guard lock(mutex_);
      shown_[top].closing = true;
      changed_.insert(top);
    }
    Wake();
  }

  void SurfacePainted(HWND top, cairo_surface_t* surface, const RECT& area) override {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    {
      std::lock_guard lock(mutex_);
      Shown& s = shown_[top];
      if (s.width != w || s.height != h) {
        s.screen = nullptr;  // of the old size: everything comes anew
        s.width = w, s.height = h;
        s.pixels.assign(static_cast<std::size_t>(w) * h, 0);
        CopyRows(s.pixels.data(), w * 4u, data, static_cast<std::size_t>(stride), 0, 0, w, h);
        s.whole = true;
      } else {
        const int left = std::max(0, static_cast<int>(area.left)), right = std::min(w, static_cast<int>(area.right));
        const int first = std::max(0, static_cast<int>(area.top)), end = std::min(h, static_cast<int>(area.bottom));
        if (s.screen)
          CopyRows(s.screen->pixels, static_cast<std::size_t>(s.screen->pitch), data, static_cast<std::size_t>(stride),
                   left, first, right, end);
        else
          CopyRows(s.pixels.data(), w * 4u, data, static_cast<std::size_t>(stride), left, first, right, end);
        if (left < right && first < end) s.areas.Add(RECT{left, first, right, end});
      }
      s.dirty = true;
      // A window the display thread does not know yet is made there; one
      // it shows only waits for the next present.
      if (!s.window) changed_.insert(top);
      // While a present is held, or while pictures keep coming (the display
      // thread then looks once a refresh by itself, PresentWait), nothing
      // wakes it; otherwise one wake-up stands for every paint until it
      // runs. Under X11 a wake-up is a message through the server, sent and
      // flushed by the painting thread.
      if ((held_ || polling_) && s.window) return;
      held_ = true;
      if (wakePending_) return;
      wakePending_ = true;
    }
    Wake();
  }

  bool PresentsThroughGpu() const { return gpu_; }

  // For the smoke test: what the SDL window of `top` shows now.
  bool ReadShown(HWND top, std::vector<std::uint32_t>* pixels, SIZE* size) {
    Request request;
    request.kind = Request::kRead;
    request.top = top;
    return Call(request, pixels, size);
  }

  bool ReadTitle(HWND top, std::string* title) {
    Request request;
    request.kind = Request::kTitle;
    request.top = top;
    const bool ok = Call(request, nullptr, nullptr);
    if (ok) *title = request.title;
    return ok;
  }

  bool PushMouse(HWND top, int x, int y, bool down) {
    Request request;
    request.kind = Request::kMouse;
    request.top = top;
    request.at = POINT{x, y};
    request.down = down;
    return Call(request, nullptr, nullptr);
  }

 private:
  enum class State { kStarting, kRunning, kFailed };

  struct Request {
    enum Kind { kRead, kMouse, kTitle } kind = kRead;
    HWND top;
    POINT at{};
    bool down = false;
    bool done = false;
    bool ok = false;
    std::vector<std::uint32_t> pixels;
    SIZE size{};
    std::string title;
  };

  bool Call(Request& request, std::vector<std::uint32_t>* pixels, SIZE* size) {
    std::unique_lock lock(mutex_);
    requests_.push_back(&request);
    lock.unlock();
    Wake();
    lock.lock();
    answered_.wait(lock, [&] { return request.done; });
    if (pixels) *pixels = std::move(request.pixels);
    if (size) *size = request.size;
    return request.ok;
  }

  void Wake() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
  }

  // The process ends with this thread still running. X's library frees its
  // locks as it is unloaded, after the process's exit handlers, so a thread
  // still in an X call then races with the unload: the thread is first
  // held where it no longer calls SDL or X. The exit waits for that one
  // second at most (a thread stuck in a call cannot hold the process up).
  static void StopAtExit() {
    SdlBackend* self = running_;  // set before the handler was registered
    std::unique_lock lock(self->mutex_);
    self->exiting_ = true;
    lock.unlock();
    self->Wake();
    lock.lock();
    self->parked_.wait_for(lock, std::chrono::seconds(1), [self] { return self->stopped_; });
  }

  void ParkIfExiting() {
    std::unique_lock lock(mutex_);
    if (!exiting_) return;
    stopped_ = true;
    parked_.notify_all();
    for (;;) parked_.wait(lock);
  }

  // SDL opens the D-Bus session bus as it starts (for screensaver and
  // input-method services this program does not use). Where no bus is known,
  // the D-Bus library forks a dbus-launch for the X display and reads its
  // answer without a time limit. A fork while other threads of the process
  // hold locks (a checking allocator's, say) can leave the child stuck
  // before it runs anything: the display thread then waits for ever and the
  // program runs with no window. With no bus to be found, the library is
  // told there is none. Set before the display thread starts, and inherited
  // by the programs this one starts, which are in the same position.
  static void KeepDBusFromStartingABus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && ::access((std::string(runtime) + "/bus").c_str(), F_OK) == 0) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  }

  // SDL takes the first video driver that starts. When the X server
  // refuses a connection for a moment (a busy machine, or right after the
  // probe's connection closes), that is its offscreen driver, which shows
  // nothing: the program then ran with no window on the screen and no word
  // of it. A driver that shows nothing is taken only when asked for by
  // name; otherwise the start is tried again for two seconds, and then the
  // display counts as not started.
  static bool StartVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool blindAsked = asked && (std::strstr(asked, "offscreen") || std::strstr(asked, "dummy"));
    for (int attempt = 0;; ++attempt) {
      if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool blind = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (!blind || blindAsked) return true;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_SetError("no screen could be reached, only SDL's %s driver started", driver);
      }
      if (attempt == 20) return false;
      SDL_Delay(100);
    }
  }

  void Run() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The click that gives a window the focus reaches it, as on Windows;
    // SDL would drop a press read within moments of the window's focus-in.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    bool ok = StartVideo();
    // A window surface goes to the screen through a GPU texture when SDL
    // thinks that faster; with OpenGL emulated on the CPU it is not, and the
    // emulation keeps a rasterizer thread per core busy. Without a graphics
    // processor the surface is put on the screen as it is (XShm under X11).
    // The probe's OpenGL driver keeps its threads until its display
    // connection closes, so the video part starts afresh after it, with the
    // driver of the first start.
    if (ok) {
      const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      // Under X the server must not see the program gone between the two
      // starts (XServerHold).
      std::optional<XServerHold> hold;
      if (driver == "x11") hold.emplace();
      gpu_ = HasGraphicsProcessor();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, gpu_ ? "1" : "0");
      ok = StartVideo();
    }
    if (!ok) std::fprintf(stderr, "SDL display cannot start (%s); running headless\n", SDL_GetError());
    // SDL has just put in its own X error handler, which ends the process.
    if (ok && std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") == 0)
      PassOverErrorsForVanishedWindows();
    if (ok) wakeEvent_ = SDL_RegisterEvents(1);
    {
      std::lock_guard lock(mutex_);
      state_ = ok ? State::kRunning : State::kFailed;
    }
    started_.notify_all();
    if (!ok) return;
    SDL_StartTextInput();
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0) refreshMs_ = 1000u / mode.refresh_rate;
    for (;;) {
      SDL_Event event;
      const int wait = PresentWait();
      const bool got = wait < 0 ? SDL_WaitEvent(&event) == 1 : SDL_WaitEventTimeout(&event, wait) == 1;
      ParkIfExiting();
      if (got) {
        if (event.type == wakeEvent_) {
          Sync();
        } else {
          Translate(event);
        }
      }
      PresentDue();
      FollowTitles();
    }
  }

  // A window's new text reaches its SDL window with its next present, as it
  // did when every paint brought the window in line: a text change alone
  // does not tell the display.
  void FollowTitles() {
    std::vector<std::pair<HWND, std::string>> titles;
    {
      std::lock_guard lock(mutex_);
      if (presentedTops_.empty()) return;
      for (HWND top : presentedTops_) titles.emplace_back(top, std::string());
      presentedTops_.clear();
    }
    {
      std::lock_guard lock(ui::UiLock());
      for (auto& [top, title] : titles) {
        if (ui::Window* w = ui::FindLocked(top)) title = w->text;
      }
    }
    std::lock_guard lock(mutex_);
    for (auto& [top, title] : titles) {
      auto it = shown_.find(top);
      if (it == shown_.end() || !it->second.window || it->second.title == title) continue;
      SDL_SetWindowTitle(it->second.window, title.c_str());
      it->second.title = title;
    }
  }

  // Paints go to the screen at most once a display refresh: everything
  // painted within one refresh (every tile of a round of pictures) in one
  // update. Milliseconds until a held-back present is due; -1: none held.
  // Right after a present the next paints are likely near (live pictures):
  // the thread then looks again a refresh later by itself, and stops
  // looking after a refresh without any.
  int PresentWait() {
    std::lock_guard lock(mutex_);
    bool held = false;
    for (auto& [top, s] : shown_) held = held || (s.dirty && s.window);
    held_ = held;
    const Uint32 since = SDL_GetTicks() - lastPresent_;
    polling_ = !held && since < refreshMs_;
    if (polling_) return static_cast<int>(refreshMs_ - since);
    if (!held) return -1;
    return since >= refreshMs_ ? 0 : static_cast<int>(refreshMs_ - since);
  }

  void PresentDue() {
    std::lock_guard lock(mutex_);
    if (SDL_GetTicks() - lastPresent_ < refreshMs_) return;
    bool presented = false;
    for (auto& [top, s] : shown_) {
      if (s.dirty && s.window) {
        Present(top, s);
        presented = true;
      }
    }
    if (presented) lastPresent_ = SDL_GetTicks();
  }

  // Brings the SDL windows in line with the window layer.
  void Sync() {
    std::set<HWND> changed;
    std::vector<Request*> requests;
    {
      std::lock_guard lock(mutex_);
      changed.swap(changed_);
      requests.swap(requests_);
      wakePending_ = false;
    }
    for (HWND top : changed) SyncOne(top);
    for (Request* r : requests) Answer(*r);
    if (!requests.empty()) answered_.notify_all();
  }

  void SyncOne(HWND top) {
    RECT rect{};
    const bool alive = GetWindowRect(top, &rect);
    bool visible = alive && IsWindowVisible(top);
    std::string title;
    {
      std::lock_guard lock(ui::UiLock());
      if (ui::Window* w = ui::FindLocked(top)) title = w->text;
    }
    std::lock_guard lock(mutex_);
    auto it = shown_.find(top);
    if (it == shown_.end()) {
      if (!visible) return;
      it = shown_.emplace(top, Shown{}).first;
    }
    Shown& s = it->second;
    if (s.closing || !alive) {
      s.screen = nullptr;
      if (s.window) SDL_DestroyWindow(s.window);
      shown_.erase(it);
      return;
    }
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (visible && !s.window && w > 0 && h > 0) {
      s.window = SDL_CreateWindow(title.c_str(), rect.left, rect.top, w, h, SDL_WINDOW_BORDERLESS);
      if (s.window) ids_[SDL_GetWindowID(s.window)] = top;
      // Tried again with the window's next change or paint; said once.
      if (!s.window && !s.refused)
        std::fprintf(stderr, "SDL window \"%s\" cannot be made (%s)\n", title.c_str(), SDL_GetError());
      s.refused = !s.window;
      s.title = title;
      s.at = POINT{rect.left, rect.top};
      s.dirty = true;
      s.whole = true;
    }
    if (!s.window) return;
    if (!visible) {
      SDL_HideWindow(s.window);
      return;
    }
    SDL_ShowWindow(s.window);
    if (title != s.title) {
      SDL_SetWindowTitle(s.window, title.c_str());
      s.title = title;
    }
    if (s.at.x != rect.left || s.at.y != rect.top) {
      SDL_SetWindowPosition(s.window, rect.left, rect.top);
      s.at = POINT{rect.left, rect.top};
    }
    int cw = 0, ch = 0;
    SDL_GetWindowSize(s.window, &cw, &ch);
    if (cw != w || ch != h) {
      GiveUpScreen(s);
      SDL_SetWindowSize(s.window, w, h);
      s.dirty = true;
      s.whole = true;
    }
    // Painted pixels wait for PresentDue; a window that appeared or changed
    // its size shows at once.
    if (s.dirty && (s.whole || SDL_GetTicks() - lastPresent_ >= refreshMs_)) {
      Present(top, s);
      lastPresent_ = SDL_GetTicks();
    }
  }

  // Under mutex_. Only the areas painted since the last present go to the
  // screen, each on its own (tiles painted apart do not take the space
  // between them along); the window surface keeps the rest. Every present,
  // whatever asked for it (a due paint, a change, an expose, a read), lets
  // FollowTitles look at the window's text: a present that takes a paint
  // along is the last that paint asks for, so a title changed before it
  // would otherwise wait for a paint that may never come.
  void Present(HWND top, Shown& s) {
    if (std::find(presentedTops_.begin(), presentedTops_.end(), top) == presentedTops_.end()) presentedTops_.push_back(top);
    const bool whole = s.whole || s.areas.Empty();
    std::vector<SDL_Rect>& rects = rects_;
    rects.clear();
    for (const RECT& a : s.areas.Rects()) {
      rects.push_back(SDL_Rect{static_cast<int>(a.left), static_cast<int>(a.top), static_cast<int>(a.right - a.left),
                               static_cast<int>(a.bottom - a.top)});
    }
    s.dirty = s.whole = false;
    s.areas.Clear();
    SDL_Surface* target = WindowSurface(s);
    if (!target || s.pixels.empty()) return;
    if (whole) {
      // A surface that holds the window already (an expose) only goes again.
      if (!s.screen) {
        rects.assign(1, SDL_Rect{0, 0, s.width, s.height});
        CopyToScreen(s, target, rects);
        if (target->w == s.width && target->h == s.height && target->format->format == SDL_PIXELFORMAT_RGB888 &&
            !SDL_MUSTLOCK(target))
          s.screen = target;
      }
      SDL_UpdateWindowSurface(s.window);
      return;
    }
    if (!s.screen) CopyToScreen(s, target, rects);
    SDL_UpdateWindowSurfaceRects(s.window, rects.data(), static_cast<int>(rects.size()));
  }

  // SDL's window surface, under mutex_. SDL makes a new one, freeing the
  // old, when the window's size has changed: what only the old one holds
  // is taken back first.
  static SDL_Surface* WindowSurface(Shown& s) {
    if (s.screen) {
      int w = 0, h = 0;
      SDL_GetWindowSize(s.window, &w, &h);
      if (w != s.screen->w || h != s.screen->h) GiveUpScreen(s);
    }
    return SDL_GetWindowSurface(s.window);
  }

  // Paints go to the display's own copy again, which takes what the
  // surface shows; under mutex_, while the surface is still SDL's.
  static void GiveUpScreen(Shown& s) {
    if (!s.screen) return;
    const SDL_Surface* from = s.screen;
    s.screen = nullptr;
    CopyRows(s.pixels.data(), s.width * 4u, from->pixels, static_cast<std::size_t>(from->pitch), 0, 0,
             std::min(s.width, from->w), std::min(s.height, from->h));
  }

  // The areas of the display's copy onto the window surface. A surface of
  // the copy's own layout (an X server of depth 24: XRGB) takes plain row
  // copies: SDL's blit of equal formats copies at a third of memcpy's
  // speed, and this copy is most of the display thread's work. Any other
  // layout goes through SDL's conversion.
  static void CopyToScreen(const Shown& s, SDL_Surface* target, const std::vector<SDL_Rect>& rects) {
    if (target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target)) {
      for (const SDL_Rect& rect : rects) {
        const int left = std::max(0, rect.x), top = std::max(0, rect.y);
        const int right = std::min({rect.x + rect.w, s.width, target->w});
        const int bottom = std::min({rect.y + rect.h, s.height, target->h});
        CopyRows(target->pixels, static_cast<std::size_t>(target->pitch), s.pixels.data(), s.width * 4u, left, top,
                 right, bottom);
      }
      return;
    }
    // The pixels are only read: SDL's surface over them needs them writable.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(s.pixels.data()), s.width,
                                                             s.height, 32, s.width * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return;
    for (const SDL_Rect& rect : rects) {
      SDL_Rect from = rect, at = rect;
      SDL_BlitSurface(source, &from, target, &at);
    }
    SDL_FreeSurface(source);
  }

  void Answer(Request& r) {
    std::lock_guard lock(mutex_);
    auto it = shown_.find(r.top);
    r.done = true;
    if (it == shown_.end() || !it->second.window) return;
    if (r.kind == Request::kTitle) {
      const char* title = SDL_GetWindowTitle(it->second.window);
      r.title = title ? title : "";
      r.ok = true;
      return;
    }
    if (r.kind == Request::kRead) {
      // What was painted before the question is on the screen for it.
      if (it->second.dirty) Present(r.top, it->second);
      SDL_Surface* surface = WindowSurface(it->second);
      if (!surface) return;
      r.size = SIZE{surface->w, surface->h};
      r.pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
      SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                        SDL_PIXELFORMAT_RGB888, r.pixels.data(), surface->w * 4);
      r.ok = true;
      return;
    }
    SDL_Event event{};
    event.type = r.down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(it->second.window);
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = r.down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = r.at.x;
    event.button.y = r.at.y;
    r.ok = SDL_PushEvent(&event) == 1;
  }

  // The screen point of a point in an SDL window.
  bool ToScreen(Uint32 windowId, int x, int y, POINT* out) {
    HWND top;
    {
      std::lock_guard lock(mutex_);
      auto it = ids_.find(windowId);
      if (it == ids_.end()) return false;
      top = it->second;
    }
    RECT rect{};
    if (!GetWindowRect(top, &rect)) return false;
    *out = POINT{rect.left + x, rect.top + y};
    return true;
  }

  void Translate(const SDL_Event& e);

  std::mutex mutex_;
  std::condition_variable started_, answered_, parked_;
  bool exiting_ = false;  // the process ends: the thread stops at its next event
  bool stopped_ = false;  // and says so here
  static inline SdlBackend* running_ = nullptr;
  State state_ = State::kStarting;
  std::thread thread_;
  Uint32 wakeEvent_ = 0;
  bool gpu_ = false;  // written before Start() returns
  bool wakePending_ = false;  // under mutex_
  bool held_ = false;         // under mutex_: a painted window waits for a present
  bool polling_ = false;      // under mutex_: the display thread looks by itself within a refresh
  std::vector<SDL_Rect> rects_;  // Present's, under mutex_
  std::vector<HWND> presentedTops_;  // under mutex_: presented since FollowTitles
  Uint32 refreshMs_ = 16;     // display thread
  Uint32 lastPresent_ = 0;    // display thread, under mutex_
  std::map<HWND, Shown> shown_;
  std::map<Uint32, HWND> ids_;
  std::set<HWND> changed_;
  std::vector<Request*> requests_;
};

BYTE VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<BYTE>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<BYTE>(k);
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<BYTE>(VK_F1 + (k - SDLK_F1));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<BYTE>(VK_NUMPAD0 + 1 + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return VK_NUMPAD0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT: return VK_LSHIFT;
    case SDLK_RSHIFT: return VK_RSHIFT;
    case SDLK_LCTRL: return VK_LCONTROL;
    case SDLK_RCTRL: return VK_RCONTROL;
    case SDLK_LALT: return VK_LMENU;
    case SDLK_RALT: return VK_RMENU;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_SEMICOLON: return VK_OEM_1;
    case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_COMMA: return VK_OEM_COMMA;
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_PERIOD: return VK_OEM_PERIOD;
    case SDLK_SLASH: return VK_OEM_2;
    case SDLK_BACKQUOTE: return VK_OEM_3;
    case SDLK_LEFTBRACKET: return VK_OEM_4;
    case SDLK_BACKSLASH: return VK_OEM_5;
    case SDLK_RIGHTBRACKET: return VK_OEM_6;
    case SDLK_QUOTE: return VK_OEM_7;
    case SDLK_KP_MULTIPLY: return VK_MULTIPLY;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_KP_PERIOD: return VK_DECIMAL;
    case SDLK_KP_DIVIDE: return VK_DIVIDE;
    default: return 0;
  }
}

Button ButtonOf(Uint8 b) {
  return b == SDL_BUTTON_RIGHT ? Button::kRight : b == SDL_BUTTON_MIDDLE ? Button::kMiddle : Button::kLeft;
}

void SdlBackend::Translate(const SDL_Event& e) {
  POINT p{};
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (ToScreen(e.motion.windowID, e.motion.x, e.motion.y, &p)) MouseMove(p.x, p.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (ToScreen(e.button.windowID, e.button.x, e.button.y, &p)) {
        MouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN, p.x, p.y);
      }
      break;
    case SDL_MOUSEWHEEL: {
      POINT at{};
      GetCursorPos(&at);
      MouseWheel(e.wheel.y * WHEEL_DELTA, at.x, at.y);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (BYTE vk = VirtualKey(e.key.keysym.sym)) Key(vk, e.type == SDL_KEYDOWN);
      break;
    case SDL_TEXTINPUT: {
      // Keys bring ASCII through TranslateMessage; only the rest comes here.
      std::string text;
      for (const char* c = e.text.text; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80) text += *c;
      }
      if (!text.empty()) ImeText(text);
      break;
    }
    case SDL_WINDOWEVENT: {
      HWND top;
      {
        std::lock_guard lock(mutex_);
        auto it = ids_.find(e.window.windowID);
        if (it == ids_.end()) break;
        top = it->second;
        // The screen lost what it showed of the window (a window above it
        // went): all of it goes again, not only what was painted since the
        // last present.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
          auto s = shown_.find(top);
          if (s != shown_.end() && s->second.window) {
            s->second.whole = true;
            Present(top, s->second);
          }
        }
      }
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) PostMessage(top, WM_CLOSE, 0, 0);
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) MouseLeftDisplay();
      break;
    }
    default:
      break;
  }
}

SdlBackend* g_sdl = nullptr;

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend() {
  auto backend = std::make_unique<SdlBackend>();
  if (!backend->Start()) return nullptr;
  g_sdl = backend.get();
  return backend;
}

bool SdlReadWindow(HWND top, std::vector<std::uint32_t>* pixels, SIZE* size) {
  return g_sdl && g_sdl->ReadShown(top, pixels, size);
}

bool SdlWindowTitle(HWND top, std::string* title) { return g_sdl && title && g_sdl->ReadTitle(top, title); }

bool SdlPushMouseButton(HWND top, int x, int y, bool down) { return g_sdl && g_sdl->PushMouse(top, x, y, down); }

bool SdlPresentsThroughGpu() { return g_sdl && g_sdl->PresentsThroughGpu(); }

}  // namespace dvr::display

// SDL's D-Bus connection lives until the process ends (the display thread
// never quits SDL), and fontconfig keeps its configuration likewise; the
// leak checker of sanitizer builds is told so. This replaces the weak list
// of the drawing library, so it names fontconfig too.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
