// The parameter list when memory runs out, and that it frees what it allocates: GlobalAlloc's fault
// injection and live count are our platform's own.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include "hostlink/param_list.h"

namespace {

// Arms single allocation failures and checks that the list refuses the entry yet stays usable. The
// fixture compares live block counts around each test, so a leaked block fails the test that left
// it. Capacity reads the block's first DWORD unchecked, so the list needs a block first.
DWORD Capacity(const CParamList& list) { return static_cast<const DWORD*>(list.m_pBlock)[0]; }

class ParamListTest : public ::testing::Test {
 protected:
  void SetUp() override { liveBefore_ = VpGlobalAllocLiveCount(); }
  // Runs after the test's local lists are destroyed, so their blocks must be gone; the reset keeps
  // an unused failure from reaching a later test.
  void TearDown() override {
    VpFailGlobalAlloc(0, 0);
    EXPECT_EQ(VpGlobalAllocLiveCount(), liveBefore_) << "a block was not freed";
  }
  LONG liveBefore_ = 0;
};

TEST_F(ParamListTest, FailedFirstAllocationLeavesTheListEmpty) {
  CParamList list(10);
  VpFailGlobalAlloc(0, 1);
  EXPECT_EQ(list.Add("a"), 0);
  EXPECT_EQ(list.m_pBlock, nullptr);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Add("a"), 1);  // the next allocation succeeds
}

TEST_F(ParamListTest, FailedGrowthKeepsTheOldBlockAndEntries) {
  CParamList list(2);
  list.Add("one");
  list.Add("two");
  void* block = list.m_pBlock;
  // Both slots are taken, so the third Add has to allocate.
  VpFailGlobalAlloc(0, 1);
  EXPECT_EQ(list.Add("three"), 0);
  EXPECT_EQ(list.m_pBlock, block);
  EXPECT_EQ(Capacity(list), 2u);
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_STREQ(list.GetAt(0), "one");
  EXPECT_STREQ(list.GetAt(1), "two");
}

TEST_F(ParamListTest, DestructorFreesTheBlock) {
  const LONG before = VpGlobalAllocLiveCount();
  {
    CParamList list(10);
    list.Add("a");
    EXPECT_EQ(VpGlobalAllocLiveCount(), before + 1);
  }
  EXPECT_EQ(VpGlobalAllocLiveCount(), before);
}

TEST_F(ParamListTest, GrowingAndFreeingLeaveNoBlockBehind) {
  CParamList list(2);
  // Capacity goes 2, 4, 6, 8: four allocations, of which one may stay live.
  for (int i = 0; i < 7; ++i) ASSERT_EQ(list.Add("entry"), 1);
  EXPECT_EQ(VpGlobalAllocLiveCount(), liveBefore_ + 1) << "every grown block replaces the old one";
  list.Free();
  EXPECT_EQ(VpGlobalAllocLiveCount(), liveBefore_);
  // A second Free must release nothing more.
  list.Free();
}

}  // namespace
