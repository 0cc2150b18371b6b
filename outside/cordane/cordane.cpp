/*
 * Answers questions about a fixed table of PTZ protocols and keeps the chosen option values and
 * tour flags in a profile file. The option calls go through OptionCount, which gives 0 for an
 * unknown protocol or option, so one check covers both bad indexes and missing options. Nothing is
 * cached: each query of a stored value reads the profile again. The functions are also published
 * by ordinal in the table at the end.
 */
#include "outside/cordane/cordane.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/kernel/module.h"
#include "platform/profile/profile.h"

namespace {

struct Protocol {
  const char* name;
  bool presets;
  int options[3];
};

// A row's position is its protocol index and also names its section in the file. Inserting or
// reordering rows would attach stored values to other protocols.
constexpr Protocol kProtocols[] = {
    {"Plain", false, {0, 0, 0}},      {"Orvik-D", true, {8, 4, 2}},    {"Orvik-P", true, {8, 4, 2}},
    {"Tessaly", true, {4, 0, 2}},     {"Quanbor", true, {4, 2, 0}},    {"Vemmet", true, {6, 0, 0}},
    {"Parisk", true, {8, 4, 2}},      {"Sondril EV", true, {3, 3, 3}}, {"Filbo", false, {2, 0, 0}},
    {"Brasko", true, {8, 2, 2}},      {"Hollern", true, {4, 4, 0}},    {"Fastel", true, {8, 0, 2}},
    {"Aderon-422", false, {2, 2, 0}}, {"Dyrrin", true, {6, 2, 2}},     {"Internal", true, {0, 0, 0}},
    {"Kalvet", false, {4, 0, 0}},     {"Elmar", true, {8, 4, 2}},
    {"Cordane Long-Range Serial Pan-Tilt-Zoom Protocol-Family-2-XL", false, {2, 0, 0}},
};
constexpr int kProtocolCount = static_cast<int>(std::size(kProtocols));
constexpr char kFile[] = "Cordane.ini";
constexpr char kTourSection[] = "Tour";

int OptionCount(int option, int protocol) {
  if (protocol < 0 || protocol >= kProtocolCount || option < 0 || option > 2) return 0;
  return kProtocols[protocol].options[option];
}

// Indexes are 0-based in calls, but the option key counts from 1: option 0 of protocol 1 is
// Option1 in section Protocol1. Taking the arrays by reference lets sizeof see their real sizes.
void OptionKey(int option, int protocol, char (&section)[32], char (&key)[24]) {
  std::snprintf(section, sizeof section, "Protocol%d", protocol);
  std::snprintf(key, sizeof key, "Option%d", option + 1);
}

}  // namespace

extern "C" {

int Cordane_20(int index, char* buffer, int size) {
  if (index < 0 || index >= kProtocolCount) return 0;
  // Without a usable buffer the call still reports that the index exists.
  if (buffer && size > 0) std::snprintf(buffer, static_cast<size_t>(size), "%s", kProtocols[index].name);
  return 1;
}

int Cordane_9(int option, int protocol) { return OptionCount(option, protocol); }

int Cordane_10(int option, int protocol) {
  const int count = OptionCount(option, protocol);
  if (count < 1) return 0;
  char section[32];
  char key[24];
  OptionKey(option, protocol, section, key);
  const int value = static_cast<int>(GetPrivateProfileInt(section, key, 1, kFile));
  // The file may hold a value outside the range: a stored 9 for an option with 8 values reads as
  // 1.
  return value >= 1 && value <= count ? value : 1;
}

void Cordane_15(int option, int value, int protocol) {
  // A count of 0 rejects every value, so an unknown protocol or option writes nothing.
  if (value < 1 || value > OptionCount(option, protocol)) return;
  char section[32];
  char key[24];
  OptionKey(option, protocol, section, key);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WritePrivateProfileString(section, key, text, kFile);
}

int Cordane_11(int protocolId) {
  return protocolId >= 0 && protocolId < kProtocolCount && kProtocols[protocolId].presets ? 1 : 0;
}

int Cordane_25(int camera) {
  char key[24];
  // Camera 0 is stored as Camera1; Cordane_26 must build the same key.
  std::snprintf(key, sizeof key, "Camera%d", camera + 1);
  return GetPrivateProfileInt(kTourSection, key, 0, kFile) != 0 ? 1 : 0;
}

void Cordane_26(int camera, int enable) {
  char key[24];
  std::snprintf(key, sizeof key, "Camera%d", camera + 1);
  WritePrivateProfileString(kTourSection, key, enable ? "1" : "0", kFile);
}

// `extern` is needed because a const object would otherwise have internal linkage. Callers must
// cast an entry back to its real signature, and the null function ends the list.
__attribute__((visibility("default"))) extern const DvrOrdinalExport dvr_ordinal_table[] = {
    {9, reinterpret_cast<FARPROC>(&Cordane_9)},   {10, reinterpret_cast<FARPROC>(&Cordane_10)},
    {11, reinterpret_cast<FARPROC>(&Cordane_11)}, {15, reinterpret_cast<FARPROC>(&Cordane_15)},
    {20, reinterpret_cast<FARPROC>(&Cordane_20)}, {25, reinterpret_cast<FARPROC>(&Cordane_25)},
    {26, reinterpret_cast<FARPROC>(&Cordane_26)}, {0, nullptr},
};

}
