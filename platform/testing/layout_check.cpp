/*
 * Walks a window's visible descendants and reports layout faults as lines of text: controls
 * outside their parent, text too big for its area, choices without a name, short lists, overlaps.
 * Each child is first turned into a LayoutControl, by the caller's describe function or else by
 * its window class, and the checks then work on those descriptions and the rectangles. The
 * finished list can be filtered against accepted findings. The remaining functions serve the tests
 * around it: they run posted messages, save pictures to a gallery directory and read back a pixel.
 */
#include "platform/testing/layout_check.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "platform/display/display.h"
#include "platform/display/screen_picture.h"
#include "platform/ui/queue/message_queue.h"
#include "platform/ui/queue/pump.h"
#include "platform/ui/listview/header.h"
#include "platform/ui/listview/listview.h"

namespace dvr::testing {
namespace {

// One entry of a level in Walk. The entries keep the sibling order, topmost first, which the
// overlap check relies on.
struct Child {
  HWND hwnd;
  RECT rect;  // in the parent's client coordinates
  LayoutControl control;
};

std::string ClassOf(HWND hwnd) {
  char name[64] = {};
  ::GetClassName(hwnd, name, sizeof name);
  return name;
}

std::string TextOf(HWND hwnd) {
  char text[512] = {};
  ::GetWindowText(hwnd, text, sizeof text);
  return text;
}

// Equal only when both strings end together, so "Button" does not match "ButtonEx".
bool EqualNoCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return i == a.size() && !b[i];
}

// The standard controls, as their window procedures draw them.
LayoutControl StandardDescription(HWND hwnd) {
  LayoutControl c;
  const std::string cls = ClassOf(hwnd);
  const LONG style = ::GetWindowLong(hwnd, GWL_STYLE);
  ::GetClientRect(hwnd, &c.textArea);
  c.font = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT, 0, 0));
  if (EqualNoCase(cls, "Button")) {
    // The low four bits of a button's style hold its kind; the rest are flags.
    const LONG kind = style & 0x0F;
    c.text = TextOf(hwnd);
    if (kind == BS_GROUPBOX) {
      c.isFrame = true;
      // The area is the whole box but the text only its caption, so just the width is judged.
      c.clipsWidthOnly = true;
    } else if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
      c.isButton = true;
    } else if (kind == BS_OWNERDRAW) {
      // An owner-drawn button draws what its owner wants: take it as its picture.
      c.isButton = true;
      // Keeps an owner-drawn button without text from being reported as blank.
      c.hasPicture = true;
    } else {
      // Check boxes and radio buttons: the box takes the left, about a line high.
      c.textArea.left += 16;
      // A check box or radio button with text can thus name a choice that stands after or below
      // it.
      c.isLabel = !c.text.empty();
    }
  } else if (EqualNoCase(cls, WC_LISTVIEW)) {
    const HWND header = HWND(static_cast<std::uint32_t>(::SendMessage(hwnd, LVM_GETHEADER, 0, 0)));
    const int count = header ? static_cast<int>(::SendMessage(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    for (int i = 0; i < count; ++i) {
      c.columnsWidth += static_cast<int>(::SendMessage(hwnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0));
    }
    // The client area: a vertical bar the list shows takes its width already.
    c.listWidth = c.textArea.right - c.textArea.left;
  } else if (EqualNoCase(cls, "Static")) {
    // The low five bits hold the kind. Icons, frames and other kinds keep an empty text, so they
    // are neither measured nor taken as labels.
    const LONG kind = style & 0x1F;
    if (kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT) {
      c.text = TextOf(hwnd);
      c.wraps = true;
      c.isLabel = !c.text.empty();
    }
  } else if (EqualNoCase(cls, "ComboBox")) {
    c.isChoice = true;
  }
  return c;
}

// The text's extent in the control's font: too wide or too high for its area.
std::string TextProblem(const LayoutControl& c, HDC dc) {
  if (c.text.empty()) return {};
  // A control that was never given a font answers WM_GETFONT with null and draws in the system
  // font, so the text is measured in that one.
  HGDIOBJ old = ::SelectObject(dc, c.font ? static_cast<HGDIOBJ>(c.font) : ::GetStockObject(SYSTEM_FONT));
  const int width = c.textArea.right - c.textArea.left;
  const int height = c.textArea.bottom - c.textArea.top;
  // DT_CALCRECT draws nothing and resizes this rectangle. Wrapped text keeps the width and grows
  // downwards; a single line grows to the right.
  RECT need{0, 0, width, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX;
  if (c.wraps) format |= DT_WORDBREAK;
  else format |= DT_SINGLELINE;
  ::DrawText(dc, c.text.c_str(), static_cast<int>(c.text.size()), &need, format);
  ::SelectObject(dc, old);
  const int needW = need.right - need.left;
  const int needH = need.bottom - need.top;
  const bool tooWide = needW > width;
  const bool tooHigh = !c.clipsWidthOnly && needH > height;
  if (!tooWide && !tooHigh) return {};
  return "\"" + c.text + "\" needs " + std::to_string(needW) + "x" + std::to_string(needH) + ", has " +
         std::to_string(width) + "x" + std::to_string(height);
}

// Touching edges count as inside, and a rectangle holds itself.
bool Holds(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string RectText(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string Label(HWND hwnd) { return std::to_string(::GetDlgCtrlID(hwnd)); }

// How far a label may stand from what it names.
constexpr int kLabelGap = 120;
// The greatest distance from a label's bottom to the top of the choice below it.
constexpr int kAboveGap = 24;
// The greatest distance between two choices on one row for the second to share the first one's
// name.
constexpr int kPairGap = 40;
// A drop-down list's window holds its list too: its row is the field's line.
constexpr int kChoiceLine = 24;

// A combo box from 10 to 110 has its row end at 34, so a label beside its dropped list is not
// taken to be on its row.
int RowBottom(const RECT& r) { return std::min<int>(r.bottom, r.top + kChoiceLine); }

// `a` stands on `b`'s row, ending before it.
bool BeforeOnRow(const RECT& a, const RECT& b, int gap) {
  // One shared pixel of height is enough, and `a` may reach 2 pixels into `b`. With a gap of 120,
  // an `a` ending at 100 goes with a `b` starting at 220, not at 221.
  const int top = std::max<int>(a.top, b.top), bottom = std::min(RowBottom(a), RowBottom(b));
  return bottom > top && a.right <= b.left + 2 && b.left - a.right <= gap;
}

// A drop-down list whose list, dropped, shows fewer of its items than a
// person can choose among at a glance (four, or all when fewer): "shows 1
// of 5 items"; empty when it shows them (or is not a drop-down list).
constexpr int kItemsAtAGlance = 4;
std::string ShortList(HWND hwnd) {
  char cls[32] = {};
  ::GetClassName(hwnd, cls, sizeof cls);
  // The low two bits tell the combo kinds apart. A simple combo box shows its list all the time,
  // so nothing drops.
  if (!EqualNoCase(cls, "ComboBox") || (::GetWindowLong(hwnd, GWL_STYLE) & 3) == CBS_SIMPLE) return {};
  const int count = static_cast<int>(::SendMessage(hwnd, CB_GETCOUNT, 0, 0));
  const int itemHeight = static_cast<int>(::SendMessage(hwnd, CB_GETITEMHEIGHT, 0, 0));
  RECT list{};
  ::SendMessage(hwnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&list));
  if (count <= 0 || itemHeight <= 0) return {};
  // A list 20 high with items of 16 gives 18 / 16 = 1, which for five items is reported; one 100
  // high gives 6 and passes.
  const int shown = std::max(1, static_cast<int>(list.bottom - list.top - 2) / itemHeight);
  if (shown >= std::min(count, kItemsAtAGlance)) return {};
  return "shows " + std::to_string(shown) + " of " + std::to_string(count) + " items";
}

// A choice is named by a label before it on its row or close above it, by a titled frame that
// holds no other choice, or through a named choice just before it, as in a row of day, month and
// year behind one label. `depth` limits that last way to four steps, so the recursion ends
// whatever the rectangles are.
bool Named(const std::vector<Child>& siblings, std::size_t index, int depth = 0) {
  const Child& c = siblings[index];
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (i == index) continue;
    const Child& s = siblings[i];
    if (s.control.isLabel) {
      if (BeforeOnRow(s.rect, c.rect, kLabelGap)) return true;
      const bool across = s.rect.left < c.rect.right && c.rect.left < s.rect.right;
      if (across && s.rect.bottom <= c.rect.top + 2 && c.rect.top - s.rect.bottom <= kAboveGap) return true;
    }
    if (s.control.isFrame && !s.control.text.empty() && Holds(s.rect, c.rect)) {
      // Two choices in one frame cannot both go by its title, so each then needs a name of its
      // own.
      bool alone = true;
      for (std::size_t j = 0; j < siblings.size() && alone; ++j)
        alone = j == index || !siblings[j].control.isChoice || !Holds(s.rect, siblings[j].rect);
      if (alone) return true;
    }
    if (s.control.isChoice && depth < 4 && BeforeOnRow(s.rect, c.rect, kPairGap) && Named(siblings, i, depth + 1))
      return true;
  }
  return false;
}

// Handles one level of windows, then calls itself for each child. All siblings are gathered before
// the first check, because naming and overlap compare a control with the others.
void Walk(HWND parent, const std::string& name, const LayoutDescribe& describe, HDC dc,
          std::vector<std::string>& out) {
  RECT client;
  ::GetClientRect(parent, &client);
  std::vector<Child> children;
  for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    // A hidden window is left out together with everything inside it.
    if (!::IsWindowVisible(h)) continue;
    // The window rectangle comes in screen coordinates and is mapped as two points into the
    // parent's client area, where the siblings can be compared.
    Child child{h, {}, {}};
    ::GetWindowRect(h, &child.rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&child.rect), 2);
    // When `describe` declines, the standard description replaces whatever it may have written.
    if (!describe || !describe(h, &child.control)) child.control = StandardDescription(h);
    // A skipped window takes no part in any check, names nothing, and its children are not
    // visited.
    if (child.control.skip) continue;
    children.push_back(child);
  }
  for (const Child& c : children) {
    const std::string line = name + " " + Label(c.hwnd) + " ";
    if (!Holds(client, c.rect)) {
      out.push_back(line + kOutsideParent + ": " + RectText(c.rect) + " in " + RectText(client));
    }
    if (const std::string problem = TextProblem(c.control, dc); !problem.empty()) {
      out.push_back(line + kTextTooBig + ": " + problem);
    }
    if (c.control.isButton && c.control.text.empty() && !c.control.hasPicture) out.push_back(line + kBlankButton);
    // The index comes from the element's address, so the loop must go by reference and `children`
    // must not change meanwhile.
    if (c.control.isChoice && !Named(children, static_cast<std::size_t>(&c - children.data()))) {
      out.push_back(line + kUnlabelled + ": " + RectText(c.rect));
    }
    if (c.control.isChoice) {
      if (const std::string problem = ShortList(c.hwnd); !problem.empty()) out.push_back(line + kShortList + ": " + problem);
    }
    if (c.control.columnsWidth > c.control.listWidth) {
      out.push_back(line + kColumnsTooWide + ": " + std::to_string(c.control.columnsWidth) + " in " +
                    std::to_string(c.control.listWidth));
    }
  }
  for (std::size_t i = 0; i < children.size(); ++i) {
    for (std::size_t j = i + 1; j < children.size(); ++j) {
      const Child& a = children[i];
      const Child& b = children[j];
      RECT common;
      // Rectangles that only touch, such as 10 to 60 and 60 to 110, have no common area and pass.
      if (!::IntersectRect(&common, &a.rect, &b.rect)) continue;
      // Siblings come top first: a frame above what it holds hides it.
      if (a.control.isFrame && Holds(a.rect, b.rect)) {
        out.push_back(name + " " + Label(a.hwnd) + " " + kCovers + " " + Label(b.hwnd));
        continue;
      }
      // Here the frame lies below the control it holds, the usual order for a group box.
      if (b.control.isFrame && Holds(b.rect, a.rect)) continue;
      out.push_back(name + " " + Label(a.hwnd) + " " + kOverlaps + " " + Label(b.hwnd) + ": " + RectText(a.rect) +
                    " " + RectText(b.rect));
    }
  }
  // The name stays that of the top window, so a nested control's line differs only by its id.
  for (const Child& c : children) Walk(c.hwnd, name, describe, dc, out);
}

}  // namespace

