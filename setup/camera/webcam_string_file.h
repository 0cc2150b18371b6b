// The IP camera layout file skin\WebcamString.ini beside the program: the
// list of IP camera types (name and class of each type number) and, per
// type, the layout of the IP camera page (page size, content font and one
// definition line per control). The file is only read; nothing writes it.
//
// Every read goes through the private-profile functions, so names match
// without regard to case and a missing file, section or key reads as its
// default. Values are read with at most 254 characters. Reads are
// thread-safe; an object holds nothing but its path.
#pragma once

#include "platform/base/wintypes.h"
#include "platform/gdi/gdi_types.h"

// Size of a buffer that holds any text of the file or of a definition line
// with its terminator.
inline constexpr int kWebcamTextSize = 256;
// A layout's definition lines are limited to this many, so that the pages
// built from a damaged file stay bounded.
inline constexpr int kMaxContentLines = 1000;
// The type list is read up to this length for the same reason.
inline constexpr int kMaxWebcamTypes = 1000;

// One type's page layout as the file gives it.
struct WebcamLayout {
  int width = 296;    // contents_width
  int height = 213;   // contents_height
  int fontWidth = 0;  // FONT_WIDTH
  int fontHeight = 16;
  int fontWeight = 100;
  char fontName[32] = {};  // FONT_NAME, at most 31 characters
  int count = 0;           // contents_count, 0 to kMaxContentLines
};

class CWebcamStringFile {
 public:
  // The file in the folder "skin" beside the running program.
  CWebcamStringFile();
  // The file at a given Windows path (at most 259 characters are kept).
  explicit CWebcamStringFile(const char* path);
  // "<current directory>\Skin\WebcamString.ini", where the IP device map's
  // lookups read the type list.
  static CWebcamStringFile InCurrentDirectory();

  const char* GetPath() const { return m_szPath; }

  // Len of [WEBCAMERA_STRING]; 0 when missing, limited to 0..kMaxWebcamTypes.
  int GetTypeCount() const;
  // Clears `buffer`; for a type number of 1 or more copies DATA<type> into
  // it, at most size - 1 characters. Nothing for a null buffer or size 0.
  void GetTypeName(int type, char* buffer, int size) const;
  // 0 for a type below 1; in program mode 2 (remote setup) the fixed table
  // of the recorders of that family; else TYPE<type> of [WEBCAMERA_TYPE].
  int GetTypeClass(int type) const;
  // TYPE<type> of [WEBCAMERA_TYPE] as the file has it, whatever the mode;
  // 0 when missing.
  int GetStoredClass(int type) const;

  // The layout section of a type (named by its type name); all defaults
  // for a type without a name.
  WebcamLayout ReadLayout(int type) const;
  // Definition line `line` (0-based) of a type's layout into `buffer`
  // (at most size - 1 characters); returns its length, 0 when missing.
  int ReadContentLine(int type, int line, char* buffer, int size) const;

 private:
  char m_szPath[260] = {};
};

// The content font of a layout: its height, width and weight, no italic,
// underline or strike-out, default character set, TrueType output, proof
// quality, variable pitch of the Swiss family, the layout's face name.
void MakeContentFont(const WebcamLayout& layout, LOGFONT* font);

// The class of type numbers in program mode 2, where the file is not asked
// (types above 19 are taken as 19).
int FixedWebcamTypeClass(int type);
