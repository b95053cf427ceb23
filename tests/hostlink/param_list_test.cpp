// The parameter list's behaviour and its shared block layout, on every platform.
#include "hostlink/param_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// Fills lists through Add and AddLong, then checks them both through GetAt and by reading the raw
// block. The block starts with two DWORDs, capacity and count, followed by 1024-byte slots, one
// string each. Capacity and Count read it unchecked, so they need a list that has had a successful
// Add.
DWORD Capacity(const CParamList& list) { return static_cast<const DWORD*>(list.m_pBlock)[0]; }
DWORD Count(const CParamList& list) { return static_cast<const DWORD*>(list.m_pBlock)[1]; }

TEST(ParamListTest, FreshListHasNoEntriesAndNoBlock) {
  CParamList list(10);
  EXPECT_EQ(list.m_pBlock, nullptr);
  EXPECT_EQ(list.m_nGrowBy, 10u);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(0), nullptr);
  // Free must also accept a list that never allocated.
  list.Free();
  EXPECT_EQ(list.m_pBlock, nullptr);
}

TEST(ParamListTest, BlockKeepsTheSharedLayout) {
  CParamList list(10);
  ASSERT_EQ(list.Add("first"), 1);
  ASSERT_EQ(list.Add(""), 1);
  ASSERT_EQ(list.Add("third"), 1);
  EXPECT_EQ(Capacity(list), 10u);
  EXPECT_EQ(Count(list), 3u);
  EXPECT_EQ(GlobalSize(list.m_pBlock), 10u * 1024 + 8);
  const char* base = static_cast<const char*>(list.m_pBlock);
  EXPECT_STREQ(base + 8, "first");
  EXPECT_STREQ(base + 8 + 1024, "");
  EXPECT_STREQ(base + 8 + 2 * 1024, "third");
  // GetAt hands out a pointer into the block itself, here at offset 8 + 2 * 1024 = 2056, not a
  // copy.
  EXPECT_EQ(list.GetAt(2), base + 8 + 2 * 1024);
}

TEST(ParamListTest, GrowsLinearlyAndKeepsEntriesInOrder) {
  CParamList list(10);
  for (int i = 0; i < 11; ++i) ASSERT_EQ(list.Add(("entry " + std::to_string(i)).c_str()), 1);
  EXPECT_EQ(Capacity(list), 20u);
  EXPECT_EQ(GlobalSize(list.m_pBlock), 20u * 1024 + 8);
  ASSERT_EQ(list.GetCount(), 11);
  for (int i = 0; i < 11; ++i) EXPECT_STREQ(list.GetAt(i), ("entry " + std::to_string(i)).c_str());
  // Ten more make 21 entries, one past 20, so capacity steps to 30; doubling would give 40.
  for (int i = 11; i < 21; ++i) list.Add("more");
  EXPECT_EQ(Capacity(list), 30u);
}

TEST(ParamListTest, EntryLengthLimitIs1023Bytes) {
  CParamList list(10);
  // With its terminator, a string of 1023 characters fills a 1024-byte slot exactly.
  const std::string longest(1023, 'x');
  const std::string tooLong(1024, 'y');
  EXPECT_EQ(list.Add(longest.c_str()), 1);
  EXPECT_EQ(list.Add(tooLong.c_str()), 0);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetAt(0), longest);
  EXPECT_EQ(list.Add(nullptr), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST(ParamListTest, AddLongWritesDecimalText) {
  const struct {
    long value;
    const char* text;
  } cases[] = {
    {-5, "-5"},
    {300000, "300000"},
    {0, "0"},
    {2147483647L, "2147483647"},
    {-2147483647L - 1, "-2147483648"},
#if LONG_MAX > 2147483647L  // a 64-bit long: an address on 64-bit Linux
    {4294967295L, "4294967295"},
#endif
  };
  CParamList list(10);
  for (const auto& c : cases) list.AddLong(c.value);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(list.GetAt(static_cast<int>(i)), cases[i].text);
}

TEST(ParamListTest, InvalidReadsYieldNull) {
  CParamList list(10);
  list.Add("only");
  // Index 1 lies inside the ten-slot capacity but past the one entry, so the count is the bound,
  // not the capacity.
  for (int i : {-1, 1, 2, 1000, -2147483647 - 1}) EXPECT_EQ(list.GetAt(i), nullptr) << i;
  list.Free();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetAt(0), nullptr);
}

// With a step of 0, growing never adds a slot, so Add has to fail.
TEST(ParamListTest, ZeroGrowStepRefusesInsteadOfWritingPastTheBlock) {
  CParamList list(0);
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