std::vector<std::string> CheckLayout(HWND top, const std::string& name, const LayoutDescribe& describe) {
  std::vector<std::string> out;
  // A memory device context is enough, as text is only measured on it.
  HDC dc = ::CreateCompatibleDC(nullptr);
  Walk(top, name, describe, dc, out);
  ::DeleteDC(dc);
  return out;
}

std::vector<std::string> WithoutAccepted(const std::vector<std::string>& findings,
                                         const std::vector<std::string>& accepted) {
  std::vector<std::string> rest;
  for (const std::string& f : findings) {
    bool covered = false;
    for (const std::string& a : accepted) {
      // An entry covers the findings that begin with it, so an id should end with its space: "* 40
      // " covers control 40 in every window but not 401. The window's name ends at the first
      // space, so this form needs names without spaces. An empty entry covers everything.
      if (a.rfind("* ", 0) == 0) {
        // Any window: the entry covers what follows the window's name.
        const std::size_t space = f.find(' ');
        covered = covered || (space != std::string::npos && f.compare(space + 1, a.size() - 2, a, 2) == 0);
      } else {
        covered = covered || f.rfind(a, 0) == 0;
      }
    }
    if (!covered) rest.push_back(f);
  }
  return rest;
}

void HandleWaitingMessages() {
  // A handler that keeps posting messages would otherwise hold the loop forever.
  constexpr int kMostMessages = 10'000;
  MSG msg;
  for (int i = 0; i < kMostMessages; ++i) {
    // The zero timeout makes this a question, not a wait. Timers or paints alone do not keep the
    // loop going.
    if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_POSTMESSAGE) != WAIT_OBJECT_0) return;
    if (!::PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) return;
    // The quit message has been taken off the queue here, so it is posted again with its exit code
    // for the caller's own loop to end on.
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

