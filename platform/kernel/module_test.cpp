/*
 * Exercises the module functions on a real test library in the program folder and on the test
 * program itself. Each successful load is paired with a FreeLibrary, because the load counts are
 * shared by the whole process and the check for an unloaded library depends on them being back at
 * zero.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/errors.h"
#include "platform/kernel/module.h"

namespace {

using BinaryOp = int (*)(int, int);

int Call(FARPROC f, int a, int b) { return reinterpret_cast<BinaryOp>(f)(a, b); }

TEST(Modules, LoadByWindowsNameAndResolveByNameAndOrdinal) {
  // Three spellings of one library: with extension, bare in lower case, and as a full Windows path
  // in capitals.
  for (const char* name : {"KernelTestLib.dll", "kerneltestlib", "C:\\Program Files\\DVR\\KERNELTESTLIB.DLL"}) {
    SCOPED_TRACE(name);
    HMODULE module = LoadLibrary(name);
    ASSERT_NE(module, nullptr);
    FARPROC add = GetProcAddress(module, "KernelTestAdd");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(Call(add, 2, 3), 5);
    FARPROC first = GetProcAddress(module, MAKEINTRESOURCE(1));
    FARPROC seventh = GetProcAddress(module, MAKEINTRESOURCE(7));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(seventh, nullptr);
    // 2 and 3 give 6 here but 5 from KernelTestAdd, so ordinal 1 is shown to reach a different
    // function, while ordinal 7 is the same function as the named one.
    EXPECT_EQ(Call(first, 2, 3), 6);
    EXPECT_EQ(seventh, add);
    EXPECT_EQ(GetModuleHandle("kerneltestlib.DLL"), module);

    // Ordinal 0 is the same value as a null pointer, so the last two cases both end at the null
    // check.
    struct Miss {
      LPCSTR proc;
    } misses[] = {{"NoSuchFunction"}, {MAKEINTRESOURCE(3)}, {MAKEINTRESOURCE(0)}, {nullptr}};
    for (const auto& m : misses) {
      // Cleared so that an error left by the previous case cannot pass for this one.
      SetLastError(0);
      EXPECT_EQ(GetProcAddress(module, m.proc), nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    }
    char path[MAX_PATH];
    EXPECT_GT(GetModuleFileName(module, path, MAX_PATH), 0u);
    EXPECT_STRCASEEQ(path, "C:\\Program Files\\DVR\\KernelTestLib.dll");
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST(Modules, MissingLibrariesAndUnknownHandles) {
  // The second and third names point at an existing library but through another folder, so they
  // would load if the folder part were simply dropped.
  for (const char* name : {"Missing.dll", "C:\\Windows\\KernelTestLib.dll", "..\\KernelTestLib.dll", ""}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(name), nullptr) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
  }
  HMODULE bogus = reinterpret_cast<HMODULE>(0x1234);
  EXPECT_EQ(GetProcAddress(bogus, "KernelTestAdd"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_FALSE(FreeLibrary(bogus));
  HMODULE module = LoadLibrary("KernelTestLib.dll");
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandle("KernelTestLib.dll"), nullptr);  // unloaded
  // The handle value is stale by now and must be refused like one that was never given out.
  EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, ProgramFileNameIsTheWindowsViewOfTheProgramFolder) {
  ASSERT_NE(GetModuleHandle(nullptr), nullptr);
  char path[MAX_PATH];
  const char* expected = "C:\\Program Files\\DVR\\platform_kernel_test.exe";
  EXPECT_EQ(GetModuleFileName(nullptr, path, MAX_PATH), std::strlen(expected));
  EXPECT_STREQ(path, expected);
  EXPECT_EQ(GetModuleFileName(GetModuleHandle(nullptr), path, MAX_PATH), std::strlen(expected));
  // Cut to the buffer, zero-terminated, with the buffer size as result.
  char small[8];
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), 8u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Seven characters and the zero fill the eight bytes.
  EXPECT_STREQ(small, "C:\\Prog");
}

}  // namespace
