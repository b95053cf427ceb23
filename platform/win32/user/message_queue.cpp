// Per-thread message queues: posting, retrieval in the documented order (sent messages, posted
// messages, the quit message, input, painting, timers), waiting, messages sent across threads,
// and dispatching.
#include <chrono>
#include <unordered_map>

#include "display/display.h"
#include "user/window_internal.h"
#include "user_internal.h"
#include "vpplatform.h"

namespace vp {
namespace {

struct Registry {
  std::mutex lock;
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> queues;
};

Registry& Queues() {
  static Registry* registry = new Registry;
  return *registry;
}

// Ends a thread's queue, timers and hooks when the thread exits.
struct ThreadQueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  VPIDLEDRIVER driver = nullptr;
  void* driverContext = nullptr;
  VPWAITPROBE probe = nullptr;
  void* probeContext = nullptr;
  ~ThreadQueueHolder() {
    if (!queue) return;
    const DWORD id = queue->threadId;
    RemoveThreadTimers(id);
    RemoveThreadHooks(id);
    Registry& r = Queues();
    std::lock_guard<std::mutex> guard(r.lock);
    r.queues.erase(id);
  }
};

thread_local ThreadQueueHolder t_holder;

bool InRange(UINT message, UINT low, UINT high) {
  if (low == 0 && high == 0) return true;
  return message >= low && message <= high;
}

bool MatchesWindow(HWND msgHwnd, HWND filter) {
  if (filter == nullptr) return true;
  if (filter == reinterpret_cast<HWND>(-1)) return msgHwnd == nullptr;
  return msgHwnd == filter;
}

bool IsKeyMessage(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }
bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= WM_NCMOUSEMOVE + 9);
}

enum class Found { kNothing, kMessage, kAgain };

// The posted messages and the quit message.
Found TakePosted(ThreadQueue& q, MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  std::lock_guard<std::mutex> guard(q.lock);
  for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
    if (MatchesWindow(it->hwnd, hwnd) && InRange(it->message, low, high)) {
      *out = *it;
      if (remove) q.posted.erase(it);
      return Found::kMessage;
    }
  }
  if (!q.quit) return Found::kNothing;
  // Retrieved whatever the filter says, as the documentation of PeekMessage states.
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = static_cast<WPARAM>(q.quitCode);
  out->time = GetTickCount();
  if (remove) q.quit = false;
  return Found::kMessage;
}

// The first input event whose message passes the range filter, routed to its window; the thread's
// hooks see it before it is delivered and may discard it.
Found TakeInput(ThreadQueue& q, MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  RawInput event;
  size_t index = 0;
  {
    std::lock_guard<std::mutex> guard(q.lock);
    for (; index < q.input.size(); ++index) {
      const UINT m = InputToMessage(q, q.input[index]).message;
      // Routing may turn a mouse message into its non-client form: a mouse range takes both.
      const bool mouse = IsMouseMessage(m) && (InRange(WM_MOUSEMOVE, low, high) || InRange(WM_NCMOUSEMOVE, low, high));
      if (InRange(m, low, high) || mouse) break;
    }
    if (index == q.input.size()) return Found::kNothing;
    event = q.input[index];
  }
  // Only this thread takes input from its queue and others only append, so the event stays at its
  // index while it is routed and hooked without the queue lock.
  auto drop = [&] {
    std::lock_guard<std::mutex> guard(q.lock);
    q.input.erase(q.input.begin() + static_cast<std::ptrdiff_t>(index));
    return Found::kAgain;
  };
  MSG msg{};
  UINT hit = HTCLIENT;
  if (!wm::RouteInput(q, event, remove, msg, hit)) return drop();
  if (!MatchesWindow(msg.hwnd, hwnd)) return Found::kNothing;
  const int code = remove ? HC_ACTION : HC_NOREMOVE;
  LRESULT discard = 0;
  // A chain without hooks returns 0 at once.
  if (IsKeyMessage(msg.message)) {
    discard = CallHookChain(WH_KEYBOARD, code, msg.wParam, msg.lParam);
  } else if (IsMouseMessage(msg.message)) {
    MOUSEHOOKSTRUCT info{};
    info.pt = event.pt;
    info.hwnd = msg.hwnd;
    info.wHitTestCode = hit;
    discard = CallHookChain(WH_MOUSE, code, msg.message, reinterpret_cast<LPARAM>(&info));
  }
  if (discard) return drop();
  if (remove) {
    std::lock_guard<std::mutex> guard(q.lock);
    q.input.erase(q.input.begin() + static_cast<std::ptrdiff_t>(index));
    ApplyDeliveredInput(q, event);
  }
  *out = msg;
  return Found::kMessage;
}

