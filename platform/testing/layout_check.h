// Test support: a look at a window as a person meets it. Walks the visible
// child windows of a top-level window and reports what a reader would
// stumble over:
//   - a control that reaches outside its parent's client area;
//   - two sibling controls that overlap, unless one is a frame or group
//     that wholly holds the other and lies beneath it;
//   - a text that does not fit where the control draws it, measured in the
//     font the control draws it with;
//   - a button with neither text nor picture;
//   - a list whose columns together are wider than the list, so that it
//     scrolls sideways and cuts the last headings;
//   - a drop-down list (combo box) that nothing names: no label before it
//     on its row or just above it, no captioned frame holding it alone, and
//     no named drop-down list just before it on its row (a pair of lists
//     under one label);
//   - a drop-down list whose dropped list shows fewer than four of its
//     items (or fewer than all, when it has fewer), the combo box having
//     been given too little room below its field.
//
// The check knows the standard controls by their class (buttons, group
// boxes, statics). Controls that keep their text, font or pictures to
// themselves are described by the caller's `describe`, which answers false
// for a window it does not know (the standard description is used then).
//
// Each finding is one line "<window> <id> <what>: <detail>", where <window>
// is the name the caller gives the top-level window, so a test can keep a
// short list of accepted findings and print the rest.
//
// Threads: the thread of the windows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/rect_functions.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/ui.h"

namespace dvr::testing {

struct LayoutControl {
  std::string text;            // what the control writes; empty: no text to check
  HFONT font = nullptr;        // the font it writes with; null: the system font
  RECT textArea{};             // where the text goes, in the control's client coordinates
  bool wraps = false;          // the text may break into lines within textArea's width
  bool clipsWidthOnly = false; // only the width matters (a caption written from a point)
  bool isButton = false;       // a push button: it needs a text or a picture
  bool hasPicture = false;
  bool isFrame = false;        // holds the controls that lie wholly inside it
  bool skip = false;           // neither checked nor walked into (e.g. a picture area)
  bool isLabel = false;        // its text names what stands beside it (a label, a check box)
  bool isChoice = false;       // a drop-down list: it needs a label
  int columnsWidth = 0;        // a list's columns added up; 0: not a list with columns
  int listWidth = 0;           // the width the list gives its columns
};

using LayoutDescribe = std::function<bool(HWND, LayoutControl*)>;

// The kinds of finding, as they appear in a finding's line.
inline constexpr char kOutsideParent[] = "outside its parent";
inline constexpr char kOverlaps[] = "overlaps";
inline constexpr char kCovers[] = "covers";  // a frame above what it holds
inline constexpr char kTextTooBig[] = "text does not fit";
inline constexpr char kBlankButton[] = "button without text or picture";
inline constexpr char kColumnsTooWide[] = "columns wider than the list";
inline constexpr char kUnlabelled[] = "list without a label";
inline constexpr char kShortList[] = "list shows too few items";

// The findings for `top` and its visible descendants; `name` starts each line.
std::vector<std::string> CheckLayout(HWND top, const std::string& name, const LayoutDescribe& describe = {});

// The findings that no entry of `accepted` covers; an entry covers a line
// it is a prefix of, and an entry "* <rest>" a line of any window whose
// part after the window's name starts with <rest>.
std::vector<std::string> WithoutAccepted(const std::vector<std::string>& findings,
                                         const std::vector<std::string>& accepted);

// Before a look: handles the messages waiting in the calling thread's
// queue, and those they post in turn, as the running program's loop does
// before the operator sees the window (a skinned radio button unticks the
// others of its group by posted messages, say), so that the findings and
// the picture show what the screen shows. Bounded, so that a window that
// keeps posting to itself cannot hold the look up; a WM_QUIT met is posted
// again for the loop that waits for it.
void HandleWaitingMessages();

// DVR_GALLERY_DIR, when set: saves the window's picture as <dir>/<file>.png
// (the gallery a reviewer looks through). Answers the path, or empty.
std::string SaveToGallery(HWND top, const std::string& file);
// The same with what the screen shows where `top` stands: the windows the
// program opened over it too (a modal page over its launcher).
std::string SaveScreenToGallery(HWND top, const std::string& file);

// The colour of pixel (x, y) of a PNG file (one of the pictures above);
// CLR_INVALID when the file cannot be read or has no such pixel.
COLORREF PixelOfPicture(const std::string& png, int x, int y);

}  // namespace dvr::testing
