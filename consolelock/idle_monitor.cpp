/*
 * Measures how long a thread has gone without input and tells the frame when to lock. Both hook
 * procedures feed CountActivity, which moves g_dwLastActivity forward; the timer procedure reads
 * the same tick and either requests the lock or reports the idle time. The hooks cover just the
 * thread that calls StartLockMonitor, and that thread must pump messages for the timer to fire.
 */
#include "consolelock/idle_monitor.h"

#include "hostlink/catch_all.h"
#include "hostlink/host_modules.h"

DWORD g_dwLockTimeout = 300000;
DWORD g_dwLastActivity = GetTickCount();
HHOOK g_hKeyboardHook = nullptr;
HHOOK g_hMouseHook = nullptr;
WORD g_nTimerId = 0;
CMutex g_mutex;
CUnlockDlg* g_pUnlockDlg = nullptr;

namespace {

constexpr UINT kTickMilliseconds = 1000;
constexpr UINT_PTR kRequestedTimerId = 3;  // ignored by the system for window-less timers

DWORD IdleTime() { return GetTickCount() - g_dwLastActivity; }

// Counts one hooked input as activity unless the lock is already due.
void CountActivity() {
  // With a timeout of 300000, input at 299999 ms still restarts the clock; at 300000 it does not,
  // so a late key press cannot cancel a lock that is about to be requested.
  if (IdleTime() < g_dwLockTimeout) {
    hostmodules::NotifyFrame(VEILPANE_FRAME_RESET_LOCK_TIME, nullptr);
    g_dwLastActivity = GetTickCount();
  }
}

LRESULT OnHookedInput(HHOOK hook, int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode < 0) return CallNextHookEx(hook, nCode, wParam, lParam);
  CatchAll([&] { CountActivity(); });
  return CallNextHookEx(hook, nCode, wParam, lParam);
}

}  // namespace

void StartLockMonitor() {
  CSingleLock lock(&g_mutex, TRUE);
  g_dwLastActivity = GetTickCount();
  if (!g_hKeyboardHook)
    g_hKeyboardHook = SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, GetCurrentThreadId());
  if (!g_hMouseHook) g_hMouseHook = SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, GetCurrentThreadId());
  if (g_nTimerId == 0)
    g_nTimerId = static_cast<WORD>(SetTimer(nullptr, kRequestedTimerId, kTickMilliseconds, LockTimerProc));
}

void StopLockMonitor() {
  CSingleLock lock(&g_mutex, TRUE);
  if (g_nTimerId != 0) {
    KillTimer(nullptr, g_nTimerId);
    g_nTimerId = 0;
  }
  if (g_hKeyboardHook) {
    UnhookWindowsHookEx(g_hKeyboardHook);
    g_hKeyboardHook = nullptr;
  }
  if (g_hMouseHook) {
    UnhookWindowsHookEx(g_hMouseHook);
    g_hMouseHook = nullptr;
  }
}

void CALLBACK LockTimerProc(HWND, UINT uMsg, UINT_PTR, DWORD) {
  CatchAll([&] {
    // An open dialog sends the tick on to the report below. Without one the request repeats on
    // later ticks, since input past the timeout no longer lowers the idle time.
    if (uMsg == WM_TIMER && !g_pUnlockDlg && IdleTime() > g_dwLockTimeout) {
      hostmodules::NotifyFrame(VEILPANE_FRAME_LOCK_REQUEST, nullptr);
      return;
    }
    CParamList params(10);
    params.AddLong(static_cast<long>(IdleTime()));
    hostmodules::NotifyFrame(VEILPANE_FRAME_SET_LOCK_TIME, &params);
  });
}

LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  return OnHookedInput(g_hKeyboardHook, nCode, wParam, lParam);
}

LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  return OnHookedInput(g_hMouseHook, nCode, wParam, lParam);
}
