/*
 * Runs a private Xvfb server and drives programs on it as a user would, with mouse, keyboard and
 * screenshots. The constructor starts the server and learns its display number; the later calls
 * reach the server through that number, either by running xdotool with a changed environment or by
 * opening a short Xlib connection. Window lookups parse xdotool's text output, and the waiting
 * methods repeat those lookups or captures until a condition holds or the time is up. Screenshots
 * become Picture values of 0xRRGGBB pixels, row by row, which can be cropped, compared and stored
 * as PNG.
 */
#include "e2e/x_session.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "platform/testing/eventually.h"

extern char** environ;

namespace dvr::e2e {

namespace {

// Builds the null-terminated array that posix_spawnp expects. The pointers lead into the strings
// themselves, so the vector must outlive the spawn and must not change in between.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (auto& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Ends a child by its process id: asked first, killed when it has not ended
// within `seconds`.
void EndChild(pid_t pid, int seconds) {
  // A pid of -1 or 0 would make kill signal many processes at once, so the "no child" value has to
  // stop here.
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child still runs. The pid (now reaped) and -1 (nothing
  // to wait for) both end the wait.
  if (!dvr::testing::Eventually([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, seconds)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
}

}  // namespace

Picture Picture::Crop(int x, int y, int w, int h) const {
  Picture out;
  // The origin is clamped before the size because the size limit depends on it: in a picture 100
  // wide, x = 90 and w = 20 give w = 10. A rectangle wholly outside yields no pixels.
  x = std::clamp(x, 0, width);
  y = std::clamp(y, 0, height);
  w = std::clamp(w, 0, width - x);
  h = std::clamp(h, 0, height - y);
  out.width = w;
  out.height = h;
  out.pixels.reserve(static_cast<std::size_t>(w) * h);
  for (int r = y; r < y + h; ++r)
    for (int c = x; c < x + w; ++c) out.pixels.push_back(At(c, r));
  return out;
}

// A file that can't be read gives an empty picture. Cairo then returns a surface in an error state
// rather than null, so it is destroyed on both paths.
Picture Picture::FromPng(const std::filesystem::path& path) {
  Picture out;
  cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(s);
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        std::uint32_t p;
        // Rows are found by stride, which may be larger than width * 4.
        std::memcpy(&p, data + static_cast<std::size_t>(y) * stride + x * 4, 4);
        // The mask drops the top byte, so pixels compare by colour alone.
        out.pixels.push_back(p & 0xFFFFFFu);
      }
  }
  cairo_surface_destroy(s);
  return out;
}

bool Picture::SavePng(const std::filesystem::path& path) const {
  if (Empty()) return false;
  // RGB24 keeps each pixel in 32 bits with the top byte unused, which matches the layout of
  // pixels, so whole rows can be copied.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  const int stride = cairo_image_surface_get_stride(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < height; ++y) std::memcpy(data + static_cast<std::size_t>(y) * stride, &pixels[y * width], width * 4);
  // Cairo must be told that the memory was written directly, or it may work from stale content.
  cairo_surface_mark_dirty(s);
  const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

// Returns the share of differing pixels, from 0 to 1. Pictures of unequal size, or empty ones,
// count as wholly different. One changed pixel out of four gives 0.25.
double DifferentShare(const Picture& a, const Picture& b, int tolerance) {
  if (a.width != b.width || a.height != b.height || a.Empty()) return 1;
  std::size_t different = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int d = static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF);
      // Each channel is judged alone and must exceed the tolerance: 0x30 against 0x35 differs at
      // tolerance 4 but not at 5. The break keeps a pixel from being counted once per channel.
      if (std::abs(d) > tolerance) {
        ++different;
        break;
      }
    }
  }
  return static_cast<double>(different) / static_cast<double>(a.pixels.size());
}

