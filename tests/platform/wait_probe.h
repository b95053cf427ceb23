// Helpers for the tests of the platform's waits: the wait probe (the moment a wait has found
// nothing to deliver and works out how long to sleep), time that passes there, a watchdog that
// ends a wait that never returns, and a check that a waiting thread has gone to sleep.
#pragma once

#include <vpplatform.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace platform_test {

// Installs the wait probe on the calling thread for the life of the object: counts the calls
// and runs the action at each (with the call's number, from 1).
class WaitProbe {
 public:
  explicit WaitProbe(std::function<void(int call)> action) : action_(std::move(action)) {
    VpSetWaitProbe(&WaitProbe::Call, this);
  }
  ~WaitProbe() { VpSetWaitProbe(nullptr, nullptr); }
  WaitProbe(const WaitProbe&) = delete;
  WaitProbe& operator=(const WaitProbe&) = delete;

  int calls() const { return calls_.load(); }

  // From another thread: waits until the probe has been called at least n times; false when
  // that does not happen within the patience.
  bool WaitForCalls(int n, std::chrono::milliseconds patience) {
    std::unique_lock<std::mutex> guard(lock_);
    return changed_.wait_for(guard, patience, [&] { return calls_.load() >= n; });
  }

  // From another thread: waits until the calls stop, that is until no call comes for `quiet`;
  // false when they go on for the whole patience (a thread that wakes again and again).
  bool WaitUntilAsleep(std::chrono::milliseconds quiet, std::chrono::milliseconds patience) {
    const auto end = std::chrono::steady_clock::now() + patience;
    std::unique_lock<std::mutex> guard(lock_);
    while (std::chrono::steady_clock::now() < end) {
      const int seen = calls_.load();
      if (!changed_.wait_for(guard, quiet, [&] { return calls_.load() != seen; })) return true;
    }
    return false;
  }

 private:
  static void CALLBACK Call(void* self) {
    auto* probe = static_cast<WaitProbe*>(self);
    const int call = probe->calls_.load() + 1;
    if (probe->action_) probe->action_(call);
    {
      std::lock_guard<std::mutex> guard(probe->lock_);
      probe->calls_.store(call);
    }
    probe->changed_.notify_all();
  }

  std::function<void(int)> action_;
  std::atomic<int> calls_{0};
  std::mutex lock_;
  std::condition_variable changed_;
};

// Lets the tick count reach the due time: the virtual clock jumps there, the real one is waited
// for (a poll, bounded by the distance to the due time).
inline void LetTimeReach(DWORD due) {
  const auto ahead = [&] { return static_cast<int32_t>(due - GetTickCount()) > 0; };
  if (VpIsClockVirtual()) {
    if (ahead()) VpAdvanceClock(due - GetTickCount());
    return;
  }
  while (ahead()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Lets time pass on the calling thread until its next timer is due.
inline void LetNextTimerFallDue() {
  DWORD due = 0;
  if (VpGetNextTimerDue(&due)) LetTimeReach(due);
}

// Posts WM_QUIT (wParam kCode) to the thread that made it unless dismissed within the patience,
// so that a wait that never returns by itself ends and the test fails instead of hanging.
class Watchdog {
 public:
  static constexpr WPARAM kCode = 0xD06;

  explicit Watchdog(std::chrono::milliseconds patience = std::chrono::seconds(10))
      : thread_(GetCurrentThreadId()), worker_([this, patience] {
          std::unique_lock<std::mutex> guard(lock_);
          if (changed_.wait_for(guard, patience, [&] { return dismissed_; })) return;
          fired_ = true;
          PostThreadMessageA(thread_, WM_QUIT, kCode, 0);
        }) {}
  ~Watchdog() {
    Dismiss();
    worker_.join();
    // The quit message, if it came, goes with the watchdog.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Dismiss() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      dismissed_ = true;
    }
    changed_.notify_all();
  }
  bool fired() {
    std::lock_guard<std::mutex> guard(lock_);
    return fired_;
  }

 private:
  const DWORD thread_;
  std::mutex lock_;
  std::condition_variable changed_;
  bool dismissed_ = false;
  bool fired_ = false;
  std::thread worker_;
};

}  // namespace platform_test
