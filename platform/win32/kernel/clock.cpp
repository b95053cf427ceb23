// The tick clock: real monotonic milliseconds, or a virtual clock that moves only when told to.
#include <atomic>
#include <ctime>

#include "internal.h"
#include "vpplatform.h"

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<DWORD> g_virtualTicks{0};

DWORD RealTicks() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);  // wraps at 2^32, as the documented tick count does
}

}  // namespace

extern "C" {

DWORD WINAPI GetTickCount(void) {
  return g_virtual.load(std::memory_order_acquire) ? g_virtualTicks.load(std::memory_order_acquire) : RealTicks();
}

void WINAPI VpUseVirtualClock(DWORD dwStart) {
  g_virtualTicks.store(dwStart, std::memory_order_release);
  g_virtual.store(true, std::memory_order_release);
  vp::WakeAllQueues();
}

void WINAPI VpUseRealClock(void) {
  g_virtual.store(false, std::memory_order_release);
  vp::WakeAllQueues();
}

BOOL WINAPI VpIsClockVirtual(void) { return g_virtual.load(std::memory_order_acquire) ? TRUE : FALSE; }

void WINAPI VpAdvanceClock(DWORD dwMilliseconds) {
  if (!g_virtual.load(std::memory_order_acquire) || dwMilliseconds == 0) return;
  g_virtualTicks.fetch_add(dwMilliseconds, std::memory_order_acq_rel);
  vp::WakeAllQueues();
}

void WINAPI Sleep(DWORD dwMilliseconds) {
  if (g_virtual.load(std::memory_order_acquire)) {
    VpAdvanceClock(dwMilliseconds == INFINITE ? 0 : dwMilliseconds);
    return;
  }
  timespec ts{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

}  // extern "C"
