// SetConsoleCtrlHandler: SIGINT, SIGTERM and SIGHUP reach the registered handlers on a thread of
// their own, as console control events do on Windows. The last registered handler runs first;
// when every handler returns FALSE the process exits.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "vpplatform.h"

namespace {

struct Handlers {
  std::mutex lock;
  std::vector<PHANDLER_ROUTINE> routines;
  int pipe[2] = {-1, -1};
  bool started = false;
};

Handlers& State() {
  // Never deleted, so the detached thread and a late signal can still use it while static
  // destructors run at exit.
  static Handlers* handlers = new Handlers;
  return *handlers;
}

void OnSignal(int signal) {
  const unsigned char event = signal == SIGINT ? CTRL_C_EVENT : CTRL_CLOSE_EVENT;
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  if (write(State().pipe[1], &event, 1) < 0) {
  }
  errno = saved;
}

void Dispatch() {
  Handlers& h = State();
  unsigned char event = 0;
  while (read(h.pipe[0], &event, 1) == 1) {
    std::vector<PHANDLER_ROUTINE> routines;
    {
      std::lock_guard<std::mutex> guard(h.lock);
      // Routines run from a copy with the lock released, so a routine may itself add or remove
      // handlers without deadlocking on this non-recursive mutex.
      routines = h.routines;
    }
    bool handled = false;
    for (auto it = routines.rbegin(); it != routines.rend() && !handled; ++it) handled = (*it)(event) != FALSE;
    // 128 plus the signal number: 130 for SIGINT, 143 for both SIGTERM and SIGHUP, since those two
    // share one event.
    if (!handled) std::_Exit(128 + (event == CTRL_C_EVENT ? SIGINT : SIGTERM));
  }
}

// The caller holds h.lock. The pipe exists before the signals are hooked, so OnSignal has
// somewhere to write.
bool Start(Handlers& h) {
  if (h.started) return true;
  if (::pipe(h.pipe) != 0) return false;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  std::thread(Dispatch).detach();
  h.started = true;
  return true;
}

}  // namespace

extern "C" BOOL WINAPI SetConsoleCtrlHandler(PHANDLER_ROUTINE HandlerRoutine, BOOL Add) {
  Handlers& h = State();
  std::lock_guard<std::mutex> guard(h.lock);
  if (!HandlerRoutine) {
    SetLastError(ERROR_INVALID_PARAMETER);  // ignoring Ctrl+C altogether is not supported
    return FALSE;
  }
  if (!Add) {
    for (auto it = h.routines.rbegin(); it != h.routines.rend(); ++it) {
      if (*it == HandlerRoutine) {
        // A reverse iterator's base() is one element further on, so step first: with A, B, A,
        // removing A leaves A, B.
        h.routines.erase(std::next(it).base());
        return TRUE;
      }
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!Start(h)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  h.routines.push_back(HandlerRoutine);
  return TRUE;
}
