/*
 * Stores text in a heap block with a small header for length and capacity, while m_pszData points
 * straight at the characters. Reserve is the one place that allocates a block, and SetLength
 * records the length and writes the terminator, so writers reserve first, fill in the bytes, then
 * set the length. Operations that need a new block mostly build a second string and then call
 * Empty and Adopt to take it over. Searches return byte indexes or -1, and the substring methods
 * clamp their arguments. Case conversion and whitespace trimming know ASCII only.
 */
#include "platform/base/string_class.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

// The text lives in `text`; m_pszData points there, so the header is found
// by stepping back over it. Capacity counts bytes without the terminator.
struct CString::Block {
  // Stored rather than measured, so the text may contain zero bytes.
  int length;
  int capacity;
  // First byte of the text; Reserve allocates capacity + 1 bytes from here, the extra one for the
  // terminator.
  char text[1];
};

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
int Sign(int v) { return (v > 0) - (v < 0); }
// Null counts as empty. The limit is half of INT_MAX, so the sum of two lengths measured here
// still fits an int.
int Length(const char* text) {
  if (!text) return 0;
  std::size_t n = std::strlen(text);
  if (n > static_cast<std::size_t>(INT_MAX / 2)) throw std::bad_alloc();
  return static_cast<int>(n);
}
// strchr would also find the set's own terminator, so a zero byte is ruled out first. A null set
// contains nothing.
bool InSet(const char* set, char c) { return c != '\0' && set && std::strchr(set, c) != nullptr; }

}  // namespace

// Every empty CString shares this block, so constructing one allocates
// nothing. It is never written: anything that stores text first moves to a
// block of its own (capacity 0 guarantees that).
constinit CString::Block CString::s_empty{0, 0, {'\0'}};

CString::Block* CString::EmptyBlock() noexcept { return &s_empty; }

CString::Block* CString::GetBlock() const noexcept {
  return reinterpret_cast<Block*>(m_pszData - offsetof(Block, text));
}

CString::CString() noexcept : m_pszData(EmptyBlock()->text) {}

// Delegating to CString() first gives m_pszData the valid block that Assign reads, and makes the
// destructor run should Assign throw.
CString::CString(const CString& other) : CString() { Assign(other.m_pszData, other.GetLength()); }

CString::CString(CString&& other) noexcept : CString() { Adopt(other); }

CString::CString(const char* text) : CString() { Assign(text, Length(text)); }

// Takes length bytes without looking for a terminator, so the caller must have that many readable.
CString::CString(const char* text, int length) : CString() {
  if (text && length > 0) Assign(text, length);
}

CString::CString(char ch, int repeat) : CString() {
  if (repeat <= 0) return;
  Reserve(repeat);
  std::memset(m_pszData, ch, static_cast<std::size_t>(repeat));
  SetLength(repeat);
}

CString::CString(std::string_view text) : CString() {
  if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) throw std::bad_alloc();
  Assign(text.data(), static_cast<int>(text.size()));
}

CString::~CString() { Empty(); }

CString& CString::operator=(const CString& other) {
  if (this != &other) Assign(other.m_pszData, other.GetLength());
  return *this;
}

CString& CString::operator=(CString&& other) noexcept {
  if (this != &other) {
    Empty();
    Adopt(other);
  }
  return *this;
}

CString& CString::operator=(const char* text) {
  Assign(text, Length(text));
  return *this;
}

CString& CString::operator=(char ch) {
  Assign(&ch, 1);
  return *this;
}

// Takes over the other string's block without freeing the one held here, so this string must hold
// the shared empty block beforehand: callers run Empty first or start from a new object. The other
// string is left empty and usable.
void CString::Adopt(CString& other) noexcept {
  m_pszData = other.m_pszData;
  other.m_pszData = EmptyBlock()->text;
}

int CString::GetLength() const noexcept { return GetBlock()->length; }

// Gives up the capacity as well, unlike SetLength(0), which keeps the block for reuse.
void CString::Empty() noexcept {
  Block* block = GetBlock();
  if (block != EmptyBlock()) ::operator delete(block);
  m_pszData = EmptyBlock()->text;
}

