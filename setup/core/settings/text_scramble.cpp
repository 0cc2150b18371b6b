// The digit scramble of the service account fields: three decimal digits per
// byte, keyed by the holder's fixed key text.
#include <cstdio>
#include <cstring>

#include "setup/core/settings/config_data.h"

std::string CConfigData::EncodeText(const std::string& plain) const {
  const std::size_t keyLength = std::strlen(m_szKeyText);
  const std::size_t offset = plain.size() % keyLength;
  std::string coded;
  coded.reserve(plain.size() * 3);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // Bytes as unsigned, so a byte at or above 0x80 gives three digits and
    // comes back, instead of a minus sign that empties the field on reading.
    unsigned value = static_cast<unsigned char>(m_szKeyText[(i + offset) % keyLength]) ^
                     static_cast<unsigned char>(plain[i]);
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03u", value & 0xFFu);
    coded += digits;
  }
  return coded;
}

std::string CConfigData::DecodeText(const std::string& coded) const {
  const std::size_t keyLength = std::strlen(m_szKeyText);
  const std::size_t groups = coded.size() / 3;
  const std::size_t offset = groups % keyLength;
  std::string plain;
  plain.reserve(groups);
  for (std::size_t j = 0; j < groups; ++j) {
    unsigned value = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      char c = coded[j * 3 + d];
      if (c < '0' || c > '9') return std::string();
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    unsigned key = static_cast<unsigned char>(m_szKeyText[(j + offset) % keyLength]);
    plain += static_cast<char>(key ^ (value % 256));
  }
  return plain;
}
