#include "outside/cordane/cordane.h"

#include "platform/kernel/module.h"

namespace {

struct Protocol {
  int id;
  const char* name;
  bool presets;
};

constexpr Protocol kProtocols[] = {
    {1, "Pelco-D", true},    {2, "Pelco-P", true},  {3, "Samsung", true},   {4, "LG", true},
    {5, "Vicon", true},      {6, "Panasonic", true}, {7, "Sony EVI", true}, {8, "Philips", false},
    {9, "Bosch", true},      {10, "Honeywell", true}, {11, "Fastrax", true}, {12, "AD-422", false},
    {13, "Dynacolor", true}, {14, "Internal", true}, {15, "Kalatel", false}, {16, "Elmo", true},
};

}  // namespace

extern "C" {

int Cordane_11(int protocolId) {
  for (const Protocol& p : kProtocols) {
    if (p.id == protocolId) return p.presets ? 1 : 0;
  }
  return 0;
}

__attribute__((visibility("default"))) extern const DvrOrdinalExport dvr_ordinal_table[] = {
    {11, reinterpret_cast<FARPROC>(&Cordane_11)},
    {0, nullptr},
};

}
