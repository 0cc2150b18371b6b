/*
 * Exercises the array and list classes through their public members: ordinary edits, calls that
 * hand a collection its own elements, and misuse with bad indexes or stale positions. The Joined
 * helpers flatten a collection into one string with a bar after each element, so a single
 * comparison checks contents, order and count. Each test builds its own collections; what they
 * share is the DVR_DEBUG environment variable, which one test clears, sets and clears again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/array.h"
#include "platform/base/list.h"

namespace {

std::string Joined(const CStringArray& a) {
  std::string out;
  for (INT_PTR i = 0; i < a.GetSize(); ++i) out += std::string(a[i]) + "|";
  return out;
}

// A CStringArray matches the plain overload above exactly and prefers it, so this template serves
// the lists, which are walked by position.
template <typename List>
std::string Joined(const List& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out += std::string(list.GetNext(pos)) + "|";
  return out;
}

TEST(CArrayTest, AddInsertRemoveKeepOrder) {
  CStringArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.Add("b"), 0);
  EXPECT_EQ(a.Add(CString("d")), 1);
  a.InsertAt(0, "a");
  a.InsertAt(2, "c");
  a.InsertAt(4, "e");  // at the end
  EXPECT_EQ(Joined(a), "a|b|c|d|e|");
  a.InsertAt(1, "x", 2);
  EXPECT_EQ(Joined(a), "a|x|x|b|c|d|e|");
  a.RemoveAt(1, 2);
  a.RemoveAt(0);
  EXPECT_EQ(Joined(a), "b|c|d|e|");
  EXPECT_EQ(a.GetCount(), 4);
  EXPECT_EQ(a.GetUpperBound(), 3);
  a.SetAt(0, "B");
  a.ElementAt(1) = "C";
  a[2] += "!";
  EXPECT_EQ(Joined(a), "B|C|d!|e|");
  // The argument refers into the array's own storage. Add copies the element before the vector can
  // reallocate, so the text survives the growth.
  a.Add(a[0]);  // an element of the array itself
  EXPECT_EQ(Joined(a), "B|C|d!|e|B|");
  a.InsertAt(0, a[4]);
  EXPECT_EQ(Joined(a), "B|B|C|d!|e|B|");
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(CArrayTest, SetSizeAppendCopy) {
  CDWordArray a;
  a.SetSize(3);
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[2], 0u);  // new elements start at zero
  a[1] = 7;
  a.SetSize(2);
  EXPECT_EQ(a.GetSize(), 2);
  EXPECT_EQ(a[1], 7u);

  CDWordArray b;
  b.Add(1);
  b.Add(2);
  EXPECT_EQ(a.Append(b), 2);
  EXPECT_EQ(a.GetSize(), 4);
  // Append copies the source first. The array 0,7,1,2 becomes 0,7,1,2,0,7,1,2, and the returned 4
  // is the index where the added part begins.
  EXPECT_EQ(a.Append(a), 4);  // appending itself doubles it
  EXPECT_EQ(a.GetSize(), 8);
  EXPECT_EQ(a[7], 2u);
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 8);
  // The eight copied elements land at 1 to 8, after the old first element. So b[1] is the copy's
  // first value, 0, and b[8] its last, 2.
  b.InsertAt(1, &b);
  EXPECT_EQ(b.GetSize(), 16);
  EXPECT_EQ(b[1], 0u);
  EXPECT_EQ(b[8], 2u);

  CUIntArray u;
  // The empty array is resized to 3 zeros, then 9 goes in at index 3, which makes four elements.
  u.InsertAt(3, 9u);  // past the end: grows with zeros first
  EXPECT_EQ(u.GetSize(), 4);
  EXPECT_EQ(u[0], 0u);
  EXPECT_EQ(u[3], 9u);

  int x = 0;
  int y = 0;
  CPtrArray p;
  p.Add(&x);
  p.Add(&y);
  EXPECT_EQ(p[1], &y);

  CArray<std::vector<int>> nested;
  nested.Add(std::vector<int>{1, 2, 3});
  EXPECT_EQ(nested[0].size(), 3u);
}

TEST(CArrayTest, MisuseHasDefinedResults) {
  CStringArray a;
  a.Add("only");
  const CStringArray& ca = a;
  EXPECT_STREQ(ca.GetAt(1), "");
  EXPECT_STREQ(ca[-1], "");
  // On a non-const array a bad index yields the spare slot, which is emptied at each use, so the
  // later read of a[5] sees neither text written here.
  a.ElementAt(5) = "lost";  // goes to a spare slot
  a[-2] = "lost too";
  EXPECT_STREQ(a[5], "");
  EXPECT_EQ(a.GetSize(), 1);
  a.SetAt(3, "ignored");
  a.RemoveAt(4);
  a.RemoveAt(-1);
  // The index is valid here; the negative count alone makes the call do nothing.
  a.RemoveAt(0, -3);
  a.InsertAt(-1, "ignored");
  a.SetSize(-4);
  EXPECT_EQ(Joined(a), "only|");
  a.Add("two");
  a.Add("three");
  // From index 1 of three elements only two exist, so the count of 99 is cut to 2.
  a.RemoveAt(1, 99);  // removes what exists of the range
  EXPECT_EQ(Joined(a), "only|");

  CDWordArray d;
  EXPECT_EQ(d.GetAt(0), 0u);
  d.ElementAt(0) = 5;
  EXPECT_EQ(d.GetAt(0), 0u);
  EXPECT_EQ(d.GetSize(), 0);
}

TEST(CArrayTest, MisuseIsReportedOnlyWhenDebugging) {
  CDWordArray a;
  // The variable may be set in the environment the tests run in, which would break the check for
  // silence.
  unsetenv("DVR_DEBUG");
  ::testing::internal::CaptureStderr();
  a.RemoveAt(3);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  setenv("DVR_DEBUG", "1", 1);
  ::testing::internal::CaptureStderr();
  a.RemoveAt(3);
  std::string report = ::testing::internal::GetCapturedStderr();
  unsetenv("DVR_DEBUG");
  EXPECT_NE(report.find("CArray::RemoveAt"), std::string::npos) << report;
}

TEST(CListTest, AddIterateFind) {
  CStringList list;
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  list.AddTail("b");
  POSITION c = list.AddTail("c");
  list.AddHead("a");
  EXPECT_EQ(Joined(list), "a|b|c|");
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_STREQ(list.GetAt(c), "c");
  list.GetAt(c) = "C";
  EXPECT_EQ(list.Find("C"), c);
  EXPECT_EQ(list.Find("x"), nullptr);
  // Find with a second argument searches after that position, so feeding each match back in steps
  // through the duplicates until null.
  POSITION b = list.Find("b");
  list.AddTail("b");
  POSITION secondB = list.Find("b", b);
  ASSERT_NE(secondB, nullptr);
  EXPECT_NE(secondB, b);
  EXPECT_EQ(list.Find("b", secondB), nullptr);
  EXPECT_STREQ(list.RemoveHead(), "a");
  EXPECT_EQ(Joined(list), "b|C|b|");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CListTest, RemovingDuringIteration) {
  CStringList list;
  for (const char* s : {"keep1", "drop1", "drop2", "keep2", "drop3"}) list.AddTail(s);
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    // GetNext moves pos on to the following element before the removal, so deleting at the saved
    // position leaves the walk intact. The item reference must not be used after RemoveAt.
    POSITION here = pos;
    const CString& item = list.GetNext(pos);
    if (item.Left(4) == "drop") list.RemoveAt(here);
  }
  EXPECT_EQ(Joined(list), "keep1|keep2|");
  EXPECT_EQ(list.GetCount(), 2);

  CPtrList pointers;
  int values[4] = {0, 1, 2, 3};
  for (int& v : values) pointers.AddTail(&v);
  for (POSITION p = pointers.GetHeadPosition(); p;) {
    POSITION here = p;
    if (*static_cast<int*>(pointers.GetNext(p)) % 2 == 0) pointers.RemoveAt(here);
  }
  EXPECT_EQ(pointers.GetCount(), 2);
  // The even values 0 and 2 are gone, so the pointer to 1 is now the head.
  EXPECT_EQ(pointers.Find(&values[1]), pointers.GetHeadPosition());
  EXPECT_EQ(pointers.Find(&values[2]), nullptr);
}

TEST(CListTest, StaleAndForeignPositionsAreRefused) {
  CStringList list;
  POSITION gone = list.AddTail("gone");
  list.AddTail("stays");
  list.RemoveAt(gone);
  EXPECT_STREQ(list.GetAt(gone), "");
  list.GetAt(gone) = "written nowhere";
  list.RemoveAt(gone);  // second removal does nothing
  list.RemoveAt(nullptr);
  POSITION walk = gone;
  EXPECT_STREQ(list.GetNext(walk), "");
  EXPECT_EQ(walk, nullptr);  // a walk from a bad position ends
  // The text is in the list, yet a search starting from a removed position finds nothing.
  EXPECT_EQ(list.Find("stays", gone), nullptr);

  CStringList other;
  POSITION foreign = other.AddTail("elsewhere");
  // This position is live in the other list, so the refusal rests on ownership and not on the
  // element being gone.
  list.RemoveAt(foreign);
  EXPECT_EQ(other.GetCount(), 1);
  EXPECT_EQ(Joined(list), "stays|");

  list.RemoveAll();
  EXPECT_STREQ(list.RemoveHead(), "");
  const CStringList& constList = list;
  POSITION none = nullptr;
  EXPECT_STREQ(constList.GetNext(none), "");
  EXPECT_STREQ(constList.GetAt(foreign), "");
}

}  // namespace
