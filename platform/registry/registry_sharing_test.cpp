/*
 * Puts several writers on one registry key at once, first two child processes, then four threads
 * of one process. Each writer puts its own prefix on its value names, so writers share the key but
 * not a value, and the final count must be 500 times the number of writers. The data of a value
 * repeats its name, which lets a reader check what it sees without knowing how far the writers
 * have got.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/registry/registry.h"
#include "platform/registry/registry_test_util.h"
#include "platform/testing/child_process.h"

namespace {

using dvr::registry::test::CreateKey;
using dvr::registry::test::Key;
using dvr::registry::test::SetString;

constexpr const char* kSharedKey = "Software\\Shared";
constexpr int kValuesPerWriter = 500;

std::string ValueName(const std::string& writer, int i) { return writer + std::to_string(i); }

// Every value holds its own name, so a reader can tell a whole value from a
// torn one. Returns the first unexpected result code, or ERROR_SUCCESS.
LONG CheckEveryValue(HKEY key) {
  char name[64];
  char data[64];
  // Values are only added while the writers run, and enumeration follows creation order, so an
  // index keeps its value between calls.
  for (DWORD i = 0;; ++i) {
    // The sizes are set again for each value because RegEnumValue replaces them with the lengths
    // it found.
    DWORD nameSize = sizeof name, dataSize = sizeof data, type = 0;
    LONG r = RegEnumValue(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataSize);
    if (r == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) return r;
    if (type != REG_SZ || std::string(data) != std::string(name, nameSize)) return ERROR_INVALID_DATA;
  }
}

// Writes its 500 values one by one and, between writes, reads the key that
// the other writer fills at the same time. Exits non-zero on any failure.
DVR_TEST_CHILD(RegistryWriter) {
  const std::string& writer = args.at(0);
  Key key(CreateKey(HKEY_CURRENT_USER, kSharedKey));
  if (!key.get()) return 2;
  for (int i = 0; i < kValuesPerWriter; ++i) {
    std::string name = ValueName(writer, i);
    if (LONG r = SetString(key.get(), name.c_str(), name); r != ERROR_SUCCESS) {
      std::fprintf(stderr, "write %s: %ld\n", name.c_str(), static_cast<long>(r));
      return 3;
    }
    // Reads at i = 0, 25, up to 475, so 20 times per writer; each read walks the whole key, which
    // would be slow after every write.
    if (i % 25 == 0) {
      if (LONG r = CheckEveryValue(key.get()); r != ERROR_SUCCESS) {
        std::fprintf(stderr, "read: %ld\n", static_cast<long>(r));
        return 4;
      }
    }
  }
  return 0;
}

// The count catches lost or extra values, the walk catches wrong data, and the lookups show that
// each expected name is there. ASSERT_EQ returns from this function only, so the calling test goes
// on.
void ExpectAllValues(const std::vector<std::string>& writers) {
  Key key;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kSharedKey, 0, KEY_READ, key.out()), ERROR_SUCCESS);
  DWORD values = 0;
  ASSERT_EQ(RegQueryInfoKey(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(values, writers.size() * kValuesPerWriter);
  EXPECT_EQ(CheckEveryValue(key.get()), ERROR_SUCCESS);
  for (const auto& writer : writers) {
    for (int i = 0; i < kValuesPerWriter; ++i) {
      std::string name = ValueName(writer, i);
      DWORD size = 0;
      ASSERT_EQ(RegQueryValueEx(key.get(), name.c_str(), nullptr, nullptr, nullptr, &size), ERROR_SUCCESS) << name;
    }
  }
}

// Both children are started before either is waited for, so that their writes can overlap.
TEST(RegistrySharing, TwoProcessesWriteOneKeyAtOnceAndLoseNothing) {
  pid_t a = dvr::testing::SpawnChild("RegistryWriter", {"A"});
  pid_t b = dvr::testing::SpawnChild("RegistryWriter", {"B"});
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(dvr::testing::WaitChild(a), 0);
  EXPECT_EQ(dvr::testing::WaitChild(b), 0);
  ExpectAllValues({"A", "B"});
}

TEST(RegistrySharing, ThreadsOfOneProcessWriteAtOnce) {
  std::vector<std::thread> threads;
  // One slot per thread, sized before the threads start, so the vector never moves and needs no
  // lock. The codes are compared after the joins, since an ASSERT inside a thread would only leave
  // its lambda.
  std::vector<LONG> results(4, ERROR_SUCCESS);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &results] {
      Key key(CreateKey(HKEY_CURRENT_USER, kSharedKey));
      std::string writer(1, static_cast<char>('P' + t));
      for (int i = 0; i < kValuesPerWriter && results[t] == ERROR_SUCCESS; ++i) {
        std::string name = ValueName(writer, i);
        results[t] = SetString(key.get(), name.c_str(), name);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(results, std::vector<LONG>(4, ERROR_SUCCESS));
  ExpectAllValues({"P", "Q", "R", "S"});
}

}  // namespace
