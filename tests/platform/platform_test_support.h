// Small helpers of the platform tests that run on our platform only; the shared ones come from
// the test platform.
#pragma once

#include <vpplatform.h>
#include <windows.h>

#include "support/test_platform.h"

namespace platform_test {

// Virtual time for the life of the object; the real clock again afterwards.
class VirtualClock {
 public:
  explicit VirtualClock(DWORD start) { VpUseVirtualClock(start); }
  ~VirtualClock() { VpUseRealClock(); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;
};

using test_platform::CountPosted;
using test_platform::OnOtherThread;

}  // namespace platform_test
