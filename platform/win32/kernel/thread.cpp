// Thread identity and the per-thread last-error value.
#include <sys/syscall.h>
#include <unistd.h>

#include "internal.h"

namespace {

thread_local DWORD t_threadId = 0;
thread_local DWORD t_lastError = 0;

}  // namespace

namespace vp {
// The process id, read once: it is asked for on every injected event and every signal of a queue.
DWORD MainThreadId() {
  static const DWORD id = static_cast<DWORD>(getpid());
  return id;
}
}  // namespace vp

extern "C" {

DWORD WINAPI GetCurrentThreadId(void) {
  if (t_threadId == 0) t_threadId = static_cast<DWORD>(syscall(SYS_gettid));
  return t_threadId;
}

DWORD WINAPI GetCurrentProcessId(void) { return static_cast<DWORD>(getpid()); }

DWORD WINAPI GetLastError(void) { return t_lastError; }

void WINAPI SetLastError(DWORD dwErrCode) { t_lastError = dwErrCode; }

}  // extern "C"
