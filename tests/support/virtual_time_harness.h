// The plug-in harness in virtual time, our platform's own clock: the clock is virtual from before
// the plug-in loads (its idle clock starts at startTick) until after it is unloaded.
#pragma once

#include <vpplatform.h>

#include "support/plugin_harness.h"

namespace testing_support {

class VirtualClockScope {
 protected:
  explicit VirtualClockScope(DWORD startTick) { VpUseVirtualClock(startTick); }
  ~VirtualClockScope() { VpUseRealClock(); }
};

class VirtualTimeHarness : private VirtualClockScope, public PluginHarness {
 public:
  explicit VirtualTimeHarness(DWORD startTick = 1000000) : VirtualClockScope(startTick) {}

  // Runs the thread's message loop for ms of virtual time, jumping from timer to timer.
  void RunFor(DWORD ms);
};

}  // namespace testing_support
