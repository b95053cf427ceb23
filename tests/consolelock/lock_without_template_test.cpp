// A host whose resources lack the unlock dialog's template: the lock command sends nothing and
// leaves nothing behind. (A process of its own: resources cannot be taken back once added.)
#include "consolelock/unlock_fixture.h"

namespace {

using unlock_testing::LiveCounts;

class LockWithoutTemplateTest : public unlock_testing::UnlockTest {
 protected:
  LockWithoutTemplateTest() { registerResources_ = false; }
};

TEST_F(LockWithoutTemplateTest, SendsNothingAndLeaksNothing) {
  ASSERT_EQ(harness_.Send("_Initialize", {"5000"}), 1);
  harness_.RunFor(6000);
  harness_.calls.clear();
  const LiveCounts before = LiveCounts::Now();
  EXPECT_EQ(Lock(), 1);
  EXPECT_TRUE(harness_.calls.empty());
  EXPECT_EQ(LiveCounts::Now(), before);
  EXPECT_EQ(harness_.Send("_QueryVeilpane"), 0);
  // The idle clock restarts even so, and the frame may ask again.
  harness_.RunFor(1000);
  EXPECT_EQ(harness_.TakeCalls(), (std::vector<std::string>{"_FrameWindow _SetLockTime 1000"}));
  EXPECT_EQ(Lock(), 1);
}

}  // namespace
