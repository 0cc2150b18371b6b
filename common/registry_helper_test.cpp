// The registry helper against the real registry of a temporary system root.
#include "common/registry_helper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/registry/registry.h"

namespace {

constexpr char kKey[] = "SOFTWARE\\Helper\\Test";

// Writes a value of any type and size straight through the registry, as a
// hand edit or another program would.
void PutRaw(const char* key, const char* name, DWORD type, const void* data, DWORD size) {
  // A failed ASSERT here returns from this helper only; the calling test records the failure and
  // runs on.
  HKEY opened = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                           &opened, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(opened, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(opened);
}

// The stored type and bytes of a value; type REG_NONE and no bytes when it is missing.
std::pair<DWORD, std::vector<BYTE>> GetRaw(const char* key, const char* name) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return {REG_NONE, {}};
  DWORD type = REG_NONE, size = 0;
  std::vector<BYTE> data;
  // The first query passes no buffer and only learns the size; the second fetches the bytes into a
  // vector of that size.
  if (RegQueryValueEx(opened, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    data.resize(size);
    RegQueryValueEx(opened, name, nullptr, &type, data.data(), &size);
  }
  RegCloseKey(opened);
  return {type, data};
}

bool KeyExists(const char* key) {
  HKEY opened = nullptr;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

TEST(RegistryHelperDword, ReadsOnlyFourByteDwords) {
  CRegistryHelper helper;
  const DWORD four = 0x11223344;
  const unsigned long long eight = 0x1122334455667788ull;
  PutRaw(kKey, "Four", REG_DWORD, &four, 4);
  PutRaw(kKey, "Eight", REG_DWORD, &eight, 8);
  // Stores just the first two bytes of `four`, so the type is right and the size alone must cause
  // the refusal.
  PutRaw(kKey, "Two", REG_DWORD, &four, 2);
  // Four bytes long like a real DWORD, as is "Binary" below, so only the type check can turn these
  // two away.
  PutRaw(kKey, "Text", REG_SZ, "1234", 4);
  PutRaw(kKey, "Binary", REG_BINARY, &four, 4);
  struct Case {
    const char* key;
    const char* name;
    DWORD expected;
  } cases[] = {
      {kKey, "Four", 0x11223344},  {kKey, "Eight", 77},  {kKey, "Two", 77},
      {kKey, "Text", 77},          {kKey, "Binary", 77}, {kKey, "Missing", 77},
      {"SOFTWARE\\Nowhere", "Four", 77},
  };
  // 77 is the fallback passed in and matches none of the stored values, so getting it back shows
  // that the stored value was refused.
  for (const Case& c : cases) EXPECT_EQ(helper.ReadDword(HKEY_LOCAL_MACHINE, c.key, c.name, 77), c.expected) << c.name;
}

TEST(RegistryHelperDword, WriteCreatesTheKeyAndStoresFourBytes) {
  CRegistryHelper helper;
  // Neither Fresh nor Deep may exist yet, or the write would not show that it creates the whole
  // path.
  ASSERT_FALSE(KeyExists("SOFTWARE\\Fresh\\Deep"));
  EXPECT_TRUE(helper.WriteDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fresh\\Deep", "Count", 0xA0B0C0D0, 4));
  auto [type, data] = GetRaw("SOFTWARE\\Fresh\\Deep", "Count");
  EXPECT_EQ(type, REG_DWORD);
  // The value lies in memory with its low byte first, so 0xA0B0C0D0 is stored as D0 C0 B0 A0.
  EXPECT_EQ(data, (std::vector<BYTE>{0xD0, 0xC0, 0xB0, 0xA0}));
  EXPECT_EQ(helper.ReadDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fresh\\Deep", "Count", 0), 0xA0B0C0D0u);
  // More than the value holds would read past it.
  EXPECT_FALSE(helper.WriteDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fresh\\Deep", "Wide", 1, 8));
  // The key exists from the write above, so REG_NONE here means that the value itself is missing.
  EXPECT_EQ(GetRaw("SOFTWARE\\Fresh\\Deep", "Wide").first, REG_NONE);
}

TEST(RegistryHelperBinary, ReturnsTheBytesReadAndZeroWhenItCannot) {
  CRegistryHelper helper;
  PutRaw(kKey, "Six", REG_BINARY, "abcdef", 6);
  BYTE buffer[8];
  // The fill makes an untouched byte recognisable: six bytes are read into eight, so buffer[6]
  // must still be 0xEE.
  std::memset(buffer, 0xEE, sizeof buffer);
  EXPECT_EQ(helper.ReadBinary(HKEY_LOCAL_MACHINE, kKey, "Six", buffer, sizeof buffer), 6u);
  EXPECT_EQ(std::memcmp(buffer, "abcdef", 6), 0);
  EXPECT_EQ(buffer[6], 0xEE);  // nothing written past the value
  // One byte too few for the six stored: the result is 0, not a cut-off count of 5.
  EXPECT_EQ(helper.ReadBinary(HKEY_LOCAL_MACHINE, kKey, "Six", buffer, 5), 0u);
  EXPECT_EQ(helper.ReadBinary(HKEY_LOCAL_MACHINE, kKey, "Missing", buffer, sizeof buffer), 0u);
  EXPECT_EQ(helper.ReadBinary(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nowhere", "Six", buffer, sizeof buffer), 0u);
}

TEST(RegistryHelperText, ReadsTextsThatFitTheirField) {
  CRegistryHelper helper;
  PutRaw(kKey, "Exact", REG_SZ, "12345", 5);  // no terminator, as the stores write
  // The size of 4 counts the terminator, so the text read must end at three characters and not
  // carry the zero along.
  PutRaw(kKey, "WithZero", REG_SZ, "123\0", 4);
  PutRaw(kKey, "Long", REG_SZ, "123456", 6);
  const DWORD number = 7;
  PutRaw(kKey, "Number", REG_DWORD, &number, 4);
  struct Case {
    const char* name;
    BOOL ok;
    std::string text;
  } cases[] = {
      {"Exact", TRUE, "12345"}, {"WithZero", TRUE, "123"}, {"Long", FALSE, ""},
      {"Number", FALSE, ""},    {"Missing", FALSE, ""},
  };
  for (const Case& c : cases) {
    // With a maxLength of 5 the field proper is bytes 0 to 5, and byte 6 lies outside it. "Exact"
    // fills bytes 0 to 4 and needs byte 5 for its terminator.
    char field[6 + 1];
    // Without zeros in the field beforehand, an empty or correctly ended text can only come from
    // ReadText writing the terminator itself.
    std::memset(field, 'x', sizeof field);
    field[6] = 'G';  // guard byte beyond the field the caller gave
    EXPECT_EQ(helper.ReadText(HKEY_LOCAL_MACHINE, kKey, c.name, field, 5), c.ok) << c.name;
    EXPECT_EQ(std::string(field), c.text) << c.name;
    EXPECT_EQ(field[6], 'G') << c.name;
  }
}

TEST(RegistryHelperDelete, RemovesAWholeTreeAndRefusesMissingKeys) {
  CRegistryHelper helper;
  const DWORD one = 1;
  PutRaw("SOFTWARE\\Tree\\Branch\\Leaf", "V", REG_DWORD, &one, 4);
  // Branch gets a value of its own besides the subkey Leaf, so the delete has to clear both kinds
  // of content.
  PutRaw("SOFTWARE\\Tree\\Branch", "V", REG_DWORD, &one, 4);
  PutRaw("SOFTWARE\\Tree\\Other", "V", REG_DWORD, &one, 4);

  // The refused deletes come first, while the tree is whole, so that the checks after them can
  // show that it was left alone.
  EXPECT_FALSE(helper.DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree", "Missing"));
  EXPECT_FALSE(helper.DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nowhere", "Branch"));
  // The parent is opened and not created, so a failed delete must not leave a new Nowhere key
  // behind.
  EXPECT_FALSE(KeyExists("SOFTWARE\\Nowhere"));
  EXPECT_TRUE(KeyExists("SOFTWARE\\Tree\\Branch\\Leaf"));

  EXPECT_TRUE(helper.DeleteKeyTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\Tree", "Branch"));
  EXPECT_FALSE(KeyExists("SOFTWARE\\Tree\\Branch"));
  // Other is a sibling of Branch under the same parent; it must outlive the delete, which covers
  // only the named key and what lies below it.
  EXPECT_TRUE(KeyExists("SOFTWARE\\Tree\\Other"));
}

}  // namespace
