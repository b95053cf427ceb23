// Small helpers shared by the platform tests.
#pragma once

#include <vpplatform.h>
#include <windows.h>

#include <functional>
#include <thread>

namespace platform_test {

// Virtual time for the life of the object; the real clock again afterwards.
class VirtualClock {
 public:
  explicit VirtualClock(DWORD start) { VpUseVirtualClock(start); }
  ~VirtualClock() { VpUseRealClock(); }
  VirtualClock(const VirtualClock&) = delete;
  VirtualClock& operator=(const VirtualClock&) = delete;
};

// Runs fn on a thread of its own and waits for it. Everything fn does must be bounded (waits with
// a timeout), so the join is bounded too.
inline void OnOtherThread(const std::function<void()>& fn) { std::thread(fn).join(); }

// Drains the calling thread's queue of posted messages in [low, high] (no input, no timers).
inline int CountPosted(UINT low, UINT high) {
  int n = 0;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, low, high, PM_REMOVE)) ++n;
  return n;
}

}  // namespace platform_test
