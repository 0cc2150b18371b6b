/*
 * Saves a window into a temporary PNG and compares that file with the expected one, giving the
 * result as text that is empty on a match. A requested update happens between saving and
 * comparing, so such a run compares the new picture with its own copy. The temporary file is
 * removed on a match and otherwise left for inspection.
 */
#include "platform/display/golden_picture.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/display/display.h"

namespace fs = std::filesystem;

namespace dvr::testing {
namespace {

// An empty `why` means "equal so far" and guards each later step. Cairo returns an error surface,
// not null, for an unreadable file, so both surfaces can be destroyed on every path.
std::string ComparePictures(const std::string& a, const std::string& b) {
  cairo_surface_t* x = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* y = cairo_image_surface_create_from_png(b.c_str());
  std::string why;
  if (cairo_surface_status(x) != CAIRO_STATUS_SUCCESS || cairo_surface_status(y) != CAIRO_STATUS_SUCCESS) {
    why = "cannot read a picture";
  } else if (cairo_image_surface_get_width(x) != cairo_image_surface_get_width(y) ||
             cairo_image_surface_get_height(x) != cairo_image_surface_get_height(y)) {
    why = "sizes differ";
  }
  const int w = why.empty() ? cairo_image_surface_get_width(x) : 0;
  const int h = why.empty() ? cairo_image_surface_get_height(x) : 0;
  for (int row = 0; why.empty() && row < h; ++row) {
    // The stride is in bytes and may exceed four times the width, so the row offset is added
    // before the cast to pixels.
    auto* p = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(x) +
                                                     row * cairo_image_surface_get_stride(x));
    auto* q = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(y) +
                                                     row * cairo_image_surface_get_stride(y));
    for (int col = 0; col < w; ++col) {
      // The top byte is alpha or unused, so 0xFF102030 and 0x00102030 count as equal.
      if ((p[col] & 0xFFFFFF) != (q[col] & 0xFFFFFF)) {
        why = "first difference at " + std::to_string(col) + "," + std::to_string(row);
        // Leaves only the column loop; the row loop then stops because `why` is set.
        break;
      }
    }
  }
  cairo_surface_destroy(x);
  cairo_surface_destroy(y);
  return why;
}

}  // namespace

std::string CompareWindowWithPicture(HWND window, const std::string& expectedPng) {
  // The process id keeps parallel test runs apart: window_tree.png in process 42 is saved as
  // window_tree_42.png.
  const fs::path out = fs::temp_directory_path() /
                       (fs::path(expectedPng).stem().string() + "_" + std::to_string(getpid()) + ".png");
  if (!SaveWindowPng(window, out.c_str())) return "the window could not be saved";
  const char* update = std::getenv("DVR_UPDATE_GOLDEN");
  // Only the first character is tested, so "10" updates too. A failed copy throws instead of
  // returning a reason.
  if (update && *update == '1') fs::copy_file(out, expectedPng, fs::copy_options::overwrite_existing);
  std::string why = ComparePictures(out.string(), expectedPng);
  if (why.empty()) {
    fs::remove(out);
    return why;
  }
  return why + " (see " + out.string() + ")";
}

}  // namespace dvr::testing