namespace {

// Where the gallery keeps `file`'s picture; empty without a gallery.
std::string GalleryPath(const std::string& file) {
  const char* dir = std::getenv("DVR_GALLERY_DIR");
  // An unset or empty variable turns the gallery off, and both save functions then return an empty
  // string.
  if (!dir || !*dir) return {};
  std::filesystem::create_directories(dir);
  return std::string(dir) + "/" + file + ".png";
}

}  // namespace

std::string SaveToGallery(HWND top, const std::string& file) {
  const std::string path = GalleryPath(file);
  // A path comes back only when the picture was written.
  return !path.empty() && dvr::SaveWindowPng(top, path.c_str()) ? path : std::string();
}

std::string SaveScreenToGallery(HWND top, const std::string& file) {
  const std::string path = GalleryPath(file);
  // The picture is taken by screen rectangle, not by window handle as in SaveToGallery.
  RECT area{};
  if (path.empty() || !::GetWindowRect(top, &area)) return {};
  return dvr::SaveScreenPng(area, path.c_str()) ? path : std::string();
}

COLORREF PixelOfPicture(const std::string& png, int x, int y) {
  // On failure cairo returns a surface in an error state, not null, so the status is checked first
  // and the surface is destroyed on both paths. An unreadable file or a point outside the picture
  // gives CLR_INVALID.
  cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
  COLORREF colour = CLR_INVALID;
  if (cairo_surface_status(picture) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
      x < cairo_image_surface_get_width(picture) && y < cairo_image_surface_get_height(picture)) {
    // Rows are a stride apart in bytes, which may be more than the width times four.
    const unsigned char* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    // Cairo keeps red in the higher bits and COLORREF in the lowest byte: 0xFF102030 becomes
    // 0x00302010.
    colour = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  cairo_surface_destroy(picture);
  return colour;
}

}  // namespace dvr::testing