// Never shrinks. When it grows, earlier pointers into the text become invalid, and just the first
// length bytes and the terminator are carried over, not data written beyond the length.
void CString::Reserve(int capacity) {
  Block* old = GetBlock();
  if (capacity <= old->capacity) return;
  if (capacity > INT_MAX - 64) throw std::bad_alloc();
  auto* block = static_cast<Block*>(::operator new(offsetof(Block, text) + static_cast<std::size_t>(capacity) + 1));
  block->length = old->length;
  block->capacity = capacity;
  block->text[capacity] = '\0';  // ReleaseBuffer(-1) always finds an end
  std::memcpy(block->text, old->text, static_cast<std::size_t>(old->length) + 1);
  if (old != EmptyBlock()) ::operator delete(old);
  m_pszData = block->text;
}

// length must not exceed the capacity, because the terminator is written at text[length].
void CString::SetLength(int length) noexcept {
  Block* block = GetBlock();
  if (block == EmptyBlock()) return;  // length is 0 and stays 0
  block->length = length;
  block->text[length] = '\0';
}

// `text` may point into this string's own buffer (s = s.GetString() + 2),
// so the bytes are moved before the old buffer could be freed.
void CString::Assign(const char* text, int length) {
  if (!text || length <= 0) {
    SetLength(0);
    return;
  }
  if (length <= GetBlock()->capacity) {
    // Source and target may overlap: taking "abcdef" from index 2 slides four bytes down within
    // the same block.
    std::memmove(m_pszData, text, static_cast<std::size_t>(length));
    SetLength(length);
    return;
  }
  // The old block is released only after the copy is complete, so a failed allocation leaves this
  // string unchanged.
  CString fresh;
  fresh.Reserve(length);
  std::memcpy(fresh.m_pszData, text, static_cast<std::size_t>(length));
  fresh.SetLength(length);
  Empty();
  Adopt(fresh);
}

void CString::Append(const char* text, int length) {
  if (!text || length <= 0) return;
  int old = GetLength();
  // Written as a subtraction so that old + length is not computed before it is known to fit.
  if (length > INT_MAX / 2 - old) throw std::bad_alloc();
  int needed = old + length;
  if (needed > GetBlock()->capacity) {
    // Grow geometrically so that building a text piece by piece stays linear;
    // `text` may lie in the old buffer, which lives until the copy is done.
    CString fresh;
    // With 100 bytes in a full block and 1 added, 150 are reserved, so the next 49 single bytes
    // fit without another allocation.
    fresh.Reserve(std::max(needed, old + old / 2));
    std::memcpy(fresh.m_pszData, m_pszData, static_cast<std::size_t>(old));
    std::memcpy(fresh.m_pszData + old, text, static_cast<std::size_t>(length));
    fresh.SetLength(needed);
    Empty();
    Adopt(fresh);
    return;
  }
  std::memmove(m_pszData + old, text, static_cast<std::size_t>(length));
  SetLength(needed);
}

char CString::GetAt(int index) const noexcept {
  return (index >= 0 && index < GetLength()) ? m_pszData[index] : '\0';
}

void CString::SetAt(int index, char ch) noexcept {
  if (index >= 0 && index < GetLength()) m_pszData[index] = ch;
}

CString& CString::operator+=(const CString& text) {
  Append(text.m_pszData, text.GetLength());
  return *this;
}

CString& CString::operator+=(const char* text) {
  Append(text, Length(text));
  return *this;
}

CString& CString::operator+=(char ch) {
  Append(&ch, 1);
  return *this;
}

// Reserving the full sum up front means that the two appends need no further allocation.
CString CString::Concat(const char* a, int lengthA, const char* b, int lengthB) {
  CString result;
  result.Reserve(lengthA + lengthB);
  result.Append(a, lengthA);
  result.Append(b, lengthB);
  return result;
}

CString operator+(const CString& a, const CString& b) {
  return CString::Concat(a.m_pszData, a.GetLength(), b.m_pszData, b.GetLength());
}
CString operator+(const CString& a, const char* b) {
  return CString::Concat(a.m_pszData, a.GetLength(), b, Length(b));
}
CString operator+(const char* a, const CString& b) {
  return CString::Concat(a, Length(a), b.m_pszData, b.GetLength());
}
CString operator+(const CString& a, char b) { return CString::Concat(a.m_pszData, a.GetLength(), &b, 1); }
CString operator+(char a, const CString& b) { return CString::Concat(&a, 1, b.m_pszData, b.GetLength()); }

