/*
 * Turns one layout line into an item and moves its value between the page and the camera's stored
 * settings. Parse fills the raw fields; the getters interpret their $ tokens on every call, so a
 * stored value is asked for anew each time rather than kept in the item. GetValue and StoreValue
 * choose the section by the same tests on the key and the value field, and those tests have to
 * stay in step or a stored value would not be read back.
 */
#include "setup/camera/content_item.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "setup/camera/webcam_string_file.h"
#include "setup/core/settings/camera_ex_section.h"
#include "setup/core/settings/camera_page_settings.h"

namespace {

constexpr const char* kSettingsFile = kContentSettingsFile;
constexpr char kBlank[] = "$BLANK$";
constexpr char kQuery[] = "$QUERY$";
constexpr char kDefaultCodec[] = "$F_DCODEC$";
constexpr char kChannel[] = "$CHANNEL$";
constexpr char kNull[] = "$NULL$";
constexpr int kQueryLength = 7;
// A read of a stored value has always stopped at 254 characters.
constexpr std::size_t kStoredValueRead = 255;

bool IsSeparator(char c) { return c == ',' || c == '\t' || c == '\n'; }

// Copies at most size - 1 characters; returns the length written.
int CopyCut(char* buffer, int size, const char* text, size_t length) {
  if (!buffer || size <= 0) return 0;
  // One place is kept for the terminator: a buffer of 5 takes 4 of 255 characters.
  const size_t n = std::min(length, static_cast<size_t>(size - 1));
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int CopyCut(char* buffer, int size, const char* text) { return CopyCut(buffer, size, text, std::strlen(text)); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

}  // namespace

DWORD ParseContentFlags(const char* text) {
  DWORD flags = 0;
  if (!text) return flags;
  // Shifting each digit in from the right keeps the last eight, which is
  // what the positional rule gives once digits pass the 32 bits.
  for (const char* p = text; *p; ++p) flags = (flags << 4) | static_cast<DWORD>(HexDigit(*p));
  return flags;
}

std::vector<ContentListEntry> ParseContentList(const char* label) {
  std::vector<ContentListEntry> entries;
  if (!label || !*label) return entries;
  const std::string text(label);
  size_t start = 0;
  for (int position = 0;; ++position) {
    const size_t bar = text.find('|', start);
    const std::string entry = text.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    ContentListEntry e;
    const size_t open = entry.find('[');
    e.text = entry.substr(0, open);
    // The position stands until a bracketed number of 0 or more replaces it, so in "A[0]|B[4]|C"
    // the last entry gets 2.
    e.number = position;
    if (open != std::string::npos) {
      // The search starts after the "[", so an earlier "]" stays part of the text: "x]y[9]" gives
      // "x]y" and 9.
      const size_t close = entry.find(']', open + 1);
      if (close != std::string::npos) {
        const int n = std::atoi(entry.substr(open + 1, close - open - 1).c_str());
        if (n >= 0) e.number = n;
      }
    }
    entries.push_back(std::move(e));
    // The test comes after the entry is added, so a text ending in "|" yields a last, empty entry.
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return entries;
}

CContentItem::CContentItem(int cameraIndex) : m_nCamera(cameraIndex) {}

void CContentItem::Parse(char* line) {
  if (!line) return;
  int field = 0;
  char* p = line;
  while (*p && field < 7) {
    while (*p && IsSeparator(*p)) ++p;
    if (!*p) break;
    char* start = p;
    while (*p && !IsSeparator(*p)) ++p;
    const size_t length = static_cast<size_t>(p - start);
    // Ending the field here keeps ParseContentFlags, which reads to the terminator, from shifting
    // later fields into the flags. At the end of the line p stays put and the loop stops.
    if (*p) *p++ = '\0';
    switch (field++) {
      case 0: m_nKind = std::atoi(start); break;
      case 1: CopyCut(m_szKey, sizeof m_szKey, start, length); break;
      case 2: CopyCut(m_szLabel, sizeof m_szLabel, start, length); break;
      case 3: CopyCut(m_szValue, sizeof m_szValue, start, length); break;
      case 4: m_nIndent = std::atoi(start); break;
      case 5: m_nGap = std::atoi(start); break;
      case 6: m_dwFlags = ParseContentFlags(start); break;
    }
  }
}

int CContentItem::GetKey(char* buffer, int size) const {
  if (std::strstr(m_szKey, kNull)) return CopyCut(buffer, size, "");
  return CopyCut(buffer, size, m_szKey);
}

int CContentItem::GetLabel(char* buffer, int size) const {
  if (std::strstr(m_szLabel, kBlank)) return CopyCut(buffer, size, "");
  if (const char* token = std::strstr(m_szLabel, kChannel)) {
    char text[320];
    // Text after the token is dropped: "Camera $CHANNEL$ input" for index 2 gives "Camera 3".
    std::snprintf(text, sizeof text, "%.*s%d", static_cast<int>(token - m_szLabel), m_szLabel, m_nCamera + 1);
    return CopyCut(buffer, size, text);
  }
  return CopyCut(buffer, size, m_szLabel);
}

// The comparison is case-sensitive: "web_resolution" counts as a CameraEx key.
bool CContentItem::OnCameraSection(const char* key) { return std::strcmp(key, "Web_Resolution") == 0; }

std::string CContentItem::ReadStored(const char* key, const char* def) const {
  if (OnCameraSection(key)) {
    return corvane::camera_page_settings::LoadCameraText(kSettingsFile, m_nCamera, key, def, kStoredValueRead);
  }
  return corvane::CameraExSection(kSettingsFile, m_nCamera).Text(key, def, kStoredValueRead);
}

int CContentItem::GetValue(char* buffer, int size, const char* defaultText) const {
  if (!buffer || size <= 0) return 0;
  char key[kWebcamTextSize];
  GetKey(key, sizeof key);
  if (std::strstr(m_szValue, kBlank)) return CopyCut(buffer, size, "");
  if (std::strstr(m_szValue, kQuery)) {
    // The default is whatever follows the first seven characters, so the token has to open the
    // field: "$QUERY$5" gives "5".
    const char* def = std::strlen(m_szValue) > kQueryLength ? m_szValue + kQueryLength : "";
    if (!key[0]) return CopyCut(buffer, size, def);
    return CopyCut(buffer, size, ReadStored(key, def).c_str());
  }
  if (std::strstr(m_szValue, kDefaultCodec)) {
    // Reading with an empty default makes a missing key and an empty stored value look the same,
    // and both then take the caller's default. This source uses the CameraEx section even for
    // Web_Resolution.
    const std::string read = key[0] ? corvane::CameraExSection(kSettingsFile, m_nCamera).Text(key, "", kStoredValueRead) : "";
    if (read.empty() && defaultText) return CopyCut(buffer, size, defaultText);
    return CopyCut(buffer, size, read.c_str());
  }
  return CopyCut(buffer, size, m_szValue);
}

int CContentItem::GetValueInt() const {
  char value[kWebcamTextSize];
  GetValue(value, sizeof value, nullptr);
  return std::atoi(value);
}

int CContentItem::GetValueIntDefault(int defaultValue) const {
  // The default serves only a "$F_DCODEC$" item with nothing stored; a plain text without digits
  // still gives 0.
  char def[16];
  std::snprintf(def, sizeof def, "%d", defaultValue);
  char value[kWebcamTextSize];
  GetValue(value, sizeof value, def);
  return std::atoi(value);
}

std::vector<ContentListEntry> CContentItem::GetListEntries() const {
  char label[kWebcamTextSize];
  GetLabel(label, sizeof label);
  return ParseContentList(label);
}

int CContentItem::StoreValue(const char* text) const {
  char key[kWebcamTextSize];
  GetKey(key, sizeof key);
  // A key-less item has nowhere to go; writing an empty key would add a
  // nameless line to the recorder's settings.
  if (!key[0] || !text) return 0;
  // Only a "$QUERY$" item goes to the Camera section; a codec item with the same key falls through
  // to CameraEx, where GetValue reads it.
  if (std::strstr(m_szValue, kQuery) && OnCameraSection(key)) {
    return corvane::camera_page_settings::SaveCameraText(kSettingsFile, m_nCamera, key, text) ? 1 : 0;
  }
  if (std::strstr(m_szValue, kQuery) || std::strstr(m_szValue, kDefaultCodec)) {
    return corvane::CameraExSection(kSettingsFile, m_nCamera).PutText(key, text) ? 1 : 0;
  }
  return 0;
}