// Returns only when the server has reported its display or the start has failed. Failures don't
// throw; they leave a text in failure_.
XSession::XSession() {
  int ready[2];
  // Both ends close on exec, so the server gets only the copy that dup2 makes at childEnd.
  if (::pipe2(ready, O_CLOEXEC) != 0) {
    failure_ = "no pipe";
    return;
  }
  // The server writes the display number it took to this descriptor once it
  // accepts connections; only that end is handed down.
  const int childEnd = 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ready[1], childEnd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // With -noreset the server keeps its state when the last client leaves, which matters because
  // the xdotool and Xlib connections made here are brief.
  std::vector<std::string> args = {"Xvfb", "-displayfd", std::to_string(childEnd), "-screen", "0", "1280x1024x24",
                                   "-nolisten", "tcp", "-noreset"};
  auto argp = Pointers(args);
  const int spawned = ::posix_spawnp(&server_, "Xvfb", &actions, nullptr, argp.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ready[1]);
  if (spawned != 0) {
    // The destructor passes server_ to EndChild, which ignores -1.
    server_ = -1;
    ::close(ready[0]);
    failure_ = "Xvfb could not be started";
    return;
  }
  std::string number;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // The number may arrive in pieces, so only the newline shows that it is complete. Polling in
  // steps of 100 ms lets the deadline be checked even when the server stays silent.
  while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < until) {
    pollfd p{ready[0], POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
    // A read of 0 means that the server closed its end or exited. This can be seen only because
    // the parent has closed its own write end above.
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(ready[0]);
  if (number.find('\n') == std::string::npos) {
    failure_ = "Xvfb reported no display number";
    EndChild(server_, 5);
    // The child is already reaped, and its pid could be reused, so the destructor must not signal
    // it again.
    server_ = -1;
    return;
  }
  // Output of "99\n" becomes ":99".
  display_ = ":" + number.substr(0, number.find('\n'));
}

XSession::~XSession() { EndChild(server_, 5); }

// Copies this process's environment but points it at the private server. WAYLAND_DISPLAY is
// dropped as well, since a toolkit that prefers Wayland would otherwise open its windows on the
// user's desktop.
std::vector<std::string> XSession::Environment() const {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    // The '=' belongs to the prefix, so a variable such as DISPLAY_MODE is kept.
    if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("XAUTHORITY=", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display_);
  return env;
}

// Runs xdotool to its end and returns what it printed; its error output is discarded. Once a start
// was tried, status receives the exit code, 128 if a signal ended it, or 127 if it could not be
// started.
std::string XSession::Xdotool(const std::vector<std::string>& args, int* status) {
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<std::string> all = {"xdotool"};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<std::string> env = Environment();
  auto argp = Pointers(all);
  auto envp = Pointers(env);
  pid_t pid = -1;
  const int spawned = ::posix_spawnp(&pid, "xdotool", &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[4096];
    // Reading to the end comes before waitpid: a child blocked on a full pipe would never exit.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    int s = 0;
    ::waitpid(pid, &s, 0);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : 128;
  } else if (status) {
    *status = 127;
  }
  ::close(out[0]);
  return text;
}

namespace {

// xdotool matches a regular expression: the title is matched whole and as text.
std::string WholeTitle(const std::string& title) {
  std::string pattern = "^";
  for (char c : title) {
    // The title "a+b (1)" becomes "^a\+b \(1\)$".
    if (std::strchr(".^$*+?()[]{}|\\", c)) pattern += '\\';
    pattern += c;
  }
  return pattern + '$';
}

}  // namespace

std::vector<unsigned long> XSession::Windows(const std::string& title) {
  std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", WholeTitle(title)}));
  std::vector<unsigned long> windows;
  // Window ids are read as decimal numbers until the output ends, so empty output gives an empty
  // list.
  for (unsigned long w = 0; found >> w;) windows.push_back(w);
  return windows;
}

std::vector<unsigned long> XSession::AllWindows() {
  std::istringstream found(Xdotool({"search", "--onlyvisible", "--name", ".*"}));
  std::vector<unsigned long> windows;
  for (unsigned long w = 0; found >> w;) windows.push_back(w);
  return windows;
}

// Waits until the window shows more than one colour and has stopped changing. Success takes at
// least four captures: the first has nothing to compare with, and the next three must each match
// the one before.
bool XSession::WaitSettled(unsigned long window, int seconds) {
  Picture last;
  int still = 0;
  return dvr::testing::Eventually(
      [&] {
        Picture now = Capture(window);
        bool painted = false;
        for (std::uint32_t p : now.pixels) painted = painted || p != now.pixels[0];
        // Less than 0.1% of the pixels may differ, so a tiny change doesn't restart the count.
        // Anything larger, or a capture of a single colour, sets it back to 0.
        still = painted && DifferentShare(now, last, 0) < 0.001 ? still + 1 : 0;
        last = std::move(now);
        if (still >= 3) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return false;
      },
      seconds);
}

// Looks for the id among visible windows, so a window that is merely hidden counts as gone, and
// another one with the same title doesn't matter.
bool XSession::WaitNoWindowId(unsigned long window, int seconds) {
  return dvr::testing::Eventually(
      [&] {
        const std::vector<unsigned long> all = AllWindows();
        if (std::find(all.begin(), all.end(), window) == all.end()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return false;
      },
      seconds);
}

bool XSession::Shows(const std::string& title) { return !Windows(title).empty(); }

// Returns the first visible window with this title, or 0 when time runs out. The size is checked
// only if width is positive; then both width and height must match exactly.
unsigned long XSession::WaitWindow(const std::string& title, int seconds, int width, int height) {
  unsigned long window = 0;
  dvr::testing::Eventually(
      [&] {
        for (unsigned long w : Windows(title)) {
          if (width > 0) {
            const WindowBox box = Box(w);
            if (box.width != width || box.height != height) continue;
          }
          window = w;
          return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return false;
      },
      seconds);
  return window;
}

bool XSession::WaitNoWindow(const std::string& title, int seconds) {
  return dvr::testing::Eventually(
      [&] {
        if (!Shows(title)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return false;
      },
      seconds);
}

// Reads lines of the form WIDTH=640. Other keys are ignored, and a field whose key doesn't appear
// keeps its default from WindowBox.
WindowBox XSession::Box(unsigned long window) {
  WindowBox box;
  std::istringstream shell(Xdotool({"getwindowgeometry", "--shell", std::to_string(window)}));
  for (std::string line; std::getline(shell, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    const int value = std::atoi(line.c_str() + eq + 1);
    if (key == "X") box.x = value;
    if (key == "Y") box.y = value;
    if (key == "WIDTH") box.width = value;
    if (key == "HEIGHT") box.height = value;
  }
  return box;
}

void XSession::MoveTo(unsigned long window, int x, int y) {
  const WindowBox box = Box(window);
  // Coordinates are relative to the window: with the box at 100,50, the point 10,20 becomes 110,70
  // on the screen.
  Xdotool({"mousemove", "--sync", std::to_string(box.x + x), std::to_string(box.y + y)});
}

void XSession::Click(unsigned long window, int x, int y, int button, int count) {
  MoveTo(window, x, y);
  // No window manager runs on the server: the keyboard goes where a
  // program last put it. A click gives it to the clicked window, as a
  // click-to-focus window manager would.
  Focus(window);
  Xdotool({"click", "--repeat", std::to_string(count), "--delay", "60", std::to_string(button)});
}

// Leaves the button down until Release, so that MoveTo calls in between make a drag.
void XSession::Press(unsigned long window, int x, int y, int button) {
  MoveTo(window, x, y);
  Focus(window);
  Xdotool({"mousedown", std::to_string(button)});
}

void XSession::Release(int button) { Xdotool({"mouseup", std::to_string(button)}); }

void XSession::Focus(unsigned long window) { Xdotool({"windowfocus", "--sync", std::to_string(window)}); }

// The text goes to whatever holds the keyboard focus. The "--" lets it begin with a dash without
// being read as an option.
void XSession::Type(const std::string& text) { Xdotool({"type", "--delay", "40", "--", text}); }

void XSession::Keys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"key", "--delay", "60"};
  args.insert(args.end(), keys.begin(), keys.end());
  Xdotool(args);
}

// Lists the direct children of the root window, hidden ones included, for use in messages. With no
// window manager to reparent them, programs' top-level windows are found at this level.
std::string XSession::Describe() {
  std::ostringstream out;
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return "no display";
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a{};
      if (!XGetWindowAttributes(x, children[i], &a)) continue;
      char* name = nullptr;
      // A window without a name leaves the pointer null and is printed with empty quotes.
      XFetchName(x, children[i], &name);
      out << "\n  " << children[i] << (a.map_state == IsViewable ? " shown " : " hidden ") << a.x << ',' << a.y << ' '
          << a.width << 'x' << a.height << " \"" << (name ? name : "") << '"';
      if (name) XFree(name);
    }
    if (children) XFree(children);
  }
  XCloseDisplay(x);
  return out.str();
}

Picture XSession::CaptureScreen() {
  Picture out;
  ::Display* x = XOpenDisplay(display_.c_str());
  if (!x) return out;
  const Window root = DefaultRootWindow(x);
  XWindowAttributes attributes{};
  XGetWindowAttributes(x, root, &attributes);
  XImage* image = XGetImage(x, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image) {
    out.width = image->width;
    out.height = image->height;
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    // XGetPixel takes care of the image's byte order and row padding.
    for (int r = 0; r < out.height; ++r)
      for (int c = 0; c < out.width; ++c) out.pixels.push_back(XGetPixel(image, c, r) & 0xFFFFFFu);
    XDestroyImage(image);
  }
  XCloseDisplay(x);
  return out;
}

// Cuts the window's box out of a picture of the whole screen, so anything lying over the window
// appears too, and parts beyond the screen's right or bottom edge are missing. Without a positive
// width the result is empty, which WaitSettled treats as not painted.
Picture XSession::Capture(unsigned long window) {
  const WindowBox box = Box(window);
  if (box.width <= 0) return {};
  return CaptureScreen().Crop(box.x, box.y, box.width, box.height);
}

}  // namespace dvr::e2e