// One message in the documented order: sent messages are handled on the way, then posted
// messages, the quit message, input, painting and timers.
Found TryRetrieve(ThreadQueue& q, MSG* out, HWND hwnd, UINT low, UINT high, bool remove) {
  wm::ReceiveSentMessages(q);
  Found f = TakePosted(q, out, hwnd, low, high, remove);
  if (f == Found::kNothing) f = TakeInput(q, out, hwnd, low, high, remove);
  if (f != Found::kNothing) return f;
  if (hwnd != reinterpret_cast<HWND>(-1) && InRange(WM_PAINT, low, high) &&
      wm::TakePaintMessage(q.threadId, hwnd, remove, out))
    return Found::kMessage;
  if (InRange(WM_TIMER, low, high) && TakeDueTimer(q.threadId, hwnd, remove, out)) return Found::kMessage;
  return Found::kNothing;
}

bool Retrieve(ThreadQueue& q, MSG* msg, HWND hwnd, UINT low, UINT high, bool remove) {
  for (;;) {
    const Found f = TryRetrieve(q, msg, hwnd, low, high, remove);
    if (f == Found::kAgain) continue;
    if (f == Found::kNothing) return false;
    if (remove) {
      q.lastMessageTime = msg->time;
      q.lastMessagePos = msg->pt;
    }
    return true;
  }
}

// What a retrieval asks for: its window filter and its message range.
struct Filter {
  HWND hwnd;
  UINT low;
  UINT high;
};

// The due time of the first timer that the filter receives, due already or not; false when no
// timer can end this wait (a timer that the filter leaves out is no reason to wake up).
bool TimerDeadline(const ThreadQueue& q, const Filter& f, DWORD* due) {
  return InRange(WM_TIMER, f.low, f.high) && NextTimerDue(q.threadId, f.hwnd, due);
}

// Milliseconds from now to the due time; 0 once it has come.
DWORD TimeLeft(DWORD due) {
  const int32_t left = static_cast<int32_t>(due - GetTickCount());
  return left > 0 ? static_cast<DWORD>(left) : 0;
}

// Waits until something may have arrived. In virtual time: runs the idle driver or jumps to the
// next timer. In real time: sleeps (in the display backend, when there is one) until a post,
// input or the next timer that the caller can receive. The screen is composed first (an idle
// thread has painted), which takes time: so the deadline is worked out afterwards, at the moment
// of sleeping, from the timers' due times; a timer that has fallen due since the caller looked
// means no sleep at all.
void WaitForWork(ThreadQueue& q, unsigned long seen, const Filter& f) {
  wm::ComposeIfDirty();
  if (t_holder.probe) t_holder.probe(t_holder.probeContext);
  const bool virtualTime = VpIsClockVirtual();
  if (virtualTime && t_holder.driver && t_holder.driver(t_holder.driverContext)) return;
  DWORD due = 0;
  const bool timed = TimerDeadline(q, f, &due);
  if (virtualTime && timed) {
    VpAdvanceClock(TimeLeft(due));
    return;
  }
  display::Backend* backend = display::CurrentBackend();
  if (backend && !virtualTime && q.threadId == MainThreadId()) {
    DWORD timeout = INFINITE;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (q.generation != seen) return;
      if (timed && (timeout = TimeLeft(due)) == 0) return;
    }
    backend->Wait(timeout);
    return;
  }
  std::unique_lock<std::mutex> guard(q.lock);
  auto arrived = [&] { return q.generation != seen; };
  if (!timed) {
    q.changed.wait(guard, arrived);
    return;
  }
  const DWORD left = TimeLeft(due);
  if (left > 0)
    q.changed.wait_until(guard, std::chrono::steady_clock::now() + std::chrono::milliseconds(left), arrived);
}

unsigned long Generation(ThreadQueue& q) {
  std::lock_guard<std::mutex> guard(q.lock);
  return q.generation;
}

bool Post(ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  GetCursorPos(&msg.pt);
  std::lock_guard<std::mutex> guard(q.lock);
  q.posted.push_back(msg);
  Signal(q);
  return true;
}

}  // namespace

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId, bool create) {
  Registry& r = Queues();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.queues.find(threadId);
  if (it != r.queues.end()) return it->second;
  if (!create) return nullptr;
  auto q = std::make_shared<ThreadQueue>(threadId);
  r.queues.emplace(threadId, q);
  return q;
}

ThreadQueue& CurrentQueue() {
  if (!t_holder.queue) t_holder.queue = QueueOf(GetCurrentThreadId(), true);
  return *t_holder.queue;
}

void Signal(ThreadQueue& q) {
  ++q.generation;
  q.changed.notify_all();
  if (q.threadId == MainThreadId())
    if (display::Backend* b = display::CurrentBackend()) b->Wake();
}

void WakeAllQueues() {
  Registry& r = Queues();
  std::lock_guard<std::mutex> guard(r.lock);
  for (auto& entry : r.queues) {
    std::lock_guard<std::mutex> queueGuard(entry.second->lock);
    Signal(*entry.second);
  }
}

}  // namespace vp

