// CString: the MFC-style string of narrow chars. Text is UTF-8 (the ANSI
// code page of this system); lengths and indices count bytes, and case
// folding (MakeUpper, CompareNoCase, ...) touches ASCII letters only.
//
// Each CString owns its text outright (no sharing between copies), so two
// threads may use two CStrings freely; one CString used from two threads
// needs a lock like any other value.
//
// Indices out of range never touch memory outside the text: Mid, Left and
// Right clamp them the way MFC does, GetAt answers '\0', SetAt ignores the
// call, Find answers -1.
//
// Layout: the object is exactly one char* that points at the terminated
// text; the length and capacity live in a small header just before it. MFC
// code leans on that shape (a CString seen as its const char*), so it is kept
// and checked by static_assert. It does NOT make printf("%s", str) work on
// this ABI (see printf_args.h): Format, AppendFormat and the crt.h
// formatters pass a CString argument's text, and the build refuses a CString
// handed to any other "..." function.
#pragma once

#include <cstdarg>
#include <compare>
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/printf_args.h"
#include "platform/base/wintypes.h"

class CString {
 public:
  CString() noexcept;
  CString(const CString& other);
  CString(CString&& other) noexcept;
  CString(const char* text);  // null makes the empty string
  CString(const char* text, int length);  // copies length bytes (negative: none)
  explicit CString(char ch, int repeat = 1);
  explicit CString(std::string_view text);
  ~CString();

  CString& operator=(const CString& other);
  CString& operator=(CString&& other) noexcept;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  // --- size and characters ---
  int GetLength() const noexcept;
  bool IsEmpty() const noexcept { return GetLength() == 0; }
  void Empty() noexcept;  // also frees the text's memory
  char GetAt(int index) const noexcept;
  void SetAt(int index, char ch) noexcept;
  // A template so that any integer index beats the built-in subscript the
  // const char* conversion would otherwise offer.
  template <std::integral Index>
  char operator[](Index index) const noexcept {
    if (std::cmp_less(index, 0) || std::cmp_greater_equal(index, GetLength())) return '\0';
    return m_pszData[index];
  }
  const char* GetString() const noexcept { return m_pszData; }
  operator const char*() const noexcept { return m_pszData; }

  // --- concatenation ---
  CString& operator+=(const CString& text);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  void Append(const char* text, int length);

  // --- comparison: byte order like strcmp; results are -1, 0 or 1 ---
  int Compare(const char* text) const noexcept;
  int CompareNoCase(const char* text) const noexcept;
  int Collate(const char* text) const noexcept;  // strcoll, the C library's locale order

  // --- formatting: printf rules, any length; CString arguments print their text ---
  template <typename... Args>
  void Format(const char* format, const Args&... args) {
    FormatImpl(false, format, dvr::PrintfArg(args)...);
  }
  template <typename... Args>
  void AppendFormat(const char* format, const Args&... args) {
    FormatImpl(true, format, dvr::PrintfArg(args)...);
  }
  void FormatV(const char* format, va_list args);
  void AppendFormatV(const char* format, va_list args);

  // --- extraction ---
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;
  // The next token after skipping leading delimiters, starting at `start`;
  // `start` moves past the token. At the end: empty result and start = -1.
  CString Tokenize(const char* delimiters, int& start) const;

  // --- search: -1 when absent or when start is outside the text ---
  int Find(char ch, int start = 0) const noexcept;
  int Find(const char* text, int start = 0) const noexcept;
  int ReverseFind(char ch) const noexcept;
  int FindOneOf(const char* set) const noexcept;

  // --- editing ---
  int Replace(char oldCh, char newCh) noexcept;  // returns the count replaced
  int Replace(const char* oldText, const char* newText);
  int Remove(char ch) noexcept;  // returns the count removed
  int Insert(int index, char ch);  // returns the new length
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1) noexcept;  // returns the new length
  CString& Trim();  // white space (space, tab, CR, LF, VT, FF)
  CString& Trim(char ch);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char ch);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char ch);
  CString& TrimRight(const char* set);
  CString& MakeUpper() noexcept;
  CString& MakeLower() noexcept;
  CString& MakeReverse() noexcept;  // keeps multi-byte UTF-8 characters whole

  // --- direct buffer access ---
  // A writable buffer of at least minLength bytes plus the terminator,
  // holding the current text. Valid until the next call that changes the
  // string; end with ReleaseBuffer.
  char* GetBuffer(int minLength = 0);
  // GetBuffer(length) with the length set to `length` (bytes beyond the old
  // text are zero).
  char* GetBufferSetLength(int length);
  // Takes the new length: -1 means up to the first '\0' within the buffer
  // (never beyond what GetBuffer handed out); larger values are clamped to it.
  void ReleaseBuffer(int newLength = -1) noexcept;

  // --- resources ---
  // Replaces the text with string `nID` of the program's string table
  // (registered by the window layer, platform/ui/resources.h). FALSE, and
  // the text unchanged, when there is no such string.
  BOOL LoadString(UINT nID);

 private:
  struct Block;
  static Block s_empty;
  static Block* EmptyBlock() noexcept;
  Block* GetBlock() const noexcept;
  void Assign(const char* text, int length);
  void Reserve(int capacity);  // keeps the text; never shrinks
  void SetLength(int length) noexcept;
  void Adopt(CString& other) noexcept;  // takes other's text, other becomes empty
  void FormatImpl(bool append, const char* format, ...);
  static CString Concat(const char* a, int lengthA, const char* b, int lengthB);
  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const char* b);
  friend CString operator+(const char* a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend CString operator+(char a, const CString& b);

  char* m_pszData;
};

static_assert(sizeof(CString) == sizeof(char*));

namespace dvr {
// The string table lives above this layer; the layer that holds it installs
// its lookup here (once, before strings are loaded). Without one,
// CString::LoadString finds nothing.
using StringResourceLoader = bool (*)(UINT id, std::string* text);
void SetStringResourceLoader(StringResourceLoader loader);
}  // namespace dvr
static_assert(std::is_standard_layout_v<CString>);

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

inline bool operator==(const CString& a, const CString& b) noexcept { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
inline std::strong_ordering operator<=>(const CString& a, const CString& b) noexcept {
  return a.Compare(b) <=> 0;
}
inline std::strong_ordering operator<=>(const CString& a, const char* b) noexcept {
  return a.Compare(b) <=> 0;
}