// strcmp stops at the first zero byte, so text stored after one is ignored. Null compares like an
// empty text.
int CString::Compare(const char* text) const noexcept {
  return Sign(std::strcmp(m_pszData, text ? text : ""));
}

int CString::CompareNoCase(const char* text) const noexcept {
  const char* a = m_pszData;
  const char* b = text ? text : "";
  for (;; ++a, ++b) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII, as they do in strcmp.
    auto ca = static_cast<unsigned char>(ToLower(*a));
    auto cb = static_cast<unsigned char>(ToLower(*b));
    // Equal bytes with ca at 0 mean that both texts ended together; if just one ends, the bytes
    // differ and the shorter text sorts first.
    if (ca != cb || ca == 0) return Sign(static_cast<int>(ca) - static_cast<int>(cb));
  }
}

namespace {
// One loader serves the whole process; it is atomic because it may be set on one thread while
// another loads text. Until one is set, LoadString returns FALSE.
std::atomic<dvr::StringResourceLoader> g_stringLoader{nullptr};
}  // namespace

void dvr::SetStringResourceLoader(StringResourceLoader loader) { g_stringLoader.store(loader); }

BOOL CString::LoadString(UINT nID) {
  const dvr::StringResourceLoader loader = g_stringLoader.load();
  std::string text;
  // The loader fills a separate std::string, so a failure leaves the current text as it was.
  if (!loader || !loader(nID, &text)) return FALSE;
  Assign(text.data(), static_cast<int>(text.size()));
  return TRUE;
}

// Follows the collation order of the C library's current locale, where Compare goes by byte
// values.
int CString::Collate(const char* text) const noexcept {
  return Sign(std::strcoll(m_pszData, text ? text : ""));
}

// Formats into a fresh buffer first: an argument may be this very string.
void CString::FormatV(const char* format, va_list args) {
  // A null format, or one that yields nothing, leaves result empty, and this string then becomes
  // empty too; AppendFormatV on its own would keep the old text.
  CString result;
  result.AppendFormatV(format, args);
  Empty();
  Adopt(result);
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (!format) return;
  va_list measure;
  // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
  // writing pass.
  va_copy(measure, args);
  int length = std::vsnprintf(nullptr, 0, format, measure);
  va_end(measure);
  if (length <= 0) return;  // nothing to add, or a format the C library refuses
  int old = GetLength();
  CString result;
  result.Reserve(old + length);
  std::memcpy(result.m_pszData, m_pszData, static_cast<std::size_t>(old));
  // The size offered includes the terminator: "n=%d" with 42 measures 4, so 5 bytes are allowed.
  // Arguments may still point into the old text, which is freed only afterwards.
  std::vsnprintf(result.m_pszData + old, static_cast<std::size_t>(length) + 1, format, args);
  result.SetLength(old + length);
  Empty();
  Adopt(result);
}

void CString::FormatImpl(bool append, const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (append) {
    AppendFormatV(format, args);
  } else {
    FormatV(format, args);
  }
  va_end(args);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  int length = GetLength();
  // first is clamped before count so that length - first cannot be negative. Mid(4, 10) on
  // "abcdef" becomes first 4 and count 2, giving "ef".
  first = std::clamp(first, 0, length);
  count = std::clamp(count, 0, length - first);
  return CString(m_pszData + first, count);
}

CString CString::Left(int count) const { return CString(m_pszData, std::clamp(count, 0, GetLength())); }

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_pszData + GetLength() - count, count);
}

CString CString::SpanIncluding(const char* set) const {
  int n = 0;
  while (n < GetLength() && InSet(set, m_pszData[n])) ++n;
  return Left(n);
}

CString CString::SpanExcluding(const char* set) const {
  int n = 0;
  while (n < GetLength() && !InSet(set, m_pszData[n])) ++n;
  return Left(n);
}

