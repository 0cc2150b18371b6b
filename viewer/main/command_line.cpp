// The viewer's own command line: /D profile, /A address, /U user,
// /P password, /1 to /5 ports.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "viewer/main/lyskor_app.h"

namespace {

constexpr int kDefaultPorts[kCmdPortCount] = {3000, 3001, 8800, 3003, 3007};
constexpr std::size_t kLongestValue = 254;

void CopyCut(char* field, int size, const std::string& value) {
  const std::size_t length = value.size() < static_cast<std::size_t>(size - 1) ? value.size() : size - 1;
  std::memcpy(field, value.data(), length);
  field[length] = '\0';
}

// The decimal value as atoi reads it, held to the range of an int.
int PortValue(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int CLyskorApp::ParseCommandLine(const char* line, char* profile, char* address, char* user, char* password,
                                 int* ports) {
  for (int i = 0; i < kCmdPortCount; ++i) ports[i] = kDefaultPorts[i];
  profile[0] = address[0] = user[0] = password[0] = '\0';
  if (!line || !*line) return 0;
  struct Field {
    char* text;
    int size;
    int bit;
  };
  unsigned given = 0;
  const char* p = line;
  while (*p) {
    if (*p != '/') {
      ++p;
      continue;
    }
    const char letter = p[1];
    if (letter == '\0') break;
    p += 2;
    const Field* field = nullptr;
    Field fields[] = {{profile, kCmdProfileSize, 1}, {address, kCmdAddressSize, 2},
                      {user, kCmdUserSize, 4},       {password, kCmdPasswordSize, 8}};
    switch (letter) {
      case 'D': case 'd': field = &fields[0]; break;
      case 'A': case 'a': field = &fields[1]; break;
      case 'U': case 'u': field = &fields[2]; break;
      case 'P': case 'p': field = &fields[3]; break;
      default: break;
    }
    const bool port = letter >= '1' && letter <= '5';
    if (!field && !port) continue;  // an unknown switch is passed over with its "/"
    const std::size_t length = std::strcspn(p, "/ ");
    const std::string value(p, length < kLongestValue ? length : kLongestValue);
    p += length;  // the rest of an over-long value is skipped up to the next "/"
    if (port) {
      ports[letter - '1'] = PortValue(value);
    } else {
      CopyCut(field->text, field->size, value);
      if (!value.empty()) given |= static_cast<unsigned>(field->bit);
    }
  }
  return given == 15 ? 1 : 0;
}
