/*
 * Drives the registry through its Reg* calls and checks result codes, sizes and bytes. The tests
 * go from value round trips, name matching and enumeration to access rights, deletion, bad input
 * and a change of system root. Several expect exact lists or counts under a key, so a new test
 * should use key paths of its own. Many checks build on the calls before them, such as a delete
 * that works only after the subkey is gone, so the order of calls within a test matters.
 */
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/registry/registry_test_util.h"

namespace {

using dvr::registry::test::CreateKey;
using dvr::registry::test::Key;
using dvr::registry::test::ReadValue;
using dvr::registry::test::SetString;
using dvr::registry::test::SubkeyNames;
using dvr::registry::test::ValueNames;
using Bytes = std::vector<BYTE>;

// Keeps zeros, because it copies the view's full length. Callers that want a zero at the end give
// the length, as in ("Lobby\0", 6), since a string_view made from a bare literal stops at the
// first zero.
Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The label doubles as the value name, so every case writes a value of its own.
struct RoundTrip {
  const char* label;
  DWORD type;
  Bytes stored;
  Bytes read;  // what a buffer of the size the query names receives
};

// Each type comes back as written; strings stored without their zero come
// back with it, and the size query counts it.
TEST(RegistryValues, EveryTypeRoundTrips) {
  // Lengths are in bytes: "Caméra 1" takes 9 in UTF-8 and 10 with its zero. An empty REG_SZ reads
  // as one zero byte, while REG_BINARY and the already ended REG_MULTI_SZ come back exactly as
  // stored.
  const RoundTrip cases[] = {
      {"string with zero", REG_SZ, B(std::string_view("Lobby\0", 6)), B(std::string_view("Lobby\0", 6))},
      {"string without zero", REG_SZ, B("Lobby"), B(std::string_view("Lobby\0", 6))},
      {"empty string", REG_SZ, {}, Bytes{0}},
      {"utf-8 string", REG_SZ, B("Caméra 1"), B(std::string_view("Caméra 1\0", 10))},
      {"expandable string", REG_EXPAND_SZ, B("%WINDIR%\\x"), B(std::string_view("%WINDIR%\\x\0", 11))},
      {"multi string as given", REG_MULTI_SZ, B(std::string_view("a\0bc\0\0", 6)), B(std::string_view("a\0bc\0\0", 6))},
      {"dword", REG_DWORD, Bytes{0x78, 0x56, 0x34, 0x12}, Bytes{0x78, 0x56, 0x34, 0x12}},
      {"binary with zeros", REG_BINARY, Bytes{0, 1, 0, 0, 255, 0}, Bytes{0, 1, 0, 0, 255, 0}},
      {"empty binary", REG_BINARY, {}, {}},
  };
  Key key(CreateKey(HKEY_CURRENT_USER, "Software\\RoundTrip"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_EQ(RegSetValueEx(key.get(), c.label, 0, c.type, c.stored.data(), static_cast<DWORD>(c.stored.size())),
              ERROR_SUCCESS);
    // The odd starting values show that the query sets both outputs and that, without a buffer,
    // the size passed in does not matter.
    DWORD type = 99, size = 12345;
    ASSERT_EQ(RegQueryValueEx(key.get(), c.label, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.read.size());
    Bytes data;
    ASSERT_EQ(ReadValue(key.get(), c.label, &data), ERROR_SUCCESS);
    EXPECT_EQ(data, c.read);
    // The buffer is one byte short of the stored data, not of the form with its zero, because a
    // string without zero may fill a buffer of exactly its stored size. For "Lobby" stored as 5
    // bytes, a buffer of 4 gives ERROR_MORE_DATA and the size asks for 6. Empty data is left out,
    // as size() - 1 would wrap around.
    if (!c.stored.empty()) {
      Bytes small(c.stored.size() - 1);
      size = static_cast<DWORD>(small.size());
      EXPECT_EQ(RegQueryValueEx(key.get(), c.label, nullptr, &type, small.data(), &size), ERROR_MORE_DATA);
      EXPECT_EQ(size, c.read.size());
    }
  }
}

// The four stored bytes of "abcd" fit a buffer of 4, so the call succeeds without adding a zero.
// The 'x' left in field[4] shows that nothing was written past the given size. A caller with such
// a buffer has to end the string itself.
TEST(RegistryValues, UnterminatedStringFillsAnExactBufferWithoutZero) {
  Key key(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lyskor\\Profile\\0\\Site0"));
  ASSERT_EQ(SetString(key.get(), "Key", "abcd"), ERROR_SUCCESS);
  char field[5];
  std::memset(field, 'x', sizeof field);
  DWORD size = 4;
  ASSERT_EQ(RegQueryValueEx(key.get(), "Key", nullptr, nullptr, reinterpret_cast<BYTE*>(field), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(field, 5), "abcdx");
}

TEST(RegistryValues, RewriteReplacesTypeAndDataAndDefaultValueIsTheEmptyName) {
  Key key(CreateKey(HKEY_CURRENT_USER, "Software\\Rewrite"));
  DWORD four = 4;
  ASSERT_EQ(RegSetValueEx(key.get(), "Split", 0, REG_DWORD, reinterpret_cast<BYTE*>(&four), 4), ERROR_SUCCESS);
  // Another spelling of the name must replace the DWORD instead of adding a second value; the read
  // below uses a third spelling.
  ASSERT_EQ(SetString(key.get(), "split", "sixteen"), ERROR_SUCCESS);
  Bytes data;
  DWORD type = 0;
  ASSERT_EQ(ReadValue(key.get(), "SPLIT", &data, &type), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(data, B(std::string_view("sixteen\0", 8)));

  // NULL and "" name the same value, so what is written through one is read through the other.
  ASSERT_EQ(SetString(key.get(), nullptr, "default"), ERROR_SUCCESS);
  ASSERT_EQ(ReadValue(key.get(), "", &data), ERROR_SUCCESS);
  EXPECT_EQ(data, B(std::string_view("default\0", 8)));
  // With all outputs null, the call only tells whether the value exists.
  EXPECT_EQ(RegQueryValueEx(key.get(), "missing", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
}

// Names match without regard to ASCII case and keep the case first written;
// other bytes match exactly.
TEST(RegistryNames, CaseIsIgnoredForMatchingAndKeptForEnumeration) {
  DWORD disposition = 0;
  HKEY raw = nullptr;
  // The trailing "\" adds no component, so the last key made here is "User". The second call
  // leaves it off, changes the case of every part and must still open the same key.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\VB and VBA Program Settings\\ZulmDVR\\User\\", 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &raw, &disposition),
            ERROR_SUCCESS);
  Key user(raw);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  ASSERT_EQ(SetString(user.get(), "TotalUser", "2"), ERROR_SUCCESS);

  Key again;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\vb and vba program settings\\ZULMDVR\\USER", 0, nullptr,
                           REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, again.out(), &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  Bytes data;
  ASSERT_EQ(ReadValue(again.get(), "totaluser", &data), ERROR_SUCCESS);
  EXPECT_EQ(data, B(std::string_view("2\0", 2)));
  // Writing under another spelling updates the row but not its stored name, so the enumeration
  // still shows "TotalUser".
  ASSERT_EQ(SetString(again.get(), "TOTALUSER", "3"), ERROR_SUCCESS);
  EXPECT_EQ(ValueNames(user.get()), std::vector<std::string>{"TotalUser"});

  Key vb;
  // This key was made only as a missing parent in the first call; its child must appear as that
  // call spelled it.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\VB AND VBA PROGRAM SETTINGS", 0, KEY_READ, vb.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(vb.get()), std::vector<std::string>{"ZulmDVR"});

  Key utf8(CreateKey(HKEY_CURRENT_USER, "Software\\Kamera\xC3\x84"));  // "KameraÄ"
  Key other;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\kamera\xC3\xA4", 0, KEY_READ, other.out()),
            ERROR_FILE_NOT_FOUND);  // "kameraä": only ASCII folds
  // Here only ASCII letters differ in case and the two UTF-8 bytes are the same, so the names
  // match.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\KAMERA\xC3\x84", 0, KEY_READ, other.out()), ERROR_SUCCESS);
}

TEST(RegistryNames, HivesAreSeparateAndRootsHaveTwoSpellings) {
  Key user(CreateKey(HKEY_CURRENT_USER, "Software\\Same"));
  ASSERT_EQ(SetString(user.get(), "Where", "user"), ERROR_SUCCESS);
  Key machine;
  // The same path under the other root starts from another parent id, so the user's key must not
  // show up here.
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Software\\Same", 0, KEY_READ, machine.out()), ERROR_FILE_NOT_FOUND);
  // As a signed 32-bit number 0x80000001 is negative, so widening it to 64 bits gives
  // 0xFFFFFFFF80000001. PredefinedKey has to accept this spelling as well as the zero-extended
  // one.
  auto signExtended = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0x80000001u)));
  Key viaOther;
  EXPECT_EQ(RegOpenKeyEx(signExtended, "Software\\Same", 0, KEY_READ, viaOther.out()), ERROR_SUCCESS);
}

// Subkeys and values enumerate in creation order; rewriting keeps a value's
// place, deleting and writing again moves it to the end.
TEST(RegistryEnumeration, CreationOrderIsStable) {
  Key parent(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Order"));
  // The names are not in alphabetical order, so an enumeration sorted by name would fail the check
  // below.
  for (const char* name : {"Site1", "General", "Position0", "IPServer"}) Key(CreateKey(parent.get(), name));
  for (const char* name : {"Zeta", "alpha", "Mid"}) ASSERT_EQ(SetString(parent.get(), name, "x"), ERROR_SUCCESS);
  // Writing "ALPHA" updates the row of "alpha" in place. Deleting "zeta" removes the first row,
  // and writing "Zeta" again adds one with a higher id, so Zeta, alpha, Mid becomes alpha, Mid,
  // Zeta.
  ASSERT_EQ(SetString(parent.get(), "ALPHA", "y"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValue(parent.get(), "zeta"), ERROR_SUCCESS);
  ASSERT_EQ(SetString(parent.get(), "Zeta", "z"), ERROR_SUCCESS);

  EXPECT_EQ(SubkeyNames(parent.get()), (std::vector<std::string>{"Site1", "General", "Position0", "IPServer"}));
  EXPECT_EQ(ValueNames(parent.get()), (std::vector<std::string>{"alpha", "Mid", "Zeta"}));

  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxName = 0, maxData = 0;
  ASSERT_EQ(RegQueryInfoKey(parent.get(), nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values, &maxName,
                            &maxData, nullptr, nullptr),
            ERROR_SUCCESS);
  // Name lengths leave out the zero: "Position0" has 9 bytes and "alpha" 5. The data length is the
  // stored size, 1 for a string such as "y" written without its zero, although reading that string
  // counts the zero too.
  EXPECT_EQ(subKeys, 4u);
  EXPECT_EQ(maxSubKey, 9u);
  EXPECT_EQ(values, 3u);
  EXPECT_EQ(maxName, 5u);
  EXPECT_EQ(maxData, 1u);
}

TEST(RegistryEnumeration, ShortBuffersGiveMoreData) {
  Key parent(CreateKey(HKEY_CURRENT_USER, "Software\\Short"));
  Key(CreateKey(parent.get(), "Position12"));
  ASSERT_EQ(SetString(parent.get(), "Address", "192.168.1.20"), ERROR_SUCCESS);

  char name[10];
  DWORD size = sizeof name;  // "Position12" needs 11 with its zero
  EXPECT_EQ(RegEnumKeyEx(parent.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof name);
  size = 7;  // "Address" needs 8
  EXPECT_EQ(RegEnumValue(parent.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  BYTE data[4];
  DWORD type = 0, dataSize = sizeof data;
  // Now the name fits and only the data is too long. The name must still arrive, with a size of 7
  // that leaves out its zero.
  size = sizeof name;
  EXPECT_EQ(RegEnumValue(parent.get(), 0, name, &size, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 13u);
  EXPECT_EQ(std::string(name, size), "Address");
  EXPECT_EQ(RegEnumValue(parent.get(), 1, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
}

// Expected results of the calls, in the order the test makes them through a handle opened with
// `access`.
struct AccessCase {
  const char* label;
  REGSAM access;
  LONG query, set, deleteValue, enumKeys, createNew, openExisting, deleteKey;
};

TEST(RegistryAccess, HandleRightsAreEnforced) {
  // RegCreateKeyEx on an existing key succeeds in every row, because the store asks for the right
  // to create only when a key is missing. Deleting a key takes any one right that writes, so
  // "write" may do it while "read" and "query only" may not.
  const AccessCase cases[] = {
      {"read", KEY_READ, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED,
       ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {"write", KEY_WRITE, ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_SUCCESS,
       ERROR_SUCCESS, ERROR_SUCCESS},
      {"query only", KEY_QUERY_VALUE, ERROR_SUCCESS, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED,
       ERROR_ACCESS_DENIED, ERROR_SUCCESS, ERROR_ACCESS_DENIED},
      {"all", KEY_ALL_ACCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS, ERROR_SUCCESS,
       ERROR_SUCCESS, ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Set up again for every case, as the cases with write rights delete the value and one of the
    // keys.
    Key setup(CreateKey(HKEY_CURRENT_USER, "Software\\Access"));
    ASSERT_EQ(SetString(setup.get(), "Value", "v"), ERROR_SUCCESS);
    Key(CreateKey(setup.get(), "Existing"));
    Key(CreateKey(setup.get(), "Doomed"));

    Key key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Access", 0, c.access, key.out()), ERROR_SUCCESS);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueEx(key.get(), "Value", nullptr, nullptr, nullptr, &size), c.query);
    EXPECT_EQ(SetString(key.get(), "Other", "o"), c.set);
    EXPECT_EQ(RegDeleteValue(key.get(), "Value"), c.deleteValue);
    char name[32];
    size = sizeof name;
    EXPECT_EQ(RegEnumKeyEx(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr), c.enumKeys);
    Key created, opened;
    EXPECT_EQ(RegCreateKeyEx(key.get(), "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, created.out(), nullptr),
              c.createNew);
    EXPECT_EQ(RegCreateKeyEx(key.get(), "existing", 0, nullptr, 0, KEY_READ, nullptr, opened.out(), nullptr),
              c.openExisting);
    EXPECT_EQ(RegDeleteKey(key.get(), "Doomed"), c.deleteKey);

    // Subkeys go before "Access", since a key that still has subkeys is refused. The results are
    // not checked, because which keys are left depends on the rights of the case: "New", for one,
    // exists only where creating was allowed.
    Key cleanup(CreateKey(HKEY_CURRENT_USER, "Software"));
    for (const char* sub : {"Access\\Existing", "Access\\Doomed", "Access\\New", "Access"}) {
      RegDeleteKey(cleanup.get(), sub);
    }
  }
}

TEST(RegistryDelete, KeysWithSubkeysRootsAndMissingNamesAreRefused) {
  Key profile(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lyskor\\Profile\\3\\Site0"));
  Key parent(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lyskor\\Profile"));
  EXPECT_EQ(RegDeleteKey(parent.get(), "3"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(parent.get(), "9"), ERROR_FILE_NOT_FOUND);
  // An empty name below a root means the root itself, which the store refuses to delete.
  EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, ""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValue(parent.get(), "Missing"), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(SetString(profile.get(), "Address", "10.0.0.1"), ERROR_SUCCESS);
  // "3" can go only after its subkey "Site0". The value in "Site0" does not stop the deletion, as
  // only subkeys do.
  ASSERT_EQ(RegDeleteKey(parent.get(), "3\\SITE0"), ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteKey(parent.get(), "3"), ERROR_SUCCESS);

  // The old handle keeps pointing at the deleted key, not at a new one of
  // the same name.
  Key recreated(CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Lyskor\\Profile\\3\\Site0"));
  // The values were deleted along with the old key, so the new one starts empty.
  EXPECT_EQ(ValueNames(recreated.get()), std::vector<std::string>{});
  DWORD size = 0;
  char name[16];
  EXPECT_EQ(RegQueryValueEx(profile.get(), "Address", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetString(profile.get(), "Address", "x"), ERROR_KEY_DELETED);
  size = sizeof name;
  EXPECT_EQ(RegEnumValue(profile.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
  Key child;
  // Creating below a deleted key must fail too; otherwise the new key would hang under a parent
  // that no longer exists.
  EXPECT_EQ(RegCreateKeyEx(profile.get(), "Sub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.out(), nullptr),
            ERROR_KEY_DELETED);
  // Closing is about the handle and not the key, so it still succeeds.
  EXPECT_EQ(RegCloseKey(profile.release()), ERROR_SUCCESS);
}

TEST(RegistryDelete, EmptySubkeyDeletesTheKeyItself) {
  Key key(CreateKey(HKEY_CURRENT_USER, "Software\\Self"));
  // "" leads to the key of the handle itself, whereas NULL is refused as a bad parameter.
  ASSERT_EQ(RegDeleteKey(key.get(), ""), ERROR_SUCCESS);
  Key gone;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Self", 0, KEY_READ, gone.out()), ERROR_FILE_NOT_FOUND);
}

TEST(RegistryBadInput, HandlesNamesAndPointersAreChecked) {
  Key key(CreateKey(HKEY_CURRENT_USER, "Software\\Bad"));
  // A second handle to the same key: closing it must not affect `key`, which the rest of the test
  // uses.
  HKEY closed = CreateKey(HKEY_CURRENT_USER, "Software\\Bad");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // The test relies on this number not having been handed out.
  HKEY made_up = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x7777));
  for (HKEY bad : {static_cast<HKEY>(nullptr), closed, made_up}) {
    DWORD size = 0;
    HKEY out = nullptr;
    EXPECT_EQ(RegQueryValueEx(bad, "v", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
    EXPECT_EQ(SetString(bad, "v", "x"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegOpenKeyEx(bad, "x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(bad), ERROR_INVALID_HANDLE);
  }

  // One name at each limit and one a byte past it: 255 for a part of a key path, 16383 for a value
  // name.
  const std::string component255(255, 'k'), component256(256, 'k');
  const std::string name16383(16383, 'v'), name16384(16384, 'v');
  Key ok;
  EXPECT_EQ(RegCreateKeyEx(key.get(), component255.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, ok.out(), nullptr),
            ERROR_SUCCESS);
  HKEY out = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key.get(), component256.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &out, nullptr),
            ERROR_INVALID_PARAMETER);
  // No key "a" exists, so a lookup would give ERROR_FILE_NOT_FOUND; the expected code shows that
  // the whole path is checked before the store is asked. The next two paths fail on an empty part,
  // one in the middle and one in front.
  EXPECT_EQ(RegOpenKeyEx(key.get(), ("a\\" + component256).c_str(), 0, KEY_READ, &out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyEx(key.get(), "a\\\\b", 0, KEY_READ, &out), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegOpenKeyEx(key.get(), "\\a", 0, KEY_READ, &out), ERROR_INVALID_PARAMETER);
  // None of the refused calls may have handed out a handle.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(SetString(key.get(), name16383.c_str(), "x"), ERROR_SUCCESS);
  EXPECT_EQ(SetString(key.get(), name16384.c_str(), "x"), ERROR_INVALID_PARAMETER);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(key.get(), name16384.c_str(), nullptr, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);

  BYTE buffer[4];
  DWORD reserved = 0;
  // Neither "x" nor "v" exists under this key, so getting ERROR_INVALID_PARAMETER instead of
  // ERROR_FILE_NOT_FOUND shows that the arguments are checked first.
  EXPECT_EQ(RegOpenKeyEx(key.get(), "x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key.get(), "v", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegQueryValueEx(key.get(), "v", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueEx(key.get(), "v", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegEnumKeyEx(key.get(), 0, nullptr, &size, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegDeleteKey(key.get(), nullptr), ERROR_INVALID_PARAMETER);
}

// The registry follows DVR_ROOT: another root is another registry, and a
// handle into the old one no longer reaches it.
TEST(RegistryRoot, SwitchingTheSystemRootSwitchesTheRegistry) {
  // DVR_ROOT has to be set before this test, as a std::string cannot be made from a null pointer.
  // The value is copied because setenv may invalidate what getenv returned.
  const std::string first = std::getenv("DVR_ROOT");
  Key key(CreateKey(HKEY_CURRENT_USER, "Software\\Here"));
  ASSERT_EQ(SetString(key.get(), "v", "1"), ERROR_SUCCESS);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(first) / "registry.db"));

  // The folder need not exist yet: the store makes missing folders when it opens its database.
  const std::string second = first + "/other";
  setenv("DVR_ROOT", second.c_str(), 1);
  Key missing;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Here", 0, KEY_READ, missing.out()), ERROR_FILE_NOT_FOUND);
  // The handle is still in the table, but it records the first database's path, which no longer
  // matches the current store.
  EXPECT_EQ(SetString(key.get(), "v", "2"), ERROR_KEY_DELETED);

  // Back at the first root the paths match again and the old handle works without being reopened.
  // Reading "1" also shows that the refused write of "2" left no trace, and later tests get the
  // root they started with.
  setenv("DVR_ROOT", first.c_str(), 1);
  Bytes data;
  ASSERT_EQ(ReadValue(key.get(), "v", &data), ERROR_SUCCESS);
  EXPECT_EQ(data, B(std::string_view("1\0", 2)));
}

}  // namespace
