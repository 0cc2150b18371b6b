#include "platform/registry/registry_handles.h"

#include <mutex>
#include <unordered_map>

namespace dvr::registry {

namespace {

struct Table {
  std::mutex lock;
  std::unordered_map<std::uintptr_t, OpenKey> keys;
  std::uintptr_t next = 0x100;
};

Table& TheTable() {
  static Table table;
  return table;
}

// Predefined roots sit at 0x80000000-0x800000FF; new numbers skip them.
constexpr std::uintptr_t kPredefinedFirst = 0x80000000u;
constexpr std::uintptr_t kPredefinedEnd = 0x80000100u;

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

HKEY AddOpenKey(OpenKey key) {
  Table& table = TheTable();
  std::lock_guard guard(table.lock);
  if (table.next >= kPredefinedFirst && table.next < kPredefinedEnd) table.next = kPredefinedEnd;
  std::uintptr_t number = table.next;
  table.next += 4;
  table.keys.emplace(number, std::move(key));
  return reinterpret_cast<HKEY>(number);
}

std::optional<OpenKey> FindOpenKey(HKEY handle) {
  Table& table = TheTable();
  std::lock_guard guard(table.lock);
  auto it = table.keys.find(reinterpret_cast<std::uintptr_t>(handle));
  if (it == table.keys.end()) return std::nullopt;
  return it->second;
}

bool RemoveOpenKey(HKEY handle) {
  Table& table = TheTable();
  std::lock_guard guard(table.lock);
  return table.keys.erase(reinterpret_cast<std::uintptr_t>(handle)) > 0;
}

}  // namespace dvr::registry
