/*
 * The tests fix the conversion rules of HWND and the bit layout of the packing helpers. Most
 * handle rules are checked at compile time, so a loosened constructor or conversion breaks the
 * build. The run-time cases then cover the casts, comparisons and containers that window code
 * relies on.
 */
#include "platform/base/wintypes.h"

#include "platform/base/base.h"  // the umbrella compiles on its own

#include <gtest/gtest.h>

#include <map>
#include <type_traits>
#include <unordered_set>

namespace {

// The strong window handle: made from NULL or 0 implicitly, from any other
// number only on purpose, and never mixed up with a message or an id.
static_assert(std::is_convertible_v<std::nullptr_t, HWND>);
// Passing an int where a window is expected must not compile. The integral and pointer
// constructors are explicit for this reason, and so are the conversions back.
static_assert(!std::is_convertible_v<int, HWND>);
static_assert(!std::is_convertible_v<UINT, HWND>);
static_assert(!std::is_convertible_v<LPARAM, HWND>);
static_assert(!std::is_convertible_v<void*, HWND>);
static_assert(std::is_constructible_v<HWND, LPARAM>);
static_assert(std::is_constructible_v<HWND, void*>);
static_assert(!std::is_convertible_v<HWND, UINT>);
static_assert(!std::is_convertible_v<HWND, bool>);
static_assert(std::is_constructible_v<UINT, HWND>);
static_assert(sizeof(HWND) == 4);
static_assert(std::is_trivially_copyable_v<HWND>);
static_assert(HWND(7u).value == 7 && static_cast<int>(HWND(9)) == 9);
static_assert(HWND() == nullptr && HWND(0) == nullptr && !HWND(NULL));

TEST(HwndTest, NullAndZeroMakeTheEmptyHandle) {
  HWND a = NULL;
  // This compiles only because a literal 0 is a null pointer constant and so reaches the nullptr_t
  // constructor; an int variable holding 0 would be refused.
  HWND b = 0;
  HWND c = nullptr;
  HWND d;
  HWND e{};
  for (HWND h : {a, b, c, d, e}) {
    EXPECT_TRUE(h == NULL);
    EXPECT_TRUE(NULL == h);
    EXPECT_TRUE(h == 0);
    EXPECT_FALSE(h != nullptr);
    EXPECT_FALSE(h);
    EXPECT_TRUE(!h);
  }
  HWND w(42);
  w = NULL;
  EXPECT_FALSE(w);
}

TEST(HwndTest, NumbersGoBothWaysExplicitly) {
  LPARAM fromMessage = 0x1234;
  HWND h = (HWND)fromMessage;  // the cast window code writes
  EXPECT_EQ(h.value, 0x1234u);
  EXPECT_EQ((WPARAM)h, WPARAM{0x1234});
  EXPECT_EQ(static_cast<DWORD>(h), 0x1234u);
  // Only the low 32 bits are kept, so a pointer-sized -1 becomes 0xFFFFFFFF.
  EXPECT_EQ(HWND(static_cast<LONG_PTR>(-1)).value, 0xFFFFFFFFu);
  EXPECT_TRUE(h ? true : false);
  EXPECT_TRUE(h && true);
  void* asPointer = reinterpret_cast<void*>(std::uintptr_t{77});
  EXPECT_EQ(HWND(asPointer).value, 77u);
}

TEST(HwndTest, ComparesOrdersAndHashes) {
  HWND one(1);
  HWND two(2);
  EXPECT_TRUE(one == HWND(1));
  EXPECT_TRUE(one != two);
  EXPECT_TRUE(one < two);
  EXPECT_TRUE(two >= one);
  EXPECT_TRUE(one != NULL);
  // The second HWND(1) hashes and compares equal to the first, so three entries leave two.
  std::unordered_set<HWND> set{one, two, HWND(1)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_EQ(set.count(HWND(2)), 1u);
  std::map<HWND, int> ordered{{two, 2}, {one, 1}};
  EXPECT_EQ(ordered.begin()->second, 1);
}

TEST(WinTypesTest, PackingMacros) {
  EXPECT_EQ(MAKELONG(0x1234, 0xABCD), static_cast<LONG>(0xABCD1234u));
  EXPECT_EQ(LOWORD(0xABCD1234u), 0x1234);
  EXPECT_EQ(HIWORD(0xABCD1234u), 0xABCD);
  // -5 is 0xFFFFFFFB as unsigned and its low word is 0xFFFB. The cast to SHORT brings the sign
  // back, as needed for negative coordinates packed in a message.
  EXPECT_EQ(static_cast<SHORT>(LOWORD(MAKELPARAM(static_cast<unsigned>(-5), 7))), -5);
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetGValue(RGB(1, 2, 3)), 2);
}

}  // namespace
