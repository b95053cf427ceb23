// The tick clock: real monotonic milliseconds, or a virtual clock that moves only when told to;
// and the local time, real or virtual with it.
#include <atomic>
#include <ctime>

#include "internal.h"
#include "vpplatform.h"

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<DWORD> g_virtualTicks{0};
std::atomic<uint64_t> g_virtualElapsed{0};  // milliseconds since the virtual clock started, unwrapped

// The virtual local time at the virtual clock's start: Monday 3 June 2024, 09:00.
constexpr time_t kVirtualStart = 1717405200;  // seconds since 1970 of that wall-clock time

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
  g_virtualElapsed.store(0, std::memory_order_release);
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
  g_virtualElapsed.fetch_add(dwMilliseconds, std::memory_order_acq_rel);
  vp::WakeAllQueues();
}

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
  if (!lpSystemTime) return;
  time_t seconds = 0;
  long milliseconds = 0;
  tm parts{};
  if (g_virtual.load(std::memory_order_acquire)) {
    const uint64_t elapsed = g_virtualElapsed.load(std::memory_order_acquire);
    seconds = kVirtualStart + static_cast<time_t>(elapsed / 1000);
    milliseconds = static_cast<long>(elapsed % 1000);
    gmtime_r(&seconds, &parts);  // a wall-clock time of no particular zone
  } else {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    seconds = now.tv_sec;
    milliseconds = now.tv_nsec / 1000000L;
    localtime_r(&seconds, &parts);
  }
  lpSystemTime->wYear = static_cast<WORD>(parts.tm_year + 1900);
  lpSystemTime->wMonth = static_cast<WORD>(parts.tm_mon + 1);
  lpSystemTime->wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  lpSystemTime->wDay = static_cast<WORD>(parts.tm_mday);
  lpSystemTime->wHour = static_cast<WORD>(parts.tm_hour);
  lpSystemTime->wMinute = static_cast<WORD>(parts.tm_min);
  lpSystemTime->wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);  // no leap seconds
  lpSystemTime->wMilliseconds = static_cast<WORD>(milliseconds);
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
