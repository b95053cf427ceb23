// Thread identity and the per-thread last-error value.
#include <sys/syscall.h>
#include <unistd.h>

#include "internal.h"

namespace {

thread_local DWORD t_threadId = 0;
thread_local DWORD t_lastError = 0;

}  // namespace

namespace vp {
DWORD MainThreadId() { return static_cast<DWORD>(getpid()); }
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
