// SkinSource: the questions a page asks the skin engine while it builds
// its controls, one virtual per engine operation, so that the creation
// sequence can run against the loaded skin or against a stand-in in tests.
//
// Every id handed in is already masked to 16 bits by the caller. Pictures,
// rectangles and texts that come back belong to the skin and live as long
// as it does; callers copy pixels at once.
//
// Threads: the loaded skin never changes while pages run, so any thread
// may ask.
#pragma once

#include "platform/mfc.h"

namespace corvane::controls {

class SkinSource {
 public:
  virtual ~SkinSource() = default;

  // Nonzero when the skin has an element with this id (engine op 19).
  virtual int Defines(int id) = 0;
  // The element's rectangle in its parent's client area (op 9).
  virtual int GetRect(int id, RECT* rect) = 0;
  // Nonzero when the element has a font of its own (op 8), and that font (op 39).
  virtual int HasFont(int id) = 0;
  virtual int GetFont(int id, LOGFONT* font) = 0;
  // Text and background colour of the element (op 16).
  virtual int GetColors(int id, COLORREF* text, COLORREF* back) = 0;
  // The element's list of plain values: how many (op 56) and one (op 55).
  virtual int ValueCount(int id) = 0;
  virtual int Value(int id, int index) = 0;
  // The picture of a control kind (op 50, null: none) and the rectangle of
  // one of its states, from 1 (op 51, null: none).
  virtual HBITMAP KindPicture(int kind) = 0;
  virtual const RECT* KindStateRect(int kind, int state) = 0;
  // The page picture (op 52) and an element's normal (1) or pressed (0)
  // image in it (op 53).
  virtual HBITMAP PagePicture() = 0;
  virtual const RECT* ImageRect(int id, int normal) = 0;
  // A text of the skin's string table, "" when it has none (op 54).
  virtual const char* Text(int textId) = 0;
};

// The skin loaded in the process, asked in id set `set` (0 the section
// pages, 1 main windows, popups and the login window). Without a skin every
// answer is "none".
SkinSource& EngineSkin(int set = 0);

}  // namespace corvane::controls
