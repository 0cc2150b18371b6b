// What a loaded skin holds, as read from its INI file. Plain data; the
// Skin object (vizedod.h) owns one and answers the callers from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

namespace vizedod {

// How the engine draws an element that has no picture of its own.
enum class Look {
  kNone,    // nothing (an area that only has a rectangle)
  kWindow,  // a window background: drawn at the origin, then its children
  kButton,  // a flat button with its caption; state 0 is the pressed face
  kField,   // a white entry field with a frame
  kPanel,   // the panel pattern with a frame
  kLabel,   // its caption as text, in its own colours
};

struct Element {
  RECT rect{};                   // in the parent's client coordinates
  std::optional<RECT> textRect;  // where texts drawn "in" the element go
  std::optional<LOGFONT> font;
  bool hasColors = false;
  COLORREF textColor = 0x000000;
  COLORREF backColor = 0xFFFFFF;
  std::vector<int> values;
  Look look = Look::kNone;
  std::string caption;  // drawn into the element's own picture
  int parent = 0;       // a window element that draws this one with itself
  int module = 0;       // the module a button stands for (0: none)
  int round = 0;        // corner radius of the element's shape
  std::optional<RECT> normalImage, pressedImage;  // inside the page picture
};

struct Module {
  int pageType = 0;  // 0 for a program
  bool program = false;
  std::string command;
};

// A control kind as the INI names it; the pixels come later (pictures).
struct KindSpec {
  std::string pictureFile;  // empty: the engine draws the kind itself
  std::vector<RECT> states;  // only with a picture file
};

using ElementKey = std::pair<int, int>;  // (set, id)

struct SkinData {
  std::string folder;  // Windows folder of the INI, with a trailing backslash
  std::string name;
  bool launcher = false;
  int startSection = 0;
  int startModule = 0;
  std::string pictureFile;
  std::map<ElementKey, Element> elements;
  std::vector<ElementKey> order;  // file order, for drawing children
  std::map<int, Module> modules;
  std::map<int, KindSpec> kinds;
  std::map<int, std::string> texts;
};

}  // namespace vizedod
