#include "platform/registry/registry_handles.h"

#include "platform/base/numbered_table.h"

namespace dvr::registry {

namespace {

// Predefined roots sit at 0x80000000-0x800000FF; new numbers skip them.
NumberedTable<OpenKey>& TheTable() {
  static NumberedTable<OpenKey> table(0x100, 0x80000000u, 0x80000100u);
  return table;
}

}  // namespace

std::optional<KeyId> PredefinedKey(HKEY handle) {
  auto value = reinterpret_cast<std::uintptr_t>(handle);
  // Windows spells the roots as sign-extended 32-bit numbers on 64-bit
  // systems; code that kept one in a DWORD brings it back zero-extended.
  std::uintptr_t high = value >> 31 >> 1;
  if (high != 0 && high != (~std::uintptr_t{0} >> 31 >> 1)) return std::nullopt;
  switch (value & 0xFFFFFFFFu) {
    case 0x80000001u:
      return kCurrentUserKey;
    case 0x80000002u:
      return kLocalMachineKey;
    default:
      return std::nullopt;
  }
}

HKEY AddOpenKey(OpenKey key) { return reinterpret_cast<HKEY>(TheTable().Add(std::move(key))); }

std::optional<OpenKey> FindOpenKey(HKEY handle) {
  return TheTable().Find(reinterpret_cast<std::uintptr_t>(handle));
}

bool RemoveOpenKey(HKEY handle) { return TheTable().Remove(reinterpret_cast<std::uintptr_t>(handle)); }

}  // namespace dvr::registry
