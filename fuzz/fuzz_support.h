// What every fuzz target of the tree shares: a failure that stops the fuzzer with a reason, and
// the platform's live-object counts, taken before an input and compared after it.
#pragma once

#include <windows.h>
#include <vpplatform.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what) {
  std::fprintf(stderr, "%s: %s\n", target, what);
  std::abort();
}

// The objects an input may create and must leave behind as it found them.
struct LiveCounts {
  LONG windows = 0;
  LONG gdiObjects = 0;
  LONG timers = 0;
  LONG hooks = 0;
  LONG kernelObjects = 0;
  LONG globalBlocks = 0;

  static LiveCounts Now() {
    LiveCounts c;
    c.windows = VpLiveWindowCount();
    c.gdiObjects = VpLiveGdiObjectCount(0);
    c.timers = VpLiveTimerCount();
    c.hooks = VpLiveHookCount();
    c.kernelObjects = VpLiveKernelObjectCount();
    c.globalBlocks = VpGlobalAllocLiveCount();
    return c;
  }

  // Fails with the first count that differs from this one.
  void ExpectSame(const char* target) const {
    const LiveCounts after = Now();
    const struct {
      const char* what;
      LONG before, after;
    } counts[] = {{"window", windows, after.windows},
                  {"GDI object", gdiObjects, after.gdiObjects},
                  {"timer", timers, after.timers},
                  {"hook", hooks, after.hooks},
                  {"kernel object", kernelObjects, after.kernelObjects},
                  {"GlobalAlloc block", globalBlocks, after.globalBlocks}};
    for (const auto& c : counts) {
      if (c.before == c.after) continue;
      std::fprintf(stderr, "%s: %ld live %s(s) before the input, %ld after it\n", target, static_cast<long>(c.before),
                   c.what, static_cast<long>(c.after));
      Fail(target, "an object outlived the input");
    }
  }
};

// Runs the calling thread's queue dry without moving the clock; fails when it does not run dry.
inline void Drain(const char* target, int limit = 4096) {
  MSG msg;
  int n = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (++n > limit) Fail(target, "the message queue does not run dry");
  }
}

}  // namespace fuzz