namespace vp::wm {

LRESULT SendToThread(DWORD threadId, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<ThreadQueue> q = QueueOf(threadId, true);
  auto sent = std::make_shared<SentMessage>();
  sent->msg = MSG{hwnd, msg, wParam, lParam, GetTickCount(), POINT{}};
  std::unique_lock<std::mutex> guard(q->lock);
  q->sent.push_back(sent);
  Signal(*q);
  q->changed.wait(guard, [&] { return sent->done; });
  return sent->result;
}

void ReceiveSentMessages(ThreadQueue& q) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard<std::mutex> guard(q.lock);
      if (q.sent.empty()) return;
      sent = q.sent.front();
      q.sent.pop_front();
    }
    const LRESULT result = Send(sent->msg.hwnd, sent->msg.message, sent->msg.wParam, sent->msg.lParam);
    std::lock_guard<std::mutex> guard(q.lock);
    sent->result = result;
    sent->done = true;
    q.changed.notify_all();
  }
}

}  // namespace vp::wm

extern "C" {

BOOL WINAPI PostThreadMessageA(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<vp::ThreadQueue> q = vp::QueueOf(idThread, false);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return vp::Post(*q, nullptr, Msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == nullptr) return vp::Post(vp::CurrentQueue(), nullptr, Msg, wParam, lParam) ? TRUE : FALSE;
  DWORD thread = 0;
  {
    std::lock_guard<std::recursive_mutex> guard(vp::wm::Lock());
    vp::wm::Window* w = vp::wm::Find(hWnd);
    if (!w) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return FALSE;
    }
    thread = w->threadId;
  }
  std::shared_ptr<vp::ThreadQueue> q = vp::QueueOf(thread, true);
  return vp::Post(*q, hWnd, Msg, wParam, lParam) ? TRUE : FALSE;
}

BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  vp::ThreadQueue& q = vp::CurrentQueue();
  return vp::Retrieve(q, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  vp::ThreadQueue& q = vp::CurrentQueue();
  for (;;) {
    const unsigned long seen = vp::Generation(q);
    if (vp::Retrieve(q, lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    vp::WaitForWork(q, seen, vp::Filter{hWnd, wMsgFilterMin, wMsgFilterMax});
  }
}

BOOL WINAPI WaitMessage(void) {
  vp::ThreadQueue& q = vp::CurrentQueue();
  const unsigned long seen = vp::Generation(q);
  MSG msg;
  if (vp::Retrieve(q, &msg, nullptr, 0, 0, false)) return TRUE;
  vp::WaitForWork(q, seen, vp::Filter{nullptr, 0, 0});
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  vp::ThreadQueue& q = vp::CurrentQueue();
  std::lock_guard<std::mutex> guard(q.lock);
  q.quit = true;
  q.quitCode = nExitCode;
  vp::Signal(q);
}

LONG WINAPI GetMessageTime(void) { return static_cast<LONG>(vp::CurrentQueue().lastMessageTime); }

DWORD WINAPI GetMessagePos(void) {
  const POINT& pt = vp::CurrentQueue().lastMessagePos;
  return static_cast<DWORD>(MAKELONG(pt.x, pt.y));
}

LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    // Only a procedure that belongs to one of this thread's timers is called: a forged WM_TIMER
    // cannot make the thread jump to an arbitrary address.
    auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
    if (vp::IsTimerProcOf(GetCurrentThreadId(), lpMsg->hwnd, lpMsg->wParam, proc))
      proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, GetTickCount());
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;
  if (!IsWindow(lpMsg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return vp::wm::Send(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg) return FALSE;
  const UINT m = lpMsg->message;
  if (m != WM_KEYDOWN && m != WM_SYSKEYDOWN) return (m == WM_KEYUP || m == WM_SYSKEYUP) ? TRUE : FALSE;
  vp::ThreadQueue& q = vp::CurrentQueue();
  const UINT ch = vp::CharacterOfKey(static_cast<UINT>(lpMsg->wParam), q.keyState);
  if (ch != 0) vp::Post(q, lpMsg->hwnd, m == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, lpMsg->lParam);
  return TRUE;
}

void WINAPI VpSetIdleDriver(VPIDLEDRIVER pfnDriver, void* pContext) {
  vp::CurrentQueue();
  vp::t_holder.driver = pfnDriver;
  vp::t_holder.driverContext = pContext;
}

void WINAPI VpSetWaitProbe(VPWAITPROBE pfnProbe, void* pContext) {
  vp::CurrentQueue();
  vp::t_holder.probe = pfnProbe;
  vp::t_holder.probeContext = pContext;
}

BOOL WINAPI VpGetNextTimerDue(DWORD* pdwDue) {
  DWORD due = 0;
  if (!vp::NextTimerDue(GetCurrentThreadId(), nullptr, &due)) return FALSE;
  if (pdwDue) *pdwDue = due;
  return TRUE;
}

}  // extern "C"