// Call repeatedly with the same start, beginning at 0, until it becomes -1. Runs of delimiters are
// skipped, so no empty tokens appear: "a,,b" split at "," gives "a" (start 2), "b" (start 5), then
// an empty string with start -1.
CString CString::Tokenize(const char* delimiters, int& start) const {
  int length = GetLength();
  if (start < 0 || start >= length) {
    start = -1;
    return CString();
  }
  int from = start;
  while (from < length && InSet(delimiters, m_pszData[from])) ++from;
  if (from == length) {
    start = -1;
    return CString();
  }
  int to = from;
  while (to < length && !InSet(delimiters, m_pszData[to])) ++to;
  // Past the delimiter that ended the token; with no delimiters at all the
  // rest is one token and the next call ends the loop.
  start = to + 1;
  return CString(m_pszData + from, to - from);
}

int CString::Find(char ch, int start) const noexcept {
  if (start < 0 || start >= GetLength()) return -1;
  const void* hit = std::memchr(m_pszData + start, ch, static_cast<std::size_t>(GetLength() - start));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - m_pszData) : -1;
}

int CString::Find(const char* text, int start) const noexcept {
  // start may equal the length here, unlike in the single-character search: an empty text still
  // matches at the terminator.
  if (!text || start < 0 || start > GetLength()) return -1;
  const char* hit = std::strstr(m_pszData + start, text);
  return hit ? static_cast<int>(hit - m_pszData) : -1;
}

int CString::ReverseFind(char ch) const noexcept {
  for (int i = GetLength() - 1; i >= 0; --i) {
    if (m_pszData[i] == ch) return i;
  }
  return -1;
}

int CString::FindOneOf(const char* set) const noexcept {
  for (int i = 0; i < GetLength(); ++i) {
    if (InSet(set, m_pszData[i])) return i;
  }
  return -1;
}

int CString::Replace(char oldCh, char newCh) noexcept {
  int count = 0;
  for (int i = 0; i < GetLength(); ++i) {
    if (m_pszData[i] == oldCh) {
      m_pszData[i] = newCh;
      ++count;
    }
  }
  return count;
}

// Builds the result apart: oldText or newText may point into this string.
int CString::Replace(const char* oldText, const char* newText) {
  int oldLength = Length(oldText);
  // An empty search text would match at the same place again and again, and the loop below would
  // not end.
  if (oldLength == 0) return 0;
  int newLength = Length(newText);
  CString result;
  int count = 0;
  int from = 0;
  // The search resumes behind each match in the original text, so replacements are not searched
  // again and matches do not overlap: in "aaa", replacing "aa" with "b" gives "ba" and a count of
  // 1.
  for (int hit = Find(oldText); hit >= 0; hit = Find(oldText, from)) {
    result.Append(m_pszData + from, hit - from);
    result.Append(newText, newLength);
    from = hit + oldLength;
    ++count;
  }
  if (count == 0) return 0;
  result.Append(m_pszData + from, GetLength() - from);
  Empty();
  Adopt(result);
  return count;
}

int CString::Remove(char ch) noexcept {
  int kept = 0;
  int length = GetLength();
  for (int i = 0; i < length; ++i) {
    // kept never runs ahead of i, so the text can be compacted in place without overwriting a byte
    // still to be read.
    if (m_pszData[i] != ch) m_pszData[kept++] = m_pszData[i];
  }
  SetLength(kept);
  return length - kept;
}

int CString::Insert(int index, char ch) { return Insert(index, CString(ch).GetString()); }

int CString::Insert(int index, const char* text) {
  int length = GetLength();
  // A negative index inserts in front, and one beyond the end appends.
  index = std::clamp(index, 0, length);
  CString result;
  result.Reserve(length + Length(text));
  result.Append(m_pszData, index);
  result.Append(text, Length(text));
  result.Append(m_pszData + index, length - index);
  // text may point into this string, so the old block goes only once the result is complete.
  Empty();
  Adopt(result);
  return GetLength();
}

int CString::Delete(int index, int count) noexcept {
  int length = GetLength();
  // Only the index is corrected, not the count: Delete(-2, 3) removes the first three bytes.
  if (index < 0) index = 0;
  if (count <= 0 || index >= length) return length;
  count = std::min(count, length - index);
  // Delete(1, 2) on "abcdef" moves "def" down to index 1, and SetLength then cuts the text to
  // "adef". The terminator is not moved, as SetLength writes a new one.
  std::memmove(m_pszData + index, m_pszData + index + count, static_cast<std::size_t>(length - index - count));
  SetLength(length - count);
  return length - count;
}

