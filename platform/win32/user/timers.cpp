// SetTimer and KillTimer. A timer's WM_TIMER is generated when its thread looks at its queue and
// the timer is due, never queued ahead, so timer messages do not pile up; the next period starts
// when the message is removed.
#include <algorithm>
#include <vector>

#include "user_internal.h"
#include "vpplatform.h"

namespace vp {
namespace {

struct Timer {
  DWORD threadId;
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  TIMERPROC proc;
  DWORD due;
};

struct Timers {
  std::mutex lock;
  std::vector<Timer> list;
  UINT_PTR nextFreshId = 0x7FFF;  // window-less ids count down inside 16 bits, never 0
};

Timers& State() {
  static Timers* timers = new Timers;
  return *timers;
}

bool Due(DWORD due, DWORD now) { return static_cast<int32_t>(due - now) <= 0; }

UINT ClampElapse(UINT elapse) { return std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM); }

// Whether a retrieval with this window filter takes the timer's WM_TIMER: null takes every timer
// of the thread, -1 the window-less ones, a window its own.
bool Receives(const Timer& x, HWND filter) {
  if (filter == reinterpret_cast<HWND>(-1)) return x.hwnd == nullptr;
  return filter == nullptr || x.hwnd == filter;
}

bool IdInUse(const Timers& t, UINT_PTR id) {
  return std::any_of(t.list.begin(), t.list.end(), [&](const Timer& x) { return x.hwnd == nullptr && x.id == id; });
}

UINT_PTR FreshId(Timers& t) {
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    const UINT_PTR id = t.nextFreshId;
    t.nextFreshId = id > 1 ? id - 1 : 0xFFFF;
    if (!IdInUse(t, id)) return id;
  }
  return 0;
}

}  // namespace

bool TakeDueTimer(DWORD threadId, HWND filter, bool remove, MSG* msg) {
  Timers& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  const DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& x : t.list) {
    if (x.threadId != threadId || !Due(x.due, now) || !Receives(x, filter)) continue;
    if (!best || static_cast<int32_t>(x.due - best->due) < 0) best = &x;
  }
  if (!best) return false;
  *msg = MSG{};
  msg->hwnd = best->hwnd;
  msg->message = WM_TIMER;
  msg->wParam = best->id;
  msg->lParam = reinterpret_cast<LPARAM>(best->proc);
  msg->time = now;
  GetCursorPos(&msg->pt);
  if (remove) best->due = now + best->elapse;
  return true;
}

bool NextTimerDue(DWORD threadId, HWND filter, DWORD* due) {
  Timers& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  bool found = false;
  for (const Timer& x : t.list) {
    if (x.threadId != threadId || !Receives(x, filter)) continue;
    if (!found || static_cast<int32_t>(x.due - *due) < 0) *due = x.due;
    found = true;
  }
  return found;
}

bool IsTimerProcOf(DWORD threadId, HWND hwnd, UINT_PTR id, TIMERPROC proc) {
  Timers& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  return std::any_of(t.list.begin(), t.list.end(), [&](const Timer& x) {
    return x.threadId == threadId && x.hwnd == hwnd && x.id == id && x.proc == proc;
  });
}

}  // namespace vp

namespace vp::wm {

void KillWindowTimers(HWND hwnd) {
  Timers& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  std::erase_if(t.list, [&](const Timer& x) { return x.hwnd == hwnd; });
}

}  // namespace vp::wm

namespace vp {

void RemoveThreadTimers(DWORD threadId) {
  Timers& t = State();
  std::lock_guard<std::mutex> guard(t.lock);
  std::erase_if(t.list, [&](const Timer& x) { return x.threadId == threadId; });
}

}  // namespace vp

extern "C" {

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd != nullptr) {
    DWORD thread = 0;
    if (!IsWindow(hWnd) || (thread = GetWindowThreadProcessId(hWnd, nullptr)) != GetCurrentThreadId()) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);  // a window's timers belong to its own thread
      return 0;
    }
  }
  vp::CurrentQueue();
  vp::Timers& t = vp::State();
  std::lock_guard<std::mutex> guard(t.lock);
  const DWORD self = GetCurrentThreadId();
  const UINT elapse = vp::ClampElapse(uElapse);
  const DWORD due = GetTickCount() + elapse;
  // A timer of this window (or a window-less timer of this thread) with the given id is replaced.
  // Window timers keep the id they are given; for window-less ones the id is otherwise ignored
  // and a fresh one is made.
  for (vp::Timer& x : t.list) {
    if (x.threadId == self && x.hwnd == hWnd && x.id == nIDEvent && (nIDEvent != 0 || hWnd)) {
      x.elapse = elapse;
      x.proc = lpTimerFunc;
      x.due = due;
      return x.id;
    }
  }
  if (hWnd) {
    t.list.push_back(vp::Timer{self, hWnd, nIDEvent, elapse, lpTimerFunc, due});
    return nIDEvent ? nIDEvent : 1;
  }
  const UINT_PTR id = vp::FreshId(t);
  if (id == 0) {
    SetLastError(ERROR_NOT_ENOUGH_QUOTA);
    return 0;
  }
  t.list.push_back(vp::Timer{self, nullptr, id, elapse, lpTimerFunc, due});
  return id;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  vp::Timers& t = vp::State();
  std::lock_guard<std::mutex> guard(t.lock);
  const DWORD self = GetCurrentThreadId();
  const size_t removed = std::erase_if(
      t.list, [&](const vp::Timer& x) { return x.threadId == self && x.hwnd == hWnd && x.id == uIDEvent; });
  if (removed == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

LONG WINAPI VpLiveTimerCount(void) {
  vp::Timers& t = vp::State();
  std::lock_guard<std::mutex> guard(t.lock);
  return static_cast<LONG>(t.list.size());
}

}  // extern "C"
