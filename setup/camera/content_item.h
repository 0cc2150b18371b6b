// One definition line of an IP camera page layout (skin\WebcamString.ini):
// the item's kind, settings key, label, value source, indent, gap and flags,
// and how the item's value is read from and written to the camera's
// settings in Tobrin.dat.
//
// Line grammar: seven fields split at commas, tabs and newlines; a run of
// separators is one, leading separators are skipped (no field is empty, so
// "$NULL$" and "$BLANK$" stand for empty texts); fields after the seventh
// are ignored, missing ones stay 0 or empty. Text fields hold at most 255
// characters; longer ones are cut.
//
// Value sources (field 4), first match wins:
//   "$BLANK$" anywhere     empty, nothing read;
//   "$QUERY$<default>"     key of section Camera<n> when the key is exactly
//                          "Web_Resolution", else of CameraEx<n>;
//   "$F_DCODEC$"           key of CameraEx<n>, the caller's default when
//                          that is empty;
//   anything else          the text itself.
// n is the camera index + 1. Tobrin.dat in the Windows directory is read
// and written by that name in every program mode, as the IP camera tools
// of the recorder read it.
#pragma once

#include <string>
#include <vector>

#include "platform/base/wintypes.h"

// Item kinds (field 1); any other number makes an item without a control.
// The file the items' values live in, by name (the Windows directory's).
inline constexpr char kContentSettingsFile[] = "Tobrin.dat";

enum ContentKind {
  kContentGroup = 0,
  kContentEdit = 1,
  kContentPassword = 2,
  kContentLabel = 3,
  kContentButton = 4,
  kContentList = 5,
  kContentCheck = 6,
};

// One entry of a list item's label "text[n]|text[n]|…".
struct ContentListEntry {
  std::string text;  // before the first '['
  int number = 0;    // n, or the entry's position when n is missing or negative
};

class CContentItem {
 public:
  explicit CContentItem(int cameraIndex);

  // Splits `line` (cut up in place, as a scratch copy of the file's line)
  // into the seven fields. A null line leaves the item as constructed.
  void Parse(char* line);

  int GetKind() const { return m_nKind; }
  int GetIndent() const { return m_nIndent; }
  int GetGap() const { return m_nGap; }
  DWORD GetFlags() const { return m_dwFlags; }
  BOOL IsLineEnd() const { return (m_dwFlags & 0x1) != 0; }
  int GetXMode() const { return static_cast<int>((m_dwFlags >> 8) & 0xF); }
  int GetWidthMode() const { return static_cast<int>((m_dwFlags >> 12) & 0xF); }
  int GetCameraIndex() const { return m_nCamera; }

  // Each writes at most size - 1 characters and a terminator into `buffer`
  // and returns the length written; buffers of kWebcamTextSize hold every
  // text whole.
  // The key; empty when it contains "$NULL$".
  int GetKey(char* buffer, int size) const;
  // The label: empty with "$BLANK$"; with "$CHANNEL$" the text before it
  // followed by the camera number (index + 1); else as written.
  int GetLabel(char* buffer, int size) const;
  // The value by the sources above; `defaultText` (may be null) serves
  // "$F_DCODEC$".
  int GetValue(char* buffer, int size, const char* defaultText) const;
  // The value's leading decimal integer (0 without one).
  int GetValueInt() const;
  // The same with `defaultValue` in decimal as the caller's default.
  int GetValueIntDefault(int defaultValue) const;
  // The label split into list entries.
  std::vector<ContentListEntry> GetListEntries() const;

  // Writes `text` where a "$QUERY$" or "$F_DCODEC$" value comes from;
  // other values (and an item without a key) write nothing. 1 when
  // written, else 0. Inside a dvr::ProfileWriteSession on
  // kContentSettingsFile the write joins the session, whose Flush tells
  // whether the file took it.
  int StoreValue(const char* text) const;

  // The raw fields, as parsed.
  const char* GetRawValue() const { return m_szValue; }

 private:
  // Web_Resolution lives in the camera's Camera section, every other key
  // in its CameraEx section.
  static bool OnCameraSection(const char* key);
  // The stored text of a "$QUERY$" value's key (at most 254 characters).
  std::string ReadStored(const char* key, const char* def) const;

  int m_nCamera;
  int m_nKind = 0;
  char m_szKey[256] = {};
  char m_szLabel[256] = {};
  char m_szValue[256] = {};
  int m_nIndent = 0;
  int m_nGap = 0;
  DWORD m_dwFlags = 0;
};

// Flags text as hexadecimal digits, the first the most significant; a
// character that is no hex digit counts as 0. Only the last eight digits
// can carry into 32 bits, so a longer text gives its last eight.
DWORD ParseContentFlags(const char* text);

// "text[n]|…" into entries (see ContentListEntry).
std::vector<ContentListEntry> ParseContentList(const char* label);
