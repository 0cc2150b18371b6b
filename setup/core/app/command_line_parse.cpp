// CCorvaneApp::ParseCommandLine: the program mode and the remote values.
//
// The line is scanned from left to right. Characters other than "/" are
// skipped. After "/" comes the switch letter; letters "A".."t" (codes 0x41
// to 0x74) count, without regard to case, and any other character is
// skipped together with its "/". A value starts right after the letter and
// ends before the next "/", blank or the end; text values keep at most 254
// characters and numbers at most 9, the rest of a longer value being
// scanned as ordinary characters. Numbers are signed decimals read up to
// the first character that is no digit (none: 0).
//
//   /R text address   /A text user   /B text password
//   /P /T /G /S number ports   /H number caller window   /M mode 3
//
// /R, /P, /T, /G, /S and /H select mode 2 unless the mode is 3; /M gives
// mode 3 whatever else the line holds; /A and /B select no mode. The whole
// line "1" (and nothing else) is mode 1.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/files/file_api.h"
#include "setup/core/app/corvane_app.h"

namespace {

constexpr std::size_t kMaxTextValue = 254;
constexpr std::size_t kMaxNumberValue = 9;

bool EndsValue(char c) { return c == '/' || c == ' ' || c == '\t'; }

// The value at `pos`, at most `limit` characters; `pos` moves past it.
std::string TakeValue(const std::string& line, std::size_t& pos, std::size_t limit) {
  std::size_t end = pos;
  while (end < line.size() && end - pos < limit && !EndsValue(line[end])) ++end;
  std::string value = line.substr(pos, end - pos);
  pos = end;
  return value;
}

long ReadNumber(const std::string& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  long number = 0;
  for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
    number = number * 10 + (value[i] - '0');
  }
  return negative ? -number : number;
}

std::string WindowsDirectory() {
  char folder[MAX_PATH] = {};
  UINT length = GetWindowsDirectory(folder, sizeof folder);
  return length > 0 && length < sizeof folder ? folder : "C:\\Windows";
}

}  // namespace

BOOL CCorvaneApp::ParseCommandLine(const char* commandLine) {
  m_nProgramMode = kModeLoginSetup;
  if (!commandLine || !*commandLine) return TRUE;
  const std::string line = commandLine;
  if (line == "1") {
    m_nProgramMode = kModeLocalSetup;
    return TRUE;
  }
  auto selectRemote = [this] {
    if (m_nProgramMode != kModeCalledSetup) m_nProgramMode = kModeRemoteSetup;
  };
  std::size_t pos = 0;
  while (pos < line.size()) {
    if (line[pos++] != '/') continue;
    if (pos >= line.size()) break;
    const unsigned char letter = static_cast<unsigned char>(line[pos++]);
    if (letter < 0x41 || letter > 0x74) continue;
    switch (std::toupper(letter)) {
      case 'R': m_strRemoteAddress = TakeValue(line, pos, kMaxTextValue).c_str(); selectRemote(); break;
      case 'A': m_strRemoteUser = TakeValue(line, pos, kMaxTextValue).c_str(); break;
      case 'B': m_strRemotePassword = TakeValue(line, pos, kMaxTextValue).c_str(); break;
      case 'P': m_nPortP = static_cast<int>(ReadNumber(TakeValue(line, pos, kMaxNumberValue))); selectRemote(); break;
      case 'T': m_nPortT = static_cast<int>(ReadNumber(TakeValue(line, pos, kMaxNumberValue))); selectRemote(); break;
      case 'G': m_nPortG = static_cast<int>(ReadNumber(TakeValue(line, pos, kMaxNumberValue))); selectRemote(); break;
      case 'S': m_nPortS = static_cast<int>(ReadNumber(TakeValue(line, pos, kMaxNumberValue))); selectRemote(); break;
      case 'H':
        m_hCallerWnd = HWND(static_cast<std::uint32_t>(ReadNumber(TakeValue(line, pos, kMaxNumberValue))));
        selectRemote();
        break;
      case 'M': m_nProgramMode = kModeCalledSetup; break;
      default: break;  // a letter that is no switch
    }
  }
  if (m_nProgramMode == kModeRemoteSetup) {
    if (m_nPortP == 0) m_nPortP = kDefaultPortP;
    m_strConfigFileName = "tobrin.tmp";
    m_strUserTmpPath = (WindowsDirectory() + "\\user.tmp").c_str();
    m_strUserId = m_strRemoteUser;
  }
  return TRUE;
}
