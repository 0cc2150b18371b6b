#include "platform/base/inline_vector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = dvr::InlineVector<std::string, 2>;

// Strings long enough to live on the heap themselves, so that a copy or a
// move that loses or doubles one shows under the heap checks.
std::string Item(int i) { return "item number " + std::to_string(i) + " of the inline vector test"; }

std::vector<std::string> Items(const Strings& v) { return {v.begin(), v.end()}; }
std::vector<std::string> First(int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(Item(i));
  return out;
}

// Copies and moves inside the inline part and beyond it: what a region
// of one rectangle and a region of many bands go through.
TEST(InlineVector, CopiesAndMovesKeepEveryItemInlineAndOnTheHeap) {
  for (int n : {0, 1, 2, 3, 9}) {
    SCOPED_TRACE(n);
    Strings v;
    for (int i = 0; i < n; ++i) v.push_back(Item(i));
    ASSERT_EQ(Items(v), First(n));

    Strings copy(v);
    EXPECT_EQ(Items(copy), First(n));
    EXPECT_TRUE(copy == v);
    Strings moved(std::move(copy));
    EXPECT_EQ(Items(moved), First(n));
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from vector is empty
    copy.push_back(Item(7));    // and usable again
    EXPECT_EQ(Items(copy), std::vector<std::string>{Item(7)});

    // Assignment over a vector of the other kind (inline over heap, heap over inline).
    Strings big;
    for (int i = 0; i < 5; ++i) big.push_back(Item(100 + i));
    big = v;
    EXPECT_EQ(Items(big), First(n));
    Strings small{Item(50)};
    small = std::move(moved);
    EXPECT_EQ(Items(small), First(n));
    small = small;  // NOLINT(misc-redundant-expression): assignment to itself keeps the items
    EXPECT_EQ(Items(small), First(n));
  }
}

TEST(InlineVector, GrowthTakesAnItemOfItsOwnAndEraseKeepsOrder) {
  Strings v{Item(0), Item(1)};
  v.push_back(v.front());  // the argument lives in the storage the growth replaces
  EXPECT_EQ(Items(v), (std::vector<std::string>{Item(0), Item(1), Item(0)}));
  v.push_back(Item(3));
  v.erase(v.begin() + 1, v.begin() + 3);
  EXPECT_EQ(Items(v), (std::vector<std::string>{Item(0), Item(3)}));
  EXPECT_EQ(v.erase(v.end(), v.end()), v.end());
  v.clear();
  EXPECT_TRUE(v.empty());
  EXPECT_FALSE(v == Strings{Item(0)});
}

}  // namespace