namespace {

template <typename Pred>
int LeadingRun(const char* text, int length, Pred pred) {
  int n = 0;
  while (n < length && pred(text[n])) ++n;
  return n;
}

template <typename Pred>
int TrailingRun(const char* text, int length, Pred pred) {
  int n = 0;
  while (n < length && pred(text[length - 1 - n])) ++n;
  return n;
}

}  // namespace

// Trimming the right end merely shortens the text, so doing it first leaves TrimLeft fewer bytes
// to move.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::TrimLeft() {
  Delete(0, LeadingRun(m_pszData, GetLength(), IsSpace));
  return *this;
}
CString& CString::TrimLeft(char ch) {
  Delete(0, LeadingRun(m_pszData, GetLength(), [ch](char c) { return c == ch; }));
  return *this;
}
CString& CString::TrimLeft(const char* set) {
  Delete(0, LeadingRun(m_pszData, GetLength(), [set](char c) { return InSet(set, c); }));
  return *this;
}

CString& CString::TrimRight() {
  SetLength(GetLength() - TrailingRun(m_pszData, GetLength(), IsSpace));
  return *this;
}
CString& CString::TrimRight(char ch) {
  SetLength(GetLength() - TrailingRun(m_pszData, GetLength(), [ch](char c) { return c == ch; }));
  return *this;
}
CString& CString::TrimRight(const char* set) {
  SetLength(GetLength() - TrailingRun(m_pszData, GetLength(), [set](char c) { return InSet(set, c); }));
  return *this;
}

// Bytes outside a-z, including those of multi-byte characters, pass through unchanged, so the
// length stays the same.
CString& CString::MakeUpper() noexcept {
  for (int i = 0; i < GetLength(); ++i) m_pszData[i] = ToUpper(m_pszData[i]);
  return *this;
}

CString& CString::MakeLower() noexcept {
  for (int i = 0; i < GetLength(); ++i) m_pszData[i] = ToLower(m_pszData[i]);
  return *this;
}

// Reverses the bytes, then puts each multi-byte character (now its
// continuation bytes followed by its lead byte) back in order.
CString& CString::MakeReverse() noexcept {
  char* begin = m_pszData;
  char* end = m_pszData + GetLength();
  std::reverse(begin, end);
  // In UTF-8 a continuation byte has the bit pattern 10xxxxxx, while the lead byte of a multi-byte
  // character begins with 11, which is tested below.
  auto isContinuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
  for (char* p = begin; p < end;) {
    char* run = p;
    while (run < end && isContinuation(*run)) ++run;
    // The bytes 61 C3 A9 arrive here reversed as A9 C3 61: the run is A9, the lead byte C3 follows
    // it, and turning the pair round gives C3 A9 61.
    if (run > p && run < end && (static_cast<unsigned char>(*run) & 0xC0) == 0xC0) {
      std::reverse(p, run + 1);
      p = run + 1;
    } else {
      // A run of continuation bytes without a lead byte is passed over as it stands. p moves on in
      // either case, so the loop ends.
      p = (run > p) ? run : p + 1;
    }
  }
  return *this;
}

// Writing through the pointer does not update the length, so ReleaseBuffer has to follow before
// the string is used again.
char* CString::GetBuffer(int minLength) {
  // At least 1 byte, so that the caller gets a writable block and not the shared empty one, whose
  // capacity is 0.
  Reserve(std::max({minLength, GetLength(), 1}));
  return m_pszData;
}

char* CString::GetBufferSetLength(int length) {
  if (length < 0) length = 0;
  int old = GetLength();
  GetBuffer(length);
  // Clears the newly included bytes, which would otherwise hold leftovers or uninitialised memory.
  if (length > old) std::memset(m_pszData + old, 0, static_cast<std::size_t>(length - old));
  SetLength(length);
  return m_pszData;
}

void CString::ReleaseBuffer(int newLength) noexcept {
  Block* block = GetBlock();
  if (newLength < 0) {
    // The extra byte searched is the zero that Reserve puts behind the capacity; if the caller has
    // overwritten it, the whole capacity counts as text.
    const void* end = std::memchr(m_pszData, '\0', static_cast<std::size_t>(block->capacity) + 1);
    newLength = end ? static_cast<int>(static_cast<const char*>(end) - m_pszData) : block->capacity;
  }
  SetLength(std::min(newLength, block->capacity));
}
