// Links between the message queue, timers, hooks and input inside USER32.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "internal.h"

namespace vp {

// One event of raw input as a backend or test injected it.
struct RawInput {
  enum Kind { kKey, kMouseMove, kMouseButton, kChar } kind = kKey;
  BYTE vk = 0;    // kKey: virtual key; kMouseButton: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; kChar: the byte
  WORD scan = 0;  // kKey
  bool down = false;
  POINT pt{};  // cursor position when the event happened, screen coordinates
  DWORD time = 0;
};

// A thread's message queue: posted messages, the quit flag, raw input and the keyboard state
// that follows the input this thread has retrieved.
struct ThreadQueue {
  explicit ThreadQueue(DWORD id) : threadId(id) {}

  const DWORD threadId;
  std::mutex lock;
  std::condition_variable changed;
  unsigned long generation = 0;  // bumped on every post, input and wake

  std::deque<MSG> posted;
  std::deque<std::shared_ptr<struct SentMessage>> sent;  // from other threads, waiting for a result
  std::vector<RawInput> input;                           // a vector keeps its room: no heap work per event
  bool quit = false;
  int quitCode = 0;

  // Owned by the thread itself.
  BYTE keyState[256] = {};
  DWORD lastMessageTime = 0;
  POINT lastMessagePos{};
};

// A message that another thread sent to a window of this thread.
struct SentMessage {
  MSG msg{};
  LRESULT result = 0;
  bool done = false;
};

// The queue of a thread, created on first use; null only when create is false and it has none.
std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId, bool create);
// The calling thread's queue.
ThreadQueue& CurrentQueue();
// Bumps the generation and wakes a thread waiting on the queue. Call with q.lock held.
void Signal(ThreadQueue& q);

// Timers: a due timer of this thread that a retrieval with the window filter takes, as a WM_TIMER
// message (rescheduled when remove is true); the due time of the earliest such timer, due or not.
bool TakeDueTimer(DWORD threadId, HWND filter, bool remove, MSG* msg);
bool NextTimerDue(DWORD threadId, HWND filter, DWORD* due);
bool IsTimerProcOf(DWORD threadId, HWND hwnd, UINT_PTR id, TIMERPROC proc);
void RemoveThreadTimers(DWORD threadId);

// Hooks: runs the thread's chain of the given type; returns the first hook's result.
bool HasHooks(int type, DWORD threadId);
LRESULT CallHookChain(int type, int code, WPARAM wParam, LPARAM lParam);
void RemoveThreadHooks(DWORD threadId);

// Input: the message that a raw input event becomes for the retrieving thread, and the keyboard
// state change that its delivery makes.
MSG InputToMessage(const ThreadQueue& q, const RawInput& in);
void ApplyDeliveredInput(ThreadQueue& q, const RawInput& in);
// The character that a key down produces with the given keyboard state (US layout), or 0.
UINT CharacterOfKey(UINT vk, const BYTE* keyState);

// The end of the session, asked for by the desktop (the display's window was closed): each
// top-level window of the calling thread is asked with WM_QUERYENDSESSION, in z-order, until one
// refuses; then WM_ENDSESSION tells each window asked whether the session ends. When it ends,
// WM_QUIT is posted to the thread, whose loop then ends the program. True when it ends.
bool EndSession();

}  // namespace vp
