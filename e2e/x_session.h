// A virtual X display for end-to-end runs, and a person's input on it.
//
// XSession starts Xvfb on a display number no other server holds (the
// server itself reports the number it took, through -displayfd), and stops
// it by its process id when the session ends, whether the test passed or
// not. Input goes through the XTest extension (Debian's xdotool), so the
// programs meet the same events a real pointer and keyboard send; pictures
// of the screen are read back from the server.
//
// Threads: one test thread uses a session. Errors: Ok() is false when the
// server did not start; every wait is bounded and says false on time-out.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace dvr::e2e {

// A picture as 0xRRGGBB pixels, rows top-down.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  bool Empty() const { return pixels.empty(); }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  Picture Crop(int x, int y, int w, int h) const;
  // Reads an RGB or ARGB PNG; empty when the file is missing or not a PNG.
  static Picture FromPng(const std::filesystem::path& path);
  bool SavePng(const std::filesystem::path& path) const;
};

// The share (0 to 1) of pixels that differ by more than `tolerance` in any
// colour channel; 1 when the sizes differ.
double DifferentShare(const Picture& a, const Picture& b, int tolerance = 24);

struct WindowBox {
  int x = 0, y = 0, width = 0, height = 0;
};

class XSession {
 public:
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return !display_.empty(); }
  const std::string& Display() const { return display_; }  // ":N"
  // Why the server did not start, for the test's message.
  const std::string& Failure() const { return failure_; }

  // The X window of a visible top-level window whose title is exactly
  // `title` (and, when `width` is given, of that size), waiting up to
  // `seconds`; 0 when none showed.
  unsigned long WaitWindow(const std::string& title, int seconds = 30, int width = 0, int height = 0);
  // The visible windows of that title now.
  std::vector<unsigned long> Windows(const std::string& title);
  // Every visible window, titled or not (pages without a caption have none).
  std::vector<unsigned long> AllWindows();
  // True once no window of that title is shown, within `seconds`.
  bool WaitNoWindow(const std::string& title, int seconds = 30);
  // True once the window shows a painted picture that holds still for a
  // moment: a window is mapped before its program takes input.
  bool WaitSettled(unsigned long window, int seconds = 30);
  // True once that window is no longer shown, within `seconds`.
  bool WaitNoWindowId(unsigned long window, int seconds = 30);
  // Every window directly under the root, mapped or not, with its place,
  // size and name: what a failed wait reports.
  std::string Describe();
  // Whether a window of that title shows now.
  bool Shows(const std::string& title);
  // The window's place on the screen; zero size when it is gone.
  WindowBox Box(unsigned long window);

  // Real input. Points are in the window's own coordinates.
  void MoveTo(unsigned long window, int x, int y);
  void Click(unsigned long window, int x, int y, int button = 1, int count = 1);
  // A button pressed at the point and held; Release lets it go where the
  // pointer is.
  void Press(unsigned long window, int x, int y, int button = 1);
  void Release(int button = 1);
  // Gives the keyboard to the window, as a click-to-focus window manager
  // would on a click.
  void Focus(unsigned long window);
  // Text typed key by key, and named keys ("Return", "Tab", "ctrl+a").
  void Type(const std::string& text);
  void Keys(const std::vector<std::string>& keys);

  // What the screen shows in the window's box now (an X screenshot).
  Picture Capture(unsigned long window);
  Picture CaptureScreen();

  // Environment entries for a program shown on this display.
  std::vector<std::string> Environment() const;

 private:
  // Runs xdotool with `args` on this display; its standard output.
  std::string Xdotool(const std::vector<std::string>& args, int* status = nullptr);

  pid_t server_ = -1;
  std::string display_;
  std::string failure_;
};

}  // namespace dvr::e2e
