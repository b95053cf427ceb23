/*
 * Steps virtual time from one timer to the next, delivering messages at each stop.
 */
#include "support/virtual_time_harness.h"

#include <cstdint>

namespace testing_support {

void VirtualTimeHarness::RunFor(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    Pump();
    const DWORD now = GetTickCount();
    if (now == end) return;
    DWORD due = 0;
    DWORD target = end;
    // Signed differences keep the order right when the 32-bit tick count wraps.
    if (VpGetNextTimerDue(&due) && static_cast<int32_t>(due - now) > 0 && static_cast<int32_t>(due - end) <= 0)
      target = due;
    VpAdvanceClock(target - now);
  }
}

}  // namespace testing_support
