// A host whose resources lack the unlock dialog's template: the lock command sends nothing,
// leaves nothing behind and says why. (A process of its own: resources cannot be taken back once
// added.)
#include <vpplatform.h>

#include <string>
#include <vector>

#include "consolelock/unlock_fixture.h"

namespace {

// What OutputDebugStringA writes while the object lives.
class DebugOutput {
 public:
  DebugOutput() { VpSetDebugOutput(&DebugOutput::Keep, this); }
  ~DebugOutput() { VpSetDebugOutput(nullptr, nullptr); }
  std::vector<std::string> lines;

 private:
  static void CALLBACK Keep(LPCSTR text, void* self) { static_cast<DebugOutput*>(self)->lines.emplace_back(text); }
};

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
  DebugOutput debug;
  EXPECT_EQ(Lock(), 1);
  EXPECT_TRUE(harness_.calls.empty());
  ASSERT_EQ(debug.lines.size(), 1u);
  EXPECT_NE(debug.lines[0].find("no dialog template 147"), std::string::npos) << debug.lines[0];
  EXPECT_EQ(LiveCounts::Now(), before);
  EXPECT_EQ(harness_.Send("_QueryVeilpane"), 0);
  // The idle clock restarts even so, and the frame may ask again.
  harness_.RunFor(1000);
  EXPECT_EQ(harness_.TakeCalls(), (std::vector<std::string>{"_FrameWindow _SetLockTime 1000"}));
  EXPECT_EQ(Lock(), 1);
}

}  // namespace
