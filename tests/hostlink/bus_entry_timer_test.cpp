// Starts that the plug-in refuses leave no idle timer behind: the live timer count is our
// platform's own.
#include <gtest/gtest.h>

#include "support/virtual_time_harness.h"

namespace {

TEST(BusEntryTimerTest, RefusedStartsCreateNoTimer) {
  testing_support::VirtualTimeHarness harness;
  ASSERT_TRUE(harness.loaded());
  const auto sa = reinterpret_cast<VpDataTransferProc>(
      reinterpret_cast<void*>(GetProcAddress(harness.module(), "SADoDataTransfer")));
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(sa("_Veilpane", "_Initialize", nullptr, nullptr, 0, nullptr, 0), 0) << "the stand-alone entry";
  ASSERT_EQ(harness.Link(), 1);
  for (const char* command : {"_initialize", "_INITIALIZE", "_Initialize "}) {
    EXPECT_EQ(harness.Send(command, {"1000"}), 0) << command;
    EXPECT_EQ(VpLiveTimerCount(), 0) << command;
  }
  ASSERT_EQ(harness.Send("_Initialize", {"1000"}), 1);
  EXPECT_EQ(VpLiveTimerCount(), 1) << "the count sees the idle timer";
}

}  // namespace
