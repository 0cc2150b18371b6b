// VIZEDOD, the skin engine: loads one skin file and answers, by numeric
// id, every rectangle, picture, font, colour and text of the programs'
// windows, and which main window to open. The skin format is described in
// skin/README.md.
//
// Ids live in sets: set 0 holds the section pages' ids, set 1 the main
// windows', popups' and the login window's. Texts form one table for the
// whole skin; the set argument of text calls is accepted and ignored.
//
// Ownership: bitmaps, rectangles and texts handed out belong to the Skin
// and stay valid until it is destroyed; callers copy pixels at once and
// never delete what they get. Regions handed to windows belong to the
// window system after the call.
//
// Threads: a Skin never changes after Load, so its queries may run on any
// thread at once. Drawing and window calls use the caller's DC or window
// from the caller's thread.
//
// ordinals.h gives the same services under the numbers the callers use.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "outside/vizedod/flat_look.h"
#include "outside/vizedod/skin_data.h"
#include "platform/base/wintypes.h"
#include "platform/gdi/gdi.h"

namespace vizedod {

class Skin {
 public:
  // Reads the INI file (a Windows path) and the pictures it names. A
  // non-empty `picturePath` that names an existing file replaces the page
  // picture named by the INI; one that names no file is ignored (the
  // engine draws the pictures itself). Null with `error` describing the
  // fault (and the last error ERROR_FILE_NOT_FOUND or ERROR_INVALID_DATA).
  static std::unique_ptr<Skin> Load(const char* iniPath, const char* picturePath, std::string* error);
  ~Skin();
  Skin(const Skin&) = delete;
  Skin& operator=(const Skin&) = delete;

  const std::string& Name() const { return data_.name; }

  // Start entry and modules. Module ids index the [Modules] table; the
  // start entry is the module named by StartModule.
  bool IsLauncher() const { return data_.launcher; }
  int StartSection() const { return data_.startSection; }
  int StartModule() const { return data_.startModule; }
  bool IsModuleAllowed(int module) const { return data_.modules.count(module) != 0; }
  int ButtonModule(int buttonId, int set) const;  // 0 when the id names no module
  bool ModuleIsProgram(int module) const;
  int ModulePageType(int module) const;  // 0 for programs and unknown modules
  // Copies the module's command line (cut to size - 1); its length, 0 for none.
  int ModuleCommand(int module, char* buffer, int size) const;

  // Geometry and style of an id.
  bool Defines(int id, int set) const { return Find(id, set) != nullptr; }
  bool GetRect(int id, int set, RECT* out) const;  // an empty rectangle when undefined
  bool HasFont(int id, int set) const;
  bool GetFont(int id, int set, LOGFONT* out) const;  // out untouched when none
  // Text and background colour; black on white (answer false) when the
  // skin gives none.
  bool GetColors(int id, int set, COLORREF* text, COLORREF* back) const;
  int ValueCount(int id, int set) const;
  int Value(int id, int index, int set) const;  // 0 outside the list

  // Pictures. A kind the skin does not list has no picture (null).
  HBITMAP KindPicture(int kind) const;
  const RECT* KindStateRect(int kind, int state) const;  // state from 1; null when none
  HBITMAP PagePicture() const;                           // null when no id has images
  const RECT* ImageRect(int id, bool normal, int set) const;

  // Texts: "" for an id the table lacks (never null).
  bool TextsReady() const { return !data_.texts.empty(); }
  const char* Text(int id) const;
  // Copies the text (cut to size - 1); its length, 0 when the table lacks it.
  int CopyText(int id, char* buffer, int size) const;

  // Drawing onto the caller's DC. State 1 is the normal image, 0 the
  // pressed one (2 and 3, the alternate pair, draw as 0 and 1). Window
  // elements draw at the origin together with their child elements; other
  // elements at their rectangle, or into `area` where one is given.
  BOOL DrawElement(int id, HDC dc, int state, int set) const;
  BOOL DrawElementIn(int id, HDC dc, int state, const RECT* area, int set) const;
  // Text in the element's font and colour, into its text rectangle (or
  // its rectangle), left-aligned on one line; or centred into `area`.
  BOOL DrawTextIn(int id, HDC dc, const char* text, int set) const;
  BOOL DrawTextIn(int id, HDC dc, const char* text, const RECT* area, int set) const;

  // Shapes. HitTest takes client coordinates of the window the element is
  // drawn in. ElementRegion is a new region the caller owns.
  bool HitTest(int id, int x, int y, int set) const;
  HRGN ElementRegion(int id, int set, bool atOrigin) const;

  // Windows. ShapeWindow places and sizes the window at the element's
  // rectangle and clips it to the element's shape. ApplyToWindow with
  // `shape` non-zero clips the window to the element's shape where it
  // stands; with 0 it has the element's area painted again.
  BOOL ShapeWindow(int id, HWND window, int set) const;
  BOOL ApplyToWindow(int id, HWND window, int shape, int set) const;

 private:
  explicit Skin(SkinData data) : data_(std::move(data)) {}
  const Element* Find(int id, int set) const;
  bool LoadPictures(const char* picturePath, std::string* error);
  void BuildPagePicture();
  HFONT FontFor(const Element& element) const;
  RECT AreaOf(const Element& element) const;

  SkinData data_;
  std::map<int, Strip> kinds_;
  HBITMAP page_ = nullptr;
  std::map<ElementKey, std::pair<RECT, RECT>> procedural_;  // (normal, pressed) in page_
  mutable std::map<const Element*, HFONT> fonts_;  // built on first use
  mutable std::mutex fontsLock_;
};

}  // namespace vizedod
